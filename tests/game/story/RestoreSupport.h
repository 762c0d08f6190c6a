#pragma once
// Restore tests: what a player can observe of the story at a block, taken
// in visible play and again after a restore to that block.
#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StoryTestSupport.h"
#include "engine/core/Resources.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"

struct Observed {
    story::StageRecord record;
    std::string bgm;
    std::array<std::string, 8> lse{};
    int textType = 0;
    std::map<std::string, int> marks;
    ADVManager::TrustArray trust{};
    std::string text, speaker;
    std::string talker;  // the character of the voice to come
    std::string voice;  // the voice the replay button plays
    bool choice = false;
    int block = 0;
    bool operator==(const Observed&) const = default;

    std::string Describe() const {
        std::ostringstream o;
        o << record.Describe() << "bgm=" << bgm << "\nlse=";
        for (const auto& l : lse) o << l << ",";
        o << "\ntextType=" << textType << "\ntext=" << text << "\nspeaker=" << speaker << "\ntalker=" << talker
          << "\nvoice=" << voice << "\nchoice=" << choice << "\nblock=" << block << "\nmarks=" << marks.size()
          << "\ntrust1=" << trust[1] << "\n";
        return o.str();
    }
};

inline void PrintTo(const Observed& o, std::ostream* os) { *os << "\n" << o.Describe(); }

// A restore point as the quick save keeps it.
struct Point {
    std::string scenario;
    int line = 0, block = 0;
    std::vector<ADVManager::RouteChoice> route;
    ADVManager::TrustArray trust{};
    size_t backlog = 0;  // entries in visible play at the point
    std::string lastBacklogText;
};

class RestoreTest : public StoryTest {
protected:
    engine::Ref<MyDialog> dialog;

    void SetUp() override {
        StoryTest::SetUp();
        MyDialog::RegisterTemplate();
        engine::GameObject* root = engine::Instantiate(*engine::Resources::LoadTemplate(MyDialog::kTemplatePath));
        engine::DontDestroyOnLoad(root);
        dialog = root->GetComponent<MyDialog>();
        FileManager::myDialog = dialog;
        ADVManager::quickloadscenario.reset();
        ADVManager::routeChoices.clear();
    }

    // Music and looping effects as the sound calls leave them.
    void FoldAudio(Observed& o) const {
        for (const std::string& c : audio->calls) {
            auto field = [&c](int n) {
                size_t from = 0;
                for (int i = 0; i < n; ++i) from = c.find(':', from) + 1;
                return c.substr(from, c.find(':', from) - from);
            };
            if (c == "StopAllAudio") {
                o.bgm.clear();
                o.lse = {};
            } else if (c.rfind("StopSEAll:", 0) == 0) {
                o.lse = {};  // every effect and loop-effect channel
            } else if (c.rfind("PlayBGM:", 0) == 0) {
                o.bgm = field(1);
            } else if (c.rfind("StopBGM:", 0) == 0) {
                o.bgm.clear();
            } else if (c.rfind("PlayLSE:", 0) == 0) {
                o.lse[static_cast<size_t>(std::stoi(field(2)))] = field(1);
            } else if (c.rfind("StopLSE:", 0) == 0) {
                o.lse[static_cast<size_t>(std::stoi(field(1)))].clear();
            }
        }
    }

    Observed Observe() const {
        Observed o;
        o.record = adv->stageRecord;
        FoldAudio(o);
        o.textType = static_cast<int>(ADVManager::textType);
        o.marks = ADVManager::AlreadyRead;
        o.trust = ADVManager::trustPoint;
        o.choice = adv->SelectPanel() != nullptr;
        o.text = o.choice ? "" : (Shown().empty() ? adv->extratext->text : Shown());
        o.speaker = o.choice ? "" : (adv->nameplate->activeSelf() ? Speaker() : "");
        o.talker = adv->voicedata[1];
        o.voice = adv->voicedata[0];
        o.block = ADVManager::loadblock;
        return o;
    }

    Point Here() const {
        Point p;
        p.scenario = ADVManager::scenario;
        p.line = ADVManager::saveloadline;
        p.block = ADVManager::loadblock;
        auto it = ADVManager::routeChoices.find(p.scenario);
        if (it != ADVManager::routeChoices.end()) p.route = it->second;
        p.trust = ADVManager::trustPoint;
        p.backlog = ADVManager::backlogText.size();
        p.lastBacklogText = ADVManager::backlogText.empty() ? "" : ADVManager::backlogText.back();
        return p;
    }

    bool Waiting() const { return adv->messagewait && adv->messagewait->activeSelf(); }
    bool AtChoice() const { return adv->SelectPanel() != nullptr && !adv->inputDisable; }

    // Steps until a block waits for the player, a choice is up or the story ends.
    bool StepToStop(int maxFrames = 3000) {
        return driver.StepUntil(
            [this] {
            if (adv->DateCutIn && adv->DateCutIn->activeSelf()) input->Tap();
            return Ended() || (Waiting() && !adv->inputDisable) || AtChoice();
            },
            maxFrames);
    }

    bool AnswerDialog(bool yes, int maxFrames = 120) {
        if (!driver.StepUntil([this] { return dialog && dialog->GetShowDialog(); }, maxFrames)) return false;
        driver.Step(1);
        dialog->DecideYESNO(yes);
        return true;
    }

    // Visible play to the end, pressing choice `policy[k]` at the k-th choice;
    // what is observed and the restore point at every stop.
    void PlayThrough(const std::vector<int>& policy, std::vector<Observed>& seen, std::vector<Point>& points) {
        size_t choices = 0;
        for (int guard = 0; guard < 200; ++guard) {
            ASSERT_TRUE(StepToStop()) << "play stalled after " << seen.size() << " stops";
            if (Ended()) return;
            seen.push_back(Observe());
            points.push_back(Here());
            if (AtChoice()) {
                int n = static_cast<int>(adv->seltextList.size());
                int pick = choices < policy.size() ? policy[choices] % n : 0;
                ++choices;
                adv->PushSelectButton(pick);
                driver.StepUntil([this] { return adv->SelectPanel() == nullptr; }, 200);
                continue;
            }
            input->Tap();
            driver.Step(1);
            driver.StepUntil([this] { return Ended() || !Waiting(); }, 600);
        }
        FAIL() << "the story did not end";
    }

    // Quick load of the point, answering YES; false when no block or choice
    // came back.
    bool QuickLoadTo(const Point& p, const std::map<std::string, int>& marks) {
        ADVManager::AlreadyRead = marks;
        ADVManager::quickloadscenario = p.scenario;
        ADVManager::quickloadline = p.line;
        ADVManager::quick_loadblock = p.block;
        ADVManager::quick_routeChoices = p.route;
        ADVManager::trustPoint_quick = p.trust;
        ADVManager::quickloadname = ADVManager::playername;
        int rebuilds = stage->rebuilds;
        adv->StartCoroutine(adv->QuickLoad());
        if (!AnswerDialog(true)) return false;
        // A point at the very top is no restore: the script plays from the start.
        const bool restore = p.line != 0 || p.block != 0;
        if (restore && !driver.StepUntil([&] { return stage->rebuilds > rebuilds; }, 300)) return false;
        if (!restore) driver.Step(10);
        return StepToStop();
    }
};
