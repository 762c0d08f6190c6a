#pragma once
// Process-wide state of the story engine. It outlives the story scene: other
// screens set the play request before "Main" loads, the settings write the
// mirror, the sound service and file store read the play state, and the
// album screens read the already-read marks. Nothing here is ever stored.
//
// Header-only on purpose: the game core (settings, reply decoders) writes
// these before the story library exists in the link.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/ReadMarks.h"

struct ADVManagerStatics {
    enum class TextType : int { Normal = 0, Center = 1 };

    static constexpr int CHARA_NUM = 99;
    // A built-in script, played when nothing else is asked for.
    static constexpr const char* kDefaultScenario = "story_demo.txt";

    using TemplateMap = std::map<std::string, const engine::Template*>;
    using TrustArray = std::array<int, CHARA_NUM>;

    // --- play request -------------------------------------------------------
    static inline std::string scenario = kDefaultScenario;
    static inline std::string replayLabel;
    static inline bool isNormalPlay = true;
    static inline bool isStillRePlay = false;
    static inline std::string returnScene;
    static inline bool initbacklog = false;
    static inline std::map<std::string, bool> BoolDic;
    static inline std::string playername;
    static inline std::string playerlastnames;

    // --- settings mirror ----------------------------------------------------
    static inline float messageSpeed = 0.8f;
    static inline float messageTransparent = 1.0f;
    static inline float messageTextTransparent = 1.0f;
    static inline float autoSpeed = 0.8f;
    static inline float skipSpeed = 1.0f;
    static inline bool forceskip = false;
    static inline bool isAlreadyReadTextColorChange = false;

    // --- play state ---------------------------------------------------------
    static inline bool skip = false;
    static inline bool auto_ = false;  // `auto` is a keyword
    static inline bool forceauto = false;
    static inline bool enterkey = false;
    static inline bool select = false;
    static inline TextType textType = TextType::Normal;
    static inline bool universal = false;
    static inline bool _config = false;
    static inline std::string talkobjname;
    static inline bool lipSync = false;
    static inline bool skipToPoint = false;
    static inline bool skipToPointLineFlag = false;
    static inline int skipToPointLine = 0;
    static inline int skipToPointBlock = 0;
    static inline bool isAllImageDelete = false;
    static inline bool Reminiscence = false;
    static inline std::vector<std::string> CharaList;

    // --- position of the running script -------------------------------------
    static inline int loadline = 0;
    static inline int _loadline = 0;
    static inline int saveloadline = 0;
    static inline int loadblock = 0;
    static inline int _loadblock = 0;
    static inline int scenarioRoot = 0;
    static inline std::string scenarioTitle;
    static inline int date_month = 7;
    static inline int date_day = 12;
    static inline int date_time = 1;
    static inline std::string selJumpScenario;
    static inline std::string selJumpLabel;
    static inline std::string selJumpFlag;
    static inline int selJump_date_month = 1;
    static inline int selJump_date_day = 1;
    static inline int selJump_date_time = 0;
    static inline bool advReturn = false;
    static inline int advReturnLine = 0;

    // --- quick-save slot (memory only; no scenario means nothing saved) -----
    static inline std::optional<std::string> quickloadscenario;
    static inline int quickloadline = 0;
    static inline std::string quickloadname;
    static inline int quick_scenarioRoot = 0;
    static inline std::string quick_scenarioTitle;
    static inline int quick_date_month = 7;
    static inline int quick_date_day = 12;
    static inline int quick_date_time = 1;
    static inline TrustArray trustPoint_quick{};
    static inline TemplateMap Quick_BodyObjDic;
    static inline TemplateMap Quick_FaceObjDic;

    // --- marks and indexes --------------------------------------------------
    static inline std::map<std::string, int> ScenarioID;
    static inline ReadMarks AlreadyRead;
    static inline std::map<std::string, int> AlreadyRead_Select;
    static inline std::map<std::string, int> AlreadyRead_SelectJump;
    static inline std::map<std::string, int> AlreadyRead_CG;
    static inline std::map<std::string, int> AlreadyRead_BGM;
    static inline std::map<std::string, int> AlreadyRead_Movie;
    static inline std::map<std::string, int> AlreadyRead_Scenario;
    static inline std::map<std::string, int> AlreadyRead_Battle;

    // --- trust ----------------------------------------------------------------
    static inline TrustArray trustPoint{};

    // --- backlog: parallel lists, one element per entry -----------------------
    // Deques: the oldest entry is dropped at every block once the limit is reached.
    static inline std::deque<std::string> backlogText;
    static inline std::deque<std::string> backlogName;
    static inline std::deque<std::string> backlogVoice;
    static inline std::deque<int> backlogLine;
    static inline std::deque<int> backlogBlock;
    static inline std::deque<std::string> backlogScenario;
    static inline std::deque<std::string> backlogSelectJumpScenario;
    static inline std::deque<std::string> backlogSelectJumpLabel;
    static inline std::deque<std::string> backLogSelectJumpFlag;
    static inline std::deque<int> backLogSelectJumpMonth;
    static inline std::deque<int> backLogSelectJumpDay;
    static inline std::deque<int> backLogSelectJumpTime;
    static inline std::deque<std::string> scenarioTitle_back;
    static inline std::deque<int> scenarioRoot_back;
    static inline std::deque<int> date_month_back;
    static inline std::deque<int> date_day_back;
    static inline std::deque<int> date_time_back;
    static inline std::deque<TrustArray> trustPoint_back;

    // --- character object caches ---------------------------------------------
    static inline TemplateMap BodyObjDic;
    static inline TemplateMap FaceObjDic;
    static inline TemplateMap BodyObjCacheDic;
    static inline TemplateMap FaceObjCacheDic;
    static inline TemplateMap BodyObjAlwaysCacheDic;
    static inline TemplateMap FaceObjAlwaysCacheDic;
};
