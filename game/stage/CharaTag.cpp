// A character tag line for one character: the changes that need no
// animation at once, a cross-fade to a new dress or direction, then the
// appear and vanish verbs in a fixed order.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaTag.h"
#include "game/stage/CharaVerbs.h"
#include "game/stage/FaceParts.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryScene.h"

namespace stage {

namespace {

using story::Contains;

constexpr int kCrossFadeMs = 166;

float Fps() { return static_cast<float>(engine::FramePacing::targetFrameRate); }

// absolute=, xpos=, ypos=: from the first " key", after the first "=",
// leading blanks dropped, up to a space or "]". Only asked when the key is
// there; not an integer: logged and none, which ends the tag's run.
std::optional<int> TagInt(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key);
    // Searching from the key onward keeps an earlier attribute's value out. For " xpos=-120]" the
    // text is "-120]" and then "-120".
    const size_t eq = line.find('=', at);
    std::optional<int> v;
    if (eq != std::string::npos) {
        std::string text(story::TrimStart(std::string_view(line).substr(eq + 1)));
        text = text.substr(0, text.find(' '));
        text = text.substr(0, text.find(']'));
        v = story::ParseInt(text);
    }
    if (!v) engine::Log::Error("stage: " + key + " is not an integer; the character tag ends here: " + line);
    return v;
}

// The routine runs beside the tag: the caller does not wait for it, and without a story controller
// nothing starts.
void StartOnController(engine::Routine r) {
    if (ADVManager* adv = story::FindStoryController()) adv->StartCoroutine(std::move(r));
}

// Folds every negative number to -1, the value that Face uses for "leave as it is".
int Signed(int n) { return n >= 0 ? n : -1; }

// The opacity step spreads the fade over `frames` steps: 20 frames give 0.05 each. Callers choose
// fromx and addx so that fromx + addx * frames comes to r.posx.
ShowArgs AppearArgs(const TagRun& r, float fromx, float addx, float frames) {
    ShowArgs a;
    a.i = r.i;
    a.startposx = fromx;
    a.endposx = r.posx;
    a.addposx = addx;
    a.startposy = a.endposy = r.posy;
    a.addalpha = 1.0f / frames;
    a.layering = r.layering;
    a.face = Signed(r.face);
    a.cheek = Signed(r.cheek);
    return a;
}

HideArgs VanishArgs(const TagRun& r, const VanishPlan& p) {
    HideArgs h;
    h.posx = r.posx;
    h.addposx = p.addposx;
    h.posy = r.posy;
    h.addalpha = 1.0f / p.frames;
    h.layering = r.layering;
    h.face = Signed(r.face);
    h.cheek = Signed(r.cheek);
    return h;
}

}  // namespace

