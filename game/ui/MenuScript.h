#pragma once
// The menu screen's own entries: writing to support and clearing the
// download cache (the other entries only change scenes). The cache clear
// asks first, then forgets the download time stamps, empties the cache and
// opens the download scene, which fetches everything again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class MenuScript : public engine::MonoBehaviour {
public:
    static constexpr const char* kSceneName = "Menu";

    void Inquire();
    void ClearCache();
    engine::Routine ClearCacheCoroutine();
    static void Delete(const std::string& targetDirectoryPath, bool isRootDelete);
};

// Opens the inquiry page in the system browser.
class WebPage : public engine::MonoBehaviour {
public:
    static constexpr const char* kAddressSetting = "inquiry_page_url";
    static constexpr const char* kAddressDefault = "https://velq.example.com/inquiry";

    void StartWebView();
};

namespace ui {
void RegisterMenuScene();
}  // namespace ui
