#pragma once
// One GET that waits on the calling thread, for the preview loaders: a
// "file://" address reads the file, an http(s) address goes to the server with
// the engine's TLS rules and ends after WebPreViewScript::fetchTimeoutSeconds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace preview {

// The body, or empty on a network or HTTP error or a missing file.
std::optional<std::vector<uint8_t>> FetchBlocking(const std::string& url);
// True when the address's last segment has a non-empty extension.
bool HasExtension(const std::string& url);

}  // namespace preview
