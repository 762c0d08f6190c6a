// Mini-game and stress-check paths of the game server. The server decides
// every point: a quiz answer is judged against the question's answer, a
// place game draws its outcome from the world's list, a skip run adds what
// its runs would, and the video bonus ("skipCount" 999) adds the world's
// fixed bonus, never 999 runs. Trust and event mission points are kept in
// the player. The stress check scores the answers against the question set
// it handed out (as one block when it handed none), keeps the last three
// results with their memos, and pays hearts once per category that
// offers them.
#include <algorithm>
#include <ctime>

#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

constexpr int kBonusSkipCount = 999;
constexpr int kMaxSkipRuns = 100;
constexpr size_t kHistoryKept = 3;
constexpr const char* kGroups[] = {"questionA", "questionB", "questionC", "questionD"};
constexpr const char* kAnswers[] = {"answerA", "answerB", "answerC", "answerD"};
constexpr const char* kParts[] = {"A", "B", "C", "D"};

int WorldInt(const Model& model, const char* key, int fallback) { return model.data.value(key, fallback); }

// Adds points to the main story and, when given and known, the event route;
// the reply's two point fields (the event one null without a route).
json AddMissionPoints(json& player, const Call& call, int points) {
    json out = {{"mainStoryID", call.Field("storyID")},
                {"eventStoryID", call.Field("eventStoryID")},
                {"mainStoryMissionPoint", nullptr},
                {"eventStoryMissionPoint", nullptr}};
    if (json* story = MainStory(player, call.Field("storyID"))) {
        (*story)["currentMissionPoint"] = IntOf(*story, "currentMissionPoint") + points;
        out["mainStoryMissionPoint"] = (*story)["currentMissionPoint"];
    }
    if (json* route = EventRoute(player, call.Field("eventStoryID"))) {
        (*route)["currentMissionPoint"] = IntOf(*route, "currentMissionPoint") + points;
        out["eventStoryMissionPoint"] = (*route)["currentMissionPoint"];
    }
    return out;
}

// The run count of a skip form: 0 for none, -1 for a bad one.
int SkipRuns(const Call& call) {
    if (!call.Has("skipCount")) return 0;
    const int runs = FieldInt(call, "skipCount", -1);
    if (runs == kBonusSkipCount) return runs;
    return runs >= 1 && runs <= kMaxSkipRuns ? runs : -1;
}

const json* Quiz(const Model& model, const std::string& id) {
    if (!model.data.contains("miniGameQuizzes")) return nullptr;
    for (const auto& q : model.data.at("miniGameQuizzes"))
        if (q.value("minigameID", "") == id) return &q;
    return nullptr;
}

Reply MiniGameGet(const Call&, Model& model, json& player) {
    const json quizzes = model.data.value("miniGameQuizzes", json::array());
    if (quizzes.empty()) return Reply::Json(View(player, model, "miniGameGet"));
    const int next = IntOf(player, "miniGameQuizNext");
    player["miniGameQuizNext"] = (next + 1) % static_cast<int>(quizzes.size());
    json q = quizzes[static_cast<size_t>(next) % quizzes.size()];
    q.erase("answer");
    q.erase("tipsRight");
    q.erase("tipsWrong");
    q["requireStamina"] = WorldInt(model, "quizRequireStamina", 1);
    return Reply::Json(q);
}

Reply MiniGamePlay(const Call& call, Model& model, json& player) {
    const int runs = SkipRuns(call);
    if (runs < 0) return Reply::Error(400, "bad skipCount");
    int points = 0;
    std::string tips;
    json selection = nullptr;
    if (runs == kBonusSkipCount) {
        points = WorldInt(model, "miniGameBonusPoints", 5);
    } else if (runs > 0) {
        points = runs * WorldInt(model, "quizSkipPoints", 4);
    } else {
        const json* quiz = Quiz(model, call.Field("minigameID"));
        if (!quiz) return Reply::Error(400, "unknown minigameID");
        const bool right = FieldInt(call, "selection", -1) == quiz->value("answer", 0);
        points = WorldInt(model, right ? "quizRightPoints" : "quizWrongPoints", right ? 10 : 3);
        tips = quiz->value(right ? "tipsRight" : "tipsWrong", "");
        selection = {{"id", FieldInt(call, "selection", 0)}, {"title", right ? "right" : "wrong"}};
    }
    json reply = AddMissionPoints(player, call, points);
    reply["skipCpunt"] = runs > 0 && runs != kBonusSkipCount ? runs : 0;
    reply["mingameID"] = call.Field("minigameID");
    reply["tips"] = tips;
    if (!selection.is_null()) reply["selections"] = selection;
    return Reply::Json(reply);
}

