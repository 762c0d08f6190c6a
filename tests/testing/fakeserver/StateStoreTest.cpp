// The server's state file: a second server continues where the first stopped,
// and a file that is not a usable state is refused and left untouched.
#include "testing/fakeserver/StateStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/ServerClient.h"
#include "tests/testing/fakeserver/StoredServer.h"

namespace velq::testing {
namespace {

using nlohmann::json;
using server_test::ServerClient;

using StateStoreTest = server_test::StoredServerTest;

// Close drops the client, the server and the store, and Open builds them again from the file
// alone, so everything checked after the second Open has passed through the file. The two players
// get different changes, a name and a finished scenario, so a store that kept one player or mixed
// up the two would fail.
TEST_F(StateStoreTest, ASecondServerOnTheFileContinuesEveryPlayer) {
    Open();
    const std::string first = client->Register("aaaaaaaaaaaaaaaa");
    const std::string second = client->Register("bbbbbbbbbbbbbbbb");
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    ASSERT_EQ(client->Post("user/name/save", {{"firstName", "Mio"}, {"lastName", "Sato"}}, first).status, 200);
    ASSERT_EQ(client->Post("user/scenario/finish", {{"scenarioID", "prologue_01"}, {"route", "1"}}, second).status,
              200);
    // The file is read only after Close. In write-ahead mode SQLite may hold recent commits in the
    // "-wal" file while a connection is open, so a search of the main file before that could miss
    // what was written.
    Close();
    // The file keeps no token that signs in.
    const std::string bytes = *engine::Files::ReadText(file);
    // Both tokens still sign in after the restart below, so what the file holds of them must be a
    // derived form, such as the hash Model::TokenHash gives.
    EXPECT_EQ(bytes.find(first), std::string::npos);
    EXPECT_EQ(bytes.find(second), std::string::npos);

    Open();
    auto a = client->Post("user/status", {}, first);
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(a.body["firstName"], "Mio");
    auto b = client->Post("user/status", {}, second);
    ASSERT_EQ(b.status, 200);
    EXPECT_EQ(b.body["scenarioStatus"][0]["currentScenarioID"], "prologue_01");
    EXPECT_EQ(b.body["scenarioStatus"][0]["nextScenarios"][0]["scenarioID"], "prologue_02");
    // The account counter goes on: a new registration gets a fresh ID.
    const std::string third = client->Register("cccccccccccccccc");
    // The second player was the last one registered before the restart, so the next ID is that one
    // plus 1. A counter that began again from the fixture would give out an ID already in use.
    EXPECT_EQ(client->Post("user/status", {}, third).body["userID"], b.body["userID"].get<int>() + 1);
}

// There are two restarts. The first shows that a password known only by its hash can still be
// checked, and the second shows that the move itself was saved: the old token stays refused and
// the new one stays good.
TEST_F(StateStoreTest, AMovedAccountStaysMovedAfterARestart) {
    Open();
    const std::string token = client->Register();
    ASSERT_EQ(client->Post("transfer/password/save", {{"password", "harbour-7"}}, token).status, 200);
    std::string code;
    // The transfer code is taken from the running server's model, so it has to be read before
    // Close destroys the server.
    server->WithModel([&](Model& m) { code = m.PlayerByToken(token)->value("transferCode", ""); });
    Close();
    // The password is kept as a hash only.
    EXPECT_EQ(engine::Files::ReadText(file)->find("harbour-7"), std::string::npos);

    Open();
    // No token is sent here: the code and the password alone say which account is moved.
    auto moved =
        client->Post("transfer/do", {{"transferCode", code}, {"password", "harbour-7"}, {"platform", "android"}});
    ASSERT_EQ(moved.status, 200);
    Close();
    Open();
    EXPECT_EQ(client->Post("user/status", {}, token).body["errors"], "auth error");
    EXPECT_EQ(client->Post("user/status", {}, moved.body["userToken"]).status, 200);
}

// One request ID goes through three states: unclaimed, where a resend gets the same account;
// claimed by a sign-in, where it makes a new account; and unclaimed again for that new account,
// where another device gets 409. The order of the calls is what puts the ID in each state.
TEST_F(StateStoreTest, ARegisterResentUnderItsIdGetsTheSameAccountUntilItSignsIn) {
    Open();
    const httplib::Headers id = {{"X-REQUEST-ID", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"}};
    const httplib::Params device = {{"deviceID", "aaaaaaaaaaaaaaaa"}, {"platform", "android"}};
    auto first = client->Post("user/register", device, "", id);
    ASSERT_EQ(first.status, 200);
    Close();
    const std::string bytes = *engine::Files::ReadText(file);
    EXPECT_EQ(bytes.find(first.body["userToken"].get<std::string>()), std::string::npos);
    EXPECT_EQ(bytes.find("0f1e2d3c4b5a69788796a5b4c3d2e1f0"), std::string::npos);

    // The first reply was lost: the resend, after a restart, is the same account.
    Open();
    auto resent = client->Post("user/register", device, "", id);
    ASSERT_EQ(resent.status, 200);
    EXPECT_EQ(resent.body["userID"], first.body["userID"]);
    EXPECT_EQ(resent.body["transferCode"], first.body["transferCode"]);
    // The resend gives the same account under a new token, and from then on the first token is
    // refused, so just one of the two replies can be used.
    EXPECT_NE(resent.body["userToken"], first.body["userToken"]);
    EXPECT_EQ(client->Post("user/status", {}, first.body["userToken"]).body["errors"], "auth error");
    // This successful call is the sign-in that claims the account. Without it the next register
    // would be one more resend and return the same user ID. The refused call with the old token
    // just before does not count as a sign-in.
    ASSERT_EQ(client->Post("user/status", {}, resent.body["userToken"]).status, 200);

    // Once signed in the id makes an account of its own; the id from another
    // device while that one is unclaimed is refused, after a restart too.
    auto other = client->Post("user/register", device, "", id);
    ASSERT_EQ(other.status, 200);
    EXPECT_NE(other.body["userID"], first.body["userID"]);
    Close();
    Open();
    // The second account's token has not been used yet, so its registration is still unclaimed.
    // Signing in with that token before this line would test a different case.
    auto stranger = client->Post("user/register", {{"deviceID", "bbbbbbbbbbbbbbbb"}, {"platform", "android"}}, "", id);
    EXPECT_EQ(stranger.status, 409);
    EXPECT_EQ(client->Post("user/status", {}, resent.body["userToken"]).status, 200);
    EXPECT_EQ(client->Post("user/status", {}, other.body["userToken"]).status, 200);
}

TEST_F(StateStoreTest, AFailedSaveUndoesTheCallAndAnswers500) {
    Open();
    const std::string token = client->Register();
    bool failing = true;
    // The hook reports a failed save by returning false with a reason. It holds the flag by
    // reference, so clearing the flag later lets saves reach the store again without setting
    // another hook. It is set after Register, so the account itself is saved normally.
    server->PersistWith([&](const Model& m, std::string& why) {
        if (failing) {
            why = "disk full";
            return false;
        }
        return store->Save(m, why);
    });
    auto saved = client->Post("user/name/save", {{"firstName", "Mio"}, {"lastName", "Sato"}}, token);
    EXPECT_EQ(saved.status, 500);
    failing = false;
    // The name is empty again, as it was after registering: the change was taken back in the
    // running server too, not just kept out of the file.
    EXPECT_EQ(client->Post("user/status", {}, token).body["firstName"], "");
}

// Declared here because the helper that writes a first-version store calls it before its
// definition further down.
void RunSql(const std::string& path, const std::vector<std::string>& statements);

TEST_F(StateStoreTest, AFailedSaveOfTheCallersPlayerUndoesThatPlayerOnly) {
    Open();
    const std::string token = client->Register();
    const std::string other = client->Register("fedcba9876543210");
    ASSERT_EQ(client->Post("user/name/save", {{"firstName", "Rin"}, {"lastName", "Ito"}}, other).status, 200);
    bool failing = true;
    // Three hooks are given: one saves the whole model, one saves a single player, and one reads a
    // single player back by ID. Only the second can fail here, so the 500 below shows that a name
    // change is saved through the caller's player alone.
    server->PersistWith([this](const Model& m, std::string& why) { return store->Save(m, why); },
                        [&](const json& p, std::string& why) {
        if (failing) {
            why = "disk full";
            return false;
        }
        return store->SavePlayer(p, why);
    },
                        [this](int64_t id, json& p) { return store->RestorePlayer(id, p); });
    EXPECT_EQ(client->Post("user/name/save", {{"firstName", "Mio"}, {"lastName", "Sato"}}, token).status, 500);
    failing = false;
    EXPECT_EQ(client->Post("user/status", {}, token).body["firstName"], "");
    // The other player's name was saved before the failure and must survive it. Undoing the whole
    // model to an earlier state could lose it.
    EXPECT_EQ(client->Post("user/status", {}, other).body["firstName"], "Rin");
    // The same change now goes through, so the undo left a player that can still be changed and
    // saved. The restart after it checks that this save reached the file.
    ASSERT_EQ(client->Post("user/name/save", {{"firstName", "Mio"}, {"lastName", "Sato"}}, token).status, 200);
    Close();
    Open();
    EXPECT_EQ(client->Post("user/status", {}, token).body["firstName"], "Mio");
    EXPECT_EQ(client->Post("user/status", {}, other).body["firstName"], "Rin");
}

// A store of the first version (a rollback journal, answers inside the
// records) holding one player, user ID 120, who signs in with the token.
void MakeFirstVersionStore(const std::string& file, const std::string& token, json player) {
    // The hash goes both into the record and into the token_hash column below, made from the same
    // token so that the two agree.
    player["userTokenHash"] = Model::TokenHash(token);
    // The user ID 120 is fixed in the row, so the record's own userID must be 120 too, and the
    // next ID is 121. The record is pasted into a quoted SQL literal, so the JSON passed in must
    // not contain a single quote.
    RunSql(file, {"CREATE TABLE meta (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                  "CREATE TABLE players (user_id INTEGER PRIMARY KEY NOT NULL, token_hash TEXT NOT NULL, "
                  "record TEXT NOT NULL)",
                  "INSERT INTO meta VALUES ('format', 'velq-server-state'), ('version', '1'), "
                  "('nextUserID', '121'), ('retiredTokens', '[]')",
                  "INSERT INTO players VALUES (120, '" + Model::TokenHash(token) + "', '" + player.dump() + "')"});
}

// A store written before it kept a write-ahead log.
void MakeJournalledStore(const std::string& file, const std::string& token) {
    MakeFirstVersionStore(file, token,
                          {{"deviceID", "old-device"},
                           {"transferCode", "0123456789"},
                           {"status", {{"userID", 120}, {"firstName", "Aoi"}, {"coin", 7}}}});
}

TEST_F(StateStoreTest, AStoreFromBeforeTheLogKeepsItsPlayersAndTakesTheLog) {
    const std::string token = "00112233445566778899aabbccddeeff00112233";
    // The old file has to exist before Open, which would otherwise start a new store from the
    // fixture.
    MakeJournalledStore(file, token);
    Open();
    auto status = client->Post("user/status", {}, token);
    ASSERT_EQ(status.status, 200);
    EXPECT_EQ(status.body["userID"], 120);
    EXPECT_EQ(status.body["firstName"], "Aoi");
    ASSERT_EQ(client->Post("user/name/save", {{"firstName", "Mio"}, {"lastName", "Sato"}}, token).status, 200);
    // The newcomer gets 121, the nextUserID written in the old file, so the counter is taken over
    // along with the player. If the answer has no userID the value is 0, which fails the check
    // below.
    const int newcomer = client->Post("user/status", {}, client->Register()).body.value("userID", 0);
    EXPECT_EQ(newcomer, 121);
    Close();
    // The file now says it keeps a log (header bytes 18 and 19 are 2 for WAL).
    const std::string bytes = *engine::Files::ReadText(file);
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes[18], 2);
    EXPECT_EQ(bytes[19], 2);
    Open();
    EXPECT_EQ(client->Post("user/status", {}, token).body["firstName"], "Mio");
}

// The first column of each row a query gives, read outside the store.
std::vector<std::string> QuerySql(const std::string& path, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // A file that does not open or a query that does not compile gives an empty list and no error,
    // so callers compare with the exact rows they expect or check the size first.
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            // SQLite owns this text and may free it at the next step, so it is copied at once. An
            // SQL NULL comes back as a null pointer and is stored as an empty string.
            const unsigned char* text = sqlite3_column_text(st, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one. Finalizing a null statement does nothing, so this also holds after a failed open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

TEST_F(StateStoreTest, EachKeptAnswerIsARowOfItsOwnAndOutlivesARestart) {
    Open();
    const std::string token = client->Register();
    // The request ID marks a call as new or as a resend: with a new ID the game number goes up,
    // with a known one the kept answer comes back.
    auto play = [&](const std::string& id) {
        return client->Post("user/randomgame/play", {}, token, {{"X-REQUEST-ID", id}}).body.value("randomgameID", "");
    };
    for (int i = 1; i <= 70; ++i) ASSERT_EQ(play("play-" + std::to_string(i)), "rg" + std::to_string(i));
    Close();
    // The record is written without them; the oldest went past the bound.
    for (const auto& record : QuerySql(file, "SELECT record FROM players"))
        EXPECT_EQ(record.find("keptAnswers"), std::string::npos) << record;
    // Of the 70 answers the newest 64 stay, so the first six are dropped and play-7 is the oldest
    // left.
    EXPECT_EQ(QuerySql(file, "SELECT COUNT(*) FROM answers"), std::vector<std::string>{"64"});
    const auto oldest = QuerySql(file, "SELECT answer FROM answers ORDER BY seq LIMIT 1");
    ASSERT_EQ(oldest.size(), 1u);
    // The quotes around the ID matter: without them play-70 would match as well.
    EXPECT_NE(oldest[0].find("\"play-7\""), std::string::npos) << oldest[0];
    Open();
    EXPECT_EQ(play("play-70"), "rg70") << "a resend after the restart is answered, not played again";
    // This must come before play-71. The rows 7 to 70 fill all 64 places, so one more new answer
    // would push play-7 out and its resend would be played as a new game.
    EXPECT_EQ(play("play-7"), "rg7");
    EXPECT_EQ(play("play-71"), "rg71");
}

TEST_F(StateStoreTest, AnswersKeptInsideAnOlderStoresRecordsMoveToRowsOfTheirOwn) {
    const std::string token = "00112233445566778899aabbccddeeff00112233";
    // The body is kept as text that itself holds JSON, not as a nested object.
    const json kept = {{"id", "old-1"},
                       {"path", "user/randomgame/play"},
                       {"status", 200},
                       {"body", R"({"randomgameID":"rg9"})"},
                       {"type", "application/json"}};
    MakeFirstVersionStore(file, token,
                          {{"deviceID", "old-device"},
                           {"transferCode", "0123456789"},
                           {"randomGameNext", 9},
                           {"keptAnswers", json::array({kept})},
                           {"status", {{"userID", 120}, {"firstName", "Aoi"}, {"coin", 7}}}});
    auto play = [&](const std::string& id) {
        return client->Post("user/randomgame/play", {}, token, {{"X-REQUEST-ID", id}}).body.value("randomgameID", "");
    };
    Open();
    EXPECT_EQ(play("old-1"), "rg9");
    // The old record's randomGameNext is 9 and its kept answer is rg9, so the next new game is
    // rg10. The resend of old-1 before it did not move the number.
    EXPECT_EQ(play("new-1"), "rg10");
    Close();
    EXPECT_EQ(QuerySql(file, "SELECT value FROM meta WHERE key = 'version'"), std::vector<std::string>{"2"});
    EXPECT_EQ(QuerySql(file, "SELECT record FROM players")[0].find("keptAnswers"), std::string::npos);
    // One row is the answer moved out of the old record and the other is the one just given to
    // new-1.
    EXPECT_EQ(QuerySql(file, "SELECT COUNT(*) FROM answers"), std::vector<std::string>{"2"});
    Open();
    EXPECT_EQ(play("old-1"), "rg9");
    EXPECT_EQ(play("new-1"), "rg10");
    EXPECT_EQ(play("new-2"), "rg11");
}

TEST_F(StateStoreTest, OnlyOneServerHoldsTheFile) {
    Open();
    std::string error;
    // The fixture's own store is still open at this point. The second Open comes from the same
    // process, so the hold must also work between two stores inside one program.
    EXPECT_FALSE(StateStore::Open(file, error));
    EXPECT_NE(error.find("held by another server"), std::string::npos) << error;
}

// Writes a file through SQLite outside the store (prepared statements, as everywhere).
void RunSql(const std::string& path, const std::vector<std::string>& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Each entry must be a single statement, as SQLite compiles only the first one in a string. It
    // is stepped once and must finish at once, so a query that gives rows would fail here.
    for (const auto& sql : statements) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sql;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

struct BadFile {
    // Used as the last part of the test's name, so it may hold only letters and digits and must
    // differ from case to case.
    const char* name;
    // Puts the bad file at the fixture's path. It gets the fixture so that it can open a real
    // store first and then spoil it.
    std::function<void(StateStoreTest&)> make;
    const char* reason;
};

// GoogleTest calls this to show the parameter in its output; otherwise it would print the bytes of
// the struct.
void PrintTo(const BadFile& file, std::ostream* os) { *os << file.name; }

class StateStoreRefusalTest : public StateStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StateStoreRefusalTest, IsRefusedWithAClearErrorAndLeftAsItWas) {
    GetParam().make(*this);
    Close();
    const std::optional<std::string> before = engine::Files::ReadText(file);
    ASSERT_TRUE(before);

    std::string error;
    // A bad file may be refused here or only when the players are loaded, and both count. In
    // either case the error must name the file and give the case's reason.
    auto refused = StateStore::Open(file, error);
    if (refused) {
        Model model = Model::FromFixture("demo");
        EXPECT_FALSE(refused->LoadInto(model, error));
        // The store is closed before the file is compared, so that nothing it does on closing
        // escapes the check and no side file is there just because it is open.
        refused.reset();
    }
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    // Both sides are optional, so a file that was deleted also fails the check.
    EXPECT_EQ(engine::Files::ReadText(file), before);
    for (const char* leftover : {"-journal", "-wal"}) EXPECT_FALSE(engine::Files::Exists(file + leftover));
}

INSTANTIATE_TEST_SUITE_P(Files, StateStoreRefusalTest,
                         ::testing::Values(BadFile{"NotADatabase",
                                                   [](StateStoreTest& t) {
    engine::Files::WriteText(t.file, std::string(5000, 'x') + "players");
                                                   },
                                                   "not a database"},
                                           BadFile{"CutShort",
                                                   [](StateStoreTest& t) {
    // Forty players make the file several pages long. SQLite files are whole pages, so half the
    // size plus 100 bytes ends inside a page, while the header at the start stays intact.
    t.Open();
    for (int i = 0; i < 40; ++i) t.client->Register(std::to_string(1000000000000000 + i));
    t.Close();
    std::string bytes = *engine::Files::ReadText(t.file);
    engine::Files::WriteText(t.file, bytes.substr(0, bytes.size() / 2 + 100));
                                                   },
                                                   "damaged"},
                         BadFile{"SomebodyElses",
                                 [](StateStoreTest& t) {
    // This is a sound SQLite database, so SQLite itself has no complaint: the refusal has to come
    // from looking at what the file contains.
    RunSql(t.file, {"CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)", "INSERT INTO notes VALUES (1, 'keep')"});
                                 },
                                 "not a game server state file"},
                         BadFile{"NewerFormat",
                                 [](StateStoreTest& t) {
    t.Open();
    t.Close();
    RunSql(t.file, {"UPDATE meta SET value = '99' WHERE key = 'version'"});
                                 },
                                 "version 99"},
    BadFile{"UnreadablePlayer",
            [](StateStoreTest& t) {
    t.Open();
    t.client->Register();
    t.Close();
    // The record breaks off after the colon and does not parse as JSON. The meta table and the
    // other columns stay right, so only the player's record can cause the refusal.
    RunSql(t.file, {"UPDATE players SET record = '{\"status\": '"});
            },
            "unreadable player"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velq::testing
