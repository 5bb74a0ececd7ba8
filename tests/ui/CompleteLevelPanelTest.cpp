// The level-complete screen: the chapter strip ticking over, the skin bar and its saved gain, the
// button row chosen by the state, and taking or declining the skin of a full bar. A real catalogue
// and strip-item templates in a temporary content folder, the saved state in a temporary folder,
// and a stand-in publisher SDK whose adverts the test decides.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/Assets.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"
#include "progression/VelorGameConfig.h"
#include "sdk/IPublisherSdk.h"
#include "sdk/VelorApp.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"
#include "ui/CompleteLevelPanel.h"
#include "ui/LevelProgressItem.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "ui/SkinProgressPanel.h"
#include "ui/UiComponents.h"

namespace {

using game::CompleteLevelPanel;
using game::LevelProgressItem;
using game::Panel;
using game::SkinProgressPanel;
using game::StatisticsManager;

// Adverts as the test wants them; counts what the screen asks for.
class AdvertSdk : public sdk::IPublisherSdk {
public:
    void Initialize(const sdk::VelorConfig&) override {}
    bool IsInitialized() const override { return true; }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(std::string_view) override {}
    bool IsRewardedAvailable(std::string_view p) override {
        // Recorded before answering, so a test can check the placement name even when the answer
        // is no.
        asked.emplace_back(p);
        return available;
    }
    void ShowRewarded(std::string_view p, sdk::RewardedCallback onClosed) override {
        shown.emplace_back(p);
        // The callback runs before this returns, so a test can check the outcome of an advert
        // right after the click, without stepping the loop.
        onClosed(success);
    }
    // Tests compare this count before and after an action to tell whether the game went on to a
    // next level.
    void LevelStarted(int) override { ++levelsStarted; }
    void LevelCompleted(int, int) override {}
    void ShowRateApp() override {}
    std::uint64_t GameSettingsRevision() const override { return 0; }
    sdk::GameSettingsSnapshot GameSettings() const override { return {}; }
    void Pump() override {}

