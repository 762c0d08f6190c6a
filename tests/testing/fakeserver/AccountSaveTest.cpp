// A register or a transfer saves the players it hands out or moves and no
// other, however many the store holds; a failed save undoes just those.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/StateStore.h"
#include "tests/testing/fakeserver/ServerClient.h"
#include "tests/testing/fakeserver/StoredServer.h"

namespace velq::testing {
namespace {

using nlohmann::json;
using server_test::ServerClient;

// Registers many players on a server with a state store, then checks which player records a single
// call writes. SetUp opens the server and fills it, and Watch then replaces the save callbacks
// with ones that count whole saves and note player IDs. A test clears those notes with Take, makes
// its call and compares what was noted, then uses Close and Open to see what the store kept. The
// last test works on StateStore directly, without a server.
constexpr int kPlayers = 120;

class AccountSaveTest : public server_test::StoredServerTest {
protected:
    void SetUp() override {
        StoredServerTest::SetUp();
        Open();
        for (int i = 0; i < kPlayers; ++i) tokens.push_back(client->Register("device-" + std::to_string(i)));
        ASSERT_FALSE(tokens.back().empty());
        // Watching begins after the registrations, so the notes start empty.
        Watch();
    }
    // Saves as the program does, noting which players each save writes.
    void Watch() {
        // The callbacks capture the fixture, so they read the failing flag at each save and a test
        // can switch it midway.
        server->PersistWith(
            [this](const Model& m, std::string& why) {
            ++wholeSaves;
            return store->Save(m, why);
            },
            [this](const json& p, std::string& why) {
            saved.insert(p["status"]["userID"].get<int64_t>());
            return store->SavePlayer(p, why);
        },
            [this](int64_t id, json& p) { return store->RestorePlayer(id, p); },
            [this](const Model& m, const std::vector<const json*>& players, std::string& why) {
            // The IDs are noted before the outcome is known, so a save that fails is in the set
            // too.
            for (const json* p : players) saved.insert((*p)["status"]["userID"].get<int64_t>());
            // Returning before the store is touched leaves the file as the last good save wrote
            // it.
            if (failing) {
                why = "disk full";
                return false;
            }
            return store->SavePlayers(m, players, why);
        });
    }
    // Empties the set and zeroes the count together, so a test has to check wholeSaves before it
    // calls this.
    std::set<int64_t> Take() {
        wholeSaves = 0;
        return std::exchange(saved, {});
    }
    // Gives -1 when the reply has no userID, so a refused token cannot equal a real account's ID.
    int64_t IdOf(const std::string& token) {
        return client->Post("user/status", {}, token).body.value("userID", int64_t{-1});
    }
    // The player's transfer code, after it set the password.
    std::string CodeOf(const std::string& token, const std::string& password) {
        EXPECT_EQ(client->Post("transfer/password/save", {{"password", password}}, token).status, 200);
        std::string code;
        // The code is read from the model itself. The token must belong to a player, since the
        // pointer found for it is dereferenced at once.
        server->WithModel([&](Model& m) { code = m.PlayerByToken(token)->value("transferCode", ""); });
        // Setting the password may save the player too; dropping that note lets the caller start
        // clean.
        Take();
        return code;
    }

