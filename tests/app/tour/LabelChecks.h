#pragma once
// A label in another language than the player's: every text a screen shows
// is one of the system texts of the player's language (a caption, a dialog
// message, a help page, with its placeholders filled), or data (names,
// numbers, story and server texts), or it is a fault.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "testing/fakeserver/FakeGameServer.h"

namespace tour {

// Every text the system-text table holds in the language of suffix, and
// the data texts a screen may show besides; a text is held when it is one
// of them, a table text with its placeholders filled, or holds no letter.
class TextTable {
public:
    TextTable(const std::string& suffix, const std::vector<std::string>& data);
    // The texts of one more language (a screen that shows two).
    void AddLanguage(const std::string& suffix);
    bool Holds(const std::string& text) const;

private:
    std::vector<std::string> exact_;
    std::vector<std::vector<std::string>> patterns_;  // literal pieces between placeholders
};

// Every string in a JSON document, each also split at its line breaks.
void AddStringsOf(const nlohmann::json& doc, std::vector<std::string>& out);

// The data texts of the demo world: every string of the game server's model
// and of the content in the built-in resources.
std::vector<std::string> DataTexts(velq::testing::FakeGameServer& server);

// Every drawn text below within (the whole screen when null) that the table
// does not hold: "<path>: \"<text>\"".
std::vector<std::string> LabelsOutsideTable(const engine::GameObject* within, const TextTable& table);

}  // namespace tour
