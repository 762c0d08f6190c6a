// The interpreter loop, the tag chain and message blocks.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/gfx/RichText.h"
#include "engine/input/Input.h"
#include "game/assets/FileManager.h"
#include "game/story/ADVManagerRun.h"

using story::StartsWith;

namespace {

// Gives the byte count of a character from its lead byte: 0x41 gives 1, 0xE3 gives 3, 0xF0 gives
// 4. A continuation or invalid byte counts as 1, so a caller stepping by the result moves forward
// even through malformed text.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Tag lines a block's look-ahead reads at most: a set-up is a few lines.
constexpr int kDecodeAheadLines = 64;

}  // namespace

// The tag lines from here to the next text, one level of macro bodies
// included, told to the stage so their pictures decode while the block is read.
void ADVManager::DecodeAheadOfBlock(const story::ScriptReader& at) {
    if (!stage) return;
    // Works on a separate reader for the rest of the text, so the caller's place does not move.
    story::ScriptReader ahead = at.Rest();
    // Blank lines and the other lines passed over below count towards the limit as well, not only
    // tags.
    for (int n = 0; n < kDecodeAheadLines; ++n) {
        auto next = ahead.ReadLineView();
        if (!next) return;
        std::string_view line = story::TrimStart(*next);
        if (line.empty() || line[0] == ';' || line[0] == '*' || line[0] == '#' || line[0] == '@') continue;
        // The first line of text ends the look-ahead: what follows it belongs to a later set-up.
        if (line[0] != '[') return;
        const std::string tag(line);
        stage->DecodeAhead(tag);
        const std::string name = story::TagFirstWord(tag);
        // A tag without a first word gets an empty body, so the loop below has nothing to read.
        // Tags found inside a body go to the stage but are not themselves looked up as macros,
        // which also keeps a macro that names itself from looping here.
        const std::string body = name.empty() ? std::string() : ParseMacro(name);
        story::ScriptReader inner(body);
        for (auto l = inner.ReadLineView(); l; l = inner.ReadLineView())
            if (!l->empty() && (*l)[0] == '[') stage->DecodeAhead(std::string(*l));
    }
}

