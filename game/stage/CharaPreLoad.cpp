// The look-ahead over the tag lines before the next text line: the
// templates of the characters about to appear or change their look are
// loaded and a ready copy of each is parked in its pool.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/gfx/SpriteLoader.h"
#include "engine/ui/Graphic.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/CharaVerbs.h"
#include "game/stage/FaceParts.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryScene.h"

namespace stage {

namespace {

using story::Contains;

// Macro bodies that call macros are followed this deep.
constexpr int kMaxMacroDepth = 32;

// The tag name for the macro lookup: after the first "[" (leading blanks
// skipped) up to the next "[", space or "]".
std::string MacroName(std::string_view line) {
    const size_t open = line.find('[');
    if (open == std::string_view::npos) return {};
    std::string_view rest = story::TrimStart(line.substr(open + 1));
    return std::string(rest.substr(0, rest.find_first_of("[ ]")));
}

bool ClearsRecords(const std::string& line) {
    return (Contains(line, "[allimage ") || Contains(line, "[charaimage ")) &&
           (Contains(line, " delete ") || Contains(line, " delete]"));
}

bool HasAppearWord(const std::string& line) {
    for (const char* stem : {"出", "出右", "出左", "立ち上がり", "しゃがみ"})
        for (const char* speed : {"", "速", "遅"})
            if (HasWord(line, std::string(stem) + speed) && !(std::string(stem) == "出" && *speed)) return true;
    return HasWord(line, "顔");
}

// The template at "chara/" + stem, asked of the store and polled once a frame.
engine::RoutineOf<const engine::Template*> LoadTemplateAsync(std::string stem) {
    LoadCharaTemplate(stem);  // registers a content template on first use
    std::shared_ptr<engine::Resources::Request> request = engine::Resources::LoadAsync("chara/" + stem);
    while (!request->isDone) co_await engine::NextFrame{};
    const engine::Template* t = request->templ;
    co_yield t;
}

// The shared body "chara/common" dressed with one picture ("base/" + stem on
// its "base", at the picture's size), as a template of its own; null without
// the shared body.
const engine::Template* DressedCommonBody(const std::string& stem) {
    const std::string path = "chara/common#" + stem;
    if (const engine::Template* t = engine::Resources::LoadTemplate(path)) return t;
    if (!LoadCharaTemplate("common")) return nullptr;
    engine::Resources::RegisterTemplate(path, [stem](engine::RectTransform* parent) -> engine::GameObject* {
        const engine::Template* common = engine::Resources::LoadTemplate("chara/common");
        engine::GameObject* body = common ? engine::Instantiate(*common, parent) : nullptr;
        if (engine::RectTransform* base = body ? BodyBase(body) : nullptr)
            if (auto* image = base->gameObject()->GetComponent<engine::Image>()) {
                image->sprite = engine::LoadSpriteResource("base/" + stem);  // missing: no picture
                image->SetNativeSize();
            }
        return body;
    });
    return engine::Resources::LoadTemplate(path);
}

// The shared face "chara/common_face", every copy fully transparent.
const engine::Template* HiddenCommonFace() {
    constexpr const char* kPath = "chara/common_face#hidden";
    if (const engine::Template* t = engine::Resources::LoadTemplate(kPath)) return t;
    if (!LoadCharaTemplate("common_face")) return nullptr;
    engine::Resources::RegisterTemplate(kPath, [](engine::RectTransform* parent) -> engine::GameObject* {
        const engine::Template* face = engine::Resources::LoadTemplate("chara/common_face");
        engine::GameObject* copy = face ? engine::Instantiate(*face, parent) : nullptr;
        if (copy) SetBodyAlpha(copy, 0);
        return copy;
    });
    return engine::Resources::LoadTemplate(kPath);
}

}  // namespace

void StageDisplay::PreLoadReset() {
    if (CharaLayers& L = bustup.layers(); L._CharaLayer_PreLoad)
        for (engine::RectTransform* child : L._CharaLayer_PreLoad->transform()->children())
            engine::Destroy(child->gameObject());
    // Faces parked apart from a body (rendered ones) would be left behind by the pools.
    for (auto& pool : pools.PreLoadCharaFaceObjectList)
        for (auto& face : pool)
            if (face) engine::Destroy(face.get());
    pools.Resize(pools.PreLoadCharaObjectList.size());
    PreLoadCharaStateDic = chara.CharaStateDic;
}

engine::Routine StageDisplay::CharaPreLoad(story::ScriptReader sr, std::shared_ptr<const std::string> whole,
                                           bool cache) {
    if (cache) co_return;
    aheadScript_ = whole;
    aheadFrom_ = sr.text() == whole ? sr.position() : 0;
    // Lines no block's look-ahead read (a story's start, a jump's label):
    // their pictures decode beside the template loads. A skip shows none of
    // the pictures ahead, so it decodes none early.
    decodeInScan_ = !lookedAhead_ && !ADVManagerStatics::skip;
    lookedAhead_ = false;
    PreLoadReset();
    engine::Routine scan = PreLoadScan(std::move(sr), std::move(whole), 0);
    co_await std::move(scan);
}

// A macro's nested scan starts afresh: its reset drops what this scan parked
// before the call. Every scan ends by dropping an advance asked for meanwhile.
engine::Routine StageDisplay::PreLoadScan(story::ScriptReader sr, std::shared_ptr<const std::string> whole, int depth) {
    engine::Ref<ADVManager> adv = story::FindStoryController();
    // The interpreter's pending jump is followed on a copy: the scan leaves the jump to it.
    std::optional<std::string> target = adv ? adv->target : std::nullopt;
    bool targetcheck = adv && adv->targetcheck;
    const std::vector<std::string> names = ADVManagerStatics::CharaList;
    for (;;) {
        std::optional<std::string> next = sr.ReadLine();
        if (!next) break;
        const std::string line = std::move(*next);
        if (story::TrimStart(line).empty()) continue;
        if (target) {
            if (!targetcheck) {
                targetcheck = true;
                sr = story::ScriptReader(whole, 0);
                continue;
            }
            if (story::StartsWith(*target, "*") && line.substr(0, line.find('|')) != *target) continue;
            target.reset();
            targetcheck = false;
        }
        const char first = line[0];
        if (first == ';' || first == '*' || first == '#' || first == '@') continue;
        if (first != '[') break;
        if (adv && depth < kMaxMacroDepth) {
            const std::string name = MacroName(line);
            std::string body = name.empty() ? std::string() : adv->ParseMacro(name);
            if (!body.empty()) {
                auto text = std::make_shared<const std::string>(std::move(body));
                PreLoadReset();
                engine::Routine nested = PreLoadScan(story::ScriptReader(text, 0), text, depth + 1);
                co_await std::move(nested);
            }
        }
        if (decodeInScan_) DecodeSceneryAhead(line);
        if (ClearsRecords(line))
            for (auto& [name, record] : PreLoadCharaStateDic) record.clear();
        if (Contains(line, "[mapselect]") || Contains(line, "[select]")) break;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty() || !Contains(line, "[" + names[i])) continue;
            engine::Routine step = PreLoadCharacter(static_cast<int>(i), line);
            co_await std::move(step);
        }
    }
    ADVManagerStatics::enterkey = false;
}

