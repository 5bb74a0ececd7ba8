// The stands and the colour schemes: seats laid out from the stands' steps, the scheme of each
// kind of level, and the ordinary levels' rotation of schemes.
#include <gtest/gtest.h>

#include <set>

#include "crowd/CrowdColorSchemeManager.h"
#include "crowd/CrowdController.h"
#include "crowd/Tribuna.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "progression/GameConfig.h"
#include "runner/GameSession.h"
#include "support/GameFixture.h"

using engine::Vec3;
using game::Tribuna;

namespace {

class CrowdStands : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        runner::RegisterAllComponents();
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
    // Stands with the defaults and `steps` steps in each stand, around (0, 0, 0).
    Tribuna& Stands(int frontSteps, int sideSteps) {
        engine::SceneObject* object = engine::SceneObject::Create("Tribuna");
        object->SetActive(false);  // set up before its Awake, as a stage's data would
        auto* t = object->AddComponent<Tribuna>();
        t->viewerTemplates = {"Viewer"};
        for (int i = 0; i < frontSteps; ++i) t->front.emplace_back(engine::SceneObject::Create("Step"));
        for (int i = 0; i < sideSteps; ++i) {
            t->left.emplace_back(engine::SceneObject::Create("Step"));
            t->right.emplace_back(engine::SceneObject::Create("Step"));
        }
        auto* crowd = engine::SceneObject::Create("Crowd");
        crowd->SetActive(false);
        t->crowd = crowd->AddComponent<game::CrowdController>();
        object->SetActive(true);
        return *t;
    }
};

