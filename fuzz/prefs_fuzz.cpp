// Opens arbitrary bytes as the settings store file, then reads and writes
// through it as the game does at start-up. A damaged file must be moved
// aside and replaced by a fresh store, never crash the reader.
#include <cstddef>
#include <cstdint>

#include "engine/data/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"

using engine::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::Folder() + "/prefs";
    engine::Files::RemoveAll(folder);
    engine::Files::CreateDirectories(folder);
    const std::string file = folder + "/prefs.sqlite";
    engine::Files::WriteBytes(file, fuzz::Bytes(data, size));

    PlayerPrefs::Open(file);
    for (const char* key : {"velq_user_token", "velq_select_chara_number", "velq_bgm_volume", "", "k"}) {
        PlayerPrefs::HasKey(key);
        PlayerPrefs::GetInt(key, -1);
        PlayerPrefs::GetFloat(key, -1.0f);
        PlayerPrefs::GetString(key, "none");
    }
    {
        PlayerPrefs::Transaction tx;
        PlayerPrefs::SetInt("velq_select_chara_number", 2);
        PlayerPrefs::SetString("velq_user_token", "t");
        tx.Commit();
    }
    PlayerPrefs::SetFloat("velq_bgm_volume", 0.5f);
    PlayerPrefs::DeleteKey("k");
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    // The log's ring of recent lines would hold this input's memory.
    engine::Log::ClearRecent();
    return 0;
}