    // Independent of `success`: an advert can be on offer and still close without a reward.
    bool available = true;
    bool success = true;
    std::vector<std::string> asked, shown;
    int levelsStarted = 0;
};

// The order matters: BuildScreen hands these to the screen by index, and SetUp writes one template
// file per key.
const char* const KEYS[] = {"ItemSimple", "ItemCoins", "ItemBoss", "ItemSimpleLast", "ItemCoinsLast", "ItemBossLast"};

// A strip item: a fill bar and two markers that fade in over 0.2 s.
nlohmann::json ItemTemplate(const std::string& name) {
    // The panel's canvas group reference uses the marker's own id, so it points at the group on
    // the same object.
    auto marker = [](const char* id, const char* n) {
        return nlohmann::json{{"id", id},
                              {"name", n},
                              {"components",
                               {{{"type", "RectTransform"}},
                                {{"type", "CanvasGroup"}},
                                {{"type", "Panel"},
                                 {"fields",
                                  {{"canvasGroup", {{"ref", id}}}, {"animationType", 1}, {"showDuration", 0.2}, {"hideDuration", 0.2}}}}}}};
    };
    // The item's three fields refer by id to the children declared further down, so an id changed
    // in one place must change in the other.
    return {{"objects",
             {{{"name", name},
               {"components",
                {{{"type", "RectTransform"}},
                 {{"type", "LevelProgressItem"},
                  {"fields", {{"progressFill", {{"ref", "fill"}}}, {"nextIcon", {{"ref", "next"}}}, {"completedIcon", {{"ref", "done"}}}}}}}},
               {"children",
                {{{"id", "fill"}, {"name", "Fill"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}},
                 marker("next", "Next"),
                 marker("done", "Done")}}}}}};
}

class CompleteLevelScreen : public testsupport::GameFixture {
protected:
    // The order carries dependencies. Component types are registered before a template that names
    // them is loaded, the content files are complete before the asset root points at them, and the
    // saved state, SDK and config are in place before the managers start. The screen comes last.
    void SetUp() override {
        GameFixture::SetUp();
        engine::RegisterEngineComponents();
        game::RegisterUiComponents();
        std::filesystem::path content = temp / "content";
        std::filesystem::create_directories(content / "resources" / "Lists");
        std::filesystem::create_directories(content / "templates");
        for (const char* list : {"LevelList", "BossList"})
            std::filesystem::copy_file(std::filesystem::path(RR_CONTENT_DIR) / "resources" / "Lists" / (std::string(list) + ".json"),
                                       content / "resources" / "Lists" / (std::string(list) + ".json"));
        // The one-letter names have a terminator at n[1] and get `per` 2, while "Player00" gets 0.
        // That makes A, B and C the skins the bar can give, in this order, which the index checks
        // in the tests rely on.
        nlohmann::json players = {{"playerInfoList", nlohmann::json::array()}};
        for (const char* n : {"Player00", "A", "B", "C"})
            players["playerInfoList"].push_back(
                {{"iconSprite", std::string(n) + "Icon"}, {"playerName", n}, {"per", n[1] ? 0 : 2}, {"templateName", "Player00"}});
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before the assets are read.
        std::ofstream(content / "resources" / "Lists" / "PlayerList.json") << players.dump();
        for (const char* key : KEYS) std::ofstream(content / "templates" / (std::string(key) + ".prefab.json")) << ItemTemplate(key).dump();
        engine::Assets::Get().SetContentRoot(content);
        // Saved state goes under the test's own folder. The full-bar test configures the same
        // folder again to read back what was written.
        StatisticsManager::Configure(engine::DataFolder(temp / "data"), std::make_shared<engine::DirectWriter>());

        sdk = std::make_shared<AdvertSdk>();
        game::VelorApp::Init(sdk, "");
        game::VelorGameConfig c;
        // Gives a chapter of five: simple, simple, coins, simple, boss. Positions in the tests
        // count from 0, so 2 is the coin level and 4 the boss.
        c.stageTemplate = "sscsB";
        config = std::make_unique<game::ScopedGameConfig>(c);

        // The first call brings the manager into being; its collecting goes on over the frames
        // stepped below and has to finish before the level manager's Init.
        game::AddressableManager::Instance();
        while (!game::AddressableManager::Instance()->IsCollected()) loop.Step();
        game::LevelManager::Instance()->Init();
        game::GameManager::Instance();
        BuildScreen();
    }
    void TearDown() override {
        // The base clears the world first, so components are destroyed while the config, SDK and
        // assets they may use still exist.
        GameFixture::TearDown();
        config.reset();
        game::VelorApp::Reset();
        engine::Assets::Get().Clear();
        // The content root is process-wide. It goes back to the real content because the temporary
        // folder disappears with the fixture.
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }

    // An animated panel fades for 0.3 s each way, which is why tests run the loop for 0.5 s or
    // more before checking it. A null parent leaves the object at the top level.
    Panel* MakePanel(const char* name, engine::SceneObject* parent, bool animated) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        if (parent) o->GetNode().SetParent(&parent->GetNode(), false);
        o->AddComponent<engine::ui::RectTransform>();
        auto* p = o->AddComponent<Panel>();
        if (animated) {
            p->canvasGroup = o->AddComponent<engine::ui::CanvasGroup>();
            p->animationType = Panel::AnimationType::Fade;
            p->showDuration = p->hideDuration = 0.3f;
        }
        return p;
    }

