#pragma once
// A test that uses the engine starts from an empty world and fresh clocks, and leaves nothing
// behind for the next test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Loop.h"
#include "engine/World.h"

namespace testsupport {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Clear();
        loop = std::make_unique<engine::Loop>();
    }
    void TearDown() override {
        engine::World::Get().Clear();
        loop.reset();
    }
    std::unique_ptr<engine::Loop> loop;
};

}  // namespace testsupport
