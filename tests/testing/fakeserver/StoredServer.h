#pragma once
// A game server whose state lives in a store, as the stand-alone program runs
// it: seeded from the fixture when the store is new, saving a call's player alone.
#include <memory>
#include <string>

#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/StateStore.h"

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

}  // namespace server_test
