#pragma once
// A test over the demo world served on loopback, with a new player's token.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace server_test {

class DemoWorldServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        server = std::make_unique<velq::testing::FakeGameServer>(velq::testing::Model::FromFixture("demo"));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<ServerClient>(server->port());
        token = client->Register();
        ASSERT_FALSE(token.empty());
    }

    std::unique_ptr<velq::testing::FakeGameServer> server;
    std::unique_ptr<ServerClient> client;
    std::string token;
};

}  // namespace server_test
