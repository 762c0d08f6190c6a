// Restores: the restart at a restore point, the silent replay up to it and
// the rebuild of the stage. The replay goes the way play went (jumps, the
// choices made, macro bodies) in one pass over the text, within one frame,
// and keeps only state: the stage record, the position and the flags the
// tags set.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/app/World.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "game/story/ADVManagerRun.h"
#include "game/story/ExtensionCommands.h"

namespace {

// Jumps with no block between them: the script loops on itself.
constexpr int kMaxJumpsWithoutBlock = 100000;
constexpr int kMaxMacroDepth = 32;

// The first "\n" from pos, or n: sixteen bytes at a time, inline, as most
// lines are short and a library call costs more than the search.
inline size_t NewlineFrom(const char* d, size_t pos, size_t n) {
#if defined(__SSE2__)
    const __m128i nl = _mm_set1_epi8('\n');
    for (; pos + 16 <= n; pos += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + pos));
        if (const int hit = _mm_movemask_epi8(_mm_cmpeq_epi8(v, nl)))
            return pos + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(hit)));
    }
#endif
    const void* at = std::memchr(d + pos, '\n', n - pos);
    return at ? static_cast<size_t>(static_cast<const char*>(at) - d) : n;
}

}  // namespace

struct ADVManager::Silent {
    enum class Goal { Block, Choice, Line };
    Goal goal = Goal::Block;
    int block = 0, line = 0;
    struct Frame {
        std::string_view text;
        size_t pos = 0;
        bool main = false;
        std::shared_ptr<const story::LabelIndex> labels;  // a macro body's, made at its first jump
        bool carriageReturns = true;  // a line may end in "\r"; else each ends in "\n"
        // The line that called the body above this frame, and the chain step
        // it goes on with when that body ends.
        std::string_view callerLine;
        size_t callerStep = 0;
    };
    std::vector<Frame> frames;
    Run quiet;  // handed to the `now` steps that take a run
    story::MacroTable* macros = nullptr;
    const std::vector<RouteChoice>* route = nullptr;
    size_t routeUsed = 0;
    bool nextIsNewBlock = true;
    bool stopped = false;
    size_t lineStart = 0;  // where the line being handled starts in its frame
    // The first [seladd of the pending choice, to stop at when the choice was
    // not recorded.
    size_t selFrame = std::string::npos, selPos = 0;
    int selLoadline = 0;
    int jumpsSinceBlock = 0;
    // The host's state after the last of its lines the replay passed.
    std::shared_ptr<const story::ExtensionState> extensionState;
    // The stage table's entry of each stage and time word, looked up on
    // first use: the tables stay as they are for the whole replay.
    struct Entries {
        std::vector<std::optional<const std::string*>> of;  // null: not in the table
        const std::string* At(size_t i, const std::vector<std::string>& names,
                              const std::map<std::string, std::string>& dic) {
            if (of.size() != names.size()) of.assign(names.size(), std::nullopt);
            if (!of[i]) {
                const auto it = dic.find(names[i]);
                of[i] = it == dic.end() ? nullptr : &it->second;
            }
            return *of[i];
        }
    };
    Entries stageFiles, timeSuffixes;
    // The host of the command set, bound before the replay starts; it asks of
    // every tag line whether it is the host's before the step is called.
    story::IExtensionCommands* host = nullptr;
    long lines = 0;
    int blocks = 0;
    // The "[" places and the spaces of the tag line the chain is on.
    const story::TagOpens* opens = nullptr;
    const story::TagKeys* keys = nullptr;
    // The cast and the stage names sorted once for the whole replay, and
    // the names a line holds.
    story::OpenNames cast, stages;
    std::vector<uint32_t> found;
    // The memo of the script's tag lines, and what it keeps of the line the chain is on.
    story::TagLineMemo* memo = nullptr;
    const story::TagLineMeaning* meaning = nullptr;
    const ReplaySteps* steps = nullptr;

    // Where the line starting at `pos` of `f` ends.
    static size_t LineEnd(const Frame& f, size_t pos) {
        if (f.carriageReturns) return story::LineEnd(f.text, pos);
        return NewlineFrom(f.text.data(), pos, f.text.size());
    }
    void Push(Frame f) {
        f.carriageReturns = f.labels ? f.labels->hasCarriageReturns() : f.text.find('\r') != std::string_view::npos;
        frames.push_back(std::move(f));
    }

    // The macro step's first tests, before it is called: most tag lines
    // start with a word no defined name starts with.
    bool MacroMayRun(ADVManager& adv, std::string_view line) const {
        if (adv.macroDepth == 0) adv.macroRunsThisLine = 0;
        if (!macros) return false;
        return !(line.size() > 1 && line[0] == '[' && !macros->MayStartWith(line[1]));
    }

    // Step k of the chain passes the line over without being called.
    bool TurnedAway(ADVManager& adv, const ReplaySteps& steps, size_t k, std::string_view line);

    // What the steps read of the line the chain is on, put back when the
    // chain ends (a macro body's lines come between).
    struct LineScope {
        Silent& s;
        const story::TagOpens* opens;
        const story::TagKeys* keys;
        const story::TagLineMeaning* meaning;
        LineScope(Silent& on, const story::TagOpens* o, const story::TagKeys* k, const story::TagLineMeaning* m)
            : s(on), opens(on.opens), keys(on.keys), meaning(on.meaning) {
            s.opens = o;
            s.keys = k;
            s.meaning = m;
        }
        ~LineScope() {
            s.opens = opens;
            s.keys = keys;
            s.meaning = meaning;
        }
        LineScope(const LineScope&) = delete;
        LineScope& operator=(const LineScope&) = delete;
    };

    // A step of `line` started a body: the frame below it is the caller,
    // which goes on with the next step when the body ends.
    void SuspendAt(std::string_view line, size_t step) {
        Frame& caller = frames[frames.size() - 2];
        caller.callerLine = line;
        caller.callerStep = step + 1;
    }

