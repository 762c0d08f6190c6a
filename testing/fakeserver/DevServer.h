#pragma once
// The development server of the staff tools, on the local game server: one
// small script per operation and record family, under one prefix ("dev/"),
// keeping one JSON record per file in a folder of its own.
//
//   InstallDevServer(server, "/tmp/devstore");   // then the tools' base
//   server.baseUrl() + kDevPrefix                 // address is this
//
// Every name that arrives (a "filename" field, an uploaded file's name, a
// folder field) must be a bare file name; anything that could leave the
// store is refused with 400 and nothing is read or written.
#include <string>

#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing {

constexpr const char* kDevPrefix = "dev/";

// Adds the development scripts to the server, their files kept below folder
// (created when missing). False when the folder cannot be made.
bool InstallDevServer(FakeGameServer& server, const std::string& folder);

// Whether a name from outside may name a file in a store folder.
bool IsDevStoreName(const std::string& name);

}  // namespace velq::testing