    // Wires by hand the references the screen needs. The raw pointers kept in the fixture belong
    // to the world and must not be used after TearDown has cleared it.
    void BuildScreen() {
        engine::SceneObject* o = engine::SceneObject::Create("CompleteLevel");
        o->AddComponent<engine::ui::RectTransform>();
        // Left without a fade, unlike the panels from MakePanel, so hiding the screen takes effect
        // quickly and the waits in the tests cover just what follows it.
        screenPanel = o->AddComponent<Panel>();
        screen = o->AddComponent<CompleteLevelPanel>();
        screen->panel = screenPanel;
        engine::SceneObject* strip = engine::SceneObject::Create("Strip");
        strip->GetNode().SetParent(&o->GetNode(), false);
        screen->levelProgressContainer = strip;
        engine::SceneObject* barObject = engine::SceneObject::Create("SkinBar");
        barObject->GetNode().SetParent(&o->GetNode(), false);
        bar = barObject->AddComponent<SkinProgressPanel>();
        bar->progressPanel = MakePanel("Progress", barObject, true);
        bar->unlockedSkinPanel = MakePanel("Unlocked", barObject, true);
        bar->progressFill = barObject->AddComponent<engine::ui::Image>();
        bar->unlockedSkin = IconImage("UnlockedIcon", &bar->unlockedSkinPanel->GetSceneObject());
        engine::SceneObject* textObject = engine::SceneObject::Create("Percent");
        textObject->GetNode().SetParent(&barObject->GetNode(), false);
        bar->progressValueText = textObject->AddComponent<engine::ui::Text>();
        screen->skinProgressPanel = bar;
        screen->lightStreaks = MakePanel("Rays", o, true);
        screen->getItButtonPanel = MakePanel("GetIt", o, true);
        screen->loseItButtonPanel = MakePanel("LoseIt", o, true);
        screen->chestRoomButtonPanel = MakePanel("ChestRoom", o, true);
        screen->cupFinalButtonPanel = MakePanel("CupFinal", o, true);
        screen->nextButtonPanel = MakePanel("Next", o, true);
        // The button sits on the row's own panel object, so it is shown and hidden with the row.
        button = screen->getItButtonPanel->GetSceneObject().AddComponent<engine::ui::Button>();
        screen->getItButton = button;
        spinner = engine::SceneObject::Create("Spinner");
        spinner->GetNode().SetParent(&screen->getItButtonPanel->GetSceneObject().GetNode(), false);
        screen->loadingIconGo = spinner;
        engine::SceneObject* popupObject = engine::SceneObject::Create("OpenSkin");
        popup = popupObject->AddComponent<game::OpenSkinPanel>();
        popup->panel = MakePanel("OpenSkinCard", popupObject, true);
        // The card starts switched off; a test that finds it shown knows the pop-up was opened.
        popup->panel->GetSceneObject().SetActive(false);
        popup->iconImage = IconImage("Icon", &popup->panel->GetSceneObject());
        screen->openSkinPanel = popup;
        engine::SceneObject* header = engine::SceneObject::Create("Header");
        header->GetNode().SetParent(&o->GetNode(), false);
        screen->headerLevelNum = header->AddComponent<engine::ui::Text>();
        screen->simpleProgressItem = KEYS[0];
        screen->coinProgressItem = KEYS[1];
        screen->bossProgressItem = KEYS[2];
        screen->simpleLastProgressItem = KEYS[3];
        screen->coinLastProgressItem = KEYS[4];
        screen->bossLastProgressItem = KEYS[5];
    }

    // The chapter set up at `index`, the strip built.
    void SetUpStrip(int index) {
        // The position is written first because the level logic is set up from this same progress
        // object, and the strip is then built from the level logic.
        StatisticsManager::LevelProgress().indexInProgress = index;
        game::GameManager::LevelLogic().Setup(StatisticsManager::LevelProgress());
        screen->Setup();
        // The strip's items arrive over several frames, so up to 20 are stepped. A failed
        // assertion here returns from this helper alone; the calling test runs on.
        for (int i = 0; i < 20 && !screen->IsSetUp(); ++i) loop.Step();
        ASSERT_TRUE(screen->IsSetUp());
    }
    // A win at chapter position `won`: the selection moves on, the level's progress is raised.
    void Win(int won, int progress) {
        int count = static_cast<int>(game::GameManager::LevelLogic().LevelTypeList().size());
        // In the chapter of five, a win at 2 selects 3, and a win at 4 wraps round to 0.
        StatisticsManager::LevelProgress().indexInProgress = (won + 1) % count;
        // Raised before the screen is told of the win, because the screen takes the points for its
        // skin bar from this event. It listens once it is set up, so SetUpStrip must have run.
        game::GameEvents::OnLevelEndProgress(progress);
        screen->OnCompleteLevel();
        loop.Step();  // the markers' immediate shows and hides take effect
    }