    // Stops before the line being handled: play goes on with it.
    void StopBeforeLine() {
        if (stopped) return;
        stopped = true;
        frames.back().pos = lineStart;
        if (frames.back().main) --ADVManagerStatics::loadline;
        frames.back().callerStep = 0;
    }
};

// --- the restart ------------------------------------------------------------------------------------

void ADVManager::StartRestart() {
    StopAllCoroutines();
    ResetRunState();
    // The stopped block's wait mark and input state go with it.
    if (messagewait) messagewait->SetActive(false);
    caninput = false;
    StartCoroutine(LoadScene(scenario));
}

Routine ADVManager::LoadScene(std::string) {
    if (backlogui && backlogui->activeSelf()) RunAction("BackLogChangeActive()");
    if (textType == TextType::Normal && messagescript) messagescript->MessageHide();
    co_await NextFrame{};
    audiomanager->StopAllAudio();
    voicedata = {"", ""};
    showname = false;
    co_await NextFrame{};
    if (_selectobj) {
        if (auto* g = _selectobj->GetComponent<engine::CanvasGroup>()) g->blocksRaycasts = true;
        _selectobj->SetActive(true);
    }
    ClearChoice();
    // The restart clears the stage in a few frames, not with the script
    // tag's fade to black: the clear runs as on an advance, which ends its
    // fade at once, and the advance is spent with it.
    enterkey = true;
    Routine cleared = stage->AllImageDelete("[allimage delete]");
    co_await std::move(cleared);
    enterkey = false;
    co_await NextFrame{};
    co_await NextFrame{};
    if (!scenario_bak || *scenario_bak != scenario) {
        co_await stage->CacheClear();
        co_await NextFrame{};
    }
    StartCoroutine(ReadScript(scenario));
}

// --- replay at the start of a main run --------------------------------------------------------------

Routine ADVManager::RestoreAtStart(Run* run) {
    if (_loadblock != 0) quickloadflag = true;
    skipToPoint = true;
    engine::FramePacing::vSyncCount = 0;
    engine::FramePacing::targetFrameRate = 9999;
    if (_UITransition) _UITransition->transform()->anchoredPosition = {0, 0};

    Silent s;
    s.quiet.mode = ReadScriptMode::SkipBlock;
    s.cast = story::OpenNames(CharaList);
    s.stages = story::OpenNames(stageList);
    if (skipToPointLineFlag) {
        s.goal = Silent::Goal::Line;
        s.line = skipToPointLine;
    } else {
        s.line = _loadline;
        s.block = _loadblock;
        // A point on a choice names the line before its first [seladd, and
        // the block before the choice is shown again on the way to it. When a
        // choice was made after that block, showing it again would ask that
        // one again: the replay goes on to the pending choice instead.
        auto made = routeChoices.find(scenario);
        if (made != routeChoices.end() && ChoiceMadeAfterBlock(made->second, _loadblock)) {
            std::string_view text = *run->whole;
            size_t pos = 0;
            for (int n = 1; n <= _loadline && pos < text.size(); ++n)
                pos = story::NextLineStart(text, story::LineEnd(text, pos));
            std::string_view next = text.substr(pos, story::LineEnd(text, pos) - pos);
            if (story::Contains(next, "[seladd")) s.goal = Silent::Goal::Choice;
        }
    }
    s.Push({.text = *run->whole, .pos = 0, .main = true, .labels = run->labels});
    s.macros = CurrentMacros();
    s.host = &story::ExtensionCommandService::Get();
    replayMemo_.Use(run->whole, CharaList, stageList, stagetimeList);
    if (run->labels) replayMemo_.ReserveLines(static_cast<size_t>(run->labels->lineCount()));
    s.memo = &replayMemo_;
    s.steps = &ReplayStepTable();
    auto route = routeChoices.find(scenario);
    s.route = route == routeChoices.end() ? nullptr : &route->second;

    const auto started = std::chrono::steady_clock::now();
    SilentReplay(s);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    story::ExtensionCommandService::Get().LoadState(gameObject(), s.extensionState);

    lastReplay = {s.lines, s.blocks, s.stopped, took.count()};
    // The route goes on from the choices the replay followed.
    if (route != routeChoices.end()) route->second.resize(s.routeUsed);
    // Where play goes on: the main text, after the rest of any macro body the
    // replay stopped in.
    run->reader = ScriptReader(run->whole, s.frames.front().pos);
    // The whole-story skip reads on from the restore point.
    skipCheckStr = std::string_view(*run->whole).substr(s.frames.front().pos);
    continuations_.clear();
    for (size_t i = s.frames.size(); i-- > 1;) {
        const Silent::Frame& f = s.frames[i];
        continuations_.push_back({std::string(f.text.substr(std::min(f.pos, f.text.size()))),
                                  std::string(s.frames[i - 1].callerLine), s.frames[i - 1].callerStep});
    }

    Routine rebuild = stage->RebuildStage(stageRecord);
    co_await std::move(rebuild);
    using Kind = story::StageRecord::Music::Kind;
    if (stageRecord.loadbgm.kind == Kind::Play)
        StartCoroutine(audiomanager->PlayBGM(stageRecord.loadbgm.name, false, true, true));
    else if (stageRecord.loadbgm.kind == Kind::Stop)
        StartCoroutine(audiomanager->StopBGM(stageRecord.loadbgm.time));
    for (size_t j = 0; j < stageRecord.loadlsearray.size(); ++j)
        if (!stageRecord.loadlsearray[j].empty())
            StartCoroutine(audiomanager->PlayLSE(stageRecord.loadlsearray[j], static_cast<int>(j)));
    engine::FramePacing::vSyncCount = 1;
    engine::FramePacing::targetFrameRate = 60;
    skipToPointLineFlag = false;
    skipToPoint = false;
    _loadline = 0;
    _loadblock = 0;
    StartCoroutine(PreLoad(*run, true, true));
    co_await PreLoad(*run, false, false);

    // The rest of the bodies the replay stopped in, innermost first, each
    // followed by the rest of the chain of the line that called it.
    std::vector<Continuation> rest = std::move(continuations_);
    continuations_.clear();
    int depth = static_cast<int>(rest.size());
    for (Continuation& c : rest) {
        macroDepth = depth;
        resumingMacro_ = true;
        Routine body = MultiReadScript(ReadScriptMode::Normal, ScriptReader(std::move(c.bodyRest)), false, "");
        co_await std::move(body);
        macroDepth = --depth;
        if (run->ended) co_return;
        Run caller;
        caller.mode = ReadScriptMode::Normal;
        caller.main = depth == 0;
        Run* on = depth == 0 ? run : &caller;
        Routine chain = TagChain(on, std::move(c.callerLine), c.callerStep);
        co_await std::move(chain);
        if (run->ended) co_return;
    }
    macroDepth = 0;
}