// Runs one text from its reader to the end, line by line: first the start-up of a visible or main
// run, then the loop that resolves a pending jump and hands each line to its handler, and last
// EndOfRun. Macro bodies and the main script share the controller's jump target, counters and text
// mode, while reader, labels and buffer belong to the run.
Routine ADVManager::MultiReadScript(ReadScriptMode readScriptMode, ScriptReader sr, bool main, std::string) {
    Run run;
    run.mode = readScriptMode;
    run.main = main;
    // A reader at the start of its text shares that text; others are cut.
    run.reader = sr.position() == 0 && sr.text() ? sr : ScriptReader(sr.ReadToEnd());
    run.whole = run.reader.text();
    run.toTitle = main;
    if (run.visible()) {
        // Every visible run starts in window text, macro bodies included; only
        // the main run owns the remaining text of the story. A body that goes
        // on where a replay stopped keeps the mode the replay left.
        if (main) {
            skipCheckText_ = run.whole;
            skipCheckStr = *run.whole;
            // The index holds positions in one particular text, so it is taken over only when it
            // was built from this very string object; otherwise the run builds its own at its
            // first jump.
            if (mainLabelsText_ == run.whole.get()) run.labels = mainLabels_;
        }
        // The resuming mark serves one run only: it is cleared here so that the next macro body
        // starts in window text again.
        if (!resumingMacro_) textType = TextType::Normal;
        resumingMacro_ = false;
    }
    if (readScriptMode == ReadScriptMode::SkipBlock) {
        // Only the replay at the start of a main run is silent; a caller that
        // asks for one gets nothing to play.
        co_return;
    } else if (main) {
        ResetRunState();
        loadline = 0;
        loadblock = 0;
        canAddLoadBlock_ = false;
        stageRecord = story::StageRecord{};
        // Turns the label into a number of lines to replay, which the restore further down then
        // works from.
        if (!replayLabel.empty()) {
            // A replay from a label: the lines before it are replayed silently.
            std::string_view text = *run.whole;
            int m = 0, count = 0;
            for (size_t pos = 0; pos < text.size();) {
                const size_t end = story::LineEnd(text, pos);
                std::string_view line = text.substr(pos, end - pos);
                pos = story::NextLineStart(text, end);
                ++count;
                std::string_view trimmed = story::TrimStart(line);
                while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.remove_suffix(1);
                // Holding the label and having its length once blanks are trimmed means the line
                // is the label and nothing else; a longer label that merely contains it does not
                // match.
                if (Contains(line, replayLabel) && trimmed.size() == replayLabel.size()) {
                    m = count;
                    break;
                }
            }
            if (m == 0) Log::Warning("story: replay label \"" + replayLabel + "\" is not in " + scenario);
            replayLabel.clear();
            quickloadflag = true;
            const int upTo = m == 0 ? count : m - 1;
            if (upTo > 0) {
                skipToPointLineFlag = true;
                skipToPointLine = upTo;
            }
        }
        // True for a saved line or block and for a label replay that has lines to pass. It must be
        // worked out after the label search, which can set the flag.
        const bool restoring = _loadline != 0 || _loadblock != 0 || skipToPointLineFlag;
        // A new play of the scenario makes its own choices.
        if (!restoring && !advReturn) routeChoices[scenario].clear();
        // Only a fresh start preloads from the top here. Input stays off until the awaited preload
        // is over; the one started with the cache argument set runs alongside and is not waited
        // for.
        if (!restoring && !skipToPoint && !advReturn) {
            inputDisable = true;
            StartCoroutine(PreLoad(run, true, true));
            if (cachewait) {
                SetPreloadGate(true);
                cachewait = false;
            }
            co_await PreLoad(run, true, false);
            inputDisable = false;
        }
        if (convert) engine::FramePacing::targetFrameRate = 9999;
        if (restoring) {
            Routine restore = RestoreAtStart(&run);
            co_await std::move(restore);
        }
    }

    for (;;) {
        // Tested before each read, because a tag step or a handler awaited in the previous pass
        // may have ended the run.
        if (run.ended) co_return;
        // The lines before a return point are only counted, as a silent scan.
        if (run.visible() && !(main && advReturn) && LineBudgetSpent()) {
            // The budget is checked again after the frame and before a line is read, so waiting
            // here loses no line.
            co_await NextFrame{};
            continue;
        }
        // A view into the run's text: most lines are only looked at.
        auto next = run.reader.ReadLineView();
        if (!next) break;
        std::string_view line = *next;
        wait = 0;
        if (main && run.visible()) {
            // Counts from 1 and only in the main script, so while a macro body plays its lines do
            // not add to the number.
            ++loadline;
            if (advReturn && loadline < advReturnLine) {
                // Lines before the return point only keep the block count right.
                if (line.empty()) {
                    run.canAddBlock = true;
                } else if (!(line[0] == ';' || line[0] == '*' || line[0] == '#' || line[0] == '@' || line[0] == '[')) {
                    // Only the first text line after a blank one raises the count, so a block of
                    // three lines counts once. This has to agree with MessageBlock, which reads a
                    // block up to the blank line.
                    if (run.canAddBlock) {
                        ++loadblock;
                        run.canAddBlock = false;
                    }
                }
                continue;
            }
            if (advReturn && loadline >= advReturnLine) {
                skipCheckText_ = run.whole;
                // The reader already stands behind the current line, so the remaining text begins
                // with the line after the return line.
                skipCheckStr = std::string_view(*run.whole).substr(run.reader.position());
                advReturn = false;
            }
            // fpschanged holds the skip value last acted on, so the pacing is set once per change
            // and not for every line.
            if (skip != fpschanged) {
                engine::FramePacing::vSyncCount = 1;
                engine::FramePacing::targetFrameRate = 60;
                fpschanged = skip;
            }
        }
        if (story::TrimStart(line).empty()) continue;
        // While a jump is pending, lines are compared with its label instead of being carried out.
        // A target that does not begin with "*" is dropped and the current line plays as usual.
        if (target) {
            if (!StartsWith(*target, "*")) {
                target.reset();
                targetcheck = false;
            } else {
                // Only the part before "|" is the label's name: "*start|Morning" is compared as
                // "*start". Without a "|" the whole line is compared.
                std::string_view head = line.substr(0, line.find('|'));
                if (head == *target) {
                    target.reset();
                    if (run.visible()) co_await PreLoad(run, false, false);
                    targetcheck = false;
                } else if (run.visible() && !targetcheck) {
                    // Searched from the top: straight to the first label of
                    // that name, counting the lines a read from the top
                    // would have passed.
                    while (OverFrameBudget(Work::Restarts)) co_await NextFrame{};
                    // Built at the first jump that needs it and kept in the run, so later jumps in
                    // the same text do not scan it again.
                    if (!run.labels) run.labels = std::make_shared<const story::LabelIndex>(*run.whole);
                    auto place = run.labels->Find(*target);
                    loadline = 0;
                    // Marks that the search has covered the text from the top. If the label is
                    // missing in a macro body, target and mark both outlive the body, and the
                    // calling script then only searches downwards.
                    targetcheck = true;
                    if (!place) {
                        if (main) loadline = run.labels->lineCount();
                        // Puts the reader at the end, so the next read ends the loop and EndOfRun
                        // deals with the target still set.
                        run.reader = ScriptReader(run.whole, run.whole->size());
                        continue;
                    }
                    if (main) loadline = place->line;
                    run.reader = ScriptReader(run.whole, place->after);
                    target.reset();
                    co_await PreLoad(run, false, false);
                    targetcheck = false;
                    continue;
                } else {
                    // Reached in a silent run, or when the search from the top is already done:
                    // lines are passed over one by one until the label turns up or the text ends.
                    continue;
                }
            }
        }
        switch (story::ClassifyLine(line)) {
            case story::LineKind::Empty:
            case story::LineKind::Comment:
            case story::LineKind::Label:
            case story::LineKind::Ignored: break;
            case story::LineKind::System: SystemCommand(run.visible(), line); break;
            case story::LineKind::Tag: {
                Routine chain = TagChain(&run, std::string(line));
                co_await std::move(chain);
                break;
            }
            case story::LineKind::Speaker:
                if (run.visible()) {
                    ApplyBlockFont();
                    // A macro body's blocks keep the number of the main script's block.
                    if (canAddLoadBlock_ && run.main) {
                        // Clearing the flag here keeps MessageBlock from counting the same block
                        // again when its text follows. EndBlock sets it once more.
                        canAddLoadBlock_ = false;
                        ++loadblock;
                    }
                    saveloadline = loadline - 1;
                    if (!voicedata[0].empty()) --saveloadline;
                    pendingBacklogLine = saveloadline;
                    // Holds until EndBlock. It tells MessageBlock to show the name and to keep the
                    // line number saved here instead of taking that of the text.
                    showname = true;
                    showcharaname = story::SpeakerName(line, playername, playerlastnames);
                    if (skip) audiomanager->StopVoice(0);
                }
                break;
            case story::LineKind::Text:
                if (run.visible()) {
                    Routine block = MessageBlock(&run, std::string(line));
                    co_await std::move(block);
                }
                break;
        }
    }
    co_await EndOfRun(&run);
}

