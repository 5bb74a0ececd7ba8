#pragma once
// Shared by the tween tests: a clean manager and a seeded generator per test, and short ways to
// run the two clocks. Step sizes are binary fractions so that time sums are exact.
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"

namespace tweentest {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Tweens::Reset();
        engine::Tweens::defaultEase = engine::Ease::OutQuad;
        engine::Random::InitState(1234);
    }
    void TearDown() override {
        engine::Tweens::Reset();
        engine::Tweens::defaultEase = engine::Ease::OutQuad;
    }

    static void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) engine::Tweens::Update(engine::UpdateClock::Frame, dt);
    }
    static void Frame(float dt = 0.25f) { engine::Tweens::Update(engine::UpdateClock::Frame, dt); }
    static void FixedStep(float dt = 0.25f) { engine::Tweens::Update(engine::UpdateClock::Fixed, dt); }
};

// A scene-object stand-in: its life ends when the test says so.
class Target : public engine::Object {
public:
    float value = 0.0f;
    engine::Vec3 position{0.0f};
};

}  // namespace tweentest