    // Measured in the engine's frame time, not real time, so a slow machine gets the same number
    // of frames. The condition is checked after a step, not before the first one, and false means
    // the time ran out.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        double end = engine::Time::FrameTime() + seconds;
        while (engine::Time::FrameTime() < end) {
            loop.Step();
            if (done()) return true;
        }
        return false;
    }
    // at() throws on a bad index, so a strip that is too short fails the test instead of reading
    // past the end.
    LevelProgressItem& Item(int i) { return *screen->ProgressItems().at(static_cast<std::size_t>(i)).Get(); }
    static bool Shown(const engine::Ref<Panel>& p) { return p->IsShown(); }
    // One letter per item: C for a shown completed marker, N for a shown next marker, a dash for
    // neither. Completed wins when both are up. "CN---" means the first level is won and the
    // second comes next. The completed marker is tested for null first because one test removes
    // it.
    std::string Marks() {
        std::string s;
        for (int i = 0; i < static_cast<int>(screen->ProgressItems().size()); ++i)
            s += Item(i).completedIcon && Shown(Item(i).completedIcon) ? 'C' : Shown(Item(i).nextIcon) ? 'N' : '-';
        return s;
    }
    // An icon's image as the scene has it before a skin is shown: a placeholder colour.
    static engine::ui::Image* IconImage(const char* name, engine::SceneObject* parent) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetNode().SetParent(&parent->GetNode(), false);
        o->AddComponent<engine::ui::RectTransform>();
        auto* image = o->AddComponent<engine::ui::Image>();
        image->color = {0.9f, 0.25f, 0.25f, 1};
        return image;
    }
    // The image shows the skin's picture in the picture's own colours.
    static void ExpectShowsIcon(const engine::ui::Image* image, const std::string& sprite) {
        // The assertion leaves the helper on null, so the reads below are not reached.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, sprite);
        // White leaves the picture untinted; the reddish placeholder from IconImage would colour
        // it.
        EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
    }

    // Names come in the fixed order of this list, not in the order shown, so expected lists must
    // follow it: GetIt, LoseIt, ChestRoom, CupFinal, Next.
    std::vector<std::string> ShownRows() {
        std::vector<std::string> rows;
        for (Panel* p : {screen->getItButtonPanel.Get(), screen->loseItButtonPanel.Get(), screen->chestRoomButtonPanel.Get(),
                         screen->cupFinalButtonPanel.Get(), screen->nextButtonPanel.Get()})
            if (p->IsShown()) rows.push_back(p->GetSceneObject().Name());
        return rows;
    }

    // Declared first, so it is destroyed last among these members, after the SDK and config.
    testsupport::TempDir temp;
    std::shared_ptr<AdvertSdk> sdk;
    std::unique_ptr<game::ScopedGameConfig> config;
    CompleteLevelPanel* screen = nullptr;
    Panel* screenPanel = nullptr;
    SkinProgressPanel* bar = nullptr;
    engine::ui::Button* button = nullptr;
    engine::SceneObject* spinner = nullptr;
    game::OpenSkinPanel* popup = nullptr;
};

TEST_F(CompleteLevelScreen, TheStripIsBuiltFromTheChapterInOrderWithTheLastVariantAtTheEnd) {
    SetUpStrip(1);
    std::vector<std::string> names;
    for (const auto& item : screen->ProgressItems()) {
        ASSERT_TRUE(item);
        names.push_back(item->GetSceneObject().Name());
        EXPECT_EQ(item->GetNode().Parent(), &screen->levelProgressContainer->GetNode());
    }
    // Position 4 is both boss and last, so it takes the boss template's last variant; the coin
    // level at position 2 keeps the plain one.
    EXPECT_EQ(names, (std::vector<std::string>{"ItemSimple", "ItemSimple", "ItemCoins", "ItemSimple", "ItemBossLast"}));
    // With position 1 in progress, the item before it is completed and it is marked next itself.
    // No button row shows until a win.
    EXPECT_EQ(Marks(), "CN---");
    EXPECT_TRUE(ShownRows().empty());
}

TEST_F(CompleteLevelScreen, TheGameManagerBuildsTheStripWhenTheFirstRealLevelFollows) {
    game::GameManager* manager = game::GameManager::Instance();
    manager->completeLevelPanel = screen;
    game::GameManager::LevelLogic().Setup(StatisticsManager::LevelProgress());
    // This takes the place of SetUpStrip's direct call to the screen: the manager has to start the
    // strip by itself through its panel reference.
    manager->SecondLoadEnd(game::LevelType::Simple);
    for (int i = 0; i < 20 && !screen->IsSetUp(); ++i) loop.Step();
    ASSERT_TRUE(screen->IsSetUp());
    EXPECT_EQ(screen->ProgressItems().size(), 5u);
    // Subscribed once set up: the won level's progress reaches the screen.
    game::GameEvents::OnLevelEndProgress(15);
    EXPECT_EQ(screen->LevelEndProgress(), 15);
}

