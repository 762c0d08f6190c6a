#pragma once
// libcurl's process-wide set-up, done once before the first handle.
namespace engine::net {

void EnsureCurlGlobal();

}  // namespace engine::net
