#pragma once
// A game server whose state lives in a store, as the stand-alone program runs
// it: seeded from the fixture when the store is new, saving a call's player alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/StateStore.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace server_test {

// Null with the reason when the store cannot be read or written.
inline std::unique_ptr<velq::testing::FakeGameServer> ServerOnStore(velq::testing::StateStore& store,
                                                                    const std::string& fixture, std::string& error) {
    using velq::testing::Model;
    Model model = Model::FromFixture(fixture);
    if (!store.LoadInto(model, error) || !store.Save(model, error)) return nullptr;
    auto server = std::make_unique<velq::testing::FakeGameServer>(std::move(model));
    velq::testing::KeepStateIn(*server, store);
    return server;
}

// A stored server on a state file in a folder of its own, with a client:
// Close and Open again is a restart.
class StoredServerTest : public ::testing::Test {
public:
    void SetUp() override {
        ::engine::Log::SetQuiet(true);
        folder = ::engine::Paths::MakeTempFolder("stored-server");
        file = folder + "/state.sqlite";
    }
    void TearDown() override {
        Close();
        ::engine::Files::RemoveAll(folder);
    }
    // Seeded from the fixture when the file is new.
    void Open(const std::string& fixture = "demo") {
        std::string error;
        store = velq::testing::StateStore::Open(file, error);
        ASSERT_TRUE(store) << error;
        server = ServerOnStore(*store, fixture, error);
        ASSERT_TRUE(server) << error;
        ASSERT_TRUE(server->Start());
        client = std::make_unique<ServerClient>(server->port());
    }
    void Close() {
        client.reset();
        server.reset();
        store.reset();
    }

    std::string folder, file;
    std::unique_ptr<velq::testing::StateStore> store;
    std::unique_ptr<velq::testing::FakeGameServer> server;
    std::unique_ptr<ServerClient> client;
};

}  // namespace server_test
