// Stamina at and below the cost, the skip run counts it pays for, and what a
// shortage opens.
#include <gtest/gtest.h>

#include "game/core/VELQMainSystem.h"
#include "game/events/MiniGameStamina.h"
#include "tests/game/core/ClientTestSupport.h"

namespace {

using VMS = VELQMainSystem;

// The gauge and the records are static and outlive a test, so TearDown puts them back before the
// base class cleans up.
class MiniGameStaminaTest : public ClientTest {
protected:
    void TearDown() override {
        VMS::randomGameGet.reset();
        VMS::userStatus.reset();
        VMS::MiniGameGaugeSet(VMS::miniGameGaugeMax);
        ClientTest::TearDown();
    }
    // Replaces the whole record, leaving every field but the cost at its default.
    static void Cost(int s) {
        VMS::randomGameGet = std::make_shared<VMS::RandomGameGet>();
        VMS::randomGameGet->requireStamina = s;
    }
};

TEST_F(MiniGameStaminaTest, WithoutTheRecordOneGameCostsOne) {
    VMS::randomGameGet.reset();
    EXPECT_EQ(events::MiniGameStaminaPerGame(), 1);
    VMS::MiniGameGaugeSet(2);
    // Button n needs n times the cost: with 2 stamina at a cost of 1, two runs can be paid and the
    // third cannot.
    EXPECT_EQ(events::MiniGameSkipButtons(3), (std::vector<bool>{true, true, false}));
}

TEST_F(MiniGameStaminaTest, SkipButtonsFollowTheCost) {
    Cost(2);
    VMS::MiniGameGaugeSet(5);
    // Runs cost 2, 4 and 6 against 5 stamina, so the third is off. Paying for two leaves 5 - 4 =
    // 1.
    EXPECT_EQ(events::MiniGameSkipButtons(3), (std::vector<bool>{true, true, false}));
    ASSERT_TRUE(VMS::MiniGameGaugeDec(2 * 2));
    EXPECT_EQ(VMS::MiniGameGaugeGet(), 1);
}

TEST_F(MiniGameStaminaTest, AStartBelowTheCostIsRefused) {
    Cost(3);
    VMS::MiniGameGaugeSet(3);
    EXPECT_TRUE(events::MiniGameCanPay(1));
    VMS::MiniGameGaugeSet(2);
    EXPECT_FALSE(events::MiniGameCanPay(1));
    // Zero games would cost nothing, yet they are refused as well.
    EXPECT_FALSE(events::MiniGameCanPay(0));
}

TEST_F(MiniGameStaminaTest, ShortageOpensTheRefillUnlessGemsAreGone) {
    // Only a known coin count of 0 keeps the refill shut. A missing record, or one whose coin was
    // never set, still opens it.
    VMS::userStatus.reset();
    EXPECT_TRUE(events::MiniGameShortageOpensRefill());
    VMS::userStatus = std::make_shared<VMS::UserStatus>();
    EXPECT_TRUE(events::MiniGameShortageOpensRefill());
    VMS::userStatus->coin = 0;
    EXPECT_FALSE(events::MiniGameShortageOpensRefill());
    VMS::userStatus->coin = 1;
    EXPECT_TRUE(events::MiniGameShortageOpensRefill());
}

}  // namespace
