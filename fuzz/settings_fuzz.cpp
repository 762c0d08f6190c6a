// Reads arbitrary bytes as the deployment settings file and asks for every
// setting the program reads, in every type.
#include <cstddef>
#include <cstdint>

#include "engine/platform/Settings.h"
#include "fuzz/FuzzSupport.h"

using engine::Settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::Folder() + "/settings.json";
    engine::Files::WriteBytes(file, fuzz::Bytes(data, size));
    Settings::Reset();
    Settings::Load(file);
    for (const char* key : {"api_base_url", "api_connect_timeout_seconds", "api_stall_timeout_seconds", "app_version",
                            "ca_file", "cache_name_password", "cache_name_salt", "store_page_url", "a", ""}) {
        Settings::Has(key);
        Settings::GetString(key, "x");
        Settings::GetInt(key, 1);
        Settings::GetDouble(key, 1.0);
        Settings::GetBool(key, false);
    }
    // The log's ring of recent lines would hold this input's memory.
    engine::Log::ClearRecent();
    return 0;
}
