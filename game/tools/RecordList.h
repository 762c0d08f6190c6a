#pragma once
// The list screen of a record family: every record of the development
// server as a row (in the server's order) with edit, delete and the
// family's own buttons, a button for a new record and, in the event chain,
// one back.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/WidgetTree.h"
#include "game/tools/Record.h"

namespace tools {

class RecordList : public engine::MonoBehaviour {
public:
    const RecordDescription* description = nullptr;
    engine::Ref<engine::GameObject> contentObj;
    std::vector<Record> records;
    std::vector<std::string> paths;  // of the rows, in order

    void GetList();
    void Edit(const Record& record);
    void Delete(const std::string& path);
    void EditNew();
    void Return();

protected:
    void Start() override { GetList(); }

private:
    engine::Routine ListRoutine();
    engine::Routine DeleteRoutine(std::string path);
    void BuildRows();
};

void BuildRecordList(engine::Scene& scene, const RecordDescription& d);
// A scrolling list "List" whose rows stack in its "Content".
engine::ui::Node ScrollingRows(engine::ui::Place place);

}  // namespace tools