TEST_F(CompleteLevelScreen, AfterTheCoinLevelItsItemTicksOverAndFillsThenTheNextTurnsToNext) {
    SetUpStrip(2);
    Win(2, 10);
    EXPECT_EQ(screen->LastLevelIndex(), 2);
    // The selection has moved on to position 3, but the strip still shows the state before the
    // win, with the coin item as next, until the animation runs.
    EXPECT_EQ(Marks(), "CCN--");
    screen->AnimateProgress();
    // A quarter of a second covers the marker's 0.2 s fade but ends before the item's bar starts
    // to fill, so the progress below is still 0.
    loop.RunFor(0.25);  // the completed marker fades in; the skin bar follows
    EXPECT_EQ(Marks(), "CCC--");
    EXPECT_FLOAT_EQ(Item(2).Progress(), 0);
    ASSERT_TRUE(StepUntil([&] { return Item(2).Progress() > 0; }, 2));
    double fillStart = engine::Time::FrameTime();
    // The next item waits for the whole fill.
    while (Item(2).Progress() < 1 && engine::Time::FrameTime() < fillStart + 2) {
        EXPECT_FALSE(Shown(Item(3).nextIcon));
        loop.Step();
    }
    // The fill takes about 0.4 s; the tolerance allows for the frames at either end.
    EXPECT_NEAR(engine::Time::FrameTime() - fillStart, 0.4, 0.05);
    loop.RunFor(0.3);
    // The next item's marker needs 0.2 s to fade in, which the 0.3 s before this covers. The bar
    // is not full and no other row applies, so the plain Next row is shown.
    EXPECT_EQ(Marks(), "CCCN-");
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Next"}));
}

TEST_F(CompleteLevelScreen, AnItemWithoutMarkerOrBarDoesNotHoldUpTheButtons) {
    SetUpStrip(2);
    // Both references are emptied after the strip is built, so the animation meets an item with
    // neither part. Steps that wait for the marker or the bar must still finish.
    Item(2).completedIcon = {};
    Item(2).progressFill = {};
    Win(2, 10);
    screen->AnimateProgress();
    loop.RunFor(3);
    // The item's progress reaches 1 even though there is no image to show it.
    EXPECT_FLOAT_EQ(Item(2).Progress(), 1);
    EXPECT_TRUE(Shown(Item(3).nextIcon));
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Next"}));
}

TEST_F(CompleteLevelScreen, WinningTheChaptersLastLevelCompletesTheLastItemAndNothingTurnsToNext) {
    SetUpStrip(4);
    Win(4, 10);
    // The selection has wrapped to 0, yet the screen must still animate the level just won, at
    // position 4.
    EXPECT_EQ(screen->LastLevelIndex(), 4);
    EXPECT_EQ(Marks(), "CCCCN");
    screen->AnimateProgress();
    loop.RunFor(3);
    // Compared with the marks before the animation, the last N has turned to C and no item after
    // it exists to become next.
    EXPECT_EQ(Marks(), "CCCCC");
    EXPECT_FLOAT_EQ(Item(4).Progress(), 1);
}

