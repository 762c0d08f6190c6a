#pragma once
// Lenient JSON mapping for server records on nlohmann::json. A record is a
// plain struct whose fields are named as the JSON keys; after the struct,
//     VELQ_JSON_FIELDS(Type, field1, field2, ...)
// gives it from_json/to_json. Reading never throws: an absent key or an
// explicit null keeps the field's default (null sets a std::optional to
// nullopt). Besides the plain JSON types only conversions that lose nothing
// apply (a double narrowed to float, an integer widened to long long, a whole
// double such as 5.0 to an integer, decimal text to int, 0/1 and
// "true"/"false" text to bool, an integer to its decimal text); any other
// value fails the read of the whole record, never a silent default.
// Floats are written as doubles.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// nullopt and a clear log line on malformed text (a NUL byte included); context names the input
// in that line ("reply of user/status"). The text itself is not logged.
std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& context = "");

namespace Json {

// Value readers: true when v converts, and then out holds the value;
// otherwise out is unchanged.
bool Read(const nlohmann::json& v, int& out);  // integer, 5.0, " -12 "
bool Read(const nlohmann::json& v, long long& out);  // integer, 5.0
bool Read(const nlohmann::json& v, float& out);  // number
bool Read(const nlohmann::json& v, double& out);  // number
bool Read(const nlohmann::json& v, bool& out);  // bool, 0/1, " TRUE "/"false" in any case
bool Read(const nlohmann::json& v, std::string& out);  // string, integer (12 -> "12")

template <class T>
concept Record = requires(const nlohmann::json& j, T& v) {
    velq_json_read_fields(j, v);
};

template <class T>
bool Read(const nlohmann::json& v, std::optional<T>& out);
template <class T>
bool Read(const nlohmann::json& v, std::vector<T>& out);
template <class T>
bool Read(const nlohmann::json& v, std::map<std::string, T>& out);
template <Record T>
bool Read(const nlohmann::json& v, T& out);

// Null gives nullopt; anything else must convert to T.
template <class T>
bool Read(const nlohmann::json& v, std::optional<T>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    T value{};
    if (!Read(v, value)) return false;
    out = std::move(value);
    return true;
}

// An element that does not convert fails the whole list.
template <class T>
bool Read(const nlohmann::json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (!v[i].is_null() && !Read(v[i], items[i])) return false;
    out = std::move(items);
    return true;
}

template <class T>
bool Read(const nlohmann::json& v, std::map<std::string, T>& out) {
    if (!v.is_object()) return false;
    std::map<std::string, T> items;
    for (auto it = v.begin(); it != v.end(); ++it) {
        T& item = items[it.key()];
        if (!it.value().is_null() && !Read(it.value(), item)) return false;
    }
    out = std::move(items);
    return true;
}

template <Record T>
bool Read(const nlohmann::json& v, T& out) {
    if (!v.is_object()) return false;
    return velq_json_read_fields(v, out);
}

// One field of a record: absent or null keeps the default (null clears an
// optional); false when the value does not convert.
template <class T>
bool ReadField(const nlohmann::json& object, const char* key, T& field) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (it->is_null()) {
        if constexpr (requires { field.reset(); }) field.reset();
        return true;
    }
    return Read(*it, field);
}

// Writers: the JSON form of a value (floats as doubles, empty optionals as null).
inline nlohmann::json Write(int v) { return v; }
inline nlohmann::json Write(long long v) { return v; }
inline nlohmann::json Write(float v) { return static_cast<double>(v); }
inline nlohmann::json Write(double v) { return v; }
inline nlohmann::json Write(bool v) { return v; }
inline nlohmann::json Write(const std::string& v) { return v; }

template <class T>
nlohmann::json Write(const std::optional<T>& v);
template <class T>
nlohmann::json Write(const std::vector<T>& v);
template <class T>
nlohmann::json Write(const std::map<std::string, T>& v);
template <Record T>
nlohmann::json Write(const T& v);

