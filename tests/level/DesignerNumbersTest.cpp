// Designer numbers that divide, or that count something, are checked where content loads: a
// value the game cannot play with is reported naming the object and the field, and the component
// takes a sound value instead. What code may still set at run time never turns into a NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actors/ActorComponents.h"
#include "core/CoreComponents.h"
#include "core/GameLogic.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"
#include "level/LevelComponents.h"
#include "support/GameFixture.h"

namespace leveltest {
namespace {

using engine::data::Json;

class DesignerNumbers : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::RegisterEngineComponents();
        game::RegisterCoreComponents();
        game::RegisterActorComponents();
        game::RegisterLevelComponents();
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Assets::Get().Clear();
    }
};

struct NumberCase {
    const char* type;
    const char* field;
    const char* given;     // the field's value in the file
    const char* expected;  // what the component holds after loading, as the file writes it
    bool reported;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.type << "." << c.field << " = " << c.given; }

class CheckedWhereContentLoads : public DesignerNumbers, public ::testing::WithParamInterface<NumberCase> {};

struct NoIds : engine::data::WriteContext {
    std::string IdOf(const engine::SceneObject*) override { return {}; }
};

// The component sits on an inactive object, so only the loading itself runs (no creation step of
// the component sees the value first).
TEST_P(CheckedWhereContentLoads, AnUnplayableValueIsReportedAndReplaced) {
    const NumberCase& c = GetParam();
    Json doc = {
        {"objects",
         {{{"name", "Stage"},
           {"children",
            {{{"name", "Thing"},
              {"active", false},
              {"components", {{{"type", c.type}, {"fields", {{c.field, Json::parse(c.given)}}}}}}}}}}}}};
    engine::data::SceneData d = engine::data::ParseSceneData(doc, "numbers.scene.json");
    ASSERT_TRUE(d.problems.empty()) << testing::PrintToString(d.problems);
    engine::data::InstantiateResult r = engine::data::Instantiate(d, engine::World::Get().ActiveScene());
    ASSERT_EQ(r.roots.size(), 1u);
    const auto* type = engine::data::ComponentRegistry::Get().Find(c.type);
    ASSERT_NE(type, nullptr);
    engine::SceneObject& thing = r.roots[0]->GetNode().GetChild(0)->Owner();
    engine::Component* component = type->findOn(thing);
    ASSERT_NE(component, nullptr);
    NoIds ids;
    EXPECT_EQ(type->FindField(c.field)->write(*component, ids), Json::parse(c.expected));
    std::string where = std::string("numbers.scene.json: Stage/Thing: field '") + c.field + "' of " + c.type;
    bool found = std::any_of(r.problems.begin(), r.problems.end(),
                             [&](const std::string& p) { return p.find(where) != std::string::npos; });
    EXPECT_EQ(found, c.reported) << testing::PrintToString(r.problems);
    EXPECT_EQ(r.problems.size(), c.reported ? 1u : 0u) << testing::PrintToString(r.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CheckedWhereContentLoads,
    ::testing::Values(
        // Throw directions: the circle is divided by the count.
        NumberCase{"GameLogic", "sectorCount", "0", "8", true},
        NumberCase{"GameLogic", "sectorCount", "-4", "8", true},
        NumberCase{"GameLogic", "sectorCount", "1", "1", false},
        NumberCase{"GameLogic", "sectorCount", "16", "16", false},
        // The coin reward is mapped from the throw count over this range.
        NumberCase{"Level", "thrownCountRange", R"({"min": 5, "max": 5})", R"({"min": 1, "max": 10})", true},
        NumberCase{"Level", "thrownCountRange", R"({"min": 0})", R"({"min": 0, "max": 10})", false},
        NumberCase{"Level", "thrownCountRange", R"({"min": 10, "max": 1})", R"({"min": 10, "max": 1})",
                   false},
        // A boss or an obstacle without hit points could never be beaten.
        NumberCase{"Level", "bossHealth", "0", "10", true},
        NumberCase{"Level", "bossHealth", "1", "1", false},
        NumberCase{"HealthObstacle", "health", "0", "3", true},
        NumberCase{"HealthObstacle", "health", "1", "1", false},
        // A hole's count is shown as a share of its pucks, and it ends the level at the last one.
        NumberCase{"IceHole", "puckCount", "0", "3", true},
        NumberCase{"IceHole", "puckCount", "-1", "3", true},
        NumberCase{"IceHole", "puckCount", "1", "1", false},
        // The trajectory strip's fade is eased over the timer's total.
        NumberCase{"DiskPrediction", "hideTimer", "0", R"({"total": 0.5})", true},
        NumberCase{"DiskPrediction", "hideTimer", "-1", R"({"total": 0.5})", true},
        NumberCase{"DiskPrediction", "hideTimer", "0.25", R"({"total": 0.25})", false}));

// What code sets at run time, past the loading checks, still gives numbers.
TEST_F(DesignerNumbers, NoSectorsKeepTheThrowDirection) {
    engine::SceneObject* object = engine::SceneObject::Create("Logic");
    object->SetActive(false);  // the logic's rules without its creation step
    auto* logic = object->AddComponent<game::GameLogic>();
    engine::Vec3 v(1.5f, 0.25f, 2);
    for (int sectors : {0, -8}) {
        logic->sectorCount = sectors;
        EXPECT_EQ(logic->CorrectBySector(v), v) << sectors;
    }
    logic->sectorCount = 1;
    engine::Vec3 snapped = logic->CorrectBySector(v);
    EXPECT_NEAR(snapped.x, engine::Magnitude(v), 1e-5f);  // the one direction is +x
    EXPECT_NEAR(snapped.z, 0, 1e-5f);
}

}  // namespace
}  // namespace leveltest