// The first step: layer words, face numbers, stored position (with a move),
// a shake and the state record; whether a cross-fade is due, or the run ends
// at an unreadable number (what came before it stays applied).
StageDisplay::TagGoesOn StageDisplay::ApplyTagAtOnce(TagRun& r) {
    const size_t i = static_cast<size_t>(r.i);
    const std::string& tmp = r.tmp;
    // References into a std::map stay valid when other keys are added, so these can be held
    // through the whole method.
    float& storedX = chara.CharaPosXDic[r.name];
    float& storedY = chara.CharaPosYDic[r.name];
    // With the default-position mode off, a tag that gives no position starts from the stored one.
    if (!slots.initDefaultPositionMode) {
        r.posx = storedX;
        r.posy = storedY;
    }
    const auto& lists = chara.CharaDic[r.name];
    static const std::vector<std::string> none;
    const std::vector<std::string>& dresses = lists.size() > 0 ? lists[0] : none;
    const std::vector<std::string>& dirs = lists.size() > 1 ? lists[1] : none;
    const Face f = CheckFace(tmp);
    r.face = f.face;
    r.cheek = f.cheek;
    r.facestr = f.facename;
    if (Contains(tmp, " absolute")) {
        const std::optional<int> n = TagInt(tmp, "absolute");
        if (!n) return TagGoesOn::Ended;
        r.layering.layer = *n;
        r.layering.islayer = true;
    }
    r.layering.backlayer = HasWord(tmp, "back");
    r.layering.frontlayer = HasWord(tmp, "front");
    std::vector<std::string>& record = chara.CharaStateDic[r.name];
    // Rebuilt so that entries 0 to 2 exist below. The blank dress and direction mean that a line
    // naming either one counts as a change of look.
    if (record.size() < 3) record = {"", "", r.facestr};
    r.dress = GetCharaStateWord(tmp, dresses);
    if (r.dress.empty()) r.dress = record[0];
    r.dir = GetCharaStateWord(tmp, dirs);
    if (r.dir.empty()) r.dir = record[1];
    if (r.facestr.empty()) r.facestr = record[2];
    // Saved here because the look comparison at the end ignores the face word: a new expression
    // alone starts no cross-fade.
    if (r.facestr != record[2]) record[2] = r.facestr;

    const bool present = slots.OnStage(i);
    engine::Ref<engine::GameObject> body = present ? slots.CharaObjects[i] : nullptr;
    if (i < slots.CharaFaceObjects.size()) SetFaceNumbers(slots.CharaFaceObjects[i].get(), r.face, r.cheek);
    bool move = false;
    if (Contains(tmp, " xpos")) {
        const std::optional<int> x = TagInt(tmp, "xpos");
        if (!x) return TagGoesOn::Ended;
        storedX = static_cast<float>(*x);
        // A body on stage is sent there by BustUpMove below; off stage, the new x becomes the
        // place where VerbChain shows the character.
        if (present)
            move = true;
        else
            r.posx = storedX;
    }
    if (Contains(tmp, " ypos")) {
        const std::optional<int> y = TagInt(tmp, "ypos");
        if (!y) return TagGoesOn::Ended;
        storedY = static_cast<float>(*y);
        if (present)
            move = true;
        else
            r.posy = storedY;
    }
    if (present)
        for (const char* shake : {"ガクガク", "ガクガク大"})
            if (HasWord(tmp, shake)) StartOnController(BustUpAction(tmp, body, shake, &random));
    // Read after xpos=, so a position word replaces an xpos= given in the same line.
    const engine::Vector2 word = CheckAndGetBustPosition(tmp);
    if (word.x != kNoPosition) {
        r.posx = storedX = word.x;
        move = move || present;
    }
    if (word.y != kNoPosition) {
        r.posy = storedY = word.y;
        move = move || present;
    }
    // Started once, after every position source has been read, so that one move carries both
    // coordinates.
    if (move) StartOnController(BustUpMove(tmp, body, storedX, storedY));
    if (r.dress == record[0] && r.dir == record[1]) return TagGoesOn::Verbs;
    // Has to follow the comparison above, which needs the old look. An absent body has nothing to
    // fade from and one with a vanish word is leaving, so both go straight to the verbs.
    record = {r.dress, r.dir, r.facestr};
    return present && !HasAnyVanishWord(tmp) ? TagGoesOn::CrossFade : TagGoesOn::Verbs;
}