template <class T>
nlohmann::json Write(const std::optional<T>& v) {
    return v ? Write(*v) : nlohmann::json(nullptr);
}

template <class T>
nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& item : v) a.push_back(Write(item));
    return a;
}

template <class T>
nlohmann::json Write(const std::map<std::string, T>& v) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [key, item] : v) o[key] = Write(item);
    return o;
}

template <Record T>
nlohmann::json Write(const T& v) {
    nlohmann::json o = nlohmann::json::object();
    velq_json_write_fields(o, v);
    return o;
}

// A record from JSON text; nullopt (and a log line) when the text is
// malformed or not an object.
template <Record T>
std::optional<T> ParseRecord(std::string_view text, const std::string& context = "") {
    auto j = ParseJson(text, context);
    T out{};
    if (!j || !Read(*j, out)) return std::nullopt;
    return out;
}

}  // namespace Json
}  // namespace engine

// Calls m(x) for every further argument (up to 256 of them).
#define VELQ_JSON_PARENS ()
#define VELQ_JSON_EXPAND(...) VELQ_JSON_EXPAND4(VELQ_JSON_EXPAND4(VELQ_JSON_EXPAND4(VELQ_JSON_EXPAND4(__VA_ARGS__))))
#define VELQ_JSON_EXPAND4(...) VELQ_JSON_EXPAND3(VELQ_JSON_EXPAND3(VELQ_JSON_EXPAND3(VELQ_JSON_EXPAND3(__VA_ARGS__))))
#define VELQ_JSON_EXPAND3(...) VELQ_JSON_EXPAND2(VELQ_JSON_EXPAND2(VELQ_JSON_EXPAND2(VELQ_JSON_EXPAND2(__VA_ARGS__))))
#define VELQ_JSON_EXPAND2(...) VELQ_JSON_EXPAND1(VELQ_JSON_EXPAND1(VELQ_JSON_EXPAND1(VELQ_JSON_EXPAND1(__VA_ARGS__))))
#define VELQ_JSON_EXPAND1(...) __VA_ARGS__
#define VELQ_JSON_FOR_EACH(m, ...) __VA_OPT__(VELQ_JSON_EXPAND(VELQ_JSON_FOR_EACH_HELPER(m, __VA_ARGS__)))
#define VELQ_JSON_FOR_EACH_HELPER(m, a, ...) m(a) __VA_OPT__(VELQ_JSON_FOR_EACH_AGAIN VELQ_JSON_PARENS(m, __VA_ARGS__))
#define VELQ_JSON_FOR_EACH_AGAIN() VELQ_JSON_FOR_EACH_HELPER

#define VELQ_JSON_READ_ONE(f) ok = ::engine::Json::ReadField(j, #f, v.f) && ok;
#define VELQ_JSON_WRITE_ONE(f) j[#f] = ::engine::Json::Write(v.f);

// Use in the record's namespace, after its definition.
#define VELQ_JSON_FIELDS(Type, ...)                                                                          \
    [[maybe_unused]] inline bool velq_json_read_fields(const nlohmann::json& j, Type& v) {                   \
        bool ok = true;                                                                                      \
        VELQ_JSON_FOR_EACH(VELQ_JSON_READ_ONE, __VA_ARGS__)                                                  \
        return ok;                                                                                           \
    }                                                                                                        \
    [[maybe_unused]] inline void velq_json_write_fields(nlohmann::json& j, const Type& v) {                  \
        VELQ_JSON_FOR_EACH(VELQ_JSON_WRITE_ONE, __VA_ARGS__)                                                 \
    }                                                                                                        \
    [[maybe_unused]] inline void from_json(const nlohmann::json& j, Type& v) { ::engine::Json::Read(j, v); } \
    [[maybe_unused]] inline void to_json(nlohmann::json& j, const Type& v) { j = ::engine::Json::Write(v); }