// The next outcome of the world's list (win, draw, lose over and over).
std::string NextOutcome(const Model& model, json& player) {
    const json outcomes = model.data.value("randomGameResults", json::array({"win", "draw", "lose"}));
    const int next = IntOf(player, "randomGameNext");
    player["randomGameNext"] = next + 1;
    return outcomes.empty() ? "lose" : outcomes[static_cast<size_t>(next) % outcomes.size()].get<std::string>();
}

int OutcomePoints(const Model& model, const std::string& outcome) {
    if (outcome == "win") return WorldInt(model, "placeWinPoints", 10);
    if (outcome == "draw") return WorldInt(model, "placeDrawPoints", 5);
    return WorldInt(model, "placeLosePoints", 2);
}

Reply RandomGamePlay(const Call& call, Model& model, json& player) {
    const int runs = SkipRuns(call);
    if (runs < 0) return Reply::Error(400, "bad skipCount");
    int points = 0;
    std::string outcome;
    if (runs == kBonusSkipCount) {
        points = WorldInt(model, "randomGameBonusPoints", 5);
        outcome = "win";
    } else {
        for (int i = 0; i < std::max(runs, 1); ++i) {
            outcome = NextOutcome(model, player);
            points += OutcomePoints(model, outcome);
        }
    }
    json reply = AddMissionPoints(player, call, points);
    reply["randomgameID"] = "rg" + std::to_string(IntOf(player, "randomGameNext"));
    reply["result"] = outcome;
    if (reply["mainStoryMissionPoint"].is_null()) reply["mainStoryMissionPoint"] = 0;
    if (reply["eventStoryMissionPoint"].is_null()) reply["eventStoryMissionPoint"] = 0;
    return Reply::Json(reply);
}

// The question set of a category: one group, or all four for "all".
Reply CheckStart(const Call& call, Model& model, json& player) {
    const std::string category = call.Field("category");
    if (category != "A" && category != "B" && category != "C" && category != "all")
        return Reply::Error(400, "unknown category");
    // Without a world question set the player's own record is the set.
    const json& all = model.data.contains("stressCheckQuestions") ? model.data["stressCheckQuestions"]
                                                                  : View(player, model, "checkStart");
    json set;
    for (int g = 0; g < 4; ++g) {
        const bool taken = category == "all" || category == kParts[g];
        set[kGroups[g]] = taken ? all.value(kGroups[g], json::array()) : json::array();
    }
    // The answers come as JSON, without a language: the start call names it.
    player["checkStarted"] = {{"category", category}, {"questions", set}, {"lang", call.Field("lang")}};
    return Reply::Json(set);
}

// The level of a score: the mean answer from 3 up is high, from 2 middle.
std::string Band(int score, int questions) {
    const int perQuestion = questions > 0 ? score * 10 / questions : 0;  // tenths
    return perQuestion >= 30 ? "high" : perQuestion >= 20 ? "middle" : "low";
}

// The world's comment for a level, or the level itself; its versions by language go along.
json Part(const Model& model, int score, int questions, const std::string& prefix) {
    const std::string band = Band(score, questions);
    const json bands = model.data.value("stressCheckBands", json::object());
    json part = {{"score", score}, {"level", band}, {"comment", prefix + bands.value(band, band)}};
    if (auto versions = bands.find(kLanguageVersions); versions != bands.end() && versions->is_object())
        for (const auto& [lang, version] : versions->items())
            if (version.is_object() && version.contains(band) && version[band].is_string())
                part[kLanguageVersions][lang]["comment"] = prefix + version[band].get<std::string>();
    return part;
}

std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Hearts for the category once, while it is offered; the play is counted.
int PayIncentive(json& player, const Model& model, const std::string& category) {
    json& incentive = Own(player, model, "checkIncentive");
    if (!incentive.is_object()) incentive = json::object();
    json& counts = incentive["playCount"];
    counts[category] = IntOf(counts, category.c_str()) + 1;
    json& offered = incentive["incentiveAvailable"];
    if (!offered.is_array()) offered = json::array();
    for (size_t i = 0; i < offered.size(); ++i)
        if (offered[i] == category) {
            offered.erase(i);
            const int hearts = WorldInt(model, "stressCheckHearts", 5);
            player["status"]["point"] = IntOf(player["status"], "point") + hearts;
            return hearts;
        }
    return 0;
}

