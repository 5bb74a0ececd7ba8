#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runner/Bot.h"

namespace {

// The bot's reaction times are drawn the same on every platform: a seed plays the same stage
// the same in the browser as on the desktop. These are the first draws of two seeds.
TEST(BotDrawTest, SameDrawsOnEveryPlatform) {
    struct Case {
        std::uint64_t seed;
        int most;
        std::vector<int> first;
    };
    const Case cases[] = {
        {3 ^ 0x9e3779b97f4a7c15ull, 240, {188, 48, 196, 216, 239, 30}},
        {1 ^ 0x9e3779b97f4a7c15ull, 30, {6, 29, 8, 7, 26, 28}},
        {42, 1, {1, 1, 1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::mt19937_64 engine(c.seed);
        std::vector<int> drawn;
        for (std::size_t i = 0; i < c.first.size(); ++i) drawn.push_back(runner::DrawUpTo(engine, c.most));
        EXPECT_EQ(drawn, c.first);
    }
}

#ifdef __GLIBCXX__
// On the desktop the draws are those the bot always made (GCC's uniform_int_distribution), so
// the desktop's plays are unchanged.
TEST(BotDrawTest, DesktopDrawsAreTheStandardLibrarysOnes) {
    for (int most : {0, 1, 7, 30, 240, 100000}) {
        SCOPED_TRACE(most);
        std::mt19937_64 ours(most + 11), theirs(most + 11);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(runner::DrawUpTo(ours, most), std::uniform_int_distribution<int>(0, most)(theirs));
    }
}
#endif

}  // namespace
