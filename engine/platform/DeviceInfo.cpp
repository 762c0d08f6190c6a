/*
 * Answers questions about the device from uname and the locale environment variables. Callers
 * reach the installed DeviceInfo through Current, with the host's as the default. What cannot be
 * determined comes back as "Unknown", not as an error.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/platform/PortSlot.h"

namespace engine {

namespace {

std::optional<utsname> Uname() {
    utsname u{};
    if (uname(&u) != 0) return std::nullopt;
    return u;
}

constexpr std::array<std::pair<const char*, const char*>, 16> kLanguages = {{
    {"ar", "Arabic"},
    {"de", "German"},
    {"en", "English"},
    {"es", "Spanish"},
    {"fr", "French"},
    {"id", "Indonesian"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"pt", "Portuguese"},
    {"ru", "Russian"},
    {"zh", "Chinese"},
    {"nl", "Dutch"},
    {"pl", "Polish"},
    {"th", "Thai"},
    {"tr", "Turkish"},
}};

}  // namespace

const DeviceInfo& DeviceInfo::Current() { return *detail::PortSlot<DeviceInfo, HostDeviceInfo>(); }

// Null restores the host's own information.
void DeviceInfo::SetCurrent(std::shared_ptr<DeviceInfo> info) {
    detail::SetPort<DeviceInfo, HostDeviceInfo>(std::move(info));
}

std::string HostDeviceInfo::deviceModel() const {
    auto u = Uname();
    return u ? std::string(u->machine) : "Unknown";
}

std::string HostDeviceInfo::operatingSystem() const {
    auto u = Uname();
    return u ? std::string(u->sysname) + " " + u->release : "Unknown";
}

std::string HostDeviceInfo::systemLanguage() const {
    // In POSIX order of precedence: the first variable that is set and not empty decides, even if
    // its language is not in the table.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return LanguageNameOfLocale(value);
    return LanguageNameOfLocale("");
}

std::string LanguageNameOfLocale(const std::string& locale) {
    // Cuts at the first separator: "pt-BR" gives "pt", "C.UTF-8" gives "C", which is not listed.
    // Without a separator the whole string is the code. The comparison is case-sensitive.
    const std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    for (const auto& [iso, name] : kLanguages)
        if (code == iso) return name;
    return "Unknown";
}

}  // namespace engine
