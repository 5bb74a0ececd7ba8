// The gift's one rule of chance: a skin only while one is left, and only for a draw below the
// chance; the draw runs from 0 to 1 with both ends, so a draw of exactly 1 is coins even at a
// chance of 1.
#include <gtest/gtest.h>

#include "ui/GiftPanel.h"

namespace {

TEST(GiftPanel, TheDrawAndTheChanceDecideSkinOrCoins) {
    struct Case {
        float draw;
        float chance;
        bool allSkinsOwned;
        bool skin;
    } cases[] = {
        {0.0f, 0.0f, false, false},  // a chance of 0 is never a skin
        {0.0f, 1.0f, false, true},  {0.999f, 1.0f, false, true},
        {1.0f, 1.0f, false, false},  // the top end of the draw
        {0.29f, 0.3f, false, true}, {0.3f, 0.3f, false, false},
        {0.0f, 1.0f, true, false},  // nothing left to give
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::GiftPanel::IsSkinGift(c.draw, c.chance, c.allSkinsOwned), c.skin)
            << c.draw << " " << c.chance << " " << c.allSkinsOwned;
}

}  // namespace
