// The tag chain: every tag line goes down a fixed table of steps, in order.
// Each step tests the whole line for its keyword; a step may act and let the
// line go on, end the line, or end the run (the scene is left).
#include "engine/core/RectTransform.h"
#include "engine/input/Input.h"
#include "game/story/ADVManagerRun.h"
#include "game/story/ExtensionCommands.h"

namespace {

// Macro bodies may call macros; a body that calls itself must not run away.
constexpr int kMaxMacroDepth = 32;

}  // namespace

const ADVManager::TagStep ADVManager::kTagSteps[] = {
    {"extension command", nullptr, TagStep::Modes::Visible, nullptr, &ADVManager::TagExtension,
     &ADVManager::SilentExtension},
    {"replay end", "replayend]", TagStep::Modes::Visible, nullptr, &ADVManager::TagReplayEnd},
    {"movie", "[movie ", TagStep::Modes::Visible, &ADVManager::TagMovie, nullptr},
    {"name entry", "[name_edit]", TagStep::Modes::Visible, &ADVManager::TagNameEdit, nullptr},
    {"route selection", "[route_select]", TagStep::Modes::Visible, &ADVManager::TagRouteSelect, nullptr},
    {"eye-catch", "[aicatch]", TagStep::Modes::Visible, nullptr, &ADVManager::TagAiCatch},
    {"clear voice", "[clearvoice ", TagStep::Modes::Visible, nullptr, &ADVManager::TagClearVoice,
     &ADVManager::SilentClearVoice},
    {"date cut-in", "[datecutin ", TagStep::Modes::Visible, nullptr, &ADVManager::TagDateCutIn},
    {"route change", "[routechange ", TagStep::Modes::Both, &ADVManager::TagRouteChange, nullptr},
    {"message window", "[message", TagStep::Modes::Both, &ADVManager::TagMessageWindow, nullptr},
    {"forced auto", "[auto", TagStep::Modes::Both, &ADVManager::TagForcedAuto, nullptr},
    {"advance lock", "[enter", TagStep::Modes::Both, &ADVManager::TagEnterLock, nullptr},
    {"text mode", "[textmode=", TagStep::Modes::Both, &ADVManager::TagTextMode, nullptr},
    {"font", "[font ", TagStep::Modes::Both, &ADVManager::TagFont, nullptr},
    {"cache clear", "[cacheclear]", TagStep::Modes::Visible, nullptr, &ADVManager::TagCacheClear},
    {"begin transition", "[begintrans", TagStep::Modes::Both, nullptr, &ADVManager::TagBeginTrans,
     &ADVManager::SilentBeginTrans},
    {"end transition", "[endtrans", TagStep::Modes::Both, nullptr, &ADVManager::TagEndTrans,
     &ADVManager::SilentEndTrans},
    {"macro call", nullptr, TagStep::Modes::Both, nullptr, &ADVManager::TagMacro, &ADVManager::SilentMacro},
    {"add choice", "[seladd", TagStep::Modes::VisibleNoConvert, &ADVManager::TagSelAdd, nullptr,
     &ADVManager::SilentSelAdd},
    {"map data", "[mapinit ", TagStep::Modes::VisibleNoConvert, &ADVManager::TagMapPoints, nullptr,
     &ADVManager::SilentMapPoints},
    {"map point", "[mapset ", TagStep::Modes::VisibleNoConvert, &ADVManager::TagMapPoints, nullptr,
     &ADVManager::SilentMapPoints},
    {"map scene", "[mapselect]", TagStep::Modes::VisibleNoConvert, nullptr, &ADVManager::TagMapSelect,
     &ADVManager::SilentStopHere},
    {"choice", "[select]", TagStep::Modes::VisibleNoConvert, nullptr, &ADVManager::TagSelect,
     &ADVManager::SilentSelect},
    {"next script or jump", "[next", TagStep::Modes::VisibleNoConvert, &ADVManager::TagNext, nullptr,
     &ADVManager::SilentNext},
    {"shake and camera", "[env ", TagStep::Modes::Both, &ADVManager::TagEnv, nullptr},
    {"clear stage", "[allimage", TagStep::Modes::Visible, nullptr, &ADVManager::TagAllImage,
     &ADVManager::SilentAllImage},
    {"clear characters", "[charaimage", TagStep::Modes::Visible, nullptr, &ADVManager::TagCharaImage,
     &ADVManager::SilentCharaImage},
    {"sound effect", "[se", TagStep::Modes::Both, &ADVManager::TagSe, nullptr, &ADVManager::SilentSe},
    {"looping effect", "[lse", TagStep::Modes::Both, &ADVManager::TagLse, nullptr, &ADVManager::SilentLse},
    {"music", "[bgm", TagStep::Modes::Both, nullptr, &ADVManager::TagBgm, &ADVManager::SilentBgm},
    {"voice of the next block", " voice", TagStep::Modes::Visible, &ADVManager::TagVoice, nullptr,
     &ADVManager::SilentVoice},
    {"next voice", " nextvoice", TagStep::Modes::Visible, &ADVManager::TagNextVoice, nullptr,
     &ADVManager::SilentNextVoice},
    {"pictures", nullptr, TagStep::Modes::Visible, nullptr, &ADVManager::TagPictures, &ADVManager::SilentPictures},
    {"icon", "[icon ", TagStep::Modes::Visible, nullptr, &ADVManager::TagIcon, &ADVManager::SilentIcon},
    {"wait", "[wait ", TagStep::Modes::Visible, nullptr, &ADVManager::TagWait},
    {"characters", nullptr, TagStep::Modes::Both, nullptr, &ADVManager::TagCharacters, &ADVManager::SilentCharacters},
};