Routine ADVManager::PreLoad(const Run& run, bool fromTop, bool cache) {
    // Reads from the top or from the run's present place without moving the run's own reader,
    // since it is given a reader of its own.
    return stage->CharaPreLoad(fromTop ? story::ScriptReader(run.whole, 0) : run.reader.Rest(), run.whole, cache);
}

// Decides where the game goes once the text has run out. A run already ended by a handler does
// nothing here, and a macro body merely returns to its caller with any pending jump still set.
Routine ADVManager::EndOfRun(Run* run) {
    if (run->ended) co_return;
    if (target && run->main) {
        Log::Error("script error: " + scenario + ": jump target \"" + *target + "\" (asked for at line " +
                   std::to_string(targetLine) + ") is not in the script; the story ends");
        target.reset();
        targetcheck = false;
    }
    // A jump that a macro body did not find goes on in the calling script
    // from the calling line down: the search has been to the top already.
    if (!run->main) co_return;
    if (isNormalPlay) {
        // The first flag that is present and true decides, in this order; with none of them set,
        // the story hands over to the return scene.
        if (auto it = BoolDic.find("ScriptWork"); it != BoolDic.end() && it->second) {
            audiomanager->StopAllAudio();
            StoryExit::Load("ScriptWorkTitle");
        } else if (auto sm = BoolDic.find("StoryManager"); sm != BoolDic.end() && sm->second) {
            StoryExit::Load("StoryManager");
        } else if (auto rs = BoolDic.find("EventRoot_Scenario_Manager"); rs != BoolDic.end() && rs->second) {
            StoryExit::Load("EventRoute_Scenario_Manager");
        } else {
            ClearStoryCaches();
            InitBackLog();
            audiomanager->StopAllAudio();
            HandOverToReturnScene();
        }
    } else {
        // The flag is read before it is cleared, because it chooses which replay room comes next.
        StoryExit::nextScene = isStillRePlay ? "CGmode" : "SceneReplayRoom";
        isStillRePlay = false;
        // The next story is a normal one unless a room asks for a replay again.
        isNormalPlay = true;
        ClearStoryCaches();
        InitBackLog();
        StoryExit::nowloading = true;
        StoryExit::Load("Stopover");
    }
    run->ended = true;
}

