/*
 * Checks how the level and skin catalogue is built from packaged lists, remote scene strings and
 * the scene files present in a temporary content folder. A test writes its inputs, creates a
 * manager and then runs frames, because the data is gathered on a later frame than the one the
 * manager is made in. Results are read through the manager's getters and the captured log. Tests
 * that loop over a table clear the world before each row, so a row never meets the manager of the
 * row before. The last test lets scene data create the manager and bind its event.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "progression/AddressableManager.h"
#include "progression/CatalogueFixture.h"
#include "progression/ProgressionComponents.h"

using game::AddressableManager;
using game::LevelList;
using game::LevelType;
using game::PerType;
using game::SceneInfo;
using testsupport::Skin;

namespace {

class AddressableManagerTest : public testsupport::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // The higher number comes first, so the expected lists would not match a result that had
        // been sorted.
        packaged.simpleLevels = {"level_0020", "level_0010"};
        packaged.coinsLevels = {"coins_level_0010"};
        packaged.bossLevels = {"boss_level_0001", "boss_level_0002"};
        WriteLevels(packaged);
        WriteSkins({Skin("Player00", PerType::PerCoins)});
        // level_0000, default_level_0040 and level_x exist as files, so when the fallback test
        // sees them passed over, absence from the content cannot be the reason.
        WriteScenes({"level_0000", "level_0010", "level_0020", "level_0030", "coins_level_0010",
                     "coins_level_0040", "coins_level_0050", "boss_level_0001", "boss_level_0002",
                     "boss_level_0003", "default_level_0040", "level_x"});
    }

    // Kept as a member so a test can change one list and write the whole record again; a change
    // without WriteLevels() never reaches the file.
    LevelList packaged;
};

std::vector<SceneInfo> Scenes(std::initializer_list<const char*> names, LevelType type) {
    std::vector<SceneInfo> out;
    for (const char* n : names) out.push_back({n, type});
    return out;
}

// Keeps the order of the parts, since scene lists are compared by position; callers pass simple,
// coins, boss, the order expected of the catalogue.
std::vector<SceneInfo> Concat(std::vector<std::vector<SceneInfo>> parts) {
    std::vector<SceneInfo> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST_F(AddressableManagerTest, SceneListTakesEachTypeFromItsRemoteStringOrElseThePackagedList) {
    const auto packagedSimple = Scenes({"level_0020", "level_0010"}, LevelType::Simple);
    const auto packagedCoins = Scenes({"coins_level_0010"}, LevelType::Coins);
    const auto packagedBoss = Scenes({"boss_level_0001", "boss_level_0002"}, LevelType::Boss);
    struct Case {
        const char* name;
        const char* simple;
        const char* coins;
        const char* boss;
        std::vector<SceneInfo> expected;
    };
    // "level_0010,,level_0020," splits at three commas into four pieces; the second and fourth
    // stay as scenes with an empty name, although no such scene file was written. In the last row
    // the type follows the remote key and not the name, so "coins_level_0010" in the simple string
    // is expected as Simple.
    const Case cases[] = {
        {"all remote strings empty", "", "", "", Concat({packagedSimple, packagedCoins, packagedBoss})},
        {"the string's order, not sorted", "level_0030,level_0010", "", "",
         Concat({Scenes({"level_0030", "level_0010"}, LevelType::Simple), packagedCoins, packagedBoss})},
        {"remote coins only", "", "coins_level_0050,coins_level_0040", "",
         Concat({packagedSimple, Scenes({"coins_level_0050", "coins_level_0040"}, LevelType::Coins),
                 packagedBoss})},
        {"empty pieces kept, names trimmed", "level_0010,,level_0020,", "", " boss_level_0003",
         Concat({Scenes({"level_0010", "", "level_0020", ""}, LevelType::Simple), packagedCoins,
                 Scenes({"boss_level_0003"}, LevelType::Boss)})},
        {"a list written with spaces, tabs and line breaks", "level_0010, level_0020,\tlevel_0030\n",
         " coins_level_0040 ", "\r\nboss_level_0002",
         Concat({Scenes({"level_0010", "level_0020", "level_0030"}, LevelType::Simple),
                 Scenes({"coins_level_0040"}, LevelType::Coins),
                 Scenes({"boss_level_0002"}, LevelType::Boss)})},
        {"types in fixed order whatever the strings hold", "coins_level_0010", "boss_level_0001",
         "level_0010",
         Concat({Scenes({"coins_level_0010"}, LevelType::Simple),
                 Scenes({"boss_level_0001"}, LevelType::Coins), Scenes({"level_0010"}, LevelType::Boss)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Get().Clear();
        Remote().simple_levels = c.simple;
        Remote().coin_levels = c.coins;
        Remote().boss_levels = c.boss;
        EXPECT_EQ(Collected()->GetSceneList(), c.expected);
    }
}

TEST_F(AddressableManagerTest, UnsafeSceneNamesAreDroppedWithAnErrorAndTheOthersStay) {
    // Of six names, four are dropped: a relative climb, an absolute path, a bare ".." and a drive
    // prefix. level_0010 and level_0030 keep their order.
    Remote().simple_levels = "level_0010,../../etc/level_0020,level_0030,/tmp/level_0040,..,C:level_0050";
    // Packaged names get the same check as remote ones. The literal holds a single backslash,
    // which is enough for the name to be dropped.
    packaged.bossLevels = {"boss_level_0001", "bosses\\boss_level_0002"};
    WriteLevels(packaged);
    auto* catalogue = Collected();
    EXPECT_EQ(catalogue->GetSceneList(), Concat({Scenes({"level_0010", "level_0030"}, LevelType::Simple),
                                                 Scenes({"coins_level_0010"}, LevelType::Coins),
                                                 Scenes({"boss_level_0001"}, LevelType::Boss)}));
    // The quotes are part of the searched text. Without them ".." would also be found in the
    // message about "../../etc/level_0020", and a missing report for the bare name would go
    // unnoticed.
    for (const char* bad :
         {"\"../../etc/level_0020\"", "\"/tmp/level_0040\"", "\"..\"", "\"C:level_0050\""}) {
        EXPECT_TRUE(log.Contains(bad, spdlog::level::err)) << bad;
    }
    EXPECT_TRUE(log.Contains("\"simple_levels\"", spdlog::level::err));
    // The raw string has two backslashes where the name has one: the message is expected to show
    // the name escaped.
    EXPECT_TRUE(log.Contains(R"("bosses\\boss_level_0002")", spdlog::level::err));
    EXPECT_TRUE(catalogue->IsCollected());
}

TEST_F(AddressableManagerTest, ScenesTheContentLacksAreDroppedWithAWarningNamingThemAndTheKey) {
    // level_-10 and level_2147483647, the largest signed 32-bit value, must be dropped like any
    // other missing scene. The space before level_9990 is trimmed before the name is logged.
    Remote().simple_levels = "level_0010, level_9990,level_-10,level_2147483647,level_0020";
    Remote().boss_levels = "boss_level_0001,boss_level_0404";
    auto* catalogue = Collected();
    EXPECT_EQ(catalogue->GetSceneList(), Concat({Scenes({"level_0010", "level_0020"}, LevelType::Simple),
                                                 Scenes({"coins_level_0010"}, LevelType::Coins),
                                                 Scenes({"boss_level_0001"}, LevelType::Boss)}));
    for (const char* missing :
         {"\"level_9990\"", "\"level_-10\"", "\"level_2147483647\"", "\"boss_level_0404\""})
        EXPECT_TRUE(log.Contains(missing, spdlog::level::warn)) << missing;
    // The loop above would pass even if a name were reported under the wrong key; these two lines
    // tie one name to each key.
    EXPECT_TRUE(log.Contains("\"simple_levels\" names the scene \"level_9990\"", spdlog::level::warn));
    EXPECT_TRUE(log.Contains("\"boss_levels\" names the scene \"boss_level_0404\"", spdlog::level::warn));
    EXPECT_FALSE(log.Contains("\"level_0020\"", spdlog::level::warn));
}

// A type whose remote list leaves the level manager nothing to index would have the selection
// ask for a level that never comes; the packaged list of the type stands in.
TEST_F(AddressableManagerTest, ARemoteListLeavingItsTypeWithoutAnIndexableSceneGivesWayToThePackagedList) {
    const auto packagedSimple = Scenes({"level_0020", "level_0010"}, LevelType::Simple);
    struct Case {
        const char* why;
        const char* simple;
        bool fallsBack;
    };
    // The first five rows leave no usable simple level, each for its own reason. "level_0010 x" is
    // one name, since trimming takes only the outer white space, and the content has no such
    // scene. " , ,\n" gives three empty pieces, which may stand beside real levels but cannot
    // carry a list alone. One usable scene is enough to keep the remote list, as the sixth row
    // shows.
    const Case cases[] = {
        {"only scenes the content lacks", "level_9990, level_0010 x", true},
        {"only empty pieces and white space", " , ,\n", true},
        {"only the starting scene", "level_0000", true},
        {"only a name with \"default\"", "default_level_0040", true},
        {"only a name without a level number", "level_x", true},
        {"one scene the content has among missing ones", "level_9990,level_0030", false},
        {"the ordinary comma-and-space list", "level_0010, level_0020", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::World::Get().Clear();
        // The rows that expect no warning come after rows that logged it, so old messages would
        // make them fail.
        log.Clear();
        Remote().simple_levels = c.simple;
        std::vector<SceneInfo> simple;
        for (const SceneInfo& info : Collected()->GetSceneList())
            if (info.levelType == LevelType::Simple) simple.push_back(info);
        if (c.fallsBack) {
            EXPECT_EQ(simple, packagedSimple);
            EXPECT_TRUE(
                log.Contains("\"simple_levels\" names no Simple level the content has", spdlog::level::warn));
        } else {
            // In the last row only the order tells the lists apart: level_0010, level_0020 against
            // the packaged level_0020, level_0010.
            EXPECT_NE(simple, packagedSimple);
            EXPECT_FALSE(log.Contains("names no Simple level", spdlog::level::warn));
        }
    }
}

TEST_F(AddressableManagerTest, SkinsAreListedPerUnlockKindInByteOrderAndAllInPackagedOrder) {
    // The coins, percent and cups skins are each written out of order, so their lists match only
    // when sorted, while GetAllSkins() must still show the written order.
    WriteSkins({Skin("Player02", PerType::PerCoins), Skin("Player00", PerType::PerCoins),
                Skin("Player01", PerType::PerKeys), Skin("player03", PerType::PerPercent),
                Skin("Player10", PerType::PerPercent), Skin("Player05", PerType::PerCups),
                Skin("Player04", PerType::PerCups)});
    auto* catalogue = Collected();
    using Names = std::vector<std::string>;
    EXPECT_EQ(catalogue->GetPlayerPerCoinsList(), (Names{"Player00", "Player02"}));
    EXPECT_EQ(catalogue->GetPlayerPerKeysList(), (Names{"Player01"}));
    EXPECT_EQ(catalogue->GetPlayerPerPercentList(), (Names{"Player10", "player03"}));  // 'P' sorts before 'p'
    EXPECT_EQ(catalogue->GetPlayerPerCupsList(), (Names{"Player04", "Player05"}));
    EXPECT_EQ(catalogue->GetAllSkins(),
              (Names{"Player02", "Player00", "Player01", "player03", "Player10", "Player05", "Player04"}));
    EXPECT_EQ(catalogue->GetPlayerSkinCount(), 7);

    const game::PlayerInfo* keys = catalogue->Get("Player01");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->per, PerType::PerKeys);
    EXPECT_EQ(keys->templateName, "Player01");
    EXPECT_EQ(keys->iconSprite, "Player01Icon");
    // An unknown name, a different case and an empty name all give a null pointer, so callers have
    // to test the result before using it.
    EXPECT_EQ(catalogue->Get("Player99"), nullptr);
    EXPECT_EQ(catalogue->Get("player01"), nullptr);
    EXPECT_EQ(catalogue->Get(""), nullptr);
}

TEST_F(AddressableManagerTest, SkinsWithUnsafeNamesAreDroppedWithAnErrorAndTheOthersStay) {
    // Only the template name holds a path here, yet the whole record goes, so Get("Player02")
    // finds nothing.
    auto badFigure = Skin("Player02", PerType::PerKeys);
    badFigure.templateName = "../Player02";
    // Two of five records remain. Besides the two with paths, the one with an empty name goes too,
    // although scene lists keep empty pieces.
    WriteSkins({Skin("Player00", PerType::PerCoins), Skin("../../saves/Player01", PerType::PerCoins),
                badFigure, Skin("", PerType::PerKeys), Skin("Player03", PerType::PerKeys)});
    auto* catalogue = Collected();
    EXPECT_EQ(catalogue->GetAllSkins(), (std::vector<std::string>{"Player00", "Player03"}));
    EXPECT_EQ(catalogue->GetPlayerPerCoinsList(), (std::vector<std::string>{"Player00"}));
    EXPECT_EQ(catalogue->GetPlayerPerKeysList(), (std::vector<std::string>{"Player03"}));
    EXPECT_EQ(catalogue->GetPlayerSkinCount(), 2);
    EXPECT_EQ(catalogue->Get("../../saves/Player01"), nullptr);
    EXPECT_EQ(catalogue->Get("Player02"), nullptr);
    EXPECT_TRUE(log.Contains("\"../../saves/Player01\"", spdlog::level::err));
    EXPECT_TRUE(log.Contains("\"../Player02\"", spdlog::level::err));
    EXPECT_TRUE(catalogue->IsCollected());
}

TEST_F(AddressableManagerTest, ASkinListContentErrorStopsTheCollectionAndTheEventIsNeverRaised) {
    struct Case {
        const char* name;
        std::vector<game::PlayerInfo> skins;
        const char* logged;
    };
    // The other skins in each row are well formed, yet nothing is delivered: one such record ends
    // the whole collection.
    const Case cases[] = {
        {"a name used twice",
         {Skin("Player00", PerType::PerCoins), Skin("Player01", PerType::PerKeys),
          Skin("Player01", PerType::PerCups)},
         "\"Player01\" is used twice"},
        {"an unknown unlock kind",
         {Skin("Player00", PerType::PerCoins), Skin("Player07", static_cast<PerType>(4))},
         "\"Player07\" has the unknown unlock kind 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Get().Clear();
        log.Clear();
        WriteSkins(c.skins);
        // Made by hand and not through Collected(), because the listener has to be attached before
        // any frame runs.
        auto* manager = engine::SceneObject::Create("Catalogue")->AddComponent<AddressableManager>();
        int raised = 0;
        manager->loadingEndEvent.AddListener([&] { ++raised; });
        // A successful collection raises its event one frame after construction, so five frames
        // are enough to show that it stays silent.
        loop.RunFrames(5);
        EXPECT_EQ(raised, 0);
        EXPECT_FALSE(manager->IsCollected());
        // The level list was valid, but a failed collection does not show its scenes either.
        EXPECT_TRUE(manager->GetSceneList().empty());
        EXPECT_TRUE(log.Contains(c.logged, spdlog::level::err));
    }
}

TEST_F(AddressableManagerTest, LoadingEndIsRaisedOnceOnALaterFrameWithTheCatalogueComplete) {
    Remote().simple_levels = "level_0010";
    auto* manager = engine::SceneObject::Create("Catalogue")->AddComponent<AddressableManager>();
    const std::uint64_t constructed = engine::Time::FrameCount();
    std::vector<std::uint64_t> frames;
    std::size_t scenesSeen = 0;
    // Count and lookup are taken inside the listener because what matters is the state at the
    // moment of the event, not after all ten frames.
    manager->loadingEndEvent.AddListener([&] {
        frames.push_back(engine::Time::FrameCount());
        scenesSeen = manager->GetSceneList().size();
        EXPECT_NE(manager->Get("Player00"), nullptr);
    });
    EXPECT_TRUE(manager->GetSceneList().empty());
    EXPECT_EQ(manager->GetPlayerSkinCount(), 0);
    loop.RunFrames(10);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], constructed + 1);
    // One simple level from the remote string, one packaged coin level and two packaged bosses
    // make 4.
    EXPECT_EQ(scenesSeen, 1u + 1u + 2u);
    EXPECT_TRUE(manager->IsCollected());
}

TEST_F(AddressableManagerTest, AMissingOrMalformedListIsLoggedAndTakenAsEmpty) {
    std::filesystem::remove(content / "resources" /
                            (std::string(AddressableManager::LEVEL_LIST_PATH) + ".json"));
    // The unlock kind is given as text where a number belongs; this costs the whole skin list,
    // hence the count of 0 below.
    WriteResource(AddressableManager::PLAYER_LIST_PATH,
                  {{"playerInfoList", {{{"playerName", "Player00"}, {"per", "coins"}}}}});
    // Without the packaged file, simple and boss have nothing to fall back on and stay empty,
    // while the coin string still counts.
    Remote().coin_levels = "coins_level_0010";
    auto* catalogue = Collected();
    // An unreadable list does not stop the collection, unlike a skin list that reads well but uses
    // a name twice.
    EXPECT_TRUE(catalogue->IsCollected());
    EXPECT_EQ(catalogue->GetSceneList(), Scenes({"coins_level_0010"}, LevelType::Coins));
    EXPECT_EQ(catalogue->GetPlayerSkinCount(), 0);
    EXPECT_TRUE(log.Contains("level list 'Lists/LevelList' cannot be read", spdlog::level::err));
    EXPECT_TRUE(log.Contains("skin list 'Lists/PlayerList' is not valid", spdlog::level::err));
}

namespace {

// Stands for the level manager: bound to the catalogue's event in the scene data, and placed
// after the catalogue, so it is constructed after it.
class CatalogueProbe : public engine::Component {
public:
    // Copies the flag at the moment of the event. Awake() will have run by the time the test
    // looks, so the flag alone would say nothing about the order.
    void Started() {
        ++started;
        constructedFirst = constructed;
        collected = AddressableManager::Instance()->IsCollected();
    }
    int started = 0;
    bool constructed = false;
    bool constructedFirst = false;
    bool collected = false;

protected:
    void Awake() override { constructed = true; }
};

}  // namespace

TEST_F(AddressableManagerTest, SceneDataSetsTheListPathsAndBindsLoadingEndToTheManagersOfTheScene) {
    // Registration comes before LoadScene() because scene data names components and operations by
    // text, which must resolve to C++ types and methods.
    game::RegisterProgressionComponents();
    engine::data::ComponentRegistry::Get()
        .Add<CatalogueProbe>("CatalogueProbe")
        .Operation("Started", &CatalogueProbe::Started);
    WriteResource("Lists/OtherSkins", game::PlayerList{{Skin("Player07", PerType::PerCups)}});
    // The event's target is the id "probe", not the object's name. The boss list path is left out
    // of the fields, so the last check can expect its default.
    testsupport::WriteText(content / "Game.scene.json", R"({"objects": [
        {"name": "Catalogue", "components": [{"type": "AddressableManager", "fields": {
            "playerList": "Lists/OtherSkins", "startingLevel": "level_start",
            "loadingEndEvent": [{"target": "probe", "component": "CatalogueProbe", "operation": "Started"}]}}]},
        {"id": "probe", "name": "LevelManager", "components": [{"type": "CatalogueProbe"}]}
    ]})");
    engine::Assets::Get().SetContentRoot(content.Path());
    ASSERT_NE(engine::Assets::Get().LoadScene("Game"), nullptr);
    auto* probe = engine::World::Get().FindObjectOfType<CatalogueProbe>(false);
    ASSERT_NE(probe, nullptr);
    loop.RunFrames(3);
    EXPECT_EQ(probe->started, 1);
    EXPECT_TRUE(probe->constructedFirst);
    EXPECT_TRUE(probe->collected);
    auto* catalogue = AddressableManager::Instance();
    EXPECT_EQ(catalogue->StartingSceneName(), "level_start");
    EXPECT_EQ(catalogue->GetAllSkins(), (std::vector<std::string>{"Player07"}));
    EXPECT_EQ(catalogue->GetPlayerPerCupsList(), (std::vector<std::string>{"Player07"}));
    EXPECT_EQ(catalogue->bossList, AddressableManager::BOSS_LIST_PATH);
}
