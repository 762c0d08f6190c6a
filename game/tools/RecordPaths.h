#pragma once
// Object paths of the authoring list and form screens, from the family's
// canvas prefix ("Shop", "Item", ...); shared by the scenes' code and tests.
#include <string>

namespace tools::record_paths {

// List screen.
inline std::string ListCanvas(const std::string& c) { return c + "ListCanvas"; }
inline std::string ListContent(const std::string& c) { return ListCanvas(c) + "/List/Content"; }
inline std::string ListNew(const std::string& c) { return ListCanvas(c) + "/TopBar/New"; }
inline std::string ListBack(const std::string& c) { return ListCanvas(c) + "/TopBar/Back"; }
// A row's parts: its column texts by their part names, and these buttons.
constexpr const char* kRowEdit = "button_hensyu";
constexpr const char* kRowDelete = "button_delete";

// Form screen.
inline std::string FormCanvas(const std::string& c) { return c + "FormCanvas"; }
inline std::string FormRoot(const std::string& c) { return FormCanvas(c) + "/Form"; }
inline std::string FormBar(const std::string& c) { return FormRoot(c) + "/TopBar"; }
inline std::string FormId(const std::string& c) { return FormBar(c) + "/text_id"; }
inline std::string FormSave(const std::string& c) { return FormBar(c) + "/Save"; }
inline std::string FormBack(const std::string& c) { return FormBar(c) + "/Back"; }
inline std::string FormCount(const std::string& c) { return FormBar(c) + "/Count"; }
inline std::string FormGetImage(const std::string& c) { return FormBar(c) + "/GetImage"; }
inline std::string FormPicture(const std::string& c) { return FormRoot(c) + "/itemImage"; }
// A field's box (caption and control) and its control.
inline std::string FieldBox(const std::string& c, const std::string& control) {
    return FormRoot(c) + "/Fields/" + control;
}
inline std::string Field(const std::string& c, const std::string& control) { return FieldBox(c, control) + "/Value"; }

}  // namespace tools::record_paths