// Uses the return scene once: it is cleared after being copied, so a later story that sets none
// goes to "Story".
void ADVManager::HandOverToReturnScene() {
    StoryExit::nextScene = returnScene.empty() ? "Story" : returnScene;
    returnScene.clear();
    StoryExit::nowloading = true;
    StoryExit::returnUIName = "Title1";
    StoryExit::returnShowType = "Show";
    StoryExit::Load("Stopover");
}

// --- system commands ----------------------------------------------------------------------------

void ADVManager::SystemCommand(bool visible, std::string_view line) {
    // A replay leaves the trust points to the restore's starter.
    if (Contains(line, "@varadd ") && visible && Contains(line, " trust")) {
        // A missing or unreadable number becomes 0, so a line without a character number adds its
        // value to entry 0.
        int value = IntAttr(line, "value", 0);
        int chara = IntAttr(line, "charaNo", 0);
        // The range is checked on the signed number before the cast, as a negative one would turn
        // into a huge index.
        if (chara >= 0 && chara < CHARA_NUM) {
            trustPoint[static_cast<size_t>(chara)] += value;
            Log::Info("trustPoint[" + std::to_string(chara) +
                      "] = " + std::to_string(trustPoint[static_cast<size_t>(chara)]));
        }
    }
    if (Contains(line, "@scenariotitle ")) scenarioTitle = Attribute(line, "label=").value_or("");
    if (Contains(line, "@replayflag ")) AlreadyRead_Scenario[Attribute(line, "label=").value_or("")] = 1;
    if (Contains(line, "@battleflag ")) AlreadyRead_Battle[Attribute(line, "label=").value_or("")] = 1;
    if (Contains(line, "@seljumpregister ")) {
        // Without a flag attribute the earlier flag stays, while a missing scenario or label
        // empties the stored one.
        if (auto f = Attribute(line, "flag")) selJumpFlag = *f;
        selJumpScenario = Attribute(line, "scenario").value_or("");
        selJumpLabel = Attribute(line, "label").value_or("");
        // An absent month keeps the earlier value; one that is present but unreadable stores -1.
        // Day and times work the same way.
        if (Attribute(line, "month")) selJump_date_month = IntAttr(line, "month", -1);
        if (Attribute(line, "day")) selJump_date_day = IntAttr(line, "day", -1);
        if (Attribute(line, "times")) selJump_date_time = IntAttr(line, "times", -1);
    }
    if (Contains(line, "@seljumpflag ")) AlreadyRead_SelectJump[Attribute(line, "var").value_or("")] = 1;
}

// --- message blocks ---------------------------------------------------------------------------------

