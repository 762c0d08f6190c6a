/*
 * Holds one process-wide JSON object of settings and answers typed lookups from it. Every getter
 * goes through Typed to Find, which loads the default file on the first lookup, so callers need no
 * explicit Load. A stored value of the wrong kind is logged and the caller's fallback returned.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {

struct State {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};

State& TheState() {
    static State s;
    return s;
}

// A JSON null counts as absent, so Has is false and getters fall back without a warning. The
// pointer leads into the shared values: use it before the next Load, Set or Reset.
const nlohmann::json* Find(const std::string& key) {
    State& s = TheState();
    if (!s.loaded) Settings::Load();
    auto it = s.values.find(key);
    return it == s.values.end() || it->is_null() ? nullptr : &*it;
}

template <class T, class Check>
T Typed(const std::string& key, T fallback, const char* wanted, Check fits) {
    const auto* v = Find(key);
    if (!v) return fallback;
    if (!fits(*v)) {
        Log::Warning("Settings: \"" + key + "\" is not " + wanted + "; using the built-in value");
        return fallback;
    }
    return v->get<T>();
}

}  // namespace

std::string Settings::DefaultPath() { return Files::Join(Paths::ResourcesPath(), "settings.json"); }

bool Settings::Load() { return Load(DefaultPath()); }

bool Settings::Load(const std::string& path) {
    State& s = TheState();
    // Set before reading, so a missing or malformed file is tried and logged once, not on every
    // lookup.
    s.loaded = true;
    s.values = nlohmann::json::object();
    auto text = Files::ReadText(path);
    if (!text) {
        Log::Warning("Settings: " + path + " not found; using built-in values");
        return false;
    }
    // With exceptions turned off by the last argument, a syntax error gives a discarded value
    // instead of a throw.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Settings: " + path + " is not a JSON object; using built-in values");
        return false;
    }
    s.values = std::move(parsed);
    return true;
}

void Settings::Set(const std::string& key, nlohmann::json value) {
    State& s = TheState();
    // Loaded first, because a lazy Load after the override would replace all values and lose it.
    if (!s.loaded) Load();
    s.values[key] = std::move(value);
}

void Settings::Reset() { TheState() = State{}; }

bool Settings::Has(const std::string& key) { return Find(key) != nullptr; }

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    return Typed<std::string>(key, fallback, "a string", [](const nlohmann::json& v) { return v.is_string(); });
}

int Settings::GetInt(const std::string& key, int fallback) {
    return Typed<int>(key, fallback, "a 32-bit whole number", [](const nlohmann::json& v) {
        // 3000000000 fails the range test, and 5.0 is parsed as a float, so both give the
        // fallback.
        return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
    });
}

double Settings::GetDouble(const std::string& key, double fallback) {
    // Whole numbers pass too: 5 is returned as 5.0.
    return Typed<double>(key, fallback, "a number", [](const nlohmann::json& v) { return v.is_number(); });
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    return Typed<bool>(key, fallback, "true or false", [](const nlohmann::json& v) { return v.is_boolean(); });
}

}  // namespace engine
