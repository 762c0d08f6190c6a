#pragma once
// Test fixture for the file store and the archive registry: a fresh data
// folder and built-in resource folder per test, and makers of small pictures,
// sounds and archives written at run time.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/AssetPacker.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/platform/Settings.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "testing/driver/TestDriver.h"

namespace assets_test {

using Bytes = std::vector<uint8_t>;

// A w x h PNG filled with one colour.
inline Bytes Png(int w, int h, uint8_t r, uint8_t g = 0, uint8_t b = 0) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return *engine::ImageCodec::EncodePng(w, h, rgba);
}

// A mono 16-bit PCM WAV of `frames` samples at 8 kHz.
inline Bytes Wav(int frames) {
    auto le = [](Bytes& out, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    Bytes out;
    uint32_t data = static_cast<uint32_t>(frames) * 2;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    le(out, 36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le(out, 16, 4);
    le(out, 1, 2);  // PCM
    le(out, 1, 2);  // mono
    le(out, 8000, 4);  // rate
    le(out, 16000, 4);  // bytes per second
    le(out, 2, 2);  // block align
    le(out, 16, 2);  // bits
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    le(out, data, 4);
    for (int i = 0; i < frames; ++i) le(out, static_cast<uint32_t>(static_cast<int16_t>((i % 40) * 500 - 10000)), 2);
    return out;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

class AssetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        data_ = engine::Paths::MakeTempFolder("assets_data");
        res_ = engine::Paths::MakeTempFolder("assets_res");
        work_ = engine::Paths::MakeTempFolder("assets_work");
        engine::Paths::SetPersistentDataPath(data_);
        engine::Paths::SetResourcesPath(res_);
        engine::Settings::Reset();
        Config::languageType = Config::English;
    }
    void TearDown() override {
        engine::Files::RemoveAll(data_);
        engine::Files::RemoveAll(res_);
        engine::Files::RemoveAll(work_);
    }

    // An archive of the given entries ("bg/bg001.png" -> bytes) at path.
    bool Archive(const std::string& path, const std::map<std::string, Bytes>& entries) {
        std::string folder = engine::Paths::MakeTempFolder("assets_pack");
        for (const auto& [entry, bytes] : entries)
            if (!engine::Files::WriteBytes(folder + "/" + entry, bytes)) return false;
        bool ok = engine::AssetPacker::PackFolder(folder, path);
        engine::Files::RemoveAll(folder);
        return ok;
    }
    // Where an archive of that name lies in each place.
    std::string CachePlain(const std::string& name) const { return data_ + "/Cache/" + name; }
    std::string CacheEnciphered(const std::string& name) const {
        return data_ + "/Cache/" + Encrypt_Decrypt::EncryptionString(name);
    }
    std::string BuiltIn(const std::string& fileName) const { return res_ + "/AssetBundles/" + fileName; }

    // A text of the list archive.
    static std::string ListJson(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string json = "{\"list\":[";
        for (size_t i = 0; i < entries.size(); ++i)
            json += (i ? "," : "") + std::string("{\"fileName\":\"") + entries[i].first + "\",\"category\":\"" +
                    entries[i].second + "\"}";
        return json + "]}";
    }
    bool ListArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
        return Archive(path, {{"AssetBundleList.json", Text(ListJson(entries))}});
    }
    // A manifest archive: for each archive name the asset entry paths it holds.
    bool ManifestArchive(const std::string& path, const std::map<std::string, std::vector<std::string>>& contents) {
        std::map<std::string, Bytes> entries;
        for (const auto& [archive, assets] : contents) {
            std::string text = "ManifestFileVersion: 0\nAssets:\n";
            for (const auto& a : assets) text += "- Assets/Content/" + a + "\n";
            entries[archive + ".manifest"] = Text(text);
        }
        return Archive(path, entries);
    }

    static void Frames(int n) { velq::testing::TestDriver().Step(n); }

    std::string data_, res_, work_;
};

}  // namespace assets_test