// Keeps a finished result, newest first, at most three.
void KeepResult(json& player, const Model& model, const json& result) {
    json& history = Own(player, model, "checkGet")["history"];
    if (!history.is_array()) history = json::array();
    history.insert(history.begin(), result);
    while (history.size() > kHistoryKept) history.erase(history.size() - 1);
}

// A result numbered as the player's next check.
json NewResult(json& player, const json& body) {
    const int id = IntOf(player, "stressCheckCount") + 1;
    player["stressCheckCount"] = id;
    return {{"id", id},
            {"stressCheckCount", id},
            {"date", Now()},
            {"memo", ""},
            {"resumeCount", body.value("resumeCount", 0)}};
}

// Answers the server handed no questions for are scored as one block.
Reply LooseFinish(const json& body, Model& model, json& player) {
    int total = 0, count = 0;
    for (const char* part : kAnswers)
        for (const auto& a : body.value(part, json::array()))
            if (a.is_number_integer()) {
                total += a.get<int>();
                ++count;
            }
    json result = NewResult(player, body);
    result["all"] = Part(model, total, count, "");
    KeepResult(player, model, result);
    result["addPoint"] = 0;
    return Reply::Json(result);
}

Reply CheckFinish(const Call& call, Model& model, json& player) {
    const json body = json::parse(call.body, nullptr, false);
    if (!body.is_object() || !body.contains("answerA")) return Reply::Error(400, "answers required");
    if (!player.contains("checkStarted")) return LooseFinish(body, model, player);
    const json started = player["checkStarted"];
    const json& set = started["questions"];
    json result = json::object();  // the parts; numbered once all answers are good
    int total = 0, count = 0;
    for (int g = 0; g < 4; ++g) {
        const json questions = set.value(kGroups[g], json::array());
        const json answers = body.value(kAnswers[g], json::array());
        if (!answers.is_array() || answers.size() != questions.size())
            return Reply::Error(400, std::string(kAnswers[g]) + " does not match the questions");
        if (questions.empty()) continue;
        int score = 0;
        for (size_t i = 0; i < answers.size(); ++i) {
            const int a = answers[i].is_number_integer() ? answers[i].get<int>() : 0;
            const size_t choices = questions[i].value("selections", json::array()).size();
            if (a < 1 || static_cast<size_t>(a) > choices) return Reply::Error(400, "answer out of range");
            score += a;
        }
        total += score;
        count += static_cast<int>(questions.size());
        result[kParts[g]] = Part(model, score, static_cast<int>(questions.size()), std::string(kParts[g]) + ": ");
    }
    const std::string category = started.value("category", "");
    if (category == "all") result["all"] = Part(model, total, count, "");
    json numbered = NewResult(player, body);
    numbered.update(result);
    result = numbered;
    KeepResult(player, model, result);
    player.erase("checkStarted");
    json reply = result;  // the kept result keeps its versions for the history
    ApplyLanguage(reply, started.value("lang", ""));
    reply["addPoint"] = PayIncentive(player, model, category);
    return Reply::Json(reply);
}

Reply CheckMemoAdd(const Call& call, Model& model, json& player) {
    const int id = FieldInt(call, "id", -1);
    json& history = Own(player, model, "checkGet")["history"];
    if (history.is_array())
        for (auto& r : history)
            if (IntOf(r, "id", -2) == id) {
                r["memo"] = call.Field("memo");
                return Reply::Json(json::object());
            }
    return Reply::Error(400, "unknown result");
}

}  // namespace

void RegisterMiniGameRoutes(FakeGameServer& s) {
    s.Route("minigame/get", ForPlayer(MiniGameGet));
    s.Route("user/minigame/play", ForPlayer(MiniGamePlay));
    s.Route("user/randomgame/play", ForPlayer(RandomGamePlay));
    s.Route("user/check/start", ForPlayer(CheckStart));
    s.Route("user/check/finish", ForPlayer(CheckFinish));
    s.Route("user/check/memo/add", ForPlayer(CheckMemoAdd));
}

}  // namespace velq::testing::routes