// --- the silent pass -------------------------------------------------------------------------------------

void ADVManager::SilentReplay(Silent& s) {
    // Nothing of the play before the restart may leak into the replay.
    stageRecord = story::StageRecord{};
    loadline = 0;
    loadblock = 0;
    canAddLoadBlock_ = false;
    textType = TextType::Normal;
    forceauto = false;
    enterbreak = false;
    begintrans = false;
    coroutineList.clear();
    voicedata = {"", ""};
    showname = false;
    fontsize = DEFAULT_MESSAGE_TEXT_FONTSIZE;
    lineSpacing = DEFAULT_MESSAGE_TEXT_LINESPACING;
    macroDepth = 0;
    target.reset();
    targetcheck = false;
    // The stage keeps what it reads of the lines for this replay only.
    struct Recording {
        story::IStageDisplay* stage;
        explicit Recording(story::IStageDisplay* st) : stage(st) {
            if (stage) stage->ReplayRecording(true);
        }
        ~Recording() {
            if (stage) stage->ReplayRecording(false);
        }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
    } recording(stage.get());

    while (!s.stopped && !s.frames.empty()) {
        Silent::Frame& f = s.frames.back();
        if (f.callerStep != 0) {
            // The body this line called has ended: its chain goes on.
            std::string_view line = f.callerLine;
            size_t step = f.callerStep;
            f.callerStep = 0;
            SilentChain(s, line, step, nullptr, nullptr, s.memo ? s.memo->Find(line) : nullptr);
            continue;
        }
        if (f.main && s.goal == Silent::Goal::Line && s.line > 0 && loadline >= s.line) {
            s.stopped = true;
            break;
        }
        if (f.pos >= f.text.size()) {
            if (f.main) break;  // the point lies beyond the text
            s.frames.pop_back();
            --macroDepth;
            continue;
        }
        s.lineStart = f.pos;
        const size_t end = Silent::LineEnd(f, f.pos);
        const std::string_view line(f.text.data() + f.pos, end - f.pos);
        f.pos = story::NextLineStart(f.text, end);
        ++s.lines;
        if (f.main) ++loadline;
        SilentLine(s, line);
    }
    s.blocks = loadblock;
    ClearChoice();
    if (s.stopped) return;
    // The end of the text: play goes on there (and ends).
    Log::Warning("story: the restore point (line " + std::to_string(s.line) + ", block " + std::to_string(s.block) +
                 ") is not in " + scenario + "; play goes on at the end of the script");
    while (s.frames.size() > 1) s.frames.pop_back();
    s.frames.front().pos = s.frames.front().text.size();
}

void ADVManager::SilentLine(Silent& s, std::string_view line) {
    if (story::IsBlankLine(line)) return;
    if (target && SilentJump(s, line)) return;
    Silent::Frame& f = s.frames.back();
    if (s.goal == Silent::Goal::Choice && f.main && loadline == s.line + 1 && loadblock == s.block) {
        s.StopBeforeLine();
        return;
    }
    if (line[0] == '[') {
        // Worked out at the line's first pass, kept for the later ones.
        auto go = [&](const story::TagLineMeaning* meaning) {
            if (meaning->playerName)
                SilentBlock(s, false);
            else
                SilentChain(s, line, 0, nullptr, nullptr, meaning);
        };
        // The main text's lines by their number: the memo is for that text.
        const size_t number = f.main && loadline > 0 ? static_cast<size_t>(loadline) : 0;
        const story::TagLineMeaning* known = !s.memo  ? nullptr
                                             : number ? s.memo->FindAt(number, line)
                                                      : s.memo->Find(line);
        if (known) {
            go(known);
            return;
        }
        story::TagLineMeaning fresh;
        if (WorkOutLine(s, line, fresh)) {
            const story::TagLineMeaning* kept = s.memo ? s.memo->Add(line, fresh) : nullptr;
            if (kept && number) s.memo->NoteAt(number, kept);
            go(kept ? kept : &fresh);
            return;
        }
        // The "[" places once, for the line's kind and every step of its chain.
        const story::TagOpens opens(line);
        if (story::HoldsPlayerName(line, opens)) {
            SilentBlock(s, false);
        } else {
            const story::TagKeys keys(line);
            SilentChain(s, line, 0, &opens, &keys);
        }
        return;
    }
    switch (story::ClassifyLine(line)) {
        case story::LineKind::System: SystemCommand(false, line); break;
        case story::LineKind::Speaker: SilentBlock(s, true); break;
        case story::LineKind::Text: SilentBlock(s, false); break;
        default: break;
    }
}

// A pending jump: true when the line is passed over or the reader moved.
bool ADVManager::SilentJump(Silent& s, std::string_view line) {
    if (!story::StartsWith(*target, "*")) {
        target.reset();
        targetcheck = false;
        return false;
    }
    std::string_view head = line.substr(0, line.find('|'));
    if (head == *target) {
        target.reset();
        targetcheck = false;
        return false;
    }
    if (targetcheck) return true;
    if (++s.jumpsSinceBlock > kMaxJumpsWithoutBlock) {
        Log::Error("script error: " + Where() + ": the script jumps on itself without a block; the restore stops here");
        s.StopBeforeLine();
        return true;
    }
    Silent::Frame& f = s.frames.back();
    if (!f.labels) f.labels = std::make_shared<const story::LabelIndex>(f.text);
    auto place = f.labels->FindNear(f.text, *target, f.pos);
    targetcheck = true;
    if (!place) {
        if (f.main) loadline = f.labels->lineCount();
        f.pos = f.text.size();
        return true;
    }
    if (f.main) loadline = place->line;
    f.pos = place->after;
    target.reset();
    targetcheck = false;
    return true;
}

