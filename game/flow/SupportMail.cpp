/*
 * Composes the support mail and empties the download cache. For the mail, Subject and Body take
 * their words from the system text table, MailtoAddress escapes and joins them, and OpenMailer
 * hands the result to the platform. The cache clear drops the time stamps, empties the folder
 * through DeleteFolder and then has a live FileManager rebuild its index.
 */
#include "game/flow/SupportMail.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/Encoding.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Settings.h"
#include "game/assets/DownloadAssrts.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"

namespace {

// The text as stored in the table, tabs and all (the screens strip them).
std::string Stored(const SystemTextManager::SystemLanguage& entry) {
    const SystemTextManager::SystemText* t = SystemTextManager::Pick(entry, Config::GetLanguage());
    // A missing text becomes an empty string, so the mail can still be composed.
    return t ? t->text : std::string();
}

std::string UserIdText() {
    const int id = engine::PlayerPrefs::GetInt("velq_user_id", -1);
    // -1 stands for no stored ID and leaves the field blank; an ID of 0 is printed as "0".
    return id == -1 ? std::string() : std::to_string(id);
}

}  // namespace

std::string MailerRequest::Subject() { return Stored(SystemTextManager::systemTextJson.etc.mailerRequestTitle); }

std::string MailerRequest::Body() {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    const engine::DeviceInfo& device = engine::DeviceInfo::Current();
    std::string body = "\n\n" + Stored(etc.mailerRequestCAUTION) + "\n";
    body += "APP_Name : " + Stored(etc.appName) + "\n";
    body += "UserID   : " + UserIdText() + "\n";
    body += "Device   : " + device.deviceModel() + "\n";
    body += "OS       : " + device.operatingSystem() + "\n";
    body += "Ver      : " + VELQMainSystem::appVersion + "\n";
    body += "Language : " + device.systemLanguage() + "\n";
    return body;
}

std::string MailerRequest::MailtoAddress() {
    const std::string address = engine::Settings::GetString(kAddressSetting, kAddressDefault);
    // Subject and body are escaped because a raw "&" would start a new field and the body's line
    // breaks do not belong in a URL. The address is inserted as it is, so the setting must hold a
    // plain mail address.
    return "mailto:" + address + "?subject=" + engine::Encoding::UrlEscape(Subject()) +
           "&body=" + engine::Encoding::UrlEscape(Body());
}

void MailerRequest::OpenMailer() {
    if (!engine::Application::OpenURL(MailtoAddress())) engine::Log::Warning("support mail: the composer did not open");
}

namespace flow {

void DeleteFolder(const std::string& targetDirectoryPath, bool isRootDelete) {
    namespace fs = std::filesystem;
    // With an error code these filesystem calls report failure instead of throwing, so one bad
    // entry does not end the clearing of the rest.
    std::error_code ec;
    if (!fs::is_directory(targetDirectoryPath, ec)) return;
    for (const std::string& name : engine::Files::List(targetDirectoryPath)) {
        const std::string path = engine::Files::Join(targetDirectoryPath, name);
        // symlink_status looks at the link itself, so a link to a folder is handled as a single
        // entry and the recursion does not walk into its target.
        if (fs::is_directory(fs::symlink_status(path, ec))) {
            DeleteFolder(path, true);
            continue;
        }
        // A read-only file is made writable first, as it would be on the phone.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        if (!engine::Files::Remove(path)) engine::Log::Warning("cache clear: could not delete " + path);
    }
    // fs::remove refuses a folder that still has entries, so one file that could not be deleted
    // also keeps the sub-folders above it, each with its own warning.
    if (isRootDelete && !fs::remove(targetDirectoryPath, ec))
        engine::Log::Warning("cache clear: could not remove " + targetDirectoryPath);
}

void ClearDownloadCache() {
    {
        engine::PlayerPrefs::Transaction tx;
        for (const std::string& key : DownloadAssrts::TimestampKeys()) engine::PlayerPrefs::DeleteKey(key);
        tx.Commit();
    }
    engine::PlayerPrefs::Save();
    DeleteFolder(engine::Files::Join(engine::Paths::PersistentDataPath(), FileManager::kCacheFolder), false);
    // An index built before the clear could still list the deleted files. Without a live
    // FileManager there is no index to renew.
    if (FileManager* files = FileManager::Existing()) files->RefreshFileIndex();
}

}  // namespace flow