engine::Routine StageDisplay::CrossFade(TagRun r) {
    const size_t i = static_cast<size_t>(r.i);
    // Own references, as the slots keep the old pair until the fade ends and either object may be
    // destroyed during the waits.
    engine::Ref<engine::GameObject> obj_old = slots.CharaObjects[i], faceobj_old = slots.CharaFaceObjects[i];
    if (!obj_old) co_return;
    // The templates of the new look (the pre-load's, or the files' in skip mode).
    const BustUp::Templates t = bustup.GetBustUpTemplates(r.i);
    const CharaPrefabType kind = bustup.KindOf(r.i);
    const bool common = kind == CharaPrefabType::CommonTypeA || kind == CharaPrefabType::CommonTypeB;
    if (!t.body || !(common || (kind == CharaPrefabType::Designated && t.face)))
        co_return;  // nothing to show the new look with: the record alone changes
    const BustUp::Objects objects = bustup.BustUpShowCreateObjectFunc(
        r.i, 0, 0, r.face, r.cheek, r.layering.islayer, r.layering.layer, r.layering.frontlayer, r.layering.backlayer,
        t.body, common ? nullptr : t.face, /*ischangediff=*/true);
    engine::Ref<engine::GameObject> obj_new = objects[0], faceobj_new = objects[1];
    if (!obj_new) {
        if (faceobj_new) engine::Destroy(faceobj_new.get());
        co_return;
    }
    if (faceobj_new) {
        // A face that carries its own expression moves and fades with the body.
        if (OwnChangeFace(faceobj_new.get()))
            if (engine::RectTransform* base = BodyBase(obj_new.get())) faceobj_new->transform()->SetParent(base);
        // The new face carries on the old one's expression unless the line gives one.
        if (faceobj_old) {
            ChangeFace* oldFace = FaceRootOf(faceobj_old.get());
            ChangeCheek* oldCheek = CheekOf(faceobj_old.get());
            SetFaceNumbers(faceobj_new.get(), oldFace ? oldFace->face_range : -1,
                           oldCheek ? oldCheek->cheek_range : -1);
        }
        SetFaceNumbers(faceobj_new.get(), r.face, r.cheek);
    }
    // Moves and shakes started by ApplyTagAtOnce were given the old body, so the new one copies
    // its place and tilt at each step to stay over it.
    auto follow = [](engine::GameObject* from, engine::GameObject* to) {
        PlaceBody(to, BodyPosition(from));
        to->transform()->localRotationZ = from->transform()->localRotationZ;
    };
    follow(obj_old.get(), obj_new.get());
    BustUpLayering layering = r.layering;
    // Without absolute= the new body takes the old one's sibling index, which keeps its place
    // among the other characters.
    if (!layering.islayer) {
        layering.layer = obj_old->transform()->GetSiblingIndex();
        layering.islayer = true;
    }
    SetBustUpLayer(obj_new.get(), layering);
    engine::Ref<engine::CanvasGroup> cg_old = GroupOf(obj_old.get()), cg_new = GroupOf(obj_new.get());
    // Hidden before the first wait, so that the new look does not flash up for a frame.
    cg_new->alpha = 0;
    co_await engine::NextFrame{};
    int ms = kCrossFadeMs;
    // An unreadable time= counts as 0 ms.
    if (Contains(r.tmp, " time=")) ms = story::ParseInt(story::Attribute(r.tmp, "time=").value_or("")).value_or(0);
    const float endframe = StepsOfMilliseconds(ms);
    // With endframe 10, frame 5 sets both groups to 0.5, and frame 10 takes the else branch, whose
    // old alpha of 0 ends the loop. A finish request takes that branch at once. The division is
    // reached only while frame is below endframe, so endframe is above 0 there.
    for (int frame = 0; cg_old && cg_new && cg_old->alpha > 0;) {
        if (static_cast<float>(frame) < endframe && !FinishRequested()) {
            const float k = static_cast<float>(frame) / endframe;
            cg_new->alpha = k;
            cg_old->alpha = 1 - k;
            follow(obj_old.get(), obj_new.get());
            ++frame;
            co_await engine::NextFrame{};
        } else {
            cg_new->alpha = 1;
            cg_old->alpha = 0;
            follow(obj_old.get(), obj_new.get());
        }
    }
    co_await engine::NextFrame{};
    if (!obj_old || !obj_new) {
        // Removed by someone else meanwhile: the new look goes with it.
        for (auto* o : {obj_new.get(), faceobj_new.get()})
            if (o) engine::Destroy(o);
        co_return;
    }
    // One last copy, since a frame has passed. The slots then switch to the new pair, so that
    // VerbChain, which CharaFunc runs next, works on the new body.
    follow(obj_old.get(), obj_new.get());
    engine::Destroy(obj_old.get());
    if (faceobj_old) engine::Destroy(faceobj_old.get());
    slots.CharaObjects[i] = obj_new;
    slots.CharaFaceObjects[i] = faceobj_new;
}

