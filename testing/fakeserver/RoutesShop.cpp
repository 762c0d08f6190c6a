// The box gacha and the point-trade shop as the game server keeps them: a
// box holds fixed prizes, a draw takes prizes not yet owned for gems and
// puts each in the present box (received when used), and a shop item
// costs hearts and sells out at its purchase limit.
//
// World data (per player or shared): "gachaGet" as the list reply,
// "gachaPrizes": {"<gachaID>": [{"presentTitle", "presentDescription",
// "imagePath", "items": [...]}]}, "shopItemGet" as the shop's list reply.
// The player's owned prizes are kept under "gachaOwned".
#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/RouteSupport.h"

namespace velq::testing::routes {

namespace {

// A prize's texts by language go with it into the present box and the box's list.
constexpr std::initializer_list<std::pair<const char*, const char*>> kPrizeTexts = {
    {"presentTitle", "presentTitle"}, {"presentDescription", "presentDescription"}};

// Finds the box in the player's own copy of the list, so a write through the pointer, such as the
// raised haveItemCount, stays with the player. Null means an empty ID, no usable list or no match.
json* GachaEntry(json& player, const Model& model, const std::string& id) {
    json& get = Own(player, model, "gachaGet");
    if (!get.is_object() || !get.contains("gachas") || !get["gachas"].is_array()) return nullptr;
    for (auto& g : get["gachas"])
        if (!id.empty() && g.value("gachaID", "") == id) return &g;
    return nullptr;
}

// Returns a copy, so the caller's prizes don't depend on later changes to the player. An unknown
// box or a malformed list gives an empty array.
json Prizes(const json& player, const Model& model, const std::string& id) {
    const json& all = View(player, model, "gachaPrizes");
    return all.is_object() && all.contains(id) && all[id].is_array() ? all[id] : json::array();
}

// The prize indexes owned; before the first draw, the first haveItemCount.
json& Owned(json& player, const json& gacha) {
    const std::string id = gacha.value("gachaID", "");
    json& owned = player["gachaOwned"];
    if (!owned.is_object()) owned = json::object();
    // Seeding happens once per box, from the count at that moment: a haveItemCount of 3 gives [0,
    // 1, 2]. From then on the stored list decides, and GachaPlay has to raise it and haveItemCount
    // together.
    if (!owned.contains(id)) {
        owned[id] = json::array();
        for (int i = 0; i < IntOf(gacha, "haveItemCount"); ++i) owned[id].push_back(i);
    }
    return owned[id];
}

bool Has(const json& owned, int i) {
    for (const auto& o : owned)
        if (o.is_number_integer() && o.get<int>() == i) return true;
    return false;
}

// An index past the prize list still yields a prize, so a box may declare a larger itemCount than
// it has prizes written down. Index 4 without an entry becomes "Prize 5" with no items.
json PrizeAt(const json& prizes, int i) {
    if (i < static_cast<int>(prizes.size()) && prizes[i].is_object()) return prizes[i];
    return {{"presentTitle", "Prize " + std::to_string(i + 1)}, {"items", json::array()}};
}

// Repairs a missing or malformed box on the way, so callers can always append to the returned
// array, which lives inside the player.
json& PresentBox(json& player, const Model& model) {
    json& box = Own(player, model, "presentGet");
    if (!box.is_object()) box = json::object();
    if (!box.contains("presents") || !box["presents"].is_array()) box["presents"] = json::array();
    return box["presents"];
}

// Puts a drawn prize in the present box, not yet received; the reply's entry.
json Deliver(json& player, const Model& model, const json& prize) {
    // The serial is shared by all boxes of the player and never reused here, which keeps the
    // present IDs distinct: the first is 9001, the next 9002.
    const int serial = IntOf(player, "gachaPresentSerial") + 1;
    player["gachaPresentSerial"] = serial;
    const int presentID = 9000 + serial;
    const json items = prize.value("items", json::array());
    // The box keeps the ID as a string, while the reply's entry below carries the same ID as a
    // number and has no date or status.
    json kept = {{"presentID", std::to_string(presentID)},
                 {"presentTitle", prize.value("presentTitle", "")},
                 {"presentDescription", prize.value("presentDescription", "")},
                 {"presentImagePath", prize.value("imagePath", "")},
                 {"presentDate", ""},
                 {"status", 1},
                 {"items", items}};
    json drawn = {{"presentID", presentID},
                  {"presentTitle", prize.value("presentTitle", "")},
                  {"presentDescription", prize.value("presentDescription", "")},
                  {"presentImagePath", prize.value("imagePath", "")},
                  {"items", items}};
    // Both records need the language versions, and this has to come before kept is moved into the
    // box.
    for (json* record : {&kept, &drawn}) CarryLanguageVersions(prize, *record, kPrizeTexts);
    PresentBox(player, model).push_back(std::move(kept));
    return drawn;
}

// All refusals come before the coin is taken, so a refused draw costs nothing and delivers
// nothing.
Reply GachaPlay(const Call& call, Model& model, json& player) {
    json* gacha = GachaEntry(player, model, call.Field("gachaID"));
    if (!gacha) return Reply::Error(400, "unknown gacha");
    const int left = IntOf(*gacha, "itemCount") - IntOf(*gacha, "haveItemCount");
    if (left <= 0) return Reply::Error(400, "the box is empty");
    // Only the exact text "true" empties the box; anything else draws one. With itemCount 10 and
    // haveItemCount 3, that is 7 draws, costing 70 at the fallback price of 10.
    const int draws = call.Field("all") == "true" ? left : 1;
    json& status = player["status"];
    const int cost = IntOf(*gacha, "usePaidPoint", 10) * draws;
    if (IntOf(status, "coin") < cost) return Reply::Error(400, "not enough coin");
    status["coin"] = IntOf(status, "coin") - cost;
    const json prizes = Prizes(player, model, call.Field("gachaID"));
    // Must come before haveItemCount is raised, since a first call seeds the list from it;
    // afterwards the new draws would already count as owned.
    json& owned = Owned(player, *gacha);
    json present = json::array();
    // Takes the lowest free indexes in order, without chance: with 0, 1 and 2 owned, a single draw
    // gives index 3. The loop counts delivered presents, not indexes, so skipped ones don't use up
    // a draw.
    for (int i = 0; static_cast<int>(present.size()) < draws; ++i) {
        if (Has(owned, i)) continue;
        owned.push_back(i);
        present.push_back(Deliver(player, model, PrizeAt(prizes, i)));
    }
    (*gacha)["haveItemCount"] = IntOf(*gacha, "haveItemCount") + draws;
    return Reply::Json({{"gachaID", call.Field("gachaID")}, {"afterPaidPoint", status["coin"]}, {"present", present}});
}

Reply GachaDetail(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("gachaID");
    const json prizes = Prizes(player, model, id);
    json* gacha = GachaEntry(player, model, id);
    // A box that is unknown or has no prize list is answered with the plain record.
    if (!gacha || prizes.empty()) return Reply::Json(View(player, model, "gachaDetail"));
    const json& owned = Owned(player, *gacha);
    json items = json::array();
    // Runs over itemCount rather than the prize list, so slots without a written prize are listed
    // too, under their placeholder titles.
    for (int i = 0; i < IntOf(*gacha, "itemCount"); ++i) {
        const json prize = PrizeAt(prizes, i);
        json item = {{"presentTitle", prize.value("presentTitle", "")},
                     {"presentDescription", prize.value("presentDescription", "")},
                     {"imagePath", prize.value("imagePath", "")},
                     {"have", Has(owned, i)},
                     {"items", prize.value("items", json::array())}};
        CarryLanguageVersions(prize, item, kPrizeTexts);
        items.push_back(std::move(item));
    }
    // Works on a copy, so the item list isn't stored in the player's box entry. "gachas" then
    // holds this one object, not an array.
    json detail = *gacha;
    detail["items"] = items;
    return Reply::Json({{"gachas", detail}});
}

Reply ShopItemBuy(const Call& call, Model& model, json& player) {
    const std::string id = call.Field("shopItemID");
    json& get = Own(player, model, "shopItemGet");
    json* item = nullptr;
    if (!id.empty() && get.is_object() && get.contains("shopitems") && get["shopitems"].is_array())
        for (auto& entry : get["shopitems"])
            if (entry.value("shopItemID", "") == id) item = &entry;
    if (!item) return Reply::Error(400, "unknown shop item");
    // An item whose limit is absent, null or not an integer never sells out.
    const bool limited = (*item).contains("purchaseLimit") && (*item)["purchaseLimit"].is_number_integer();
    // With a limit of 3, a purchasedCount of 2 still passes and 3 is refused.
    if (limited && IntOf(*item, "purchasedCount") >= IntOf(*item, "purchaseLimit"))
        return Reply::Error(400, "sold out");
    json& status = player["status"];
    const int price = IntOf(*item, "pointPrice");
    if (IntOf(status, "point") < price) return Reply::Error(400, "not enough point");
    status["point"] = IntOf(status, "point") - price;
    if ((*item).contains("purchasedCount") && (*item)["purchasedCount"].is_number_integer())
        (*item)["purchasedCount"] = IntOf(*item, "purchasedCount") + 1;
    // The limit and count are dropped from the reply's copy only; the player's entry keeps them
    // for the next sold-out check.
    json reply = *item;
    reply.erase("purchaseLimit");
    reply.erase("purchasedCount");
    return Reply::Json(reply);
}

}  // namespace

void RegisterShopRoutes(FakeGameServer& s) {
    s.Route("user/gacha/play", ForPlayer(GachaPlay));
    s.Route("user/gacha/detail", ForPlayer(GachaDetail));
    s.Route("shopitem/buy", ForPlayer(ShopItemBuy));
}

}  // namespace velq::testing::routes
