/*
 * Drives the shared GameStatistics object through grabs, throws and boss hits, and checks the
 * repeat count, pass history and hit flags it works out from them. A result depends on the order
 * of those events, so the tests play them out step by step: a place grabs, throws, and the same or
 * another place grabs again. The last test leaves that object aside and follows a coin and a key
 * change from StatisticsManager to the listener's events.
 */
#include <gtest/gtest.h>

#include "actors/PlayerPlace.h"
#include "core/GameEvents.h"
#include "economy/GameStatistics.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/FileWriter.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

using namespace game;

namespace {

class GameStatisticsTest : public testsupport::GameFixture {
protected:
    GameStatistics* stats = nullptr;
    PlayerPlace* a = nullptr;
    PlayerPlace* b = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        stats = GameStatistics::Instance();
        a = engine::SceneObject::Create("A")->AddComponent<PlayerPlace>();
        b = engine::SceneObject::Create("B")->AddComponent<PlayerPlace>();
        // Puts the level state back before each test. It does not reset everything: wasBossHit
        // outlives it, as BossHitSetsBothTimes shows.
        stats->Clear();
    }
    // Grab takes no argument, so the place that catches the disk has to be set first.
    void GrabBy(PlayerPlace* p) {
        stats->currentPlayerPlace = p;
        stats->Grab();
    }
};

TEST_F(GameStatisticsTest, FirstGrabOfALevelCountsAsAChangeWithNoRepeat) {
    GrabBy(a);
    EXPECT_TRUE(stats->wasCurrentPlayerChanged);
    EXPECT_EQ(stats->repeatCount, 0);
}

TEST_F(GameStatisticsTest, CatchingOwnThrowsCountsRepeatsUntilABossHit) {
    GrabBy(a);
    std::vector<int> repeats;
    for (int i = 0; i < 3; ++i) {
        stats->ThrowDisk();
        GrabBy(a);
        repeats.push_back(stats->repeatCount);
    }
    EXPECT_EQ(repeats, (std::vector<int>{1, 2, 3}));
    // The same place throws and catches once more, but the hit in between breaks the run: the
    // count goes from 3 to 0 rather than to 4.
    stats->ThrowDisk();
    GameEvents::OnHitBoss();
    GrabBy(a);
    EXPECT_EQ(stats->repeatCount, 0);
    stats->ThrowDisk();
    GrabBy(b);
    EXPECT_TRUE(stats->wasCurrentPlayerChanged);
    EXPECT_EQ(stats->repeatCount, 0);
}

TEST_F(GameStatisticsTest, PassHistoryIsNewestFirstWithEachFlightsBounces) {
    GrabBy(a);
    // The disk goes a to b, b to a, a to b, because an odd bounce count sends it to b. The bounces
    // are set before the throw, so they belong to that flight.
    for (int bounces : {1, 2, 3}) {
        stats->playerPlaceStatistics.bounceCount = bounces;
        stats->ThrowDisk();
        GrabBy(bounces % 2 ? b : a);
    }
    ASSERT_EQ(stats->passInfos.size(), 3u);
    EXPECT_EQ(stats->passInfos[0].stats.bounceCount, 3);
    EXPECT_EQ(stats->passInfos[2].stats.bounceCount, 1);
    EXPECT_EQ(stats->passInfos[2].passedPlayer.Get(), a);
    EXPECT_EQ(stats->playerPlaceStatistics.bounceCount, 0);
}

TEST_F(GameStatisticsTest, BossHitSetsBothTimes) {
    loop.RunFor(0.5);
    GameEvents::OnHitBoss();
    EXPECT_TRUE(stats->wasBossHitInLevel);
    EXPECT_FLOAT_EQ(stats->lastBossHitTime, engine::Time::Now());
    EXPECT_FLOAT_EQ(stats->lastBossShowNoLongHitReaction, stats->lastBossHitTime);
    stats->Clear();
    EXPECT_FALSE(stats->wasBossHitInLevel);
    EXPECT_TRUE(stats->wasBossHit);  // left for the pass to clear
}

TEST_F(GameStatisticsTest, SavedCoinAndKeyChangesReachTheDisplays) {
    testsupport::TempDir dir;
    StatisticsManager::Configure(engine::DataFolder(dir.Path()), std::make_shared<engine::DirectWriter>());
    auto* listener = StatisticsEventListener::Instance();
    std::vector<int> coins, keys;
    listener->coinChangeEvent.AddListener([&](int v) { coins.push_back(v); });
    listener->keyChangeEvent.AddListener([&](int v) { keys.push_back(v); });
    StatisticsManager::AddCoin(25);
    StatisticsManager::AddKey(5);
    EXPECT_EQ(coins, std::vector<int>{25});
    // Five keys were asked for, but the listener hears 3, the most that can be held.
    EXPECT_EQ(keys, std::vector<int>{3});
    StatisticsManager::ResetForTests();
}

}  // namespace
