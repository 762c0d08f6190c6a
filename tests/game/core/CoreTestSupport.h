#pragma once
// A fresh settings store per test, in its own temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Paths.h"
#include "engine/data/PlayerPrefs.h"

class FreshStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = engine::Paths::MakeTempFolder("gamecore");
        engine::Paths::SetPersistentDataPath(folder_);
        engine::PlayerPrefs::Open(folder_ + "/prefs.sqlite");
    }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    // Reopens the store as a restarted process would find it.
    void Reopen() {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(folder_ + "/prefs.sqlite");
    }

    std::string folder_;
};
