#pragma once
// The crowd's five systems, in the default entity world, in this order every frame:
//
//   CrowdSpawnSystem        spawn requests -> viewer and shadow, recorded for the next frame's
//                           initialization (viewers appear the frame after their request)
//   CrowdOffsetSystem       one offset request -> its group moved along z, played back at once
//   CrowdJumpSystem         every viewer's jump, one job call each, after the offsets
//   CrowdShadowScaleSystem  every shadow scaled by its own viewer's jump, after the jumps
//   CrowdCleanupSystem      one cleanup request -> its group destroyed, played back at once
//
// The jump follows the current stage's puck (in a coin level, the coins collected): the closer
// to the gates, the higher. Offset and cleanup handle one request a frame; a second request of
// the same kind waits for the next frame.
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntitySystem.h"
#include "engine/Math.h"

namespace engine::ecs {
class EntityWorld;
}

namespace game {

class Level;
struct ViewerData;

class CrowdSpawnSystem final : public engine::ecs::EntitySystem {
public:
    static constexpr int ORDER = 100;
    int Order() const override { return ORDER; }
    const char* Name() const override { return "CrowdSpawnSystem"; }
    void OnUpdate(engine::ecs::EntityWorld& world) override;

private:
    std::vector<std::uint32_t> _requests;
};

class CrowdOffsetSystem final : public engine::ecs::EntitySystem {
public:
    static constexpr int ORDER = 200;
    int Order() const override { return ORDER; }
    const char* Name() const override { return "CrowdOffsetSystem"; }
    void OnUpdate(engine::ecs::EntityWorld& world) override;

private:
    engine::ecs::CommandBuffer _commands;
};

class CrowdJumpSystem final : public engine::ecs::EntitySystem {
public:
    static constexpr int ORDER = 300;
    // Viewers a batch: below it the stands are jumped on the frame's own thread. Measured with
    // CrowdJumpAndShadow on 4 cores: 10,000 viewers cut into batches of 1,024 or 4,096 took 1.7
    // to 2.4 times as long on 3 workers as inline; 100,000 in batches of 16,384 take 0.7 times
    // as long. A stage seats a few hundred, so a real frame always jumps them inline.
    static constexpr std::size_t BATCH = 16384;
    int Order() const override { return ORDER; }
    const char* Name() const override { return "CrowdJumpSystem"; }
    void OnUpdate(engine::ecs::EntityWorld& world) override;

    // The stage whose puck every crowd follows (set by the level manager on each activation).
    engine::Ref<Level> currentLevel;

    // The reference points of `level` now: false when it cannot be followed (no puck, no gates).
    static bool ReferencePoints(const Level& level, engine::Vec3& puck, engine::Vec3& gates, float& reference);
    // One viewer's step of `deltaTime` with the puck `distance` from the gates; returns its height.
    static float Jump(ViewerData& viewer, float distance, float reference, float deltaTime);
    // The same with the relative distance (0 at the gates, 1 at or beyond the reference) given.
    static float Jump(ViewerData& viewer, float unitDistance, float deltaTime);
    static float UnitDistance(float distance, float reference);
    // Schedules every viewer's jump of the world's delta time, the puck `distance` from the gates.
    void Schedule(engine::ecs::EntityWorld& world, float distance, float reference);
};

class CrowdShadowScaleSystem final : public engine::ecs::EntitySystem {
public:
    static constexpr int ORDER = 400;
    // Cut as the jump is (the same viewers, the same batches): each range of shadows is scaled
    // on the thread that has just jumped its viewers.
    static constexpr std::size_t BATCH = CrowdJumpSystem::BATCH;
    int Order() const override { return ORDER; }
    const char* Name() const override { return "CrowdShadowScaleSystem"; }
    void OnUpdate(engine::ecs::EntityWorld& world) override;

    // A shadow's scale for its viewer's phase.
    static float ShadowScale(const ViewerData& viewer, float sizeMin, float sizeMax);
};

class CrowdCleanupSystem final : public engine::ecs::EntitySystem {
public:
    static constexpr int ORDER = 500;
    int Order() const override { return ORDER; }
    const char* Name() const override { return "CrowdCleanupSystem"; }
    void OnUpdate(engine::ecs::EntityWorld& world) override;

private:
    engine::ecs::CommandBuffer _commands;
};

class CrowdSystems {
public:
    // Makes the five systems in `world` (the ones it does not have yet).
    static void AddTo(engine::ecs::EntityWorld& world);
    // The default world's jump system, made with the others when missing.
    static CrowdJumpSystem& Jump();
};

}  // namespace game
