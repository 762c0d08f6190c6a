#pragma once
// Every path of the game-server API as the client uses it: the form fields
// the screens send, the VELQMainSystem record that keeps the reply, and the
// decoder that fills it.
#include <span>
#include <string>
#include <vector>

#include "game/core/ReplyDecoders.h"

struct ApiEndpoint {
    const char* path;
    // The fields beyond "lang", in the order the screens add them.
    std::vector<const char*> formFields;
    // False where the form carries no "lang" (or there is no form at all).
    bool sendsLang = true;
    // The VELQMainSystem static; "" when the reply is not kept.
    const char* record = "";
    // Null when the reply is not read.
    ReplyDecoders::Decoder decoder = nullptr;
};

class ApiCatalogue {
public:
    static std::span<const ApiEndpoint> All();
    // The entry of a path, or null for a path outside the API.
    static const ApiEndpoint* Find(const std::string& path);
    // Calls that spend or grant (draws, purchases, joins, receipts, finishes):
    // each carries a request id of its own, the same on every resend.
    static bool SpendsOrGrants(const std::string& path);
    // Calls that make or move an account: a request id of their own too, so
    // that a resend of a lost reply neither makes a second account nor finds
    // the moved one gone.
    static bool HandsOutAccount(const std::string& path);
};
