#include <gtest/gtest.h>

#include <stdexcept>

#include "runner/GameSession.h"
#include "runner/StageRunner.h"
#include "support/TempDir.h"

namespace {

// The game's own scenes are in the content but are not stages: asked to play one, the runner
// says so instead of running out its time on nothing and calling it unfinished.
TEST(StageRunnerTest, RefusesASceneThatIsNotAStageNamingIt) {
    for (const char* scene : {"Game", "Boot"}) {
        SCOPED_TRACE(scene);
        testsupport::TempDir dir;
        runner::SessionSettings settings;
        settings.seed = 1;
        settings.dataDir = dir.Path();
        runner::GameSession session(settings);
        runner::StageSettings stage;
        stage.stage = scene;
        stage.bot = true;
        try {
            runner::StageRunner(session, stage).Run();
            ADD_FAILURE() << "played";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + scene + "' is not a stage"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
