#pragma once
// The program's own advertising client in a screen test: the clip the build
// made, played through the real video player, ended by watching or closed
// early by a player's input.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AdsClip.h"
#include "engine/ui/WidgetTree.h"
#include "engine/video/VideoPlayer.h"
#include "game/flow/ServiceBindings.h"

namespace clip_videos {

// Binds the client start-up binds; screens opened afterwards hear it.
inline std::shared_ptr<engine::ClipAdClient> Use() {
    auto client = std::make_shared<engine::ClipAdClient>(flow::AdClipPath());
    engine::AdClient::SetCurrent(client);
    return client;
}

inline engine::GameObject* Overlay() { return engine::GameObject::Find(engine::adclip_paths::kCanvas); }

inline engine::VideoPlayer* Player() {
    return engine::HeadlessDriver::Get<engine::VideoPlayer>(
        engine::ui::Join(engine::adclip_paths::kCanvas, engine::adclip_paths::kScreen));
}

// Steps until the clip is playing its pictures; false when it never does.
inline bool Playing(engine::HeadlessDriver& driver) {
    return driver.StepUntil([] { return Player() && Player()->isPlaying() && Player()->frame() > 2; }, 120);
}

// Steps until the overlay has gone (the clip is ~2.5 s of frame time).
inline bool Gone(engine::HeadlessDriver& driver) {
    return driver.StepUntil([] { return Overlay() == nullptr; }, 600);
}

// The ways a player closes the clip early.
struct CloseWay {
    const char* name;
    std::function<void(engine::HeadlessDriver&)> press;
};
inline const CloseWay kCloseWays[] = {
    {"Escape", [](engine::HeadlessDriver& d) { d.PressKey(engine::KeyCode::Escape); }},
    {"PadCross", [](engine::HeadlessDriver& d) { d.PressButton("Cross"); }},
    {"Tap", [](engine::HeadlessDriver& d) { d.Tap(Overlay()); }},
};
inline void PrintTo(const CloseWay& way, std::ostream* os) { *os << way.name; }

}  // namespace clip_videos
