// Code the frame calls back into may throw: the failure is logged by name, the callbacks after
// it still run and the frame goes on to its end, as for component calls, contacts, jobs and
// coroutines.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/Camera.h"
#include "engine/DesignerEvent.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class FailureContainmentTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Fixes the middle of the screen at (540, 960), the point the click case taps.
        Camera::SetScreenSize(1080, 1920);
    }
    void TearDown() override {
        // The UI system is reset while the engine fixture is still up, hence before the base
        // TearDown.
        UiSystem::Reset();
        EngineFixture::TearDown();
    }

public:
    // A button in the middle of the screen, on a canvas of its own.
    Button* MiddleButton(const char* name) {
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        SceneObject* o = SceneObject::Create(name);
        o->GetNode().SetParent(&canvas->GetNode(), false);
        auto* rt = o->AddComponent<RectTransform>();
        // 300 by 150 about the middle of the screen, so the tap at (540, 960) lands well inside.
        rt->sizeDelta = {300, 150};
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
};

[[noreturn]] void Boom() { throw std::runtime_error("boom"); }

TEST_F(FailureContainmentTest, AThrowingCallbackIsLoggedByNameAndTheFrameGoesOn) {
    struct Case {
        const char* what;
        // Sets up a callback that throws, then one due after it that counts into `later`.
        std::function<void(FailureContainmentTest&, Loop&, int& later)> arm;
        // Text that must appear in the log at error level, including the name of the callback that
        // failed.
        const char* logged;
    } cases[] = {
        {"a delayed call",
         [](FailureContainmentTest&, Loop&, int& later) {
             // Both calls have no delay and so fall due together. The string id appears in quotes
             // in the message, while the number 42 in the next case appears bare.
             Tweens::DelayedCall(0.0f, [] { Boom(); }).SetId("faultyCall");
             Tweens::DelayedCall(0.0f, [&later] { ++later; });
         },
         "tween 'faultyCall' OnComplete callback failed: boom"},
        {"a callback inside a sequence",
         [](FailureContainmentTest&, Loop&, int& later) {
             Tweens::NewSequence().AppendCallback([] { Boom(); }).AppendCallback([&later] { ++later; }).SetId(42);
         },
         "tween 42 sequence callback failed: boom"},
        {"a loop system",
         [](FailureContainmentTest&, Loop& frames, int& later) {
             // Both systems share a phase, so the counting one, added second, is the one a stopped
             // phase would lose.
             frames.AddSystem(LoopPhase::AfterUpdate, "faulty system", [] { Boom(); });
             frames.AddSystem(LoopPhase::AfterUpdate, "counting system", [&later] { ++later; });
         },
         "loop system 'faulty system' failed: boom"},
        {"a designer event on a click",
         [](FailureContainmentTest& t, Loop&, int& later) {
             // MiddleButton has to be public: the test body belongs to a class derived from the
             // fixture, and C++ refuses it protected access through a plain FailureContainmentTest
             // reference.
             Button* button = t.MiddleButton("CloseButton");
             // The binding supplies the words of the message: component and operation give
             // StorePanel.Close, and the target gives 'CloseButton'. What runs is the lambda, so
             // no StorePanel needs to exist.
             Binding binding;
             binding.target = &button->GetSceneObject();
             binding.component = "StorePanel";
             binding.operation = "Close";
             button->onClick.AddBound([] { Boom(); }, binding);
             button->onClick.AddListener([&later] { ++later; });
             Input::Tap({540, 960});
         },
         "designer event callback StorePanel.Close on 'CloseButton' failed: boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        // Each case starts from an empty world and no tweens. A tween left from the previous case
        // would count into that round's `later`, which no longer exists.
        World::Get().Clear();
        Tweens::Reset();
        // A loop per case keeps the systems one case adds from running in the next; the UI system
        // is installed into each new loop.
        Loop frames;
        UiSystem::Install(frames);
        int later = 0, framesEnded = 0;
        c.arm(*this, frames, later);
        // Added after the case's own callbacks and in another phase, so it counts a frame only if
        // the loop got past the failure.
        frames.AddSystem(LoopPhase::Render, "frame end", [&framesEnded] { ++framesEnded; });
        EXPECT_NO_THROW(frames.RunFrames(2));  // a tap is down one frame, up (the click) the next
        EXPECT_EQ(framesEnded, 2) << "the frame went on past the failure";
        // At least one, not exactly one: the counting system runs in both frames, while a delayed
        // call fires once.
        EXPECT_GE(later, 1) << "the callback due after the failing one ran";
        EXPECT_TRUE(log.Contains(c.logged, spdlog::level::err));
    }
}

TEST_F(FailureContainmentTest, AThrowingListenerDoesNotStopTheOnesAfterIt) {
    testsupport::LogCapture log;
    DesignerEvent<int> ev;
    std::vector<int> seen;
    ev.AddBound([&](int v) { seen.push_back(v); });
    // A plain listener has no binding to be named by, so its id is kept to build the expected
    // message.
    ListenerId faulty = ev.AddListener([](int) { Boom(); });
    ev.AddListener([&](int v) { seen.push_back(v * 10); });
    EXPECT_NO_THROW(ev.Invoke(3));
    // 3 comes from the bound callback before the failure, 30 from the listener after it, which
    // multiplies by ten.
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
    EXPECT_TRUE(log.Contains("designer event listener " + std::to_string(faulty) + " failed: boom",
                             spdlog::level::err));
}

}  // namespace