std::pair<std::string, std::string> StageDisplay::LineLook(const std::string& name, const std::string& line,
                                                           const std::vector<std::string>& record) {
    const auto& lists = chara.CharaDic[name];
    std::string dress = lists.empty() ? std::string() : GetCharaStateWord(line, lists[0]);
    if (dress.empty() && !record.empty()) dress = record[0];
    std::string dir = lists.size() > 1 ? GetCharaStateWord(line, lists[1]) : std::string();
    if (dir.empty() && record.size() > 1) dir = record[1];
    return {dress, dir};
}

engine::Routine StageDisplay::PreLoadCharacter(int i, std::string tmp) {
    const std::string name = ADVManagerStatics::CharaList[static_cast<size_t>(i)];
    if (HasAnyVanishWord(tmp)) {
        if (slots.initCharaStateMode) PreLoadCharaStateDic[name].clear();
        co_return;
    }
    const Face facetmp = CheckFace(tmp);
    std::string fs = facetmp.facename;
    const auto& lists = chara.CharaDic[name];
    static const std::vector<std::string> none;
    const std::vector<std::string>& dirs = lists.size() > 1 ? lists[1] : none;
    std::vector<std::string>& r = PreLoadCharaStateDic[name];
    if (r.size() < 3) r = {"", "", fs};
    auto [dress, dir] = LineLook(name, tmp, r);
    if (fs.empty()) fs = r[2];
    bool faceOnly = false, ready = false;
    if (dress != r[0] || dir != r[1]) {
        r = {dress, dir, fs};
    } else if (fs != r[2]) {
        r[2] = fs;
        faceOnly = true;
    } else {
        const CharaPrefabType kind = bustup.KindOf(i);
        // A body a vanish destroyed is not ready: the next appearance needs a fresh copy.
        const bool hasBody = CharaCaches::HasBody(name);
        if (kind == CharaPrefabType::Designated)
            ready = hasBody && CharaCaches::HasFace(name);
        else
            ready = hasBody && (kind == CharaPrefabType::CommonTypeA || kind == CharaPrefabType::CommonTypeB);
        if (dir.empty() && !dirs.empty()) dir = dirs[0];
        r = {dress, dir, fs};
    }
    if (ready && !HasAppearWord(tmp)) co_return;
    if (decodeInScan_) DecodeLookAhead(i, r[0], r[1]);
    const std::optional<std::string> bodyFile = bustup.GetBustUpFileName(i, PreLoadCharaStateDic);
    if (!bodyFile) co_return;
    if (!IsTemplateFile(*bodyFile)) {
        engine::Routine picture = PreLoadPictureCharacter(i, *bodyFile, facetmp, faceOnly);
        co_await std::move(picture);
        co_return;
    }
    const std::string faceFile = CompleteFaceFileName(*bodyFile, bustup.GetBustUpFaceFileName(i, PreLoadCharaStateDic));
    bustup.CheckAndSetCharaPrefabTypeList(i, *bodyFile);
    engine::Ref<engine::GameObject> parkedBody;
    if (!faceOnly) {
        const std::string stem = engine::Files::Stem(*bodyFile);
        const engine::Template* t = CharaCaches::GetBodyObjCache(stem);
        if (!t) {
            engine::RoutineOf<const engine::Template*> load = LoadTemplateAsync(stem);
            t = co_await std::move(load);
            CharaCaches::BodyObjCacheDic[stem] = t;
        }
        CharaCaches::StoreBody(name, t);
        co_await engine::NextFrame{};
        parkedBody = ParkBody(i, t);
    }
    if (bustup.KindOf(i) != CharaPrefabType::Designated) co_return;
    const std::string faceStem = engine::Files::Stem(faceFile);
    const engine::Template* ft = CharaCaches::GetFaceObjCache(faceStem);
    if (!ft) {
        engine::RoutineOf<const engine::Template*> load = LoadTemplateAsync(faceStem);
        ft = co_await std::move(load);
        CharaCaches::FaceObjCacheDic[faceStem] = ft;
    }
    CharaCaches::StoreFace(name, ft);
    engine::Routine park = ParkFace(i, ft, facetmp, faceOnly, parkedBody);
    co_await std::move(park);
}