const size_t ADVManager::kTagStepCount = std::size(kTagSteps);

Routine ADVManager::TagChain(Run* run, std::string text, size_t firstStep) {
    // The silent replay chooses its steps by the bits of one 64-bit mask.
    static_assert(std::size(kTagSteps) <= 64, "a replay step has no bit");
    TagLine tag{std::move(text)};
    ClearTexts();
    run->buffer.clear();
    const bool vis = run->visible();
    for (size_t k = firstStep; k < kTagStepCount; ++k) {
        const TagStep& step = kTagSteps[k];
        if (step.modes != TagStep::Modes::Both && !vis) continue;
        if (step.modes == TagStep::Modes::VisibleNoConvert && convert) continue;
        if (step.keyword && !Contains(tag.line, step.keyword)) continue;
        bool ends;
        if (step.now) {
            ends = (this->*step.now)(run, tag) == StepEnd::EndLine;
        } else {
            Routine r = (this->*step.waits)(run, &tag);
            ends = co_await std::move(r);
        }
        if (ends || run->ended) co_return;
    }
}

std::optional<Routine> ADVManager::Hold(Routine r) {
    if (!begintrans) return r;
    coroutineList.push_back(std::move(r));
    return std::nullopt;
}

// A line of the command set above the story: wait while its host runs, then
// jump to the label it reports.
Routine ADVManager::TagExtension(Run*, TagLine* tag) {
    story::IExtensionCommands& host = story::ExtensionCommandService::Get();
    if (!host.Takes(tag->line)) co_return;
    const int block = loadblock, line = loadline;
    host.Start(gameObject(), tag->line);
    while (host.Running()) co_await NextFrame{};
    const std::string label = host.Label();
    if (!label.empty()) {
        target = label;
        targetLine = loadline;
    }
    // A replay takes the same way and puts the host's state back from here.
    routeChoices[scenario].push_back({block, line, -1, true, label, host.SaveState(gameObject())});
    co_yield true;
}

// --- 1 to 7: leaving the story scene, the eye-catch, [clearvoice, the date cut-in -----------------

Routine ADVManager::TagReplayEnd(Run* run, TagLine* tag) {
    const std::string& line = tag->line;
    if (!((Contains(line, "[stillreplayend]") && !isNormalPlay && isStillRePlay) ||
          (Contains(line, "[replayend]") && !isNormalPlay && !isStillRePlay)))
        co_return;
    audiomanager->StopAllAudio();
    co_await stage->AllImageDelete("[allimage delete]");
    StoryExit::nextScene = isStillRePlay ? "CGmode" : "SceneReplayRoom";
    isStillRePlay = false;
    isNormalPlay = true;  // as at the end of the script
    StoryExit::nowloading = true;
    StoryExit::Load("Stopover");
    run->ended = true;
    co_yield true;
}

