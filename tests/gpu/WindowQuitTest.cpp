// Closing the window at any moment ends the game with its progress saved: the next start with
// the same data folder finds every level won before the window closed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "economy/StatisticsManager.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "gpu/OffscreenGl.h"
#include "runner/FramePresenter.h"
#include "runner/GameRunner.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace {

using testsupport::OffscreenGl;

TEST(WindowQuitTest, ClosingTheWindowMidLevelKeepsTheProgressMade) {
    ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why();
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 2;
    settings.dataDir = dir.Path();
    int won = 0;
    {
        runner::GameSession game(settings);
        runner::PresentSettings present;
        present.paced = false;
        runner::FramePresenter presenter(OffscreenGl::Get().Window(), OffscreenGl::Get().Renderer(), present);
        bool closed = false;
        game.afterFrame = [&] {
            // The window is closed a while into the run, whatever is happening then.
            if (!closed && engine::Time::FrameTime() > 75.3) {
                closed = true;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
            presenter.AfterFrame();
        };
        runner::GameRunSettings run;
        run.bot = true;
        run.levels = 1000;
        runner::GameRunner runner(game, run);
        for (const runner::LevelReport& level : runner.Run()) won += level.result == "won" ? 1 : 0;
        EXPECT_TRUE(closed);
        EXPECT_GT(presenter.FramesDrawn(), 1000);
        engine::Application::ResetQuit();
    }
    ASSERT_GE(won, 2) << "the bot wins a few levels before the window closes";
    runner::GameSession again(settings);
    EXPECT_EQ(game::StatisticsManager::CompletedLevelCount(), won);
}

}  // namespace
