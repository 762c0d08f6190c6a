#pragma once
// Investigation command lines: "[name word key=value key="quoted value"]".
// A line parses into a dictionary of its parameters, the command name under
// "_command"; a bare word maps to no value.
#include <map>
#include <optional>
#include <string>
#include <string_view>

class ScenarioParser {
public:
    using Dic = std::map<std::string, std::optional<std::string>>;

    // The tokenizer's states: reading a key, the character after "=", a value.
    enum Type : int { NAME = 0, DATA_START = 1, DATA = 2 };

    static constexpr const char* COMMAND = "_command";

    // The line trimmed, with a leading open and a trailing close cut off
    // (then trimmed again) when both are there; "" for an empty line.
    static std::string TrimBlace(std::string_view line, std::string_view open = "[", std::string_view close = "]");
    static bool IsCommandFomatLine(std::string_view line);
    // Every parameter of the line; a tokenizer error is logged and leaves
    // what was read before it.
    static Dic GetParseCommand(std::string_view line);
    // Reads the parameter text into dic; false (logged) at an "=" without a key.
    static bool GetParseParam(std::string_view line, Dic& dic);
    // Sets key := data when both are non-empty.
    static void AddWord(Dic& dic, const std::string& key, const std::string& data);

    static std::string GetCommandName(const Dic& dic);
    // The value, or "" when the key is missing or bare.
    static std::string GetData(const Dic& dic, const std::string& key);
};