Routine ADVManager::MessageBlock(Run* run, std::string first) {
    // Plays one block from its first text line to the blank line that closes it: voice, collecting
    // the lines, read mark, backlog, display, the player's key and clean-up. The order matters,
    // since the line number must be saved before the rest is read and the voice data must last
    // until the backlog has it.
    ApplyBlockFont();
    if (canAddLoadBlock_ && run->main) {
        canAddLoadBlock_ = false;
        ++loadblock;
    }
    if (!showname) saveloadline = loadline - 1;

    caninput = true;
    // Text that opens with a full-width parenthesis is shown without lip movement.
    lipSync = !StartsWith(first, "（");
    if (skip) {
        audiomanager->StopVoice(0);
    } else if (!voicedata[0].empty()) {
        // In auto mode the voice routine is awaited before the new text appears; otherwise it runs
        // beside the text.
        if (auto_ || forceauto)
            co_await audiomanager->PlayVoice(voicedata[0], voicedata[1], 0);
        else
            StartCoroutine(audiomanager->PlayVoice(voicedata[0], voicedata[1], 0));
    }
    ClearTexts();
    if (charaname && showname) charaname->text = showcharaname;

    std::string text = first;
    // Taken before the loop below moves loadline on. These two lists are filled here and the
    // others in AppendBacklog, which keeps one entry per block in each.
    backlogLine.push_back(showname ? pendingBacklogLine : loadline - 1);
    backlogBlock.push_back(loadblock);
    // A blank line or the end of the text closes the block. Comment lines are left out but still
    // counted, and a line that looks like a tag is taken as text.
    while (auto next = run->reader.ReadLineView()) {
        if (run->main) ++loadline;
        if (next->empty()) break;
        if ((*next)[0] == ';') continue;
        text += "\n";
        text += *next;
    }
    if (!skip) DecodeAheadOfBlock(run->reader);
    Log::Info("シナリオキー：" + scenario);
    Log::Info("key:" + scenario);

    std::string key = ReadMarkKey();
    // The block number makes the mark unique within its script: block 3 adds "_3" to the key.
    if (!key.empty()) key += "_" + std::to_string(loadblock);
    if (key.empty() || !AlreadyRead.count(key)) {
        // A block not read before asks skipping to stop, and the display routine acts on it
        // through ApplyModeEnds. Without a key the block counts as unread each time.
        if (!forceskip) skipend = true;
        if (!key.empty()) AlreadyRead[key] = 1;
    }
    // Done before the backlog entry is made, so the backlog holds the names as the player saw
    // them.
    text = story::ReplacePlayerNames(std::move(text), playername, playerlastnames);
    run->preload = false;
    enterbreak = false;
    AppendBacklog(showname ? showcharaname : "", text, voicedata[0]);
    if (textType == TextType::Normal && messagescript) messagescript->MessageShow();
    if (nameplate) nameplate->SetActive(showname);
    run->buffer.clear();
    if (skipend_afterfuncFlag) SkipEndAfterFunction();
    ReleaseHeldInput();
    if (textType == TextType::Center)
        co_await CenterText(run, text);
    else
        co_await Typewriter(run, text);
    co_await WaitForPlayer(run);
    co_await EndBlock(run);
}

// Stores the state as it stands at this block, one value per list, so that the same index
// describes the same block in all of them. A list added here needs its drop in TrimBacklog, or the
// entries drift apart.
void ADVManager::AppendBacklog(const std::string& name, const std::string& text, const std::string& voice) {
    backlogName.push_back(name);
    backlogText.push_back(text);
    backlogVoice.push_back(voice);
    backlogScenario.push_back(scenario);
    backlogSelectJumpScenario.push_back(selJumpScenario);
    backlogSelectJumpLabel.push_back(selJumpLabel);
    backLogSelectJumpFlag.push_back(selJumpFlag);
    backLogSelectJumpMonth.push_back(selJump_date_month);
    backLogSelectJumpDay.push_back(selJump_date_day);
    backLogSelectJumpTime.push_back(selJump_date_time);
    trustPoint_back.push_back(trustPoint);
    scenarioRoot_back.push_back(scenarioRoot);
    scenarioTitle_back.push_back(scenarioTitle);
    date_month_back.push_back(date_month);
    date_day_back.push_back(date_day);
    date_time_back.push_back(date_time);
}