// The steps a replay may run, as bits, by the character after a "[": a
// line is only tested against the steps its "[" places can reach, and those
// whose keyword does not start with "[".
struct ADVManager::ReplaySteps {
    static constexpr size_t kBits = 64;  // as many as there are steps at most
    uint64_t always = 0;  // no keyword, or one that does not start with "["
    std::array<uint64_t, 256> byChar{};  // the "[" + char steps, and the ones above
    uint64_t all = 0;
    uint64_t noConvert = 0;  // steps a conversion run passes over
    // Steps whose keyword holds "voice" (" voice", " nextvoice"): one search
    // of the line for the word turns both away.
    uint64_t voice = 0;
    uint64_t spaced = 0;  // keywords " " + key, answered by the line's spaces
    uint64_t pictures = 0, characters = 0;  // the record steps of every tag line
    uint64_t macro = 0;  // the macro step (no keyword): its first tests run in the chain
    uint64_t extension = 0;  // the host's step (no keyword): the host is asked in the chain
    uint64_t needTag = 0;  // steps with no silent form, which take a copy of the line
    std::vector<std::string_view> keywords;
};

const ADVManager::ReplaySteps& ADVManager::ReplayStepTable() {
    static const ReplaySteps steps = [] {
        ReplaySteps r;
        for (size_t i = 0; i < kTagStepCount; ++i) {
            const TagStep& step = kTagSteps[i];
            std::string_view kw = step.keyword ? std::string_view(step.keyword) : std::string_view();
            r.keywords.push_back(kw);
            if (!step.silent && !(step.modes == TagStep::Modes::Both && step.now)) continue;
            const uint64_t bit = uint64_t{1} << i;
            r.all |= bit;
            if (step.modes == TagStep::Modes::VisibleNoConvert) r.noConvert |= bit;
            if (kw.find("voice") != std::string_view::npos) r.voice |= bit;
            if (kw.size() > 1 && kw[0] == ' ') r.spaced |= bit;
            if (step.silent == &ADVManager::SilentPictures) r.pictures |= bit;
            if (step.silent == &ADVManager::SilentCharacters) r.characters |= bit;
            if (step.silent == &ADVManager::SilentMacro && !step.keyword) r.macro |= bit;
            if (step.silent == &ADVManager::SilentExtension && !step.keyword) r.extension |= bit;
            if (!step.silent) r.needTag |= bit;
            if (kw.size() > 1 && kw[0] == '[')
                r.byChar[static_cast<unsigned char>(kw[1])] |= bit;
            else
                r.always |= bit;
        }
        for (uint64_t& m : r.byChar) m |= r.always;
        return r;
    }();
    return steps;
}

bool ADVManager::WorkOutLine(Silent& s, std::string_view line, story::TagLineMeaning& m) {
    const ReplaySteps& steps = ReplayStepTable();
    const story::TagOpens opens(line);
    m = {};
    if (line.size() > UINT16_MAX || !m.SetOpens(opens) || s.stages.hasEmpty()) return false;
    m.playerName = story::HoldsPlayerName(line, opens);
    if (m.playerName) return true;
    // The steps whose keyword the line holds, as the chain tests them.
    const story::TagKeys keys(line);
    uint64_t todo = steps.always;
    bool e = false, c = false;  // a "[e" or a "[c": the picture record reads the line
    for (size_t b = 0; b < opens.count; ++b) {
        const size_t p = opens.at[b] + 1;
        if (p >= line.size()) continue;
        todo |= steps.byChar[static_cast<unsigned char>(line[p])];
        e = e || line[p] == 'e';
        c = c || line[p] == 'c';
    }
    if ((todo & steps.voice) && line.find("voice") == std::string_view::npos) todo &= ~steps.voice;
    for (uint64_t left = todo; left; left &= left - 1) {
        const size_t k = static_cast<size_t>(std::countr_zero(left));
        if (!kTagSteps[k].keyword) continue;
        const std::string_view kw = steps.keywords[k];
        if (!((steps.spaced >> k) & 1 ? keys.Has(kw.substr(1)) : opens.Has(line, kw))) todo &= ~(uint64_t{1} << k);
    }
    using Value = story::TagLineMeaning::Value;
    // The event CG as the record reads it.
    m.event = e && opens.Has(line, "[ev") && !opens.Has(line, "[evf") && !opens.Has(line, "[eval");
    if (m.event) {
        story::StageRecord cg;
        cg.Event(line, opens, &keys);
        m.eventKnown = story::TagLineMeaning::SpanOf(line, cg.loadcg, m.cg);
    }
    m.colour = e && opens.Has(line, "[ef ");
    m.cutin = c && opens.Has(line, "[cutin ");
    // The value of the first record step that reads one.
    for (uint64_t left = todo; left && m.value == Value::None; left &= left - 1) {
        const auto step = kTagSteps[static_cast<size_t>(std::countr_zero(left))].silent;
        if (step == &ADVManager::SilentSelAdd) {
            std::string target;
            keys.Into("target=", target);
            if (story::TagLineMeaning::SpanOf(line, target, m.span)) m.value = Value::SelAddTarget;
            break;
        }
        if (step == &ADVManager::SilentLse) {
            const int channel = keys.Int("channel", 0);
            if (auto name = keys.FileOrStorage()) {
                m.number = channel;
                m.wav = story::SoundFileName(*name).size() != name->size();
                if (story::TagLineMeaning::SpanOf(line, *name, m.span)) m.value = Value::LoopPlay;
            } else if (keys.HasWord("stop")) {
                m.number = keys.Has("channel") ? channel : 0;
                m.value = Value::LoopStop;
            } else {
                m.value = Value::LoopNone;
            }
            break;
        }
        if (step == &ADVManager::SilentBgm) {
            const story::StageRecord::Music music = MusicOf(keys);
            m.number = music.time;
            if (music.kind == story::StageRecord::Music::Kind::Stop)
                m.value = Value::MusicStop;
            else if (story::TagLineMeaning::SpanOf(line, music.name, m.span))
                m.value = Value::MusicPlay;
            break;
        }
        if (step == &ADVManager::SilentVoice) {
            const std::string voice = keys.Value("voice").value_or("");
            m.wav = story::SoundFileName(voice).size() != voice.size();
            if (story::TagLineMeaning::SpanOf(line, voice, m.span)) m.value = Value::Voice;
            break;
        }
    }
    s.stages.Find(line, opens, s.found, [&](uint32_t i, size_t at) {
        const size_t end = at + stageList[i].size();
        return end < line.size() && (line[end] == ' ' || line[end] == ']');
    });
    if (!s.found.empty() && s.found.back() > static_cast<uint32_t>(INT16_MAX)) return false;
    m.stage = s.found.empty() ? int16_t{-1} : static_cast<int16_t>(s.found.back());
    if (m.stage >= 0)
        if (const std::string* t = story::StageRecord::TimeWord(line, stagetimeList))
            m.time = static_cast<int16_t>(t - stagetimeList.data());
    m.bgFile = opens.Opens(line, "bg") && story::ContainsSpaced(line, " file");
    if (m.bgFile) {
        std::string file;
        m.bgNone = !story::AttributeInto(line, "file", file);
        m.bgKnown = !m.bgNone && story::TagLineMeaning::SpanOf(line, file, m.bg);
    }
    if (!m.event && !m.colour && !m.cutin && m.stage < 0 && !m.bgFile) todo &= ~steps.pictures;
    s.cast.Find(line, opens, s.found);
    if (s.found.size() > story::TagLineMeaning::kMaxCast) return false;
    for (uint32_t i : s.found) {
        if (i > UINT16_MAX) return false;
        m.cast[m.castCount++] = static_cast<uint16_t>(i);
    }
    if (s.found.empty()) todo &= ~steps.characters;  // the last step: nothing after it is passed over
    m.steps = todo;
    return true;
}

