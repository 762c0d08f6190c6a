/*
 * Shows one character of fileList at a time as a body with a face. Start and the two change
 * methods only settle fileNo; BustUpShow then removes the old pair and builds the new one. The
 * pair is kept in obj and faceobj so that the next call can clear it, and an entry that can't be
 * shown leaves the place empty.
 */
#include "game/ui/BustUpShow.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "game/core/VELQMainSystem.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/FaceParts.h"

void CommonCharacterBustUpShow::Start() {
    // Characters count from 1: entry 0 stands for no character.
    fileNo = VELQMainSystem::selectCharaNumber;
    // The selected number is not clamped here; BustUpShow shows nothing when it lies outside the
    // list.
    BustUpShow();
}

void CommonCharacterBustUpShow::ChangeBustUp(int no) {
    if (fileList.empty()) return;
    fileNo = std::clamp(no, 0, static_cast<int>(fileList.size()) - 1);
    BustUpShow();
}

void CommonCharacterBustUpShow::ChangeBustUpAddNum(int num) {
    const int n = static_cast<int>(fileList.size());
    if (n == 0) return;
    fileNo += num;
    // A step past an end lands on the opposite end and the rest of the step is dropped: with 5
    // entries, 3 + 4 gives 0, not 2.
    if (fileNo < 0)
        fileNo = n - 1;
    else if (fileNo >= n)
        fileNo = 0;
    BustUpShow();
}

engine::GameObject* CommonCharacterBustUpShow::Create(const std::string& stem, engine::GameObject* parent) {
    const engine::Template* templ = stage::LoadCharaTemplate(stem);
    if (!templ) return nullptr;
    engine::GameObject* made = engine::Instantiate(*templ, parent ? parent->transform() : nullptr);
    // The new object takes over this object's own tilt.
    if (made) made->transform()->localRotationZ = transform()->localRotationZ;
    return made;
}

void CommonCharacterBustUpShow::BustUpShow() {
    // The old pair goes before any check, and both references are cleared, so an early return
    // below never leaves them pointing at destroyed objects.
    if (obj) engine::Destroy(obj.get());
    if (faceobj) engine::Destroy(faceobj.get());
    obj = nullptr;
    faceobj = nullptr;
    if (fileNo < 0 || fileNo >= static_cast<int>(fileList.size())) return;
    const File& file = fileList[static_cast<size_t>(fileNo)];
    if (file.FileName.empty()) return;
    // A name without an extension is accepted as a template; one with an extension must be a
    // template file's.
    if (!engine::Files::Extension(file.FileName).empty() && !stage::IsTemplateFile(file.FileName)) return;
    const std::string faceName = stage::CompleteFaceFileName(file.FileName, file.FaceFileName);
    // A missing face does not stop the body from being shown.
    if (engine::GameObject* face = Create(engine::Files::Stem(faceName), FaceCreateParent.get())) {
        faceobj = face;
        // Sets the face this entry starts with, if the template has a face root.
        if (stage::ChangeFace* f = stage::FaceRootOf(face)) f->face_range = file.firstFaceNo;
    }
    engine::GameObject* body = Create(engine::Files::Stem(file.FileName), CharaCreateParent.get());
    if (!body) return;
    obj = body;
    if (!faceobj) return;
    // Joined as on the story stage: a face of the child kind stands on the
    // body's base; a rendered one stays in its holder and the body shows its texture.
    if (engine::RectTransform* base = stage::BodyBase(body); base && stage::OwnChangeFace(faceobj.get()))
        faceobj->transform()->SetParent(base);
    else
        stage::ShowRenderedFace(body, faceobj.get());
}