engine::GameObject* StageDisplay::ParkBody(int i, const engine::Template* t) {
    engine::GameObject* copy = t ? bustup.GetAndInstantiateBustUpObject(i, 0, 0, t, true, true) : nullptr;
    if (!copy) return nullptr;
    copy->name = "chara" + std::to_string(i) + "_preload";
    if (CharaLayers& L = bustup.layers(); L._CharaLayer_PreLoad)
        copy->transform()->SetParent(L._CharaLayer_PreLoad->transform());
    SetBodyAlpha(copy, 0);
    copy->SetActive(false);
    pools.PreLoadCharaObjectList[static_cast<size_t>(i)].push_back(copy);
    return copy;
}

// A face copy parked with the line's numbers (-1 included); a child-kind face
// goes into the parked body. A face change alone drops it a frame later.
engine::Routine StageDisplay::ParkFace(int i, const engine::Template* ft, Face facetmp, bool faceOnly,
                                       engine::Ref<engine::GameObject> body) {
    engine::GameObject* face = ft ? bustup.GetAndInstantiateFaceObject(i, ft, true, true) : nullptr;
    if (!face) co_return;
    face->name = "chara" + std::to_string(i) + "_face_preload";
    if (ChangeFace* f = FaceRootOf(face)) f->face_range = facetmp.face;
    if (ChangeCheek* c = CheekOf(face)) c->cheek_range = facetmp.cheek;
    if (body && OwnChangeFace(face))
        if (engine::RectTransform* base = BodyBase(body.get())) face->transform()->SetParent(base);
    face->SetActive(false);
    pools.PreLoadCharaFaceObjectList[static_cast<size_t>(i)].push_back(face);
    if (faceOnly) {
        co_await engine::NextFrame{};
        engine::Destroy(face);
    }
}

// A character whose body file is a picture: the shared common body and face,
// dressed with it; its kind stays as it is.
engine::Routine StageDisplay::PreLoadPictureCharacter(int i, std::string bodyFile, Face facetmp, bool faceOnly) {
    const std::string name = ADVManagerStatics::CharaList[static_cast<size_t>(i)];
    const std::string stem = engine::Files::Stem(bodyFile);
    if (!faceOnly) {
        const engine::Template* t = DressedCommonBody(stem);
        CharaCaches::StoreBody(name, t);
        CharaCaches::BodyObjCacheDic[stem] = t;
        ParkBody(i, t);
    }
    const engine::Template* ft = HiddenCommonFace();
    CharaCaches::StoreFace(name, ft);
    engine::Routine park = ParkFace(i, ft, facetmp, faceOnly, nullptr);
    co_await std::move(park);
}

}  // namespace stage