Routine ADVManager::WarmReplayMemo() {
    // About a millisecond a frame.
    constexpr int kLinesPerFrame = 20000;
    const std::shared_ptr<const std::string> text = skipCheckText_;
    if (!text) co_return;
    const int warming = ++memoWarmings_;
    replayMemo_.Use(text, CharaList, stageList, stagetimeList);
    if (const story::LabelIndex* labels = LabelsOf(text.get()))
        replayMemo_.ReserveLines(static_cast<size_t>(labels->lineCount()));
    Silent s;
    s.cast = story::OpenNames(CharaList);
    s.stages = story::OpenNames(stageList);
    const std::string_view all = *text;
    size_t number = 0;  // as the replay counts the main text's lines
    int left = kLinesPerFrame;
    for (size_t pos = 0; pos < all.size();) {
        const size_t end = story::LineEnd(all, pos);
        const std::string_view line = all.substr(pos, end - pos);
        pos = story::NextLineStart(all, end);
        ++number;
        if (--left == 0) {
            co_await NextFrame{};
            // The names the lines were worked out with must still be the memo's.
            if (warming != memoWarmings_ || !replayMemo_.IsFor(text, CharaList, stageList, stagetimeList)) co_return;
            left = kLinesPerFrame;
        }
        if (line.empty() || line[0] != '[' || replayMemo_.FindAt(number, line)) continue;
        story::TagLineMeaning fresh;
        if (!WorkOutLine(s, line, fresh)) continue;
        const story::TagLineMeaning* kept = replayMemo_.Add(line, fresh);
        if (!kept) co_return;  // full
        replayMemo_.NoteAt(number, kept);
    }
}

// The macro and host steps' first tests, run in the chain: most tag lines
// are neither, and a call of the step costs more than the tests.
inline __attribute__((always_inline)) bool ADVManager::Silent::TurnedAway(ADVManager& adv, const ReplaySteps& steps,
                                                                          size_t k, std::string_view line) {
    if (((steps.macro >> k) & 1) && !MacroMayRun(adv, line)) return true;
    return ((steps.extension >> k) & 1) && host && !host->Takes(line);
}

// A line the memo knows whose steps are all silent ones: no "[" places, no
// keyword tests and no tag copy to set up, as a long replay meets such lines
// at almost every tag line.
void ADVManager::SilentKnownChain(Silent& s, std::string_view line, size_t firstStep,
                                  const story::TagLineMeaning& meaning) {
    const ReplaySteps& steps = *s.steps;
    const story::TagKeys keys(line);
    const Silent::LineScope scope(s, nullptr, &keys, &meaning);
    uint64_t todo = meaning.steps & (firstStep >= ReplaySteps::kBits ? 0 : ~uint64_t{0} << firstStep);
    if (convert) todo &= ~steps.noConvert;
    while (todo && !s.stopped) {
        const size_t k = static_cast<size_t>(std::countr_zero(todo));
        todo &= todo - 1;
        if (s.TurnedAway(*this, steps, k, line)) continue;
        const StepEnd end = (this->*kTagSteps[k].silent)(s, line);
        if (end == StepEnd::GoOn) continue;
        if (end == StepEnd::Suspend) s.SuspendAt(line, k);
        break;
    }
}