void ADVManager::TrimBacklog() {
    // Called after each block, which adds one entry, so dropping one from every list is enough to
    // stay at the limit.
    if (backlogText.size() <= kBacklogLimit) return;
    auto drop = [](auto& list) {
        // Popping from an empty list is undefined, hence the test.
        if (!list.empty()) list.pop_front();
    };
    drop(backlogText);
    drop(backlogName);
    drop(backlogVoice);
    drop(backlogLine);
    drop(backlogBlock);
    drop(backlogScenario);
    drop(backlogSelectJumpScenario);
    drop(backlogSelectJumpLabel);
    drop(backLogSelectJumpFlag);
    drop(backLogSelectJumpMonth);
    drop(backLogSelectJumpDay);
    drop(backLogSelectJumpTime);
    drop(trustPoint_back);
    drop(scenarioRoot_back);
    drop(scenarioTitle_back);
    drop(date_month_back);
    drop(date_day_back);
    drop(date_time_back);
}

Routine ADVManager::Typewriter(Run* run, std::string text) {
    // The block is laid out once; each step reveals one more code point (a
    // bracketed run at once) of its plain text.
    ApplyModeEnds();
    // Tested after ApplyModeEnds, so a block that has just stopped skipping is typed out and not
    // shown at once.
    if (enterkey || skip || _config || messageSpeed >= 1) {
        // Shown whole at once: no need to take the text apart.
        if (maintext) {
            maintext->gameObject()->SetActive(false);
            maintext->text = text;
            maintext->visibleCharacters = -1;
            maintext->gameObject()->SetActive(true);
        }
        run->buffer = std::move(text);
        // The key press is used up by showing the text; left set, it would also end the wait in
        // WaitForPlayer.
        enterkey = false;
        co_return;
    }
    // Steps through the text without its rich-text markup, because the label's visible count is
    // one of shown characters.
    std::string plain = engine::RichText::Parse(text, maintext ? maintext->supportRichText : true).plain;
    if (maintext) {
        maintext->gameObject()->SetActive(false);
        maintext->text = text;
        maintext->visibleCharacters = 0;
        maintext->gameObject()->SetActive(true);
    }
    size_t i = 0;
    int shown = 0;
    while (i < plain.size()) {
        ApplyModeEnds();
        if (enterkey || skip || _config || messageSpeed >= 1) {
            run->buffer = plain;
            enterkey = false;
            break;
        }
        size_t from = i;
        if (plain[i] == '[') {
            size_t close = plain.find(']', i);
            // An unclosed "[" shows the rest at once instead of repeating it.
            i = close == std::string::npos ? plain.size() : close + 1;
        } else {
            // The clamp keeps a character cut off at the end of the string from moving the index
            // past it.
            i += std::min(Utf8Length(static_cast<unsigned char>(plain[i])), plain.size() - i);
        }
        // Counts every byte except UTF-8 continuation bytes, so a three-byte character adds 1 and
        // a bracketed "[ab]" adds 4 in a single step.
        for (size_t k = from; k < i; ++k)
            if ((static_cast<unsigned char>(plain[k]) & 0xC0) != 0x80) ++shown;
        run->buffer.append(plain, from, i - from);
        if (maintext) maintext->visibleCharacters = shown;
        // Speed 0 waits 0.2 seconds per step and 0.5 waits 0.1; speed 1 would wait none and was
        // handled above.
        co_await engine::WaitForSeconds{0.2f - 0.2f * messageSpeed};
    }
    // Minus one lifts the limit, which also shows the rest of the text when the loop was broken
    // off.
    if (maintext) maintext->visibleCharacters = -1;
}

// Carries out requests to leave skip or auto mode. They are only noted when made and take effect
// here, each once, so the modes change at set points in the display loops.
void ADVManager::ApplyModeEnds() {
    if (skipend) {
        skip = false;
        skipend = false;
        StartIndicatorHide();
    }
    if (autoend) {
        auto_ = false;
        autoend = false;
        StartIndicatorHide();
    }
}

Routine ADVManager::CenterText(Run*, std::string text) {
    if (extratext) extratext->text = text;
    auto* group = extraTextCanvasGroup.get();
    // Fades in over 30 frames, with alpha n/30: 0 at first, 0.5 at frame 15, and exactly 1 at the
    // end. Without a canvas group the frames still pass.
    for (int n = 0;;) {
        ApplyModeEnds();
        if (enterkey || skip || _config || messageSpeed >= 1) {
            enterkey = false;
            if (group) group->alpha = 1;
            break;
        }
        if (group) group->alpha = static_cast<float>(n) / 30.0f;
        co_await NextFrame{};
        if (++n >= 30) {
            if (group) group->alpha = 1;
            break;
        }
    }
}