TEST_F(CompleteLevelScreen, AFullBarIsClampedSavedAtOnceAndOffersTheSkin) {
    struct Case {
        bool advert;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.advert ? "advert ready" : "no advert");
        sdk->available = c.advert;
        // 95 plus the 10 points of the win is 105, which must be saved as 100.
        StatisticsManager::SetSkinProgress(95);
        StatisticsManager::SetCompletedLevelCount(7);
        // The strip is built on the first pass and reused on the second, as it would be for later
        // wins in a chapter.
        if (screen->ProgressItems().empty()) SetUpStrip(0);
        Win(0, 10);
        EXPECT_EQ(StatisticsManager::SkinProgress(), 100);
        // Saved before any animation: a fresh read of the folder has it.
        StatisticsManager::Configure(engine::DataFolder(temp / "data"), std::make_shared<engine::DirectWriter>());
        // Configuring again makes this value come from the file, so it shows that the save did not
        // wait for the bar to move.
        EXPECT_EQ(StatisticsManager::SkinProgress(), 100);
        // The text still has the value from before the win; the animation takes it to 100% later.
        EXPECT_EQ(bar->progressValueText->text, "95%");
        // The header follows the completed level count set above, not the position in the chapter.
        EXPECT_EQ(screen->headerLevelNum->text, "level 7");
        screen->AnimateProgress();
        loop.RunFor(3);
        EXPECT_FLOAT_EQ(bar->Progress(), 1);
        EXPECT_EQ(bar->progressValueText->text, "100%");
        EXPECT_TRUE(bar->unlockedSkinPanel->IsShown());
        EXPECT_FALSE(bar->progressPanel->IsShown());
        EXPECT_TRUE(screen->lightStreaks->IsShown());
        ExpectShowsIcon(bar->unlockedSkin.Get(), "AIcon");
        EXPECT_EQ(ShownRows(), (std::vector<std::string>{"GetIt", "LoseIt"}));
        // Without an advert the row is still shown, but its button is disabled and the loading
        // icon is on. The player can still decline.
        EXPECT_EQ(button->interactable, c.advert);
        EXPECT_EQ(spinner->ActiveSelf(), !c.advert);
        EXPECT_EQ(sdk->asked.back(), "ad_rewarded_percent");
        // Clears the rows so the next pass cannot succeed on what this one left up.
        screen->HideAllButtons();
    }
}

// Points at the top of int (a percent the remote configuration once sent) fill the bar, and a
// saved progress at the top of int takes no more: the sums stop at int's end, then are clamped.
TEST_F(CompleteLevelScreen, ProgressAtTheTopOfIntFillsTheBarInsteadOfWrappingRound) {
    // 50 + 2147483647 does not fit in an int; wrapped round it would be -2147483599, which a clamp
    // turns into an empty bar instead of a full one. The other cases start from the top value,
    // with a small and a large gain.
    struct Case {
        int saved;
        int points;
    } cases[] = {{50, 2147483647}, {2147483647, 9}, {2147483647, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved << " + " << c.points);
        StatisticsManager::SetSkinProgress(c.saved);
        if (screen->ProgressItems().empty()) SetUpStrip(0);
        Win(0, c.points);
        EXPECT_EQ(StatisticsManager::SkinProgress(), 100);
        screen->AnimateProgress();
        loop.RunFor(3);
        EXPECT_FLOAT_EQ(bar->Progress(), 1);
        screen->HideAllButtons();
    }
}

TEST_F(CompleteLevelScreen, ThreeKeysLeadToTheChestEvenBeforeABossOtherwiseTheCupFinal) {
    struct Case {
        int keys;
        std::vector<std::string> rows;
    } cases[] = {{3, {"ChestRoom"}}, {5, {"ChestRoom"}}, {2, {"CupFinal"}}};
    // Position 3 is the simple level just before the boss, so the win below makes the boss the
    // next level.
    SetUpStrip(3);
    for (const Case& c : cases) {
        StatisticsManager::SetKeysCount(c.keys);
        // Set again on each pass because a win adds 10. At 50 the bar is far from full, so the
        // skin row cannot hide the choice between chest and cup final.
        StatisticsManager::SetSkinProgress(40);
        Win(3, 10);  // the boss level comes next
        ASSERT_TRUE(game::GameManager::LevelLogic().NextIsBossLevel());
        screen->AnimateProgress();
        loop.RunFor(3);
        // Three keys or more lead to the chest although a boss is next; with two, the boss decides
        // and the cup final row is shown.
        EXPECT_EQ(ShownRows(), c.rows) << c.keys << " keys";
        screen->HideAllButtons();
    }
}

// The screen is shown again for every won level: the row of the last showing must not stay up
// beside (or instead of) the row of this one, nor the light rays of a skin offered before.
TEST_F(CompleteLevelScreen, EachShowingShowsOnlyItsOwnRow) {
    // The rows are deliberately not hidden between cases, so each one starts with the previous row
    // still up. The last case repeats the first, after both a skin row and a chest row have been
    // shown.
    struct Case {
        int skinProgress;
        int keys;
        std::vector<std::string> rows;
    } cases[] = {{40, 0, {"Next"}}, {95, 0, {"GetIt", "LoseIt"}}, {40, 3, {"ChestRoom"}}, {40, 0, {"Next"}}};
    SetUpStrip(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skinProgress << "% and " << c.keys << " keys");
        StatisticsManager::SetSkinProgress(c.skinProgress);
        StatisticsManager::SetKeysCount(c.keys);
        Win(0, 10);
        screen->AnimateProgress();
        loop.RunFor(3);
        EXPECT_EQ(ShownRows(), c.rows);
        // The rays go with a full bar: 95 + 10 reaches 100 and shows them, 40 + 10 does not, and
        // they must be gone in the case after it.
        EXPECT_EQ(screen->lightStreaks->IsShown(), c.skinProgress + 10 >= 100);
    }
}