void ADVManager::SilentChain(Silent& s, std::string_view line, size_t firstStep, const story::TagOpens* known,
                             const story::TagKeys* knownKeys, const story::TagLineMeaning* meaning) {
    const ReplaySteps& steps = *s.steps;
    if (meaning && !knownKeys && !(meaning->steps & steps.needTag)) {
        SilentKnownChain(s, line, firstStep, *meaning);
        return;
    }
    // A line the memo knows needs its "[" places no more. Plain locals, not
    // optionals: those are cleared on every line.
    story::TagOpens own{std::string_view()};
    if (!known && !meaning) own = story::TagOpens(line);
    const story::TagOpens* opens = known ? known : meaning ? nullptr : &own;
    const story::TagKeys ownKeys(line);
    const story::TagKeys& keys = knownKeys ? *knownKeys : ownKeys;
    const Silent::LineScope scope(s, opens, &keys, meaning);
    std::optional<TagLine> tag;  // made for the steps that take one
    // One step the bits chose; false when the line ends there. Inlined: it
    // runs several times for every tag line.
    auto run = [&](size_t k) __attribute__((always_inline)) {
        const TagStep& step = kTagSteps[k];
        if (step.keyword && !meaning &&
            !((steps.spaced >> k) & 1 ? keys.Has(steps.keywords[k].substr(1)) : opens->Has(line, steps.keywords[k])))
            return true;
        StepEnd end;
        if (step.silent) {
            end = (this->*step.silent)(s, line);
        } else {
            if (!tag) tag = TagLine{std::string(line)};
            end = (this->*step.now)(&s.quiet, *tag);
        }
        if (end == StepEnd::EndLine) return false;
        if (end == StepEnd::Suspend) {
            s.SuspendAt(line, k);
            return false;
        }
        return true;
    };
    uint64_t todo = steps.always;
    if (meaning) {
        todo = meaning->steps;
    } else if (opens->overflow) {
        todo = steps.all;
    } else {
        for (size_t b = 0; b < opens->count; ++b) {
            const size_t p = opens->at[b] + 1;
            if (p < line.size()) todo |= steps.byChar[static_cast<unsigned char>(line[p])];
        }
    }
    todo &= firstStep >= ReplaySteps::kBits ? 0 : ~uint64_t{0} << firstStep;
    if (!meaning && (todo & steps.voice) && line.find("voice") == std::string_view::npos) todo &= ~steps.voice;
    if (convert) todo &= ~steps.noConvert;
    while (todo && !s.stopped) {
        const size_t k = static_cast<size_t>(std::countr_zero(todo));
        todo &= todo - 1;
        if (s.TurnedAway(*this, steps, k, line)) continue;
        if (!run(k)) break;
    }
}

void ADVManager::SilentBlock(Silent& s, bool speaker) {
    // A macro body's blocks count nothing and are no restore point: they
    // keep the number of the main script's block before them.
    const bool main = s.frames.back().main;
    if (main && s.nextIsNewBlock) {
        const int index = canAddLoadBlock_ ? loadblock + 1 : loadblock;
        if ((s.goal == Silent::Goal::Block && index >= s.block) ||
            (s.goal == Silent::Goal::Choice && index > s.block)) {
            s.StopBeforeLine();
            return;
        }
        s.nextIsNewBlock = false;
        s.jumpsSinceBlock = 0;
    }
    if (canAddLoadBlock_ && main) {
        canAddLoadBlock_ = false;
        ++loadblock;
    }
    if (speaker) {
        saveloadline = loadline - 1;
        if (!voicedata[0].empty()) --saveloadline;
        pendingBacklogLine = saveloadline;
        // The name itself is read again by the block that shows it.
        showname = true;
        return;
    }
    if (!showname) saveloadline = loadline - 1;
    // The block's own lines, up to the blank line that ends it.
    Silent::Frame& f = s.frames.back();
    while (f.pos < f.text.size()) {
        const size_t end = Silent::LineEnd(f, f.pos);
        const bool empty = end == f.pos;
        f.pos = story::NextLineStart(f.text, end);
        ++s.lines;
        if (f.main) ++loadline;
        if (empty) break;
    }
    EndBlockState();
    s.nextIsNewBlock = true;
}

void ADVManager::EndBlockState() {
    enterbreak = false;
    voicedata[0].clear();
    voicedata[1].clear();
    showname = false;
    canAddLoadBlock_ = true;
    fontsize = DEFAULT_MESSAGE_TEXT_FONTSIZE;
    lineSpacing = DEFAULT_MESSAGE_TEXT_LINESPACING;
    if (isTextColorChange) {
        textColor = *story::ParseHtmlColor(DEFAULT_MESSAGE_TEXT_COLOR);
        textOutlineColor = *story::ParseHtmlColor(DEFAULT_MESSAGE_TEXT_OUTLINE_COLOR);
    }
}

// --- silent steps ------------------------------------------------------------------------------------------

void ADVManager::RecordClearVoice(std::string_view line) {
    if (auto ev = Attribute(line, "evfile=")) stageRecord.Event("[" + *ev + "]");
    if (Attribute(line, "voice=")) stageRecord.AllImage("[allimage delete]");
}

