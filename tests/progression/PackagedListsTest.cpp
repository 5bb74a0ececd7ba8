// The lists shipped in the repository's content folder, read as the game reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "economy/SkinDefault.h"
#include "progression/CatalogueFixture.h"

using game::AddressableManager;
using game::LevelType;
using game::PerType;
using game::VelorGameConfig;

namespace {

class PackagedListsTest : public testsupport::CatalogueFixture {
protected:
    // The content root is set after the base fixture's own set-up, so the repository's folder is
    // the one in force when the catalogue is collected.
    void SetUp() override {
        CatalogueFixture::SetUp();
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
};

// Splits without filtering: an empty name between two commas is kept, so a stray comma in a list
// shows up as a difference.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string name; std::getline(in, name, ',');) out.push_back(name);
    return out;
}

}  // namespace

TEST_F(PackagedListsTest, ThePackagedLevelListsAreTheRemoteConfigurationsDefaults) {
    auto* catalogue = Collected();  // the remote lists are empty: the packaged ones count
    ASSERT_TRUE(catalogue->IsCollected());
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
    const game::LevelList& packaged = catalogue->GetLevelList();
    EXPECT_EQ(packaged.simpleLevels, Split(VelorGameConfig::DefaultSimpleLevels()));
    EXPECT_EQ(packaged.coinsLevels, Split(VelorGameConfig::DefaultCoinLevels()));
    EXPECT_EQ(packaged.bossLevels, Split(VelorGameConfig::DefaultBossLevels()));
    EXPECT_EQ(packaged.startingLevel, catalogue->StartingSceneName());

    std::vector<game::SceneInfo> expected;
    // The scene list is the three lists joined in this order, simple, coins, boss, each name
    // carrying the type of its list.
    for (auto [list, type] : {std::pair{&VelorGameConfig::DefaultSimpleLevels, LevelType::Simple},
                              std::pair{&VelorGameConfig::DefaultCoinLevels, LevelType::Coins},
                              std::pair{&VelorGameConfig::DefaultBossLevels, LevelType::Boss}})
        for (const std::string& name : Split(list())) expected.push_back({name, type});
    EXPECT_EQ(catalogue->GetSceneList(), expected);
    // The totals are written out because the comparisons above would still pass if a level
    // vanished from the packaged list and the default alike.
    EXPECT_EQ(expected.size(), 98u + 13u + 15u);
}

TEST_F(PackagedListsTest, TheDefaultSkinExistsAndEveryUnlockKindHasSkins) {
    auto* catalogue = Collected();
    const game::PlayerInfo* standard = catalogue->Get(game::SkinDefault::PLAYER_SKIN_NAME);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->per, PerType::PerCoins);
    EXPECT_EQ(standard->templateName, "Player00");
    EXPECT_EQ(catalogue->GetPlayerSkinCount(), static_cast<int>(catalogue->GetAllSkins().size()));
    // The lists are taken by address, which avoids copying them into the initializer list.
    for (const auto* kind : {&catalogue->GetPlayerPerCoinsList(), &catalogue->GetPlayerPerKeysList(),
                             &catalogue->GetPlayerPerPercentList(), &catalogue->GetPlayerPerCupsList()})
        EXPECT_GE(kind->size(), 2u);
}

TEST_F(PackagedListsTest, EveryDefaultBossLevelFindsItsOwnBossRecord) {
    auto* catalogue = Collected();
    const auto& bosses = catalogue->GetBossList().bossInfoList;
    // The tournament takes the first record whose scene name piece the level's name contains.
    for (const std::string& scene : Split(VelorGameConfig::DefaultBossLevels())) {
        // The match is by substring and the first hit wins. A record named "level_0001" placed
        // earlier would also match the scene "boss_level_0001", so the check below asks for the
        // full name and not just for some record.
        auto it = std::find_if(bosses.begin(), bosses.end(), [&](const game::BossInfo& b) {
            return scene.find(b.sceneName) != std::string::npos;
        });
        // The iterator is dereferenced next, so a scene without a record has to stop the test
        // here.
        ASSERT_NE(it, bosses.end()) << scene;
        EXPECT_EQ(it->sceneName, scene);
        EXPECT_FALSE(it->bossName.empty()) << scene;
    }
}