// The chest-room row puts the screen away and, once it is hidden, opens the key chest; the key
// chest's own hide goes on. A scene without a key chest goes straight on to the next level.
TEST_F(CompleteLevelScreen, TheChestRoomRowOpensTheKeyChestOrGoesOnWithoutOne) {
    SetUpStrip(0);
    // Otherwise a level start that belongs to the manager's own opening could fall into the counts
    // below.
    loop.RunFor(3);  // the game manager's own start is over
    for (bool withChest : {true, false}) {
        SCOPED_TRACE(withChest ? "with a key chest" : "without a key chest");
        Panel* chest = MakePanel(withChest ? "KeyChest" : "Unused", nullptr, true);
        chest->GetSceneObject().SetActive(false);
        screen->keyChestPanel = withChest ? chest : nullptr;
        // Shown at once on each pass, because the pass before has hidden the screen.
        screenPanel->Show(true);
        // The SDK's count runs on through both passes, so the difference is what one click caused.
        const int before = sdk->levelsStarted;
        screen->OnChestRoom();
        loop.RunFor(0.5);
        EXPECT_FALSE(screenPanel->IsShown());
        EXPECT_EQ(chest->IsShown(), withChest);
        // With a chest the next level has to wait for the chest to be closed, so none starts yet.
        // Without one, a single level starts straight away.
        EXPECT_EQ(sdk->levelsStarted - before, withChest ? 0 : 1);
    }
}

TEST_F(CompleteLevelScreen, WithEveryBarSkinOwnedTheBarIsHiddenAndNothingSaved) {
    // Owning A, B and C leaves the bar with nothing to give.
    for (const char* n : {"A", "B", "C"}) StatisticsManager::Consumable().purchasedPlayerSkins.insert(n);
    EXPECT_TRUE(CompleteLevelPanel::IsSkinPerPercentCompletedAll());
    StatisticsManager::SetSkinProgress(30);
    SetUpStrip(0);
    Win(0, 10);
    // The win's 10 points are not added, which would have made 40.
    EXPECT_EQ(StatisticsManager::SkinProgress(), 30);
    EXPECT_FALSE(bar->progressPanel->IsShown());
}

TEST_F(CompleteLevelScreen, TheNextFreeSkinWrapsToTheStartAndIsMinusOneWhenAllAreOwned) {
    const std::vector<std::string> skins{"A", "B", "C"};
    auto& owned = StatisticsManager::Consumable().purchasedPlayerSkins;
    owned.insert("A");
    owned.insert("C");
    struct Case {
        int from, expected;
    } cases[] = {{2, 1}, {0, 1}, {1, 1}, {3, 1}};
    for (const Case& c : cases) EXPECT_EQ(CompleteLevelPanel::GetFreeSkinIndex(skins, c.from), c.expected) << c.from;
    owned.insert("B");
    // With no free skin left, the search has to stop after one round and report -1, wherever it
    // starts.
    EXPECT_EQ(CompleteLevelPanel::GetFreeSkinIndex(skins, 2), -1);
    EXPECT_EQ(CompleteLevelPanel::GetFreeSkinIndex(skins, 0), -1);
}

// Brings a full bar up to its buttons, with the skin at `nextIndex` offered.
class FullBar : public CompleteLevelScreen {
protected:
    // Starts at 100, so the win's points change nothing and the clamp keeps the bar full. The skin
    // index is set before the strip and the win, so the offer is for that skin.
    void Offer(int nextIndex) {
        StatisticsManager::SetNextSkinIndexPerPercent(nextIndex);
        StatisticsManager::SetSkinProgress(100);
        SetUpStrip(0);
        Win(0, 10);
        screen->AnimateProgress();
        loop.RunFor(3);
        ASSERT_EQ(ShownRows(), (std::vector<std::string>{"GetIt", "LoseIt"}));
        // Taken after the screen has settled, so level starts during set-up do not count in
        // Started().
        startedBefore = sdk->levelsStarted;
    }
    int Started() const { return sdk->levelsStarted - startedBefore; }
    int startedBefore = 0;
};