ADVManager::StepEnd ADVManager::SilentClearVoice(Silent&, std::string_view line) {
    RecordClearVoice(line);
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::SilentBeginTrans(Silent&, std::string_view) {
    begintrans = true;
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::SilentEndTrans(Silent&, std::string_view line) {
    begintrans = false;
    if (Contains(line, " time")) beginEndTransTime = IntAttr(line, "time", 0);
    coroutineList.clear();
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::SilentMacro(Silent& s, std::string_view line) {
    if (!s.MacroMayRun(*this, line)) return StepEnd::GoOn;
    std::string_view name = story::TagFirstWordView(line);
    std::string_view body = name.empty() ? std::string_view() : s.macros->BodyView(name);
    if (body.empty()) return StepEnd::GoOn;
    if (macroDepth >= kMaxMacroDepth || macroRunsThisLine >= kMaxMacroRunsPerLine) return StepEnd::GoOn;
    ++macroRunsThisLine;
    ++macroDepth;
    // A visible body starts in window text.
    textType = TextType::Normal;
    s.Push({.text = body, .pos = 0, .main = false});
    return StepEnd::Suspend;
}

ADVManager::StepEnd ADVManager::SilentSelAdd(Silent& s, std::string_view line) {
    if (seltargetList.empty()) {
        s.selFrame = s.frames.size() - 1;
        s.selPos = s.lineStart;
        s.selLoadline = loadline;
    }
    // The replay follows the choice made: only its place and targets count.
    if (selline == 0) selline = loadline;
    const story::TagLineMeaning* m = s.meaning;
    if (m && m->value == story::TagLineMeaning::Value::SelAddTarget)
        seltargetList.emplace_back(m->span.In(line));
    else
        s.keys->Into("target=", seltargetList.emplace_back());
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::SilentMapPoints(Silent&, std::string_view line) {
    ApplyMapTag(std::string(line));
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::SilentStopHere(Silent& s, std::string_view) {
    s.StopBeforeLine();
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::SilentSelect(Silent& s, std::string_view) {
    selJumpFlag.clear();
    selJumpLabel.clear();
    selJumpScenario.clear();
    const RouteChoice* made = nullptr;
    if (s.route && s.routeUsed < s.route->size()) {
        const RouteChoice& c = (*s.route)[s.routeUsed];
        if (!c.extension && c.block == loadblock && c.line == selline && c.index >= 0 &&
            c.index < static_cast<int>(seltargetList.size()))
            made = &c;
    }
    if (!made) {
        // Not chosen in this play: the replay ends where the choice is offered.
        if (s.selFrame != std::string::npos && s.selFrame < s.frames.size()) {
            s.stopped = true;
            s.frames.resize(s.selFrame + 1);
            s.frames.back().pos = s.selPos;
            s.frames.back().callerStep = 0;
            if (s.frames.back().main) loadline = s.selLoadline - 1;
        } else {
            s.StopBeforeLine();
        }
        ClearChoice();
        return StepEnd::EndLine;
    }
    ++s.routeUsed;
    target = seltargetList[static_cast<size_t>(made->index)];
    targetLine = loadline;
    ClearChoice();
    s.selFrame = std::string::npos;
    return StepEnd::EndLine;
}

// A line of the command set above the story: the way play took from it and
// the host's state after it, as play recorded them. One play never passed (a
// jump ahead to the next choice) is passed over, as the host is not there.
ADVManager::StepEnd ADVManager::SilentExtension(Silent& s, std::string_view line) {
    story::IExtensionCommands& host = s.host ? *s.host : story::ExtensionCommandService::Get();
    if (!host.Takes(line)) return StepEnd::GoOn;
    if (s.route && s.routeUsed < s.route->size()) {
        const RouteChoice& c = (*s.route)[s.routeUsed];
        if (c.extension && c.block == loadblock && c.line == loadline) {
            ++s.routeUsed;
            s.extensionState = c.state;
            if (!c.label.empty()) {
                target = c.label;
                targetLine = loadline;
            }
            return StepEnd::EndLine;
        }
    }
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::SilentNext(Silent& s, std::string_view line) {
    if (Contains(line, " file") || Contains(line, " storage")) {
        if (Contains(line, "eval=")) return StepEnd::GoOn;
        // Another script: the point is not in this one.
        s.StopBeforeLine();
        return StepEnd::EndLine;
    }
    TagLine tag{std::string(line)};
    return TagNext(&s.quiet, tag);
}

ADVManager::StepEnd ADVManager::SilentSe(Silent& s, std::string_view) { return SeLine(&s.quiet, *s.keys); }

ADVManager::StepEnd ADVManager::SilentLse(Silent& s, std::string_view line) {
    using Value = story::TagLineMeaning::Value;
    const story::TagLineMeaning* m = s.meaning;
    if (!m || (m->value != Value::LoopPlay && m->value != Value::LoopStop && m->value != Value::LoopNone))
        return LseLine(&s.quiet, *s.keys);
    if (skip && !Contains(line, "stop")) return StepEnd::EndLine;
    if (m->value == Value::LoopNone) return StepEnd::GoOn;
    std::string file;
    if (m->value == Value::LoopPlay) {
        file = m->span.In(line);
        if (m->wav) file += ".wav";
    }
    stageRecord.LoopEffect(m->number, std::move(file));
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::SilentAllImage(Silent&, std::string_view line) {
    stageRecord.AllImage(line);
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::SilentCharaImage(Silent&, std::string_view line) {
    stageRecord.CharaImage(line);
    return StepEnd::GoOn;
}

story::StageRecord::Music ADVManager::MusicOf(const story::TagKeys& line) {
    using Music = story::StageRecord::Music;
    if (auto name = line.FileOrStorage()) return {Music::Kind::Play, std::move(*name), 0};
    if (line.HasWord("stop")) return {Music::Kind::Stop, "", line.Int("time", 1000)};
    return {Music::Kind::Play, story::TagFirstWord(line.line()), 0};
}

void ADVManager::RecordBgm(const story::TagKeys& line) { stageRecord.Bgm(MusicOf(line)); }

ADVManager::StepEnd ADVManager::SilentBgm(Silent& s, std::string_view line) {
    using Value = story::TagLineMeaning::Value;
    using Music = story::StageRecord::Music;
    const story::TagLineMeaning* m = s.meaning;
    if (m && m->value == Value::MusicPlay)
        stageRecord.Bgm({Music::Kind::Play, std::string(m->span.In(line)), 0});
    else if (m && m->value == Value::MusicStop)
        stageRecord.Bgm({Music::Kind::Stop, "", m->number});
    else
        RecordBgm(*s.keys);
    return StepEnd::EndLine;
}

void ADVManager::SetVoice(std::string_view line) {
    int speaker = -1;
    for (size_t n = 0; n < CharaList.size() && speaker < 0; ++n) {
        const std::string& name = CharaList[n];
        size_t at = line.find(name);
        while (at != std::string_view::npos && (at == 0 || line[at - 1] != '[')) at = line.find(name, at + 1);
        if (!name.empty() && at != std::string_view::npos) speaker = static_cast<int>(n);
    }
    SetVoice(story::TagKeys(line), speaker);
}

void ADVManager::SetVoice(const story::TagKeys& line, int speaker) {
    voicedata[0] = story::SoundFileName(line.Value("voice").value_or(""));
    SetSpeaker(speaker);
}

void ADVManager::SetSpeaker(int speaker) {
    voicedata[1].clear();
    talkobjname.clear();
    if (speaker < 0) return;
    voicedata[1] = CharaList[static_cast<size_t>(speaker)];
    // "chara" + index, written in place: every voice line of a replay sets it.
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, speaker);
    talkobjname.assign("chara").append(digits, written.ptr);
}

ADVManager::StepEnd ADVManager::SilentVoice(Silent& s, std::string_view line) {
    // The cast's names looked up at the "[" places.
    if (const story::TagLineMeaning* m = s.meaning) {
        const int speaker = m->castCount == 0 ? -1 : static_cast<int>(m->cast[0]);
        if (m->value != story::TagLineMeaning::Value::Voice) {
            SetVoice(*s.keys, speaker);
            return StepEnd::EndLine;
        }
        voicedata[0] = m->span.In(line);
        if (m->wav) voicedata[0] += ".wav";
        SetSpeaker(speaker);
        return StepEnd::EndLine;
    }
    s.cast.Find(line, *s.opens, s.found);
    SetVoice(*s.keys, s.found.empty() ? -1 : static_cast<int>(s.found.front()));
    return StepEnd::EndLine;
}

ADVManager::StepEnd ADVManager::SilentNextVoice(Silent&, std::string_view line) {
    voicedata[0] = story::SoundFileName(Attribute(line, "nextvoice").value_or(""));
    return StepEnd::EndLine;
}

void ADVManager::RecordPictures(std::string_view line) { RecordPictures(line, story::TagOpens(line)); }

void ADVManager::RecordPictures(std::string_view line, const story::TagOpens& opens, const story::OpenNames* stages,
                                std::vector<uint32_t>* scratch, const story::TagKeys* keys) {
    // Every tag line gets here: "[ev", "[ef " and "[cutin " are compared at
    // its "[" places before the record reads the line, and only when a "["
    // is followed by their first letter.
    bool e = opens.overflow, c = opens.overflow;
    for (size_t i = 0; i < opens.count && !opens.overflow; ++i) {
        const size_t p = opens.at[i] + 1;
        e = e || (p < line.size() && line[p] == 'e');
        c = c || (p < line.size() && line[p] == 'c');
    }
    if (e && opens.Has(line, "[ev")) stageRecord.Event(line, opens, keys);
    if (e && opens.Has(line, "[ef ")) stageRecord.Colour(line);
    if (c && opens.Has(line, "[cutin ")) stageRecord.Cutin(line);
    if (stages && scratch)
        stageRecord.Background(line, opens, *stages, *scratch, stageList, stageDic, stagetimeList, stagetimeDic);
    else
        stageRecord.Background(line, opens, stageList, stageDic, stagetimeList, stagetimeDic);
}

ADVManager::StepEnd ADVManager::SilentPictures(Silent& s, std::string_view line) {
    const story::TagLineMeaning* m = s.meaning;
    if (!m) {
        RecordPictures(line, *s.opens, &s.stages, &s.found, s.keys);
        return StepEnd::GoOn;
    }
    if (m->event && m->eventKnown)
        stageRecord.loadcg = m->cg.In(line);
    else if (m->event)
        stageRecord.Event(line, m->Opens(), s.keys);
    if (m->colour) stageRecord.Colour(line);
    if (m->cutin) stageRecord.Cutin(line);
    if (m->stage >= 0) {
        const std::string* suffix =
            m->time < 0 ? nullptr : s.timeSuffixes.At(static_cast<size_t>(m->time), stagetimeList, stagetimeDic);
        stageRecord.StageAt(s.stageFiles.At(static_cast<size_t>(m->stage), stageList, stageDic), suffix);
    }
    if (m->bgFile) {
        if (m->bgNone)
            stageRecord.loadbg.clear();
        else if (m->bgKnown)
            stageRecord.loadbg = m->bg.In(line);
        else if (!story::AttributeInto(line, "file", stageRecord.loadbg))
            stageRecord.loadbg.clear();
    }
    return StepEnd::GoOn;
}

ADVManager::StepEnd ADVManager::SilentIcon(Silent&, std::string_view line) {
    stageRecord.Icon(line);
    return StepEnd::GoOn;
}

void ADVManager::RecordCharacters(std::string_view line) { RecordCharacters(line, story::TagOpens(line)); }

void ADVManager::RecordCharacters(std::string_view line, const story::TagOpens& opens) {
    // "[" + name anywhere in the line: names are compared at the brackets.
    for (size_t i = 0; i < CharaList.size(); ++i) {
        const std::string& name = CharaList[i];
        if (name.empty() || !opens.Opens(line, name)) continue;
        stage->RecordCharacter(stageRecord, line, static_cast<int>(i), CharaList);
    }
}

ADVManager::StepEnd ADVManager::SilentCharacters(Silent& s, std::string_view line) {
    if (const story::TagLineMeaning* m = s.meaning) {
        // The memo's own entry stands for the line's text; one worked out
        // when the memo was full stands for nothing.
        const void* key = m->kept ? m : nullptr;
        for (size_t k = 0; k < m->castCount; ++k)
            stage->RecordCharacter(stageRecord, line, key, static_cast<int>(m->cast[k]), CharaList);
        return StepEnd::EndLine;
    }
    s.cast.Find(line, *s.opens, s.found);
    for (uint32_t i : s.found) stage->RecordCharacter(stageRecord, line, static_cast<int>(i), CharaList);
    return StepEnd::EndLine;
}

bool ADVManager::ChoiceMadeAfterBlock(const std::vector<RouteChoice>& route, int block) {
    return std::any_of(route.begin(), route.end(), [block](const RouteChoice& c) { return c.block == block; });
}

void ADVManager::RememberChoice(int index) { routeChoices[scenario].push_back({loadblock, selline, index}); }

// The world reset between tests puts the restore's own statics back.
namespace {
[[maybe_unused]] const bool kRestoreStatics =
    engine::World::KeepStatics("ADVManagerRestore", ADVManager::routeChoices, ADVManager::quick_loadblock,
                               ADVManager::quick_routeChoices, ADVManager::scenario_bak);
}  // namespace
