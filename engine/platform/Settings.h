#pragma once
// Deployment settings from resources/settings.json: server addresses, keys and
// tokens that a build ships with. The code that asks gives the default, so a
// missing file, a malformed file or a missing key means the built-in value.
//
//   Settings::GetString("api_base_url", "https://api.example.invalid/")
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
public:
    // Bounds of network transfers: the keys and their built-in values
    // (resources/settings.json ships the same values).
    struct Net {
        // Game-server calls: the largest reply kept, and the whole call's deadline.
        static constexpr const char* kApiMaxReplyBytes = "api_max_reply_bytes";
        static constexpr int kApiMaxReplyBytesDefault = 64 * 1024 * 1024;
        static constexpr const char* kApiTotalTimeout = "api_total_timeout_seconds";
        static constexpr int kApiTotalTimeoutDefault = 120;
        // Content files: a body may outgrow its listed size (a stale list)
        // up to this many times that size, and never below the floor, so a
        // hostile server cannot fill the disk.
        static constexpr const char* kDownloadSizeFactor = "download_size_ceiling_factor";
        static constexpr int kDownloadSizeFactorDefault = 4;
        static constexpr const char* kDownloadSizeFloor = "download_size_ceiling_floor_bytes";
        static constexpr int kDownloadSizeFloorDefault = 16 * 1024 * 1024;
    };

    static std::string GetString(const std::string& key, const std::string& fallback);
    static int GetInt(const std::string& key, int fallback);
    static double GetDouble(const std::string& key, double fallback);
    static bool GetBool(const std::string& key, bool fallback);
    static bool Has(const std::string& key);

    // Reads a settings file now (default: <resources>/settings.json); false
    // and a log line when it is missing or malformed (the settings are then empty).
    static bool Load(const std::string& path);
    static bool Load();
    static std::string DefaultPath();
    // Overrides one value in memory (tests, command-line options).
    static void Set(const std::string& key, nlohmann::json value);
    // Forgets everything; the next Get reads the file again.
    static void Reset();
};

}  // namespace engine
