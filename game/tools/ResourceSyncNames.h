#pragma once
// What the resource synchronisation decides before it touches a file: which
// names to fetch, and which local names it may write.
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The synchronisation's own state, beside the fetched files.
constexpr const char* kCreateTimeFile = "GetResourcesCreateTime.dat";
constexpr const char* kDatesFile = "GetResourcesDate.dat";
// Its folder under the application data folder: fetched files never land
// among the program's own.
constexpr const char* kSyncFolder = "DevResources";

std::string SyncFolderPath();

// A resource's local name: the file-name part of its server name.
std::string LocalResourceName(const std::string& resourceName);
// Whether a local name may be written: a bare name, not "" / "." / "..",
// no separator or control byte, not hidden, and not the state files.
bool IsSafeResourceName(const std::string& localName);

// The resource names, in list order, to fetch: with no stored dates every
// name; else each name whose date text differs between the reply and the
// stored dates, or that either lacks. nullopt when the reply is not a JSON
// object; stored dates that do not decode count as lacking every date.
std::optional<std::vector<std::string>> ChangedResources(const std::vector<std::string>& names,
                                                         const std::string& replyDates,
                                                         const std::optional<std::string>& storedDates);

}  // namespace tools