    // tokens[i] belongs to "device-i", as SetUp registers them in that order.
    std::vector<std::string> tokens;
    int wholeSaves = 0;
    std::set<int64_t> saved;
    bool failing = false;
};

TEST_F(AccountSaveTest, ARegisterSavesTheNewPlayerAlone) {
    auto made = client->Post("user/register", {{"deviceID", "fresh-device"}, {"platform", "android"}});
    ASSERT_EQ(made.status, 200);
    EXPECT_EQ(wholeSaves, 0);
    // One ID in the set means that none of the 120 earlier players was written along with the new
    // one.
    EXPECT_EQ(Take(), std::set<int64_t>{made.body["userID"].get<int64_t>()});
    Close();
    Open();
    // After reopening, both the new account and an old one must sign in, so the narrow save
    // neither missed the one nor lost the other.
    EXPECT_EQ(client->Post("user/status", {}, made.body["userToken"]).status, 200);
    EXPECT_EQ(client->Post("user/status", {}, tokens.front()).status, 200);
}

TEST_F(AccountSaveTest, ATransferSavesTheMovedPlayerAloneAndRefusesItsOldTokenAfterARestart) {
    const std::string token = tokens[kPlayers / 2];
    // Read before the move, because the old token is refused afterwards and could no longer give
    // the ID.
    const int64_t id = IdOf(token);
    const std::string code = CodeOf(token, "harbour-7");
    Take();
    auto moved =
        client->Post("transfer/do", {{"transferCode", code}, {"password", "harbour-7"}, {"platform", "android"}});
    ASSERT_EQ(moved.status, 200);
    EXPECT_EQ(wholeSaves, 0);
    EXPECT_EQ(Take(), std::set<int64_t>{id});
    Close();
    Open();
    EXPECT_EQ(client->Post("user/status", {}, token).body["errors"], "auth error");
    EXPECT_EQ(IdOf(moved.body["userToken"]), id);
}

TEST_F(AccountSaveTest, AResentRegisterSavesTheAccountItHandsOutAgainAlone) {
    // The same request ID and device on both posts mark the second as a repeat of the first. It
    // must hand out the same account with a new token, not make another account.
    const httplib::Headers requestId = {{"X-REQUEST-ID", "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a"}};
    const httplib::Params device = {{"deviceID", "lost-reply-device"}, {"platform", "android"}};
    auto first = client->Post("user/register", device, "", requestId);
    ASSERT_EQ(first.status, 200);
    // Drops the first register's note; otherwise the set below would hold the ID even if the
    // repeat saved nothing.
    Take();
    auto resent = client->Post("user/register", device, "", requestId);
    ASSERT_EQ(resent.status, 200);
    EXPECT_EQ(wholeSaves, 0);
    EXPECT_EQ(Take(), std::set<int64_t>{first.body["userID"].get<int64_t>()});
    Close();
    Open();
    EXPECT_EQ(client->Post("user/status", {}, first.body["userToken"]).body["errors"], "auth error");
    EXPECT_EQ(IdOf(resent.body["userToken"]), first.body["userID"].get<int64_t>());
}

TEST_F(AccountSaveTest, AFailedSaveUndoesTheRegisterAndTheTransfer) {
    const std::string token = tokens[3];
    const int64_t id = IdOf(token);
    const std::string code = CodeOf(token, "harbour-7");
    // The last registered player holds the newest ID, so the next account made should get this
    // plus one.
    const int64_t lastID = IdOf(tokens.back());
    // Switched on only now, since CodeOf above expects its password save to succeed.
    failing = true;
    EXPECT_EQ(client->Post("user/register", {{"deviceID", "unlucky"}, {"platform", "android"}}).status, 500);
    EXPECT_EQ(client->Post("transfer/do", {{"transferCode", code}, {"password", "harbour-7"}, {"platform", "android"}})
                  .status,
              500);
    failing = false;
    // The old token still signs in, the code still moves it, and no account ID went.
    EXPECT_EQ(IdOf(token), id);
    auto made = client->Post("user/register", {{"deviceID", "lucky"}, {"platform", "android"}});
    // Had the failed register kept its number, this account would get lastID + 2.
    EXPECT_EQ(made.body["userID"], lastID + 1);
    // The same code and password as in the failed attempt, which must not have used them up.
    auto moved =
        client->Post("transfer/do", {{"transferCode", code}, {"password", "harbour-7"}, {"platform", "android"}});
    ASSERT_EQ(moved.status, 200);
    Close();
    Open();
    EXPECT_EQ(IdOf(moved.body["userToken"]), id);
    EXPECT_EQ(IdOf(made.body["userToken"]), lastID + 1);
}

// The store itself writes the players it is given and reads no other.
TEST(StateStoreSavePlayersTest, WritesThePlayersGivenAndTheCountersOnly) {
    engine::Log::SetQuiet(true);
    const std::string folder = engine::Paths::MakeTempFolder("save-players");
    const std::string file = folder + "/state.sqlite";
    std::string error;
    {
        // The block ends this store before the file is opened again below, so the second model can
        // only come from what was written.
        auto store = StateStore::Open(file, error);
        ASSERT_TRUE(store) << error;
        Model model = Model::FromFixture("demo");
        ASSERT_TRUE(store->LoadInto(model, error)) << error;
        model.RegisterPlayer("first", "android");
        model.RegisterPlayer("second", "android");
        ASSERT_TRUE(store->Save(model, error)) << error;
        json& players = model.data["players"];
        // Both players are changed in memory but only players[1] is passed on, so the file must
        // keep the old name for players[0].
        for (auto& p : players) p["status"]["firstName"] = "Changed";
        json& third = model.RegisterPlayer("third", "android");
        // The address of players[1] is taken after the third register, since adding to the array
        // may move its elements.
        ASSERT_TRUE(store->SavePlayers(model, {&players[1], &third}, error)) << error;
    }
    auto store = StateStore::Open(file, error);
    ASSERT_TRUE(store) << error;
    Model model = Model::FromFixture("demo");
    ASSERT_TRUE(store->LoadInto(model, error)) << error;
    const json& players = model.data["players"];
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0]["status"]["firstName"], "");
    EXPECT_EQ(players[1]["status"]["firstName"], "Changed");
    EXPECT_EQ(players[2]["deviceID"], "third");
    // The counter has to be saved along with the players; otherwise a reopened model would give
    // the third player's ID out again.
    EXPECT_EQ(model.data["nextUserID"], players[2]["status"]["userID"].get<int64_t>() + 1);
    // The store lets go of its file before the folder is deleted.
    store.reset();
    engine::Files::RemoveAll(folder);
}

}  // namespace
}  // namespace velq::testing
