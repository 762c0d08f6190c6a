#include "game/core/DateTime.h"

#include <chrono>
#include <cstdio>

#include "engine/data/PlayerPrefs.h"

using engine::PlayerPrefs;
namespace chr = std::chrono;

namespace {

// Days from 0001-01-01 to the civil date (months and days may overflow).
int64_t DaysFromCivil(int year, int month, int day) {
    // Fold the month into the year first so that 13 or 0 work.
    int64_t y = year + (month - 1) / 12;
    int m = (month - 1) % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    chr::year_month_day first{chr::year{static_cast<int>(y)}, chr::month{static_cast<unsigned>(m + 1)}, chr::day{1}};
    static const chr::sys_days epoch = chr::year_month_day{chr::year{1}, chr::January, chr::day{1}};
    return (chr::sys_days{first} - epoch).count() + (day - 1);
}

}  // namespace

int64_t LocalDateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    static const chr::sys_days epoch = chr::year_month_day{chr::year{1}, chr::January, chr::day{1}};
    chr::year_month_day ymd{epoch + chr::days{days}};
    return LocalDateTime{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                         static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(rest / 3600),
                         static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60)};
}

LocalDateTime LocalDateTime::Load(const std::string& prefix, const std::string& suffix,
                                  const LocalDateTime& fallback) {
    LocalDateTime t;
    t.year = PlayerPrefs::GetInt(prefix + "year" + suffix, fallback.year);
    t.month = PlayerPrefs::GetInt(prefix + "month" + suffix, fallback.month);
    t.day = PlayerPrefs::GetInt(prefix + "day" + suffix, fallback.day);
    t.hour = PlayerPrefs::GetInt(prefix + "hour" + suffix, fallback.hour);
    t.minute = PlayerPrefs::GetInt(prefix + "minute" + suffix, fallback.minute);
    t.second = PlayerPrefs::GetInt(prefix + "second" + suffix, fallback.second);
    // A damaged store could hold any numbers; keep them in calendar range.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.year < 1 || t.year > 9999)
        return fallback;
    return FromSeconds(t.ToSeconds());
}

void LocalDateTime::Store(const std::string& prefix, const std::string& suffix) const {
    PlayerPrefs::Transaction tx;
    PlayerPrefs::SetInt(prefix + "year" + suffix, year);
    PlayerPrefs::SetInt(prefix + "month" + suffix, month);
    PlayerPrefs::SetInt(prefix + "day" + suffix, day);
    PlayerPrefs::SetInt(prefix + "hour" + suffix, hour);
    PlayerPrefs::SetInt(prefix + "minute" + suffix, minute);
    PlayerPrefs::SetInt(prefix + "second" + suffix, second);
    tx.Commit();
    PlayerPrefs::Save();
}

std::string LocalDateTime::ToString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

#include <ctime>

LocalDateTime LocalDateTime::Now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
