#pragma once
// The support mail and the download-cache clear, which the title and the
// menu both offer. The mail is composed here and handed to the platform's
// mail composer as a mailto address; nothing is sent by the game itself.
#include <string>

class MailerRequest {
public:
    // The support address: a deployment setting, with this built-in value.
    static constexpr const char* kAddressSetting = "support_mail_address";
    static constexpr const char* kAddressDefault = "support@velq.example.com";

    // Opens the composer with the subject and body below filled in.
    static void OpenMailer();
    static void OpenMailerFunc() { OpenMailer(); }

    // The pieces of the mail, in the current language.
    static std::string Subject();
    static std::string Body();
    // "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
    static std::string MailtoAddress();
};

namespace flow {

// Empties a folder recursively: files deleted, sub-folders emptied and
// removed, the folder itself removed only when isRootDelete. A missing
// folder is left alone.
void DeleteFolder(const std::string& targetDirectoryPath, bool isRootDelete);

// Forgets every per-language download time stamp, then empties the download
// cache (its folder stays). The keys go first and in one transaction: a
// crash half-way never leaves a time stamp that claims files no longer there.
void ClearDownloadCache();

}  // namespace flow
