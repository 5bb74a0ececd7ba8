// Checks of designer numbers where content loads: a value a component cannot work with is
// reported with the file, the object and the field, and a sound value takes its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::data;

namespace {

// A dial cut into `steps` notches, turned once per `period` seconds.
class Dial : public Component {
public:
    // The defaults of steps and period equal the replacements in the check below, so a field left
    // out and a field refused both end at 4 or 1.
    int steps = 4;
    float period = 1;
    std::string label = "dial";
    // Copy of steps as Awake found it; it shows whether the check had already replaced a bad value
    // by then.
    int stepsSeenInAwake = 0;
    void Awake() override { stepsSeenInAwake = steps; }

    static void Register() {
        ComponentRegistry::Get()
            .Add<Dial>("Dial")
            .Field("steps", &Dial::steps)
            .Field("period", &Dial::period)
            .Field("label", &Dial::label)
            .Check([](Dial& d, FieldChecker& check) {
                // The limit itself is allowed here: 1 stays and 0 becomes 4. For Above the limit
                // is refused: a period of 0 becomes 1, while 0.001 stays.
                check.AtLeast("steps", d.steps, 1, 4);
                check.Above("period", d.period, 0, 1);
            });
    }
};

class FieldCheckTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Dial::Register();
    }
};

struct CheckCase {
    // A whole JSON object, pasted as it is into the scene text.
    const char* fields;  // the Dial's fields in the file
    int steps;
    float period;
    // Parts of messages, matched by substring; their number must equal the number of problems
    // reported.
    std::vector<std::string> problems;  // each one found in the problems, in any order
};
// GoogleTest finds this by argument-dependent lookup and prints the JSON for a failing case
// instead of the struct's raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.fields; }

// Adds the parameter to the ordinary fixture, so that tests without one can go on using
// FieldCheckTest.
class FieldChecks : public FieldCheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FieldChecks, AnUnusableValueIsReportedAndReplaced) {
    // Knob sits under Root so that the reported path, Root/Knob, has more than one part.
    std::string doc =
        std::string(R"({"objects": [{"name": "Root", "children": [{"name": "Knob", "components": [
        {"type": "Dial", "fields": )") +
        GetParam().fields + "}]}]}]}";
    // The text is parsed from memory; the file name is only a label, which comes back at the front
    // of the problems.
    SceneData d = ParseSceneData(Json::parse(doc), "dials.scene.json");
    // Parsing accepts any number; the limits are applied in Instantiate.
    ASSERT_TRUE(d.problems.empty());
    InstantiateResult r = Instantiate(d, World::Get().ActiveScene());
    ASSERT_EQ(r.roots.size(), 1u);
    Dial* dial = r.roots[0]->GetNode().GetChild(0)->Owner().GetComponent<Dial>();
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->steps, GetParam().steps);
    EXPECT_FLOAT_EQ(dial->period, GetParam().period);
    EXPECT_EQ(dial->stepsSeenInAwake, GetParam().steps) << "checked before the component comes to life";
    // Every case sets "kept", which differs from the default "dial", so a label that was not read
    // would show.
    EXPECT_EQ(dial->label, "kept");  // the other fields are read as they are
    ASSERT_EQ(r.problems.size(), GetParam().problems.size()) << testing::PrintToString(r.problems);
    for (const std::string& expected : GetParam().problems)
        EXPECT_TRUE(std::any_of(r.problems.begin(), r.problems.end(),
                                [&](const std::string& p) { return p.find(expected) != std::string::npos; }))
            << expected << " not in " << testing::PrintToString(r.problems);
}

// Covers values inside the limits, at the limit, below it and two bad fields at once. With steps
// -2 and period 0, each field gets its own problem and its own replacement.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldChecks,
    ::testing::Values(
        CheckCase{R"({"steps": 8, "period": 0.5, "label": "kept"})", 8, 0.5f, {}},
        CheckCase{R"({"steps": 1, "period": 0.001, "label": "kept"})", 1, 0.001f, {}},
        CheckCase{R"({"steps": 0, "label": "kept"})",
                  4,
                  1,
                  {"dials.scene.json: Root/Knob: field 'steps' of Dial is 0, less than 1; 4 is used"}},
        CheckCase{R"({"steps": -2, "period": 0, "label": "kept"})",
                  4,
                  1,
                  {"Root/Knob: field 'steps' of Dial is -2",
                   "Root/Knob: field 'period' of Dial is 0, not more than 0; 1 is used"}},
        CheckCase{R"({"period": -3, "label": "kept"})", 4, 1, {"field 'period' of Dial is -3"}}));

// A template's value and an entry's override are checked as one: what the object ends up with.
TEST_F(FieldCheckTest, TheValueAfterTheTemplatesOverridesIsChecked) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "templates");
    std::filesystem::create_directories(dir.Path() / "levels");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(dir.Path() / "templates" / "Broken.prefab.json")
        << R"({"objects": [{"name": "Broken", "components": [{"type": "Dial", "fields": {"steps": 0}}]}]})";
    // Both entries use the template whose steps is 0; only Mended overrides it, with 6.
    std::ofstream(dir.Path() / "levels" / "stage.scene.json") << R"({"objects": [
        {"template": "Broken", "name": "Mended", "components": [{"type": "Dial", "fields": {"steps": 6}}]},
        {"template": "Broken", "name": "AsItCame"}]})";
    Assets::Get().SetContentRoot(dir.Path());
    testsupport::LogCapture log;
    Scene* scene = Assets::Get().LoadScene("stage");
    ASSERT_NE(scene, nullptr);
    auto roots = scene->RootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<Dial>()->steps, 6);
    EXPECT_EQ(roots[1]->GetComponent<Dial>()->steps, 4);
    EXPECT_TRUE(log.Contains("AsItCame: field 'steps' of Dial is 0", spdlog::level::warn));
    // The template's 0 must not be reported for Mended, since the override replaced it before the
    // check.
    EXPECT_FALSE(log.Contains("Mended: field 'steps'"));
    // A template instantiated on its own is checked the same way.
    log.Clear();
    SceneObject* copy = Assets::Get().Instantiate("Broken");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Dial>()->steps, 4);
    // Without the Clear above, the warning logged for AsItCame would satisfy this too.
    EXPECT_TRUE(log.Contains("field 'steps' of Dial is 0", spdlog::level::warn));
    // Assets is shared between tests, and what it holds came from this test's temporary directory.
    Assets::Get().Clear();
}

}  // namespace