// Takes the body through up to three phases while fading it, then destroys it. For each phase
// p.value is the target y, p.time its length in steps and p.wait the pause after it. Other code
// may destroy the body during any wait, hence the repeated checks.
engine::Routine StageDisplay::RiseOrSquatExit(TagRun r, ExitPlan p) {
    const size_t i = static_cast<size_t>(r.i);
    std::vector<std::string>& record = chara.CharaStateDic[r.name];
    if (!slots.OnStage(i)) {
        // There is nothing to move, but the tag's look is still recorded for the next appearance.
        record = {r.dress, r.dir, r.facestr};
        co_await engine::NextFrame{};
        co_return;
    }
    engine::Ref<engine::GameObject> body = slots.CharaObjects[i];
    SetFaceNumbers(slots.CharaFaceObjects[i].get(), r.face, r.cheek);
    SetBustUpLayer(body.get(), r.layering);
    engine::Ref<engine::CanvasGroup> g = GroupOf(body.get());
    auto fade = [](engine::CanvasGroup* group, float step) { group->alpha = std::max(0.0f, group->alpha - step); };
    bool finished = false;
    for (int phase = 0; phase < 3 && !finished; ++phase) {
        if (!body) co_return;
        const engine::Vector3 before = BodyPosition(body.get());
        const engine::Vector3 after{before.x, p.value[phase], before.z};
        float elapsed = 0;
        // A time of 4 runs counts 0 to 4, which is five steps: elapsed goes 0.25, 0.5, 0.75, 1,
        // 1.25, and the last is capped at 1 below.
        for (int count = 0; static_cast<float>(count) <= p.time[phase];) {
            if (!body || !g) co_return;
            // A time of 0 would divide by zero; such a phase jumps to its target in one step
            // instead.
            elapsed = p.time[phase] == 0 ? 1.0f : elapsed + 1.0f / p.time[phase];
            // Goes to the end state at once; `finished` then stops the outer loop as well, and the
            // removal below still runs.
            if (FinishRequested()) {
                PlaceBody(body.get(), {r.posx, 0, 0});
                g->alpha = 0;
                finished = true;
                break;
            }
            if (p.time[phase] == 0) {
                PlaceBody(body.get(), {r.posx, std::trunc(p.value[phase]), 0});
            } else {
                // Eases in and out: t = 0.25 gives s = 0.0625 * 2.5 = 0.15625, so on the way from
                // y 0 to -100 in four steps the first reaches about -15.6.
                const float t = std::min(elapsed, 1.0f), s = t * t * (3 - 2 * t);
                PlaceBody(body.get(), {before.x * (1 - s) + after.x * s, before.y * (1 - s) + after.y * s,
                                       before.z * (1 - s) + after.z * s});
            }
            if (g->alpha > 0) fade(g.get(), p.addalpha);
            ++count;
            // The count passes the time only at a phase's last step, so the pause comes once per
            // phase. A wait of 3 gives four frames, 0 to 3, and the fade goes on through them.
            if (p.wait[phase] != 0 && static_cast<float>(count) > p.time[phase]) {
                for (int pause = 0; static_cast<float>(pause) <= p.wait[phase]; ++pause) {
                    if (!body || !g) co_return;
                    if (FinishRequested()) {
                        PlaceBody(body.get(), {r.posx, 0, 0});
                        g->alpha = 0;
                        finished = true;
                        break;
                    }
                    fade(g.get(), p.addalpha);
                    co_await engine::NextFrame{};
                }
                if (finished) break;
            }
            // The third phase takes a single step whatever its time, and goes on to the removal
            // without a further frame.
            if (phase == 2) break;
            co_await engine::NextFrame{};
        }
    }
    if (!body) co_return;
    // From here on DestroySamePositionChara no longer spares this index.
    if (slots.windowface == "chara" + std::to_string(r.i)) slots.windowface.clear();
    slots.InitCharaStateDic(chara, r.name, false);
    engine::Destroy(body.get());
    if (slots.CharaFaceObjects[i]) engine::Destroy(slots.CharaFaceObjects[i].get());
    co_await engine::NextFrame{};
    // Written after the removal because InitCharaStateDic may have emptied the record. The next
    // tag without a dress or direction word falls back on this look.
    chara.CharaStateDic[r.name] = {r.dress, r.dir, r.facestr};
    co_await engine::NextFrame{};
}

