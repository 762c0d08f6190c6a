/*
 * Gives the authoring tests one fixture that writes records into the development store, drives the
 * tool screens by widget path and reads back what the screens saved. A test usually puts files in
 * place, opens a scene, steps frames until a condition holds, presses or types, and then compares
 * the saved JSON. The lookups return null or a marker text when a widget is absent, so they can be
 * polled while a scene is still loading. The store folder and the frame driver come from the base
 * fixture and are shared by these helpers.
 */
#pragma once
// The authoring screens against the local server's development scripts:
// records put into the store, widgets found by their paths, and frames kept
// under build/tools-frames/.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/tools/RecordForm.h"
#include "game/tools/RecordPaths.h"
#include "tests/game/tools/ToolsTestSupport.h"

namespace authoring_test {

using namespace tools_test;
namespace rp = tools::record_paths;

class AuthoringTest : public ToolsTest {
protected:
    // A file of the development store, by its path below the store.
    void Put(const std::string& relative, const std::string& json) {
        const std::string path = store + "/" + relative;
        // Records can lie several folders deep, so the parent is created first. A failed ASSERT
        // leaves only Put, not the test that called it.
        ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::Parent(path)));
        ASSERT_TRUE(engine::Files::WriteText(path, json));
    }
    // A file that is absent gives null and text that does not parse gives a discarded value,
    // because the last argument turns exceptions off. The ordered type keeps the keys as they
    // stand in the file, which Keys depends on.
    nlohmann::ordered_json Saved(const std::string& relative) const {
        auto text = engine::Files::ReadText(store + "/" + relative);
        if (!text) return nullptr;
        return nlohmann::ordered_json::parse(*text, nullptr, false);
    }
    static std::vector<std::string> Keys(const nlohmann::ordered_json& j) {
        std::vector<std::string> keys;
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        return keys;
    }

    static std::string Text(const std::string& path) {
        engine::GameObject* go = FindAny(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        // The marker makes a failed comparison name the path it looked for, and lets a wait
        // condition call this before the widget exists.
        return t ? t->text : "<missing " + path + ">";
    }
    static void Press(const std::string& path) {
        engine::GameObject* go = FindAny(path);
        ASSERT_NE(go, nullptr) << path;
        auto* b = go->GetComponent<engine::Button>();
        ASSERT_NE(b, nullptr) << path;
        b->Press();
    }
    static engine::InputField* Input(const std::string& path) {
        engine::GameObject* go = FindAny(path);
        return go ? go->GetComponent<engine::InputField>() : nullptr;
    }
    // A list row's part.
    static std::string Row(const std::string& canvas, const std::string& prefix, int i, const std::string& part) {
        return rp::ListContent(canvas) + "/" + prefix + std::to_string(i) + "/" + part;
    }
    static tools::RecordForm* Form(const std::string& scene) {
        engine::GameObject* go = engine::GameObject::Find(scene);
        return go ? go->GetComponent<tools::RecordForm>() : nullptr;
    }
    // Opens a scene and waits until cond holds.
    bool Open(const std::string& scene, const std::function<bool()>& ready) {
        engine::SceneManager::LoadScene(scene);
        // ready runs only once the scene is active, so it may look up that scene's widgets without
        // matching those of the scene before.
        return StepUntil([&] { return ActiveName() == scene && ready(); });
    }
    bool InScene(const std::string& scene) {
        return StepUntil([&] { return ActiveName() == scene; });
    }
    static void Frame(const std::string& name) {
        const std::string folder = std::string(VELQ_BINARY_DIR) + "/tools-frames";
        ASSERT_TRUE(engine::Files::CreateDirectories(folder));
        Driver().Step(2);
        EXPECT_TRUE(Driver().SaveFrame(folder + "/" + name + ".png"));
    }
};

}  // namespace authoring_test