ADVManager::StepEnd ADVManager::TagMovie(Run* run, TagLine& tag) {
    const std::string& line = tag.line;
    auto file = story::TagKeys(line).FileOrStorage();
    if (!file) return StepEnd::GoOn;
    advReturn = true;
    advReturnLine = loadline + 1;
    StoryExit::movieFile = *file;
    StoryExit::movieNextScene = "Main";
    StoryExit::Load("Movie");
    run->ended = true;
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::TagNameEdit(Run* run, TagLine&) {
    if (isSkipNameEdit) return StepEnd::GoOn;
    audiomanager->StopAllAudio();
    advReturn = true;
    advReturnLine = loadline + 1;
    StoryExit::nextScene = "ChangeName";
    StoryExit::nowloading = true;
    StoryExit::Load("Stopover");
    run->ended = true;
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::TagRouteSelect(Run* run, TagLine&) {
    audiomanager->StopAllAudio();
    StoryExit::nextScene = "RouteSelect";
    StoryExit::nowloading = true;
    StoryExit::Load("Stopover");
    run->ended = true;
    return StepEnd::EndLine;
}

Routine ADVManager::TagAiCatch(Run*, TagLine*) { co_await stage->AiCatch(); }

Routine ADVManager::TagClearVoice(Run*, TagLine* tag) {
    const std::string& line = tag->line;
    StopSkipAndAuto();
    RecordClearVoice(line);
    if (auto ev = Attribute(line, "evfile=")) co_await stage->EVFunc("[" + *ev + "]");
    if (auto v = Attribute(line, "voice=")) {
        std::string voice = *v;
        if (!story::HasExtension(voice)) voice += ".wav";
        std::string chara = Attribute(line, "chara=").value_or("");
        co_await audiomanager->PlayVoice(voice, chara, 0);
        while (audiomanager->GetVoiceisPlay(0) || audiomanager->GetVoiceTime(0) != 0) co_await NextFrame{};
        co_await stage->AllImageDelete("[allimage delete]");
    }
}

Routine ADVManager::TagDateCutIn(Run*, TagLine* tag) {
    const std::string& line = tag->line;
    if (Attribute(line, "month")) date_month = IntAttr(line, "month", 0);
    if (Attribute(line, "day")) date_day = IntAttr(line, "day", 0);
    if (Attribute(line, "times")) date_time = IntAttr(line, "times", 0);
    if (DateCutIn) DateCutIn->SetActive(true);
    for (int n = 0;;) {
        if (story::SingleTouchBegan() || story::InputDown("Return") || story::InputDown("Circle") ||
            engine::Input::GetMouseButtonDown(0))
            break;
        ++n;
        co_await NextFrame{};
        if (n >= 305) break;
    }
    if (DateCutIn) DateCutIn->SetActive(false);
}

// --- 8 to 16: switches, font, cache clear and the transition brackets --------------------------------

ADVManager::StepEnd ADVManager::TagRouteChange(Run*, TagLine& tag) {
    scenarioRoot = IntAttr(tag.line, "value", scenarioRoot);
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::TagMessageWindow(Run*, TagLine& tag) {
    if (Contains(tag.line, "[messageoff]")) ShowMessageWindow(false);
    if (Contains(tag.line, "[messageon]")) ShowMessageWindow(true);
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::TagForcedAuto(Run*, TagLine& tag) {
    if (Contains(tag.line, "[autoon]")) {
        StartIndicatorShow();
        forceauto = true;
        skip = false;
        skipend = true;
    }
    if (Contains(tag.line, "[autooff]")) {
        StartIndicatorHide();
        forceauto = false;
    }
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::TagEnterLock(Run*, TagLine& tag) {
    if (Contains(tag.line, "[enterlock]")) enterbreak = true;
    if (Contains(tag.line, "[enterunlock]")) enterbreak = false;
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::TagTextMode(Run*, TagLine& tag) {
    size_t at = tag.line.find("[textmode=");
    auto mode = ParseInt(story::GetNameEqual(std::string_view(tag.line).substr(at + 1), 0));
    if (mode == 1) {
        textType = TextType::Center;
        if (messagescript) messagescript->MessageHide();
    } else if (mode == 0) {
        textType = TextType::Normal;
    }
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::TagFont(Run*, TagLine& tag) {
    const std::string& line = tag.line;
    if (auto v = Attribute(line, "size=")) fontsize = ParseInt(*v).value_or(fontsize);
    if (auto v = Attribute(line, "linespacing=")) lineSpacing = story::ParseFloat(*v).value_or(lineSpacing);
    for (auto [key, colour] : {std::pair{"color=", &textColor}, std::pair{"outlinecolor=", &textOutlineColor}}) {
        auto v = Attribute(line, key);
        if (!v) continue;
        if (auto c = story::ParseHtmlColor(*v))
            *colour = *c;
        else
            Log::Warning("script error: " + Where() + ": unreadable colour \"" + *v + "\"");
        isTextColorChange = true;
    }
    return StepEnd::GoOn;
}

Routine ADVManager::TagCacheClear(Run*, TagLine*) { co_await stage->CacheClear(); }

Routine ADVManager::TagBeginTrans(Run* run, TagLine*) {
    if (run->visible() && transition) {
        if (transitionObj) transitionObj->SetActive(true);
        co_await transition->SetPrevRenderTexture();
        if (transitionObj) transitionObj->SetActive(false);
    }
    begintrans = true;
}

Routine ADVManager::TagEndTrans(Run* run, TagLine* tag) {
    const std::string& line = tag->line;
    begintrans = false;
    int t = 0;
    if (Contains(line, " time")) {
        t = IntAttr(line, "time", 0);
        beginEndTransTime = t;
    }
    if (!run->visible()) {
        coroutineList.clear();
        co_return;
    }
    std::vector<Routine> queued = std::move(coroutineList);
    coroutineList.clear();
    for (auto& r : queued) StartCoroutine(std::move(r));
    if (Contains(line, " universal")) {
        universal = true;
        std::string rule = Attribute(line, "rule").value_or("");
        if (t != 0 && transition) {
            if (transitionObj) transitionObj->SetActive(true);
            if (alphaTransition) alphaTransition->SetActive(true);
            co_await transition->StartTransition(rule, engine::Color(0, 0, 0, 0), t);
            if (transitionObj) transitionObj->SetActive(false);
            if (alphaTransition) alphaTransition->SetActive(false);
        }
        universal = false;
    }
}

// --- 17: macro call -------------------------------------------------------------------------------------

Routine ADVManager::TagMacro(Run* run, TagLine* tag) {
    std::string name = story::TagFirstWord(tag->line);
    std::string body = name.empty() ? std::string() : ParseMacro(name);
    if (macroDepth == 0) macroRunsThisLine = 0;
    if (body.empty()) co_return;
    if (macroDepth >= kMaxMacroDepth) {
        Log::Error("script error: " + Where() + ": macro \"" + name + "\" nests deeper than " +
                   std::to_string(kMaxMacroDepth) + " calls; not run");
    } else if (macroRunsThisLine >= kMaxMacroRunsPerLine) {
        if (macroRunsThisLine++ == kMaxMacroRunsPerLine)
            Log::Error("script error: " + Where() + ": one line set off more than " +
                       std::to_string(kMaxMacroRunsPerLine) + " macro runs; the rest are not run");
    } else {
        ++macroRunsThisLine;
        while (OverFrameBudget(Work::MacroRuns)) co_await NextFrame{};
        ++macroDepth;
        co_await MultiReadScript(run->visible() ? ReadScriptMode::Normal : ReadScriptMode::SkipBlock,
                                 ScriptReader(std::move(body)), false, "");
        --macroDepth;
    }
}

// --- 18 to 23: choices, map points, next script and jumps -----------------------------------------------

ADVManager::StepEnd ADVManager::TagSelAdd(Run*, TagLine& tag) {
    const std::string& line = tag.line;
    if (selline == 0) selline = loadline;
    seltextList.push_back(story::ChoiceLabelOf(line));
    seltargetList.push_back(Attribute(line, "target=").value_or(""));
    seleffectList.push_back(Attribute(line, "effect=").value_or(""));
    if (Contains(line, " trustadd=")) seltrustList.push_back(IntAttr(line, "trustadd=", 0));
    if (Contains(line, " trustno=")) seltrustTargetList.push_back(IntAttr(line, "trustno=", 0));
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::TagMapPoints(Run*, TagLine& tag) {
    ApplyMapTag(tag.line);  // read by the map scene
    return StepEnd::EndLine;
}

Routine ADVManager::TagMapSelect(Run* run, TagLine*) {
    co_await stage->AllImageDelete("[allimage delete]");
    audiomanager->StopAllAudio();
    StoryExit::Load("Map");
    run->ended = true;
    co_yield true;
}

Routine ADVManager::TagSelect(Run*, TagLine*) {
    selJumpFlag.clear();
    selJumpLabel.clear();
    selJumpScenario.clear();
    select = true;
    saveloadline = selline - 1;
    if (seltargetList.empty())
        Log::Error("script error: " + Where() + ": [select] without any [seladd] choice");
    else
        SetSelectButton();
    while (select) {
        ReleaseHeldInput();
        if (skipend_afterfuncFlag) SkipEndAfterFunction();
        if (seltargetList.empty()) break;
        co_await NextFrame{};
    }
    ClearChoice();
    co_yield true;
}

ADVManager::StepEnd ADVManager::TagNext(Run* run, TagLine& tag) {
    const std::string& line = tag.line;
    bool hasFile = Contains(line, " file");
    bool hasStorage = Contains(line, " storage");
    if (hasFile || hasStorage) {
        if (Contains(line, "eval=")) return StepEnd::GoOn;
        std::string file = (hasFile ? Attribute(line, "file") : Attribute(line, "storage")).value_or("");
        if (!Reminiscence) StartCoroutine(ReadScript(file));
        run->ended = true;
        return StepEnd::EndLine;
    }
    if (!Contains(line, " target")) return StepEnd::GoOn;
    bool taken;
    if (Contains(line, "!(f.isDefaultName)")) {
        taken = playername != playerdefaultname;
    } else if (Contains(line, "eval=")) {
        auto it = BoolDic.find(Attribute(line, "eval").value_or(""));
        taken = it != BoolDic.end() && it->second;
    } else {
        taken = true;
    }
    if (!taken) return StepEnd::GoOn;
    target = Attribute(line, "target").value_or("");
    targetLine = loadline;
    return StepEnd::EndLine;
}

// --- 24 to 35: sound, voices and the stage display -----------------------------------------------------

ADVManager::StepEnd ADVManager::TagEnv(Run* run, TagLine& tag) {
    const std::string& line = tag.line;
    stageRecord.Camera(line);
    if (run->visible()) {
        for (const char* word : {"ガクガク", "ガクガク大", "カメラガクガク"})
            if (HasWord(line, word)) StartCoroutine(stage->EnvAction(line, word));
        if (Contains(line, " カメラ移動")) StartCoroutine(stage->EnvAction(line, "カメラ移動"));
    }
    return StepEnd::EndLine;
}

Routine ADVManager::TagAllImage(Run*, TagLine* tag) {
    stageRecord.AllImage(tag->line);
    if (auto r = Hold(stage->AllImageDelete(tag->line))) co_await std::move(*r);
}

Routine ADVManager::TagCharaImage(Run*, TagLine* tag) {
    stageRecord.CharaImage(tag->line);
    if (auto r = Hold(stage->CharaImageDelete(tag->line))) co_await std::move(*r);
}

ADVManager::StepEnd ADVManager::TagSe(Run* run, TagLine& tag) { return SeLine(run, story::TagKeys(tag.line)); }

ADVManager::StepEnd ADVManager::SeLine(Run* run, const story::TagKeys& line) {
    if (skip && !Contains(line.line(), "stop")) return StepEnd::EndLine;
    // The name, the channel and the time only matter to a visible run: a silent replay does not read them.
    auto channel = [&] { return line.Int("channel", 0); };
    if (line.Has("file") || line.Has("storage")) {
        if (run->visible())
            StartCoroutine(audiomanager->PlaySE(story::SoundFileName(line.FileOrStorage().value_or("")), channel()));
        return StepEnd::EndLine;
    }
    if (line.HasWord("stop")) {
        if (!line.Has("channel")) stageRecord.StopAllSounds();
        if (run->visible()) {
            const int time = line.Int("time", 0);
            if (line.Has("channel"))
                StartCoroutine(audiomanager->StopSE(channel(), time));
            else
                StartCoroutine(audiomanager->StopSEAll(time));
        }
        return StepEnd::EndLine;
    }
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::TagLse(Run* run, TagLine& tag) { return LseLine(run, story::TagKeys(tag.line)); }

ADVManager::StepEnd ADVManager::LseLine(Run* run, const story::TagKeys& line) {
    if (skip && !Contains(line.line(), "stop")) return StepEnd::EndLine;
    int channel = line.Int("channel", 0);
    if (auto name = line.FileOrStorage()) {
        std::string file = story::SoundFileName(std::move(*name));
        stageRecord.LoopEffect(channel, file);
        if (run->visible()) StartCoroutine(audiomanager->PlayLSE(std::move(file), channel));
        return StepEnd::EndLine;
    }
    if (line.HasWord("stop")) {
        stageRecord.LoopEffect(line.Has("channel") ? channel : 0, "");
        if (run->visible())
            StartCoroutine(audiomanager->StopLSE(line.Has("channel") ? channel : 0, line.Int("time", 0)));
        return StepEnd::EndLine;
    }
    return StepEnd::GoOn;
}

Routine ADVManager::TagBgm(Run* run, TagLine* tag) {
    const std::string& line = tag->line;
    // The record reads the line as the music plays it.
    RecordBgm(story::TagKeys(line));
    const story::StageRecord::Music music = stageRecord.loadbgm;
    if (music.kind == story::StageRecord::Music::Kind::Stop) {
        if (run->visible()) StartCoroutine(audiomanager->StopBGM(music.time));
        co_yield true;
        co_return;
    }
    const std::string& name = music.name;
    if (run->visible()) {
        if (HasWord(line, "waitloading"))
            co_await audiomanager->PlayBGM(name, false, true, true);
        else
            StartCoroutine(audiomanager->PlayBGM(name, false, true, true));
    }
    co_yield true;
}

ADVManager::StepEnd ADVManager::TagVoice(Run*, TagLine& tag) {
    SetVoice(tag.line);
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::TagNextVoice(Run*, TagLine& tag) {
    voicedata[0] = story::SoundFileName(Attribute(tag.line, "nextvoice").value_or(""));
    return StepEnd::EndLine;
}

Routine ADVManager::TagPictures(Run*, TagLine* tag) {
    const std::string& line = tag->line;
    RecordPictures(line);
    if (auto ev = Hold(stage->EVFunc(line))) co_await std::move(*ev);
    if (auto ef = Hold(stage->EFFunc(line))) StartCoroutine(std::move(*ef));
    if (auto cut = Hold(stage->CutInFunc(line))) StartCoroutine(std::move(*cut));
    if (auto bg = Hold(stage->BGFunc(line))) co_await std::move(*bg);
}

Routine ADVManager::TagIcon(Run*, TagLine* tag) {
    stageRecord.Icon(tag->line);
    co_await stage->IconFunc(tag->line);
}

Routine ADVManager::TagWait(Run*, TagLine* tag) {
    const std::string& line = tag->line;
    if (Contains(line, " time")) {
        if (auto v = Attribute(line, "time")) {
            if (auto ms = ParseInt(*v))
                wait = *ms;
            else
                Log::Warning("script error: " + Where() + ": unreadable wait time \"" + *v + "\"");
        }
        if (!begintrans) {
            if (wait > 0) co_await Wait(wait);
            wait = 0;
            beginEndTransTime = -1;
            co_await NextFrame{};
        }
    }
    if (HasWord(line, "keyinput")) {
        while (!enterkey && !skip) co_await NextFrame{};
        enterkey = false;
    }
}

Routine ADVManager::TagCharacters(Run* run, TagLine* tag) {
    std::string& line = tag->line;
    RecordCharacters(line);
    for (size_t i = 0; i < CharaList.size(); ++i) {
        const std::string& name = CharaList[i];
        if (name.empty() || !Contains(line, "[" + name)) continue;
        if (!stage->CheckBustUpShowAndHide(line)) line = story::ReplaceAll(line, name, name + " 出 ");
        if (!run->visible()) continue;
        if (auto r = Hold(stage->CharaFunc(line, static_cast<int>(i)))) StartCoroutine(std::move(*r));
        bool side = false;
        for (const char* w : {"出右", "出左", "消右", "消左"})
            for (const char* s : {"", "速", "遅"})
                if (HasWord(line, std::string(w) + s)) side = true;
        if (side) wait = Contains(line, "遅") ? 800 : Contains(line, "速") ? 200 : 500;
        if (!begintrans && wait >= 1) {
            co_await Wait(wait);
            wait = 0;
            co_await NextFrame{};
        }
        if (Contains(line, " wait")) wait = IntAttr(line, "wait", wait);
        if (!begintrans && wait > 0) {
            co_await Wait(wait);
            wait = 0;
            co_await NextFrame{};
        }
    }
    co_yield true;
}