// The line is taken by value because the coroutine goes on across frames, when the caller's string
// may be gone.
engine::Routine StageDisplay::CharaFunc(std::string line, int index) {
    const auto& names = ADVManagerStatics::CharaList;
    if (index < 0 || static_cast<size_t>(index) >= names.size() ||
        static_cast<size_t>(index) >= slots.CharaObjects.size())
        co_return;
    TagRun r;
    r.i = index;
    r.name = names[static_cast<size_t>(index)];
    r.tmp = std::move(line);
    const TagGoesOn next = ApplyTagAtOnce(r);
    if (next == TagGoesOn::Ended) co_return;
    if (next == TagGoesOn::CrossFade) {
        // Awaited before the verbs, since it replaces the slot's body that VerbChain reads.
        engine::Routine fade = CrossFade(r);
        co_await std::move(fade);
    }
    engine::Routine verbs = VerbChain(r);
    co_await std::move(verbs);
}

engine::Routine StageDisplay::VerbChain(TagRun r) {
    const size_t i = static_cast<size_t>(r.i);
    const std::string& tmp = r.tmp;
    const float fps = Fps();
    // Tested once for the whole block, so several appear verbs in one line run one after another,
    // in this order.
    if (!slots.OnStage(i)) {
        // The stored position is where the character comes on stage (a tag
        // without a position word starts at the centre): the same-position
        // rule reads it.
        chara.CharaPosXDic[r.name] = r.posx;
        chara.CharaPosYDic[r.name] = r.posy;
        const float frames = AppearFrames(tmp, fps);
        if (HasWord(tmp, "顔")) {
            // The window face takes position 0, 0 whatever the tag said, and windowface is set
            // before the show starts.
            chara.CharaPosXDic[r.name] = chara.CharaPosYDic[r.name] = 0;
            r.posx = r.posy = 0;
            slots.windowface = "chara" + std::to_string(r.i);
            engine::Routine show = BustUpShow(this, AppearArgs(r, 0, 0, frames));
            co_await std::move(show);
        } else if (HasWord(tmp, "出")) {
            engine::Routine show = BustUpShow(this, AppearArgs(r, r.posx, 0, frames));
            co_await std::move(show);
        }
        if (HasSideWord(tmp, "出右")) {
            const float f = SideAppearFrames(tmp, "出右", frames, fps);
            // Comes in from 15 left of its place: with posx 379 and f 30 it goes from 364 in steps
            // of 0.5. "出左" below mirrors this from the right.
            engine::Routine show = BustUpShow(this, AppearArgs(r, r.posx - 15, 15 / f, f));
            co_await std::move(show);
            co_await engine::NextFrame{};
        }
        if (HasSideWord(tmp, "出左")) {
            const float f = SideAppearFrames(tmp, "出左", frames, fps);
            engine::Routine show = BustUpShow(this, AppearArgs(r, r.posx + 15, -15 / f, f));
            co_await std::move(show);
            co_await engine::NextFrame{};
        }
        if (HasRiseOrSquatWord(tmp)) {
            const RiseSquat k = RiseSquatKeyframes(tmp, r.posy, fps);
            // The fade lasts 0.3 seconds, 18 steps at 60 frames a second, while the keyframes
            // carry the vertical movement.
            ShowArgs a = AppearArgs(r, r.posx, 0, 0.3f * fps);
            a.type = k.type;
            a.value = k.value;
            a.time = k.time;
            engine::Routine show = BustUpShow(this, a);
            co_await std::move(show);
            co_await engine::NextFrame{};
        }
    }
    // Asked afresh, because the verbs above and their waits can change what the slot holds.
    if (HasVanishWord(tmp) && slots.OnStage(i)) {
        if (slots.windowface == "chara" + std::to_string(r.i)) slots.windowface.clear();
        engine::Routine hide = BustUpHide(slots.CharaObjects[i], VanishArgs(r, PlanVanish(tmp, fps)));
        co_await std::move(hide);
        slots.InitCharaStateDic(chara, r.name, false);
        co_await engine::NextFrame{};
    }
    // Needs no OnStage test here, since RiseOrSquatExit deals with an absent body itself.
    if (auto exit = PlanExit(tmp, fps)) {
        engine::Routine out = RiseOrSquatExit(r, *exit);
        co_await std::move(out);
    }
    // Every run that gets here takes at least one frame, even when no verb matched.
    co_await engine::NextFrame{};
}

}  // namespace stage
