/*
 * Packs a folder into a zip archive and can write a text manifest of its entries, driven by a
 * small command line. PackFolder gathers and sorts the files, adds each with a fixed time and
 * mode, and lets libzip write the result on closing. WriteManifest then reads the finished archive
 * back, so it lists what was really stored and has to run after packing.
 */
#include "engine/data/AssetPacker.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/ZipArchive.h"

namespace engine::AssetPacker {
namespace {

namespace fs = std::filesystem;

// 1980-01-01 00:00 local time: libzip stores local DOS time, so this gives
// the same fields whatever the time zone of the packing machine.
time_t FixedStamp() {
    std::tm t{};
    // tm_year counts from 1900, so 80 is 1980, and the zeroed month is January. The -1 below
    // leaves it to mktime to work out daylight saving.
    t.tm_year = 80;
    t.tm_mday = 1;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::string Canonical(const std::string& path) {
    std::error_code ec;
    // The weak form also accepts a path that does not exist yet, as the archive may not before
    // packing.
    auto p = fs::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

// libzip writes no file for an archive without entries; this is the
// end-of-central-directory record alone.
// PNG and JPEG data are compressed already: stored as they are, a picture is
// read with a copy instead of an inflate.
bool Compressed(const std::string& entry) {
    std::string ext = fs::path(entry).extension().string();
    // Lower case makes "A.PNG" match too. The cast to unsigned char is needed because tolower is
    // undefined for negative values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool WriteEmptyArchive(const std::string& archivePath) {
    // The record is 22 bytes long without a trailing comment, and its zero counts say that there
    // are no entries.
    std::vector<uint8_t> eocd(22, 0);
    eocd[0] = 'P';
    eocd[1] = 'K';
    eocd[2] = 5;
    eocd[3] = 6;
    return Files::WriteBytes(archivePath, eocd);
}

}  // namespace

bool PackFolder(const std::string& folder, const std::string& archivePath) {
    if (!Files::IsDirectory(folder)) {
        Log::Error("pack: " + folder + " is not a folder");
        return false;
    }
    const std::string self = Canonical(archivePath);
    std::vector<std::pair<std::string, std::string>> files;  // entry name, path
    for (const std::string& path : Files::ListRecursive(folder)) {
        // The archive may lie inside the folder being packed; a copy left from an earlier run must
        // not end up in the new one.
        if (Canonical(path) == self) continue;
        // Entry names are relative and use forward slashes on every platform: packing "art" turns
        // "art/bg/a.png" into "bg/a.png".
        files.emplace_back(fs::path(path).lexically_relative(folder).generic_string(), path);
    }
    // Makes the entry order independent of the order in which the folder was listed.
    std::sort(files.begin(), files.end());
    std::string parent = Files::Parent(archivePath);
    if (!parent.empty()) Files::CreateDirectories(parent);
    if (files.empty()) return WriteEmptyArchive(archivePath);

    int err = 0;
    zip* z = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        Log::Error("pack: cannot create " + archivePath + ": " + zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    // Logs, drops the archive without writing it and returns false, so callers can return its
    // result directly. It also serves a failed zip_close, which leaves the handle open.
    auto fail = [&](const std::string& why) {
        Log::Error("pack: " + archivePath + ": " + why);
        zip_discard(z);
        return false;
    };
    const time_t stamp = FixedStamp();
    std::vector<std::vector<uint8_t>> contents;  // must live until zip_close
    contents.reserve(files.size());
    for (const auto& [entry, path] : files) {
        auto bytes = Files::ReadBytes(path);
        if (!bytes) return fail("cannot read " + path);
        contents.push_back(std::move(*bytes));
        const auto& data = contents.back();
        // The last argument, 0, tells libzip not to free the buffer, which stays owned by
        // contents.
        zip_source_t* src = zip_source_buffer(z, data.empty() ? nullptr : data.data(), data.size(), 0);
        zip_int64_t index = src ? zip_file_add(z, entry.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it must
            // be freed here.
            if (src) zip_source_free(src);
            return fail("cannot add " + entry + ": " + zip_strerror(z));
        }
        auto i = static_cast<zip_uint64_t>(index);
        // Unix attributes sit in the upper 16 bits: 0100644 is a regular file, writable by its
        // owner and readable by all. The 9 asks for the strongest compression.
        if (zip_file_set_mtime(z, i, stamp, 0) != 0 ||
            zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0 ||
            zip_set_file_compression(z, i, Compressed(entry) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0)
            return fail("cannot set up " + entry + ": " + zip_strerror(z));
    }
    if (zip_close(z) != 0) return fail(std::string("cannot write: ") + zip_strerror(z));
    Log::Info("pack: " + archivePath + ": " + std::to_string(files.size()) + " entries");
    return true;
}

bool WriteManifest(const std::string& archivePath, const std::string& manifestPath) {
    auto archive = ZipArchive::OpenFile(archivePath);
    if (!archive) return false;
    std::vector<std::pair<std::string, std::string>> assets;  // bare name, entry
    for (const std::string& entry : archive->EntryNames()) assets.emplace_back(ZipArchive::BareName(entry), entry);
    // Sorts by bare name before folder, so "z/a.png" comes ahead of "a/b.png".
    std::sort(assets.begin(), assets.end());
    std::string text;
    for (const auto& [bare, entry] : assets) text += "- Assets/" + entry + "\n";
    return Files::WriteText(manifestPath, text);
}

// Returns 0 on success, 1 when packing or the manifest fails and 2 for wrong arguments. Options
// may stand anywhere among the two paths, and a repeated --manifest overrides the earlier one.
int RunCommand(const std::vector<std::string>& args) {
    std::vector<std::string> plain;
    std::string manifest;
    bool usage = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--manifest" && i + 1 < args.size())
            manifest = args[++i];
        else if (args[i].rfind("--", 0) == 0)
            usage = true;  // unknown option, or --manifest without its file
        else
            plain.push_back(args[i]);
    }
    if (usage || plain.size() != 2) {
        std::cerr << "usage: velq_pack <folder> <archive.zip> [--manifest <file>]\n";
        return 2;
    }
    if (!PackFolder(plain[0], plain[1])) return 1;
    if (!manifest.empty() && !WriteManifest(plain[1], manifest)) return 1;
    return 0;
}

}  // namespace engine::AssetPacker
