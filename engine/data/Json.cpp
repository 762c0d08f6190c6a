#include "engine/data/Json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& context) {
    // Out-of-range numbers ("1e400") throw out_of_range, not parse_error;
    // every reader of outside text must see both as unreadable input. Only
    // the byte offset is logged: the reader's message quotes the input.
    std::string where;
    // The reader takes a NUL for the end of the text; whatever follows it
    // would be ignored, so a NUL is refused like any other trailing byte.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        where = " at byte " + std::to_string(nul) + " (NUL)";
    } else {
        try {
            return nlohmann::json::parse(text.begin(), text.end());
        } catch (const nlohmann::json::parse_error& e) {
            where = " at byte " + std::to_string(e.byte);
        } catch (const nlohmann::json::exception& e) {
            where = " (error " + std::to_string(e.id) + ")";
        }
    }
    Log::Error("json: malformed " + (context.empty() ? std::string("JSON text") : context) + " (" +
               std::to_string(text.size()) + " bytes)" + where);
    return std::nullopt;
}

namespace Json {
namespace {

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    size_t a = s.find_first_not_of(space);
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(space);
    return s.substr(a, b - a + 1);
}

// A whole decimal integer, optionally signed, surrounded by blanks at most.
bool ParseInteger(std::string_view s, long long& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    long long n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = n;
    return true;
}

// A JSON integer as a 64-bit integer; doubles and text are not integers here.
bool ToInteger(const nlohmann::json& v, long long& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<long long>();
        return true;
    }
    return false;
}

// A double that holds a whole number a long long can hold (a server may
// write 5 as 5.0); a fraction or a value out of range loses something.
bool WholeReal(const nlohmann::json& v, long long& out) {
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!(d >= -limit && d < limit) || std::trunc(d) != d) return false;
    out = static_cast<long long>(d);
    return true;
}

bool ToWhole(const nlohmann::json& v, long long& out) { return ToInteger(v, out) || WholeReal(v, out); }

bool ToReal(const nlohmann::json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}

}  // namespace

bool Read(const nlohmann::json& v, int& out) {
    long long n = 0;
    const bool converted = v.is_string() ? ParseInteger(v.get_ref<const std::string&>(), n) : ToWhole(v, n);
    if (!converted || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}

bool Read(const nlohmann::json& v, long long& out) { return ToWhole(v, out); }

bool Read(const nlohmann::json& v, double& out) { return ToReal(v, out); }

bool Read(const nlohmann::json& v, float& out) {
    double d = 0;
    if (!ToReal(v, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Read(const nlohmann::json& v, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    // 0 and 1 (also as 0.0 and 1.0) are a server's false and true.
    if (long long n = -1; ToWhole(v, n)) {
        if (n != 0 && n != 1) return false;
        out = n == 1;
        return true;
    }
    if (!v.is_string()) return false;
    std::string s(Trim(v.get_ref<const std::string&>()));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") {
        out = true;
        return true;
    }
    if (s == "false") {
        out = false;
        return true;
    }
    return false;
}

bool Read(const nlohmann::json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    if (v.is_number_integer()) {
        out = v.dump();
        return true;
    }
    return false;
}

}  // namespace Json
}  // namespace engine
