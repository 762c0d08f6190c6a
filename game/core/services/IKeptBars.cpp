/*
 * Makes bare placeholder bars that start inactive and outlive scene changes, so callers get a real
 * object to hold.
 */
#include "game/core/services/IKeptBars.h"

namespace {

engine::GameObject* EmptyKept(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    engine::DontDestroyOnLoad(go);
    return go;
}

}  // namespace

engine::GameObject* EmptyKeptBars::CreateHeader() { return EmptyKept("Header"); }
engine::GameObject* EmptyKeptBars::CreateFooter() { return EmptyKept("Footer"); }
