#pragma once
// The development server's resource exchange for the staff tools' resource
// synchronisation, under the development prefix ("dev/"): the set's create
// time, its names and dates, one resource's bytes, and uploads.
//
//   InstallDevSync(server, "/tmp/devstore");
//   PutDevResource("/tmp/devstore", "bg/sky.png", bytes, "2026-01-02 03:04:05");
//
// Resources are kept below folder/resources with their dates in
// folder/resource_dates.json; the create time is a digest of the dates, so
// any change of a name or a date changes it. Names that arrive from outside
// may hold folders but no part that could leave the store; others get 400.
#include <string>

#include "testing/fakeserver/FakeGameServer.h"

namespace velq::testing {

// Adds the resource scripts; false when the folder cannot be made.
bool InstallDevSync(FakeGameServer& server, const std::string& folder);

// Stores a resource as staff would, with its date; false on an unsafe name
// or a failed write.
bool PutDevResource(const std::string& folder, const std::string& name, const std::string& bytes,
                    const std::string& date);

// Whether a resource name from outside stays inside the store: parts
// separated by "/", each a bare file name.
bool IsDevResourceName(const std::string& name);

}  // namespace velq::testing
