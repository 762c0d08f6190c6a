#pragma once
// The form screen of a record family: its fields in record order, the
// record number, save and back, and for the families that have them the
// picture preview and the numbering by the list's length. A save writes
// the edited record with every control's value: what no control shows
// travels on unchanged.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/tools/Record.h"

namespace tools {

// The picture area's size for a picture of w x h: at most 900 wide, then
// at most 300 high, each step truncated (single precision, as the form
// always did it).
engine::Vector2 PictureAreaSize(float w, float h);
constexpr float kNoPictureSide = 300;

class RecordForm : public engine::MonoBehaviour {
public:
    const RecordDescription* description = nullptr;
    engine::Ref<engine::Text> text_id;
    std::map<std::string, engine::Ref<engine::InputField>> inputfields;  // by control name
    std::map<std::string, engine::Ref<engine::Dropdown>> dropdowns;
    engine::Ref<engine::Image> itemImage;
    engine::TexturePtr tex;
    bool isProcessing = false;  // a save, a picture fetch or a count runs
    Record edited;  // the record being edited (a new one at first)
    // The family's own steps after the form has filled itself at start.
    std::vector<std::function<void()>> afterStart;

    // Every control from the record; the number display too when withId.
    void Fill(const Record& record, bool withId);
    Record RecordFromForm(const std::string& id) const;
    std::string FieldText(const std::string& control) const;
    void SetFieldText(const std::string& control, const std::string& text);
    int SelectorValue(const std::string& control) const;
    void SetSelector(const std::string& control, int value);

    void Push();
    void GetImage();
    void CountFromList();
    void Return();

protected:
    void Start() override;

private:
    engine::Routine SaveRoutine();
    engine::Routine PictureRoutine(std::string name);
    engine::Routine CountRoutine();
    void ShowPicture(const DevReply& reply);
};

// Builds the form; extraBar goes into the top bar after the common buttons.
// The screen's root object comes back through root for the caller's wiring.
RecordForm* BuildRecordForm(engine::Scene& scene, const RecordDescription& d,
                            std::vector<engine::ui::Node> extraBar = {}, engine::GameObject** root = nullptr);

}  // namespace tools