TEST_F(CrowdStands, TheDefaultStandsSeatTwelveInEachOfTheirThreeSingleRows) {
    Tribuna& t = Stands(0, 0);
    const auto& seats = t.ViewersPositions();
    ASSERT_EQ(seats.size(), 36u);
    EXPECT_EQ(t.crowd->viewersPositions, seats);
    // Front: along x at the far end, from s.x - W/2 in steps of W/12, the end left out.
    const float sx = seats[1].x - seats[0].x;
    EXPECT_FLOAT_EQ(sx, 10.0f / 12);
    EXPECT_FLOAT_EQ(seats[11].x - seats[0].x, 11 * 10.0f / 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(seats[static_cast<std::size_t>(i)].y, 2);
        EXPECT_FLOAT_EQ(seats[static_cast<std::size_t>(i)].z, seats[0].z);
    }
    // Left and right: along z at x = -(W/2 - s.x) and +(W/2 - s.x), mirrored.
    for (int i = 0; i < 12; ++i) {
        const Vec3& l = seats[12 + static_cast<std::size_t>(i)];
        const Vec3& r = seats[24 + static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(l.x, -r.x);
        EXPECT_FLOAT_EQ(l.z, r.z);
        EXPECT_LT(l.x, 0);
    }
    EXPECT_GT(seats[12].z, seats[23].z);  // from the far end towards the near one
}

TEST_F(CrowdStands, EachFurtherRowIsTwoSeatsLongerOneStepOutAndHigher) {
    Tribuna& t = Stands(2, 1);
    const auto& seats = t.ViewersPositions();
    // Front 12 + 14 + 16, left 12 + 14, right 12 + 14.
    ASSERT_EQ(seats.size(), 42u + 26u + 26u);
    const Vec3 first = seats[0], second = seats[12], third = seats[26];
    EXPECT_FLOAT_EQ(second.x, first.x - 3);  // the start moves (-o, dy, +o)
    EXPECT_FLOAT_EQ(second.y, first.y + 1);
    EXPECT_FLOAT_EQ(second.z, first.z + 3);
    EXPECT_FLOAT_EQ(third.y, first.y + 2);
    EXPECT_FLOAT_EQ(seats[13].x - seats[12].x, (10.0f + 6) / 14);  // the row spans W + 2o
    const Vec3 left0 = seats[42], left1 = seats[54];
    EXPECT_FLOAT_EQ(left1.x, left0.x - 3);
    EXPECT_FLOAT_EQ(left1.y, left0.y + 1);
    EXPECT_FLOAT_EQ(left1.z, left0.z + 3);
}

TEST_F(CrowdStands, ARowOfNoSeatsAddsNothingAndSeatsAreInWorldSpace) {
    Tribuna& t = Stands(0, 0);
    t.GetNode().SetPosition({0, 0, 100});
    const std::size_t before = t.ViewersPositions().size();
    t.AddCrowd({0, 0, 0}, {4, 0, 0}, 0);
    t.AddCrowd({0, 0, 0}, {4, 0, 0}, -3);
    EXPECT_EQ(t.ViewersPositions().size(), before);
    t.AddCrowd({0, 0, 0}, {4, 0, 0}, 4);
    ASSERT_EQ(t.ViewersPositions().size(), before + 4);
    EXPECT_EQ(t.ViewersPositions().back(), Vec3(3, 0, 100));  // the end itself gets no seat
}

TEST_F(CrowdStands, StandsWithoutAViewerTemplateFailAsTheStageIsCreated) {
    engine::SceneObject* object = engine::SceneObject::Create("Tribuna");
    Tribuna* t = object->AddComponent<Tribuna>();  // its Awake fails (logged by the engine)
    EXPECT_TRUE(t->ViewersPositions().empty());
    EXPECT_THROW(t->Build(), std::runtime_error);
}

TEST_F(CrowdStands, OrdinaryLevelsRotateThroughEverySchemeWithoutRepeatsAndBonusLevelsMoveThemOn) {
    auto* manager = game::CrowdColorSchemeManager::Instance();
    loop.Step();  // its first frame: the schemes are read and it listens for bonus levels
    ASSERT_TRUE(manager->BonusColorScheme);
    EXPECT_EQ(manager->BonusColorScheme->name, "Graphics/Default/BonusColorScheme");
    const std::size_t count = manager->SimpleColorSchemesList.size();
    ASSERT_GE(count, 2u);
    for (const auto& s : manager->SimpleColorSchemesList) EXPECT_NE(s, manager->BonusColorScheme);
    // Ordinary levels alone never change the scheme.
    auto current = manager->GetRandomSimpleColorScheme();
    EXPECT_EQ(manager->GetRandomSimpleColorScheme(), current);
    std::vector<std::shared_ptr<const game::ColorScheme>> drawn{current};
    for (int i = 0; i < 4 * static_cast<int>(count); ++i) {
        game::GameEvents::OnBonusLevelLoaded();
        drawn.push_back(manager->GetRandomSimpleColorScheme());
    }
    // Never the same twice running, every scheme once in each rotation.
    for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << i;
    for (std::size_t start = 1; start + count <= drawn.size(); start += count) {
        std::set<const game::ColorScheme*> rotation;
        for (std::size_t i = start; i < start + count; ++i) rotation.insert(drawn[i].get());
        EXPECT_EQ(rotation.size(), count) << start;
    }
}

TEST_F(CrowdStands, CoinAndBossLevelsDressTheirCrowdsInTheBonusSchemeOthersInTheCurrentOne) {
    game::ScopedGameConfig config{game::VelorGameConfig{}};
    config.Config().use_default_graphic = true;
    auto* manager = game::CrowdColorSchemeManager::Instance();
    manager->EnsureLoaded();
    struct Case {
        game::LevelType type;
        std::shared_ptr<const game::ColorScheme> scheme;
    } cases[] = {{game::LevelType::Simple, manager->GetRandomSimpleColorScheme()},
                 {game::LevelType::Coins, manager->BonusColorScheme},
                 {game::LevelType::Boss, manager->BonusColorScheme}};
    for (const Case& c : cases) EXPECT_EQ(game::CrowdController::SchemeFor(c.type), c.scheme) << static_cast<int>(c.type);
    config.Config().use_default_graphic = false;
    // Without the default graphics: one of the five packaged schemes.
    std::set<std::string> names;
    for (int i = 0; i < 40; ++i) names.insert(game::CrowdController::SchemeFor(game::LevelType::Simple)->name);
    EXPECT_EQ(names, (std::set<std::string>{"crowd_color_schemes/1", "crowd_color_schemes/2", "crowd_color_schemes/3",
                                            "crowd_color_schemes/4", "crowd_color_schemes/5"}));
}

}  // namespace
