// Content files are read the careful way: a FIFO or a device where a scene, a template or a
// resource should be is a problem of that file, never a hang or an endless read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/data/Assets.h"
#include "engine/data/JsonFile.h"
#include "engine/data/SceneData.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// One row of the table: the file to put on disk and what ReadJsonFile must say about it. why is a
// fragment of the message and is looked at only when ok is false.
struct JsonFileCase {
    const char* name;
    const char* content;  // nullptr: a FIFO; "dev": /dev/zero
    bool ok;
    const char* why;
};

class JsonFileTest : public testing::TestWithParam<JsonFileCase> {};

TEST_P(JsonFileTest, ReadsOnlyARegularFileOfJson) {
    const JsonFileCase& c = GetParam();
    testsupport::TempDir dir;
    std::filesystem::path file = dir / "thing.json";
    // The null check has to come first, because building a std::string from a null pointer is
    // undefined. Nobody opens the FIFO for writing, so a plain blocking open would wait here
    // forever.
    if (c.content == nullptr)
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    else if (std::string(c.content) == "dev")
        file = "/dev/zero";
    else
        std::ofstream(file, std::ios::binary) << c.content;
    nlohmann::json doc;
    std::string why;
    EXPECT_EQ(engine::data::ReadJsonFile(file, doc, why), c.ok) << why;
    if (c.ok) {
        EXPECT_TRUE(doc.is_object());
    } else {
        // A substring is enough, so the device row passes whatever kind of file the message names
        // after the colon.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// The name of each row becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Content, JsonFileTest,
    testing::Values(JsonFileCase{"object", "{\"objects\": []}", true, ""},
                    JsonFileCase{"broken", "{\"objects\": [", false, "is not valid JSON"},
                    JsonFileCase{"fifo", nullptr, false, "cannot be read: a FIFO"},
                    JsonFileCase{"device", "dev", false, "cannot be read:"}),
    [](const testing::TestParamInfo<JsonFileCase>& param) { return std::string(param.param.name); });

TEST(JsonFileTest, AFifoInTheContentIsAProblemOfItsSceneAndResource) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "resources" / "Lists");
    ASSERT_EQ(mkfifo((dir / "scenes" / "Stuck.scene.json").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir / "resources" / "Lists" / "Stuck.json").c_str(), 0644), 0);

    engine::data::SceneData scene = engine::data::ParseSceneFile((dir / "scenes" / "Stuck.scene.json").string(), "Stuck.scene.json");
    // Exactly one problem: the unreadable file is reported once, with no follow-up errors about
    // its missing content.
    ASSERT_EQ(scene.problems.size(), 1u);
    EXPECT_NE(scene.problems[0].find("Stuck.scene.json: cannot be read: a FIFO"), std::string::npos) << scene.problems[0];

    // Must exist before LoadResource runs, since the failure shows only as a null result and a
    // logged error.
    testsupport::LogCapture log;
    engine::Assets::Get().SetContentRoot(dir.Path());
    EXPECT_EQ(engine::Assets::Get().LoadResource("Lists/Stuck"), nullptr);
    EXPECT_TRUE(log.Contains("resource 'Lists/Stuck' cannot be read: a FIFO", spdlog::level::err));
    engine::Assets::Get().Clear();
}

}  // namespace