Routine ADVManager::WaitForPlayer(Run*) {
    if (!skip) co_await NextFrame{};
    SetPreloadGate(true);
    if (messagewait) messagewait->SetActive(true);
    while (!enterkey && !skip) {
        if (auto_ || forceauto) {
            // The pause is counted in frames: an auto speed of 0.5 asks for 300 and a speed of 1
            // for none. However long the count, the voice must have finished too.
            if (static_cast<float>(autowait) >= 600.0f - 600.0f * autoSpeed && !audiomanager->GetVoiceisPlay(0) &&
                audiomanager->GetVoiceTime(0) == 0) {
                // Ends the wait in the same way as the player's key would.
                enterkey = true;
                break;
            }
            ++autowait;
        }
        if (autoend) {
            autoend = false;
            auto_ = false;
            StartIndicatorHide();
        }
        co_await NextFrame{};
    }
    // A skip speed of 0 holds the block for one second, 0.75 for a quarter of one.
    if (skip) co_await engine::WaitForSeconds{1.0f - skipSpeed};
    if (!skip) caninput = false;
    if (textType == TextType::Center) {
        // The press that ended the wait is cleared first, or it would cut the fade-out short at
        // once.
        enterkey = false;
        auto* group = extraTextCanvasGroup.get();
        for (int n = 0;;) {
            if (enterkey || skip || _config || messageSpeed >= 1) {
                enterkey = false;
                if (group) group->alpha = 0;
                break;
            }
            if (group) group->alpha = 1.0f - static_cast<float>(n) / 30.0f;
            co_await NextFrame{};
            if (++n >= 30) {
                if (group) group->alpha = 0;
                break;
            }
        }
    }
}

// Puts the state shared between blocks back to its defaults, so that tags before the next block
// start from a known point. It runs once per block, after the wait.
Routine ADVManager::EndBlock(Run* run) {
    TrimBacklog();
    autowait = 0;
    if (messagewait) messagewait->SetActive(false);
    SetPreloadGate(false);
    audiomanager->StopVoice(0);
    // Voice data counts for one block only; left in place, it would play again and shift the next
    // speaker's saved line.
    voicedata = {"", ""};
    showname = false;
    canAddLoadBlock_ = true;
    co_await NextFrame{};
    run->buffer.clear();
    // Cleared after the frame has passed, so a press made during it does not carry over to the
    // next block.
    enterkey = false;
    if (!skip) {
        // Only throw-away objects hang under the controller.
        auto* t = transform();
        // Goes from the last child to the first, so that removing one cannot shift the index of
        // those still to come.
        for (int c = t->childCount() - 1; c >= 0; --c) engine::Destroy(t->GetChild(c)->gameObject());
        co_await PreLoad(*run, false, false);
        run->preload = true;
    }
    co_await NextFrame{};
    fontsize = DEFAULT_MESSAGE_TEXT_FONTSIZE;
    lineSpacing = DEFAULT_MESSAGE_TEXT_LINESPACING;
    if (isTextColorChange) {
        // The colours of a [font] tag hold for one block only.
        auto color = *story::ParseHtmlColor(DEFAULT_MESSAGE_TEXT_COLOR);
        // Both default strings must be colours that ParseHtmlColor can read, since the results are
        // used without a test.
        auto outline = *story::ParseHtmlColor(DEFAULT_MESSAGE_TEXT_OUTLINE_COLOR);
        textColor = color;
        textOutlineColor = outline;
        for (engine::Text* label : {static_cast<engine::Text*>(maintext.get()), extratext.get()}) {
            if (!label) continue;
            // The label's alpha is kept, so that only the colour goes back to its default.
            float a = label->color.a;
            label->color = story::ToEngineColor(color);
            label->color.a = a;
            if (auto* o = label->GetComponent<engine::Outline>()) o->effectColor = story::ToEngineColor(outline);
        }
    }
}
