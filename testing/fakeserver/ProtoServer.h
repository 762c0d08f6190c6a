#pragma once
// The prototype JSON server of the staff test pages, under "proto/": raw
// JSON posts to "proto/cake/<command>", each answered with the envelope
// {"returnCode", "errorMessage", "errorDetail", "data"} whose "data" is the
// command's result as JSON text. One command: "Gacha" with
// {"gacha_id", "times"} draws `times` cards from a fixed cycle of ids.
#include <vector>

#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing {

constexpr const char* kProtoPrefix = "proto/";

// Adds the prototype commands; a second call replaces the card cycle.
bool InstallProtoServer(FakeGameServer& server, std::vector<int> cards = {1001, 2001, 3001, 1999, 2999, 3000});

}  // namespace velq::testing
