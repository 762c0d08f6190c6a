#pragma once
// The HTTP and HTTPS servers under the fake game server. A request's line,
// headers and body must all arrive within one deadline from the connection's
// start; one reader thread gathers them (RequestReader), so a client that
// trickles them holds no worker, and the workers run only whole requests.
#include <httplib.h>

#include <memory>
#include <string>

namespace velq::testing {

struct ServerLimits {
    int requestReadSeconds = 15;  // the whole request, from accept
    size_t workers = 32;  // requests answered at once
};

std::unique_ptr<httplib::Server> MakeDeadlineServer(const ServerLimits& limits);
// Null when the certificate or key cannot be loaded.
std::unique_ptr<httplib::Server> MakeDeadlineTlsServer(const std::string& certFile, const std::string& keyFile,
                                                       const ServerLimits& limits);

}  // namespace velq::testing