TEST_F(FullBar, TakingTheSkinOwnsAndWearsItThenThePopUpLeadsToTheNextLevel) {
    Offer(0);
    screen->OnGetIt();
    EXPECT_EQ(sdk->shown, (std::vector<std::string>{"ad_rewarded_percent"}));
    EXPECT_TRUE(StatisticsManager::Consumable().purchasedPlayerSkins.count("A"));
    EXPECT_EQ(StatisticsManager::Consumable().selectedPlayerSkin, "A");
    EXPECT_EQ(game::LevelManager::Instance()->SkinName(), "A");
    // The bar moves on from A at index 0 to B at index 1, and its progress starts again from 0.
    EXPECT_EQ(StatisticsManager::NextSkinIndexPerPercent(), 1);
    EXPECT_EQ(StatisticsManager::SkinProgress(), 0);
    loop.RunFor(0.1);  // the screen hides at once (no animation), the pop-up comes
    EXPECT_FALSE(screenPanel->IsShown());
    loop.RunFor(0.5);
    EXPECT_TRUE(popup->panel->IsShown());
    ExpectShowsIcon(popup->iconImage.Get(), "AIcon");
    // The pop-up is still open, and the next level waits for it.
    EXPECT_EQ(Started(), 0);
    // Hidden with its fade of 0.3 s; the 0.5 s run after it lets the fade end, and that is what
    // starts the level.
    popup->panel->Hide(false);
    loop.RunFor(0.5);
    EXPECT_EQ(Started(), 1);
}

TEST_F(FullBar, AnAdvertThatFailsDeclinesTheSkinLikeLoseIt) {
    // `available` stays true, so the button works and the advert is shown, but it closes without a
    // reward.
    sdk->success = false;
    // Owned before the offer, so the search for the next skin has one to skip.
    StatisticsManager::Consumable().purchasedPlayerSkins.insert("B");
    Offer(0);
    screen->OnGetIt();
    EXPECT_FALSE(StatisticsManager::Consumable().purchasedPlayerSkins.count("A"));
    EXPECT_NE(game::LevelManager::Instance()->SkinName(), "A");
    // B is owned: the bar now works towards C.
    EXPECT_EQ(StatisticsManager::NextSkinIndexPerPercent(), 2);
    // Progress is spent although no skin was gained, just as when the player declines.
    EXPECT_EQ(StatisticsManager::SkinProgress(), 0);
    loop.RunFor(0.5);
    EXPECT_FALSE(screenPanel->IsShown());
    EXPECT_FALSE(popup->panel->IsShown());
    // With no skin taken there is no pop-up to wait for, so the level starts once the screen is
    // hidden.
    EXPECT_EQ(Started(), 1);
}

// The bar alone needs no content folder, SDK or managers, so the plain game fixture is enough.
class SkinProgressBar : public testsupport::GameFixture {};

TEST_F(SkinProgressBar, ThePercentTextRoundsHalvesToEven) {
    engine::SceneObject* o = engine::SceneObject::Create("Bar");
    auto* bar = o->AddComponent<SkinProgressPanel>();
    auto* text = o->AddComponent<engine::ui::Text>();
    auto* fill = o->AddComponent<engine::ui::Image>();
    bar->progressValueText = text;
    bar->progressFill = fill;
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to 12 and 37.5
    // up to 38, where rounding halves up would give 13 for the first. The other two lie outside 0
    // to 1 and must be clamped in both the text and the fill.
    struct Case {
        float progress;
        const char* text;
        float fill;
    } cases[] = {{0.125f, "12%", 0.125f}, {0.375f, "38%", 0.375f}, {1.5f, "100%", 1}, {-0.2f, "0%", 0}};
    for (const Case& c : cases) {
        bar->SetProgress(c.progress);
        EXPECT_EQ(text->text, c.text) << c.progress;
        EXPECT_FLOAT_EQ(fill->fillAmount, c.fill);
    }
}

}  // namespace
