/*
 * Checks that sound stages pass the stage rules and that broken ones are reported in words a level
 * designer can act on. The tests of the rules take the JSON of a good stage, change a part of it,
 * write it into a temporary content folder and load it through a game session, so templates,
 * references and components are resolved before the rules run. Problems come back as a list of
 * strings, which is joined into one text and either compared with the empty string or searched for
 * an expected piece. The cases reach into the JSON by position, so they depend on the order of
 * objects, components and children in the good stage.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "checker/StageValidator.h"
#include "runner/GameSession.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

// A content folder of its own: the game's templates, resources and physics settings, and the
// stages each test writes, loaded through a real session as the checker loads them.
class StageValidatorTest : public ::testing::Test {
protected:
    // The levels folder is created empty instead of being copied, so the only stages in it are
    // those a test writes. Creating it also makes the content folder that the copies below need as
    // their parent.
    void SetUp() override {
        std::filesystem::path content = RR_CONTENT_DIR;
        std::filesystem::create_directories(dir / "content" / "levels");
        // Without the recursive option the copy would take the files directly in each folder and
        // leave out its subfolders.
        for (const char* folder : {"templates", "resources", "project", "scenes"})
            std::filesystem::copy(content / folder, dir / "content" / folder, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(dir / "data");
    }

    // A sound simple stage: rink, gates, two places, a teleport pair.
    static json GoodStage() {
        // Cases address the children by index: 0 is the rink, 1 the gates, 2 and 3 the places, 4
        // and 5 the teleports. References go by id, so a case that replaces a child has to keep
        // the id if the reference is still to resolve. No levelType is given, and the stage then
        // counts as Simple. Positions are x, y, z, while the problem texts show x and z only:
        // TeleportA appears at (-7, -9).
        return json::parse(R"({"objects": [{"id": "stage", "name": "Stage",
          "components": [{"type": "Level", "fields": {"diskTemplate": "Disk", "gates": {"ref": "gates"},
             "beginPlayerPlace": {"ref": "p1"}, "ice": {"ref": "rink"}, "topBorder": 2, "bottomBorder": 2}}],
          "children": [
            {"template": "Rink", "id": "rink"},
            {"template": "Gates", "id": "gates"},
            {"template": "PlayerPlace", "id": "p1", "name": "Place1", "position": [0, 0, -13]},
            {"template": "PlayerPlace", "id": "p2", "name": "Place2", "position": [-6, 0, 2]},
            {"template": "Teleport", "id": "t1", "name": "TeleportA", "position": [-7, 0, -9],
             "components": [{"type": "Teleport", "fields": {"type": "A", "connected": {"ref": "t2"}}}]},
            {"template": "Teleport", "id": "t2", "name": "TeleportB", "position": [7, 0, 12],
             "components": [{"type": "Teleport", "fields": {"type": "A", "connected": {"ref": "t1"}}}]}
          ]}]})");
    }
    // Returns a reference into the stage, so writing through it changes the stage itself. It
    // relies on the Level being the first component of the first object.
    static json& Level(json& stage) { return stage["objects"][0]["components"][0]; }
    static json& Children(json& stage) { return stage["objects"][0]["children"]; }
    // The declared and the placed number are separate so that a case can make them disagree.
    static json CoinsGroup(int declared, int placed) {
        json coins = {{"name", "Coins"},
                      {"components", json::array({{{"type", "CoinContainer"}, {"fields", {{"coinCount", declared}}}}})},
                      {"children", json::array()}};
        // Coins stand three units apart along z: four of them lie at -8, -5, -2 and 1.
        for (int i = 0; i < placed; ++i)
            coins["children"].push_back({{"template", "Coin"}, {"position", {0, 0, -8 + 3 * i}}});
        return coins;
    }

    // Writes the stage under the name LoadStage is given, overwriting the one before, so a test
    // can check many stages in turn. LoadStage takes only a name and no folder, so the session
    // with this test's settings has to exist first and stay alive while the scene is validated. A
    // stage that gives no scene returns its loading problems alone, since there is nothing to
    // validate.
    std::vector<std::string> Check(const json& stage, checker::StageExpectation expected = {}) {
        testsupport::WriteText(dir / "content" / "levels" / "stage.scene.json", stage.dump());
        runner::SessionSettings settings;
        settings.contentDir = dir / "content";
        settings.dataDir = dir / "data";
        runner::GameSession session(settings);
        checker::LoadedStage loaded = checker::LoadStage("stage");
        if (!loaded.scene) return loaded.problems;
        auto problems = checker::ValidateStage(*loaded.scene, expected);
        // Loading problems go ahead of the broken rules, so neither kind hides the other.
        problems.insert(problems.begin(), loaded.problems.begin(), loaded.problems.end());
        return problems;
    }

    testsupport::TempDir dir;
};

// Ends each problem with a newline and gives an empty string for an empty list. Comparing with ""
// therefore asserts that there are no problems, and prints them all when there are some.
std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

// The boss stage passes with an empty expectation though its type is not Simple, so an empty
// expectation means no comparison with the catalogue. The coin stage passes one that agrees with
// its type.
TEST_F(StageValidatorTest, ASoundStageHasNoProblems) {
    EXPECT_EQ(Joined(Check(GoodStage())), "");
    json coins = GoodStage();
    Level(coins)["fields"]["levelType"] = 1;
    Children(coins).push_back(CoinsGroup(4, 4));
    EXPECT_EQ(Joined(Check(coins, {game::LevelType::Coins})), "");
    json boss = GoodStage();
    Level(boss)["fields"]["levelType"] = 2;
    Children(boss).push_back({{"template", "Boss"}, {"position", {0, 0, 12}}});
    EXPECT_EQ(Joined(Check(boss)), "");
    // Together with the failing hole at 5.2 in the next test, this one brackets the needed
    // distance of 5.4.
    json hole = GoodStage();  // 5.6 from the first place: clear of its reach
    Children(hole).push_back({{"template", "IceHole"}, {"position", {0, 0, -7.4}}});
    EXPECT_EQ(Joined(Check(hole)), "");
}

TEST_F(StageValidatorTest, EachBrokenRuleIsNamed) {
    struct Case {
        const char* what;
        // Takes the stage by reference and edits it in place.
        std::function<void(json&)> breakIt;
        const char* expected;  // a piece of one of the problems
        // Empty except in the case about the catalogue, where the stage itself is left untouched.
        checker::StageExpectation expectation;
    };
    const std::vector<Case> cases = {
        {"no Level", [](json& s) { s["objects"][0]["components"] = json::array(); }, "no Level component", {}},
        {"two Levels",
         [](json& s) { Children(s).push_back({{"name", "Second"}, {"components", json::array({Level(s)})}}); },
         "2 Level components", {}},
        {"Level below the root",
         [](json& s) {
             // Has to be a copy, because the next statement overwrites the slot it comes from.
             json inner = s["objects"][0];
             s["objects"][0] = {{"name", "Holder"}, {"children", json::array({inner})}};
         },
         "not on a root object", {}},
        {"no ice asset", [](json& s) { Children(s)[0]["name"] = "Rink"; }, "no ice asset", {}},
        {"ice without its tag",
         [](json& s) {
             // Keeps the id, so the Level's ice reference still resolves, and an ai_ice name,
             // since the plain name of the case before is reported as a missing ice asset. The
             // mesh has a size, which leaves the tag as the thing that is absent.
             Children(s)[0] = json::parse(R"({"id": "rink", "name": "ai_ice_plain", "components": [
                 {"type": "MeshFilter", "fields": {"kind": 1, "size": [20, 0.2, 40]}},
                 {"type": "MeshRenderer", "fields": {"materials": ["Graphics/Ice_Mat"]}}]})");
         },
         "'Stage/ai_ice_plain' has no IceFieldTag", {}},
        {"camera bounds without area",
         [](json& s) {
             // The reverse of the case above: the tag is present on a child, but no object of the
             // rink has a mesh that could give the bounds an area.
             Children(s)[0] = json::parse(R"({"id": "rink", "name": "ai_ice_empty",
                 "children": [{"name": "Field", "components": [{"type": "IceFieldTag"}]}]})");
         },
         "the camera bounds have no area", {}},
        {"no begin place", [](json& s) { Level(s)["fields"].erase("beginPlayerPlace"); }, "no begin place", {}},
        {"no gates", [](json& s) { Level(s)["fields"].erase("gates"); }, "no gates", {}},
        {"unknown puck", [](json& s) { Level(s)["fields"]["diskTemplate"] = "Puck"; }, "the puck template 'Puck'", {}},
        {"unpaired teleport",
         [](json& s) { Children(s)[5]["components"][0]["fields"].erase("connected"); },
         "the teleport 'Stage/TeleportB' at (7, 12) has no partner", {}},
        {"teleport pointing elsewhere",
         [](json& s) { Children(s)[5]["components"][0]["fields"]["connected"] = {{"ref", "t2"}}; },
         "'Stage/TeleportA' at (-7, -9) is paired with 'Stage/TeleportB' at (7, 12), which points to 'Stage/TeleportB' at (7, 12)", {}},
        {"coin count mismatch",
         [](json& s) {
             Level(s)["fields"]["levelType"] = 1;
             // Five coins are placed under a container that declares six.
             Children(s).push_back(CoinsGroup(6, 5));
         },
         "declares 6 coins, the stage holds 5", {}},
        {"coin stage without container",
         [](json& s) { Level(s)["fields"]["levelType"] = 1; }, "a coin stage without a CoinContainer", {}},
        {"boss stage without boss", [](json& s) { Level(s)["fields"]["levelType"] = 2; },
         "a boss stage without a BossObstacle", {}},
        {"boss on a simple stage",
         [](json& s) { Children(s).push_back({{"template", "Boss"}, {"position", {0, 0, 12}}}); },
         "a BossObstacle ('Stage/Boss') on a Simple stage", {}},
        {"type unlike the catalogue", [](json&) {}, "the Level is of type Simple but the catalogue lists the scene as Boss",
         {game::LevelType::Boss}},
        {"ice hole in a place's reach",
         // 5.2 from the first place: its grab radius 4, the hole's trigger 0.9 and the puck 0.5 need 5.4.
         [](json& s) { Children(s).push_back({{"template", "IceHole"}, {"name", "Hole"}, {"position", {0, 0, -7.8}}}); },
         "the ice hole 'Stage/Hole' at (0, -7.8) reaches into the circle of the place 'Stage/Place1' at (0, -13): 5.20 "
         "apart, at least 5.40 needed",
         {}},
        {"unknown component", [](json& s) { Children(s)[1]["components"] = json::array({{{"type", "Nonsense"}}}); },
         "Nonsense", {}},
    };
    for (const Case& c : cases) {
        // A fresh stage for each case keeps one breakage from showing up in the next.
        json stage = GoodStage();
        c.breakIt(stage);
        std::string problems = Joined(Check(stage, c.expectation));
        // Looks for a piece of the text, so further problems that follow from the same breakage do
        // not fail the case.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << ":\n" << problems;
    }
}

// Sets up the session by hand, because Check would write a stage first. The levels folder is empty
// here, so the scene pointer stays null and the one problem tells why.
TEST_F(StageValidatorTest, AMissingSceneIsReportedNotLoaded) {
    runner::SessionSettings settings;
    settings.contentDir = dir / "content";
    settings.dataDir = dir / "data";
    runner::GameSession session(settings);
    checker::LoadedStage loaded = checker::LoadStage("level_0010");
    EXPECT_EQ(loaded.scene, nullptr);
    EXPECT_EQ(Joined(loaded.problems), "not in the content\n");
}

}  // namespace
