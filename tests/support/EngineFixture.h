#pragma once
// EngineFixture: each test starts from an empty engine world and clocks at zero, and leaves an
// empty world behind. Step the clock with `loop`.
#include <gtest/gtest.h>

#include "engine/Loop.h"
#include "engine/World.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Clear();
        engine::Tweens::Reset();
        engine::PhysicsWorld::Get().Reset();
        engine::Physics::ResetSettings();
        engine::Input::Reset();
        engine::ecs::EntityWorld::Default().Reset();
    }
    void TearDown() override {
        engine::World::Get().Clear();
        engine::Tweens::Reset();
        engine::PhysicsWorld::Get().Reset();
        engine::Physics::ResetSettings();
        engine::ecs::EntityWorld::Default().Reset();
    }

    engine::Loop loop;  // constructed per test: resets the clocks
};

}  // namespace testsupport
