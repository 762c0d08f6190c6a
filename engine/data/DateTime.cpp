/*
 * Converts between calendar fields and a count of milliseconds from 1970-01-01, and reads and
 * writes the text forms. Arithmetic goes through that count: the fields become milliseconds, the
 * amount is added, and FromEpochMilliseconds rebuilds the fields, so carries over days, months and
 * leap years need no code of their own. Divisions round down rather than toward zero, which keeps
 * dates before 1970 correct. The conversions do not check their fields; Parse does so with IsValid
 * before it returns a value.
 */
#include "engine/data/DateTime.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

constexpr long long kMsPerDay = 86400000LL;

// Days from 1970-01-01 of a civil date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the year, where it shifts no other month.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March = 0 to February = 11, and (153 * month + 2) / 5 is the number of days
    // before one: April (1) gives 31, May (2) gives 61.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01. For
    // that date era is 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    // Runs DaysFromCivil backwards. Day 0 becomes 719468: era 4, doe 135080, yoe 369, doy 306, mp
    // 10, which is January 1, and the year 1969 goes up by one because m <= 2.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; without that, the last days of a long cycle
    // would fall into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// C++ division truncates, so -1 / 1000 is 0; the correction for a remainder with unlike signs
// makes it -1.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `digits` decimal digits at text[pos].
bool Number(std::string_view text, size_t& pos, size_t digits, int& out) {
    // On failure pos and out stay as they were, which lets ShortNumber try again with one digit.
    if (pos + digits > text.size()) return false;
    for (size_t i = 0; i < digits; ++i)
        if (text[pos + i] < '0' || text[pos + i] > '9') return false;
    std::from_chars(text.data() + pos, text.data() + pos + digits, out);
    pos += digits;
    return true;
}

// One or two digits (server times are not always zero-padded).
bool ShortNumber(std::string_view text, size_t& pos, int& out) {
    // Two digits have to be tried first: taking one from "12" would leave the "2" where a
    // separator is expected.
    if (Number(text, pos, 2, out)) return true;
    return Number(text, pos, 1, out);
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Comes before the table is read, since m - 1 is its index.
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

int DateTime::DayOfWeek() const {
    long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // days % 7 lies in -6..6; adding 11, which is 4 for Thursday plus 7, keeps it positive. Day 0
    // gives 4, day -1 gives 3.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                            DaysFromCivil(year, 1, 1)) +
           1;
}

long long DateTime::ToEpochMilliseconds() const {
    long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

long long DateTime::ToEpochSeconds() const { return FloorDiv(ToEpochMilliseconds(), 1000); }

DateTime DateTime::FromEpochMilliseconds(long long ms) {
    DateTime t;
    // Rounding down keeps rest within 0..86399999: -1 ms is day -1 with rest 86399999, so
    // 1969-12-31 23:59:59.999.
    long long days = FloorDiv(ms, kMsPerDay);
    long long rest = ms - days * kMsPerDay;
    CivilFromDays(days, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    rest /= 60;
    t.minute = static_cast<int>(rest % 60);
    t.hour = static_cast<int>(rest / 60);
    return t;
}

DateTime DateTime::FromEpochSeconds(long long seconds) { return FromEpochMilliseconds(seconds * 1000); }

DateTime DateTime::AddMilliseconds(long long ms) const { return FromEpochMilliseconds(ToEpochMilliseconds() + ms); }
DateTime DateTime::AddSeconds(long long seconds) const { return AddMilliseconds(seconds * 1000); }
DateTime DateTime::AddMinutes(long long minutes) const { return AddSeconds(minutes * 60); }
DateTime DateTime::AddHours(long long hours) const { return AddSeconds(hours * 3600); }
// A day is a fixed 24 hours here, as the type knows no zone: January 31 plus one day is February 1
// at the same time.
DateTime DateTime::AddDays(long long days) const { return AddMilliseconds(days * kMsPerDay); }

DateTime DateTime::Date() const {
    DateTime d = *this;
    d.hour = d.minute = d.second = d.millisecond = 0;
    return d;
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(ToEpochMilliseconds() - earlier.ToEpochMilliseconds()) / 1000.0;
}

std::string DateTime::Format(std::string_view pattern) const {
    struct Token {
        std::string_view text;
        int DateTime::*field;
    };
    static const Token tokens[] = {
        {"yyyy", &DateTime::year}, {"fff", &DateTime::millisecond}, {"MM", &DateTime::month}, {"dd", &DateTime::day},
        {"HH", &DateTime::hour},   {"mm", &DateTime::minute},       {"ss", &DateTime::second}};
    std::string out;
    char buf[16];
    for (size_t i = 0; i < pattern.size();) {
        const Token* hit = nullptr;
        // No token is the beginning of another, so their order in the table does not matter; case
        // tells MM (month) from mm (minute).
        for (const Token& t : tokens)
            if (pattern.substr(i).starts_with(t.text)) {
                hit = &t;
                break;
            }
        if (!hit) {
            out += pattern[i++];
            continue;
        }
        // The token's length is the least width, filled with zeros: month 7 under "MM" gives "07".
        std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(hit->text.size()), this->*hit->field);
        out += buf;
        i += hit->text.size();
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    DateTime t;
    size_t pos = 0;
    if (!Number(text, pos, 4, t.year) || pos >= text.size()) return std::nullopt;
    // The first separator is remembered and required again, so "2024/05-01" is refused.
    char sep = text[pos];
    if (sep != '/' && sep != '-') return std::nullopt;
    ++pos;
    if (!ShortNumber(text, pos, t.month) || !Expect(text, pos, sep) || !ShortNumber(text, pos, t.day))
        return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!ShortNumber(text, pos, t.hour) || !Expect(text, pos, ':') || !ShortNumber(text, pos, t.minute) ||
            !Expect(text, pos, ':') || !ShortNumber(text, pos, t.second))
            return std::nullopt;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            size_t start = pos;
            // Weight of the next digit: ".25" adds 2 * 100 and 5 * 10 for 250 ms, and from the
            // fourth digit on the weight is 0.
            int scale = 100;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                t.millisecond += (text[pos] - '0') * scale;  // digits past the millisecond are dropped
                scale /= 10;
                ++pos;
            }
            if (pos == start) return std::nullopt;
        }
        if (pos != text.size()) return std::nullopt;
    }
    // Ranges are checked only here, once all fields are read: "2023/02/30" passes the digit tests
    // and fails at this point.
    if (!t.IsValid()) return std::nullopt;
    return t;
}

}  // namespace engine
