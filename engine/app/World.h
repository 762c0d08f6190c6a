#pragma once
// One reset of everything the engine keeps between frames: scenes, objects,
// routines, frame hooks, input, resources, time, the log ring and the
// services. Tests run it between tests, so a test program also passes run
// whole in one process. The layers above add the resets of their own statics
// here; the engine never names them.
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

namespace engine {

class World {
public:
    // Adds a reset of a layer's statics, run after the objects are gone and
    // before the engine's own state is reset. One per name (a second call
    // replaces it). Returns true so a file can register at start-up.
    static bool AddReset(const char* name, std::function<void()> reset);

    // Keeps the values the statics have now and puts them back at every
    // reset; what a shared pointer to a plain record holds is copied, so each
    // reset hands out a fresh record. Register where the statics are defined:
    //   [[maybe_unused]] const bool kStatics = engine::World::KeepStatics("Config", Config::a, Config::b);
    template <class... T>
    static bool KeepStatics(const char* name, T&... statics) {
        auto kept = std::make_shared<std::tuple<T...>>(Fresh(statics)...);
        return AddReset(name, [kept, where = std::tuple<T*...>(&statics...)] {
            std::apply([&](T*... w) { std::apply([&](const T&... v) { ((*w = Fresh(v)), ...); }, *kept); }, where);
        });
    }

    static void Reset();

private:
    template <class T>
    static T Fresh(const T& v) {
        return v;
    }
    template <class T>
    static std::shared_ptr<T> Fresh(const std::shared_ptr<T>& p) {
        if constexpr (std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T>)
            return p ? std::make_shared<T>(*p) : nullptr;
        else
            return p;
    }
};

}  // namespace engine
