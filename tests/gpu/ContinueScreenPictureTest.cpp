// The continue screen drawn offscreen over a stage ready for play, as a phone shows it: the buy
// button, green, is drawn where the screen lays it out when the coins cover the price and is
// not drawn when they do not; "No thanks" is there either way. With RR_PICTURES set to a folder,
// the pictures are kept there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/GameLogic.h"
#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/render/PngFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "gpu/OffscreenGl.h"
#include "progression/AddressableManager.h"
#include "runner/GameSession.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/ContinuePanel.h"
#include "ui/Panel.h"

using testsupport::OffscreenGl;
using testsupport::Picture;
using testsupport::Rgb;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

bool IsBuyGreen(Rgb c) { return c.g > 140 && c.r < 110 && c.b < 140; }
bool IsDeclineGrey(Rgb c) { return c.r > 110 && c.r < 170 && c.b > c.r && c.g > c.r - 10; }

class ContinueScreenPicture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why(); }
    void TearDown() override { EXPECT_FALSE(log.Contains("OpenGL error", spdlog::level::err)); }

    // A point of the button's face clear of its label: near its left edge, half way up.
    static engine::Vec3 Face(engine::ui::Button* button) {
        const auto& r = button->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        return {r.min.x + 0.05f * r.Size().x, r.Center().y, 1};
    }
    static void Keep(const Picture& p, const char* name) {
        const char* dir = std::getenv("RR_PICTURES");
        if (!dir) return;
        std::string error;
        EXPECT_TRUE(engine::WritePng(std::filesystem::path(dir) / name, p.width, p.height, p.rgba, error))
            << error;
    }

    testsupport::LogCapture log;
    testsupport::TempDir dir;
};

TEST_F(ContinueScreenPicture, TheBuyButtonIsDrawnOnlyWhenTheCoinsCoverThePrice) {
    runner::SessionSettings settings;
    settings.seed = 1;
    settings.dataDir = dir.Path();
    runner::GameSession session(settings);
    engine::Camera::SetScreenSize(WIDTH, HEIGHT);
    session.LoadGameScene(false);
    game::AddressableManager::Instance()->startingLevel = "test_stage_goal";
    for (int i = 0; i < 600 && game::GameLogic::GetGameState() != game::GameState::WaitInput; ++i)
        session.Step();
    ASSERT_EQ(game::GameLogic::GetGameState(), game::GameState::WaitInput);

    game::ContinuePanel* screen = engine::World::Get().FindObjectOfType<game::ContinuePanel>(true);
    ASSERT_NE(screen, nullptr);
    engine::ui::Button *buy = nullptr, *decline = nullptr;
    for (auto* b : screen->GetSceneObject().GetComponentsInChildren<engine::ui::Button>(true)) {
        if (b->GetSceneObject().Name() == "BuyButton") buy = b;
        if (b->GetSceneObject().Name() == "NoThanksButton") decline = b;
    }
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(decline, nullptr);
    const int price = game::GameManager::Instance()->GetCost();

    struct Case {
        int coins;
        bool offered;
        const char* picture;
    } cases[] = {{price, true, "continue_offer.png"}, {price - 10, false, "continue_no_offer.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        game::StatisticsManager::SetCoinsCount(c.coins);
        screen->GetComponent<game::Panel>()->Hide(true);
        screen->Show();
        for (int i = 0; i < 60; ++i) session.Step();  // the screen's show is over
        Picture p = OffscreenGl::Get().Draw(WIDTH, HEIGHT);
        Keep(p, c.picture);
        EXPECT_EQ(IsBuyGreen(p.AtScreen(Face(buy))), c.offered);
        EXPECT_TRUE(IsDeclineGrey(p.AtScreen(Face(decline))));
    }
}

}  // namespace
