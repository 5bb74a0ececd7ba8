#pragma once
// The crowd's entity components: plain values, no behaviour (CrowdSystems.h moves them).
//
// A viewer holds the handle of its own shadow: the shadow scale system pairs them by that
// handle, never by where the two happen to sit in storage (which a removal reorders).
#include <cstdint>

#include "engine/ecs/Entity.h"
#include "engine/Math.h"
#include "util/FloatMinMax.h"

namespace game {

// One seat still to be filled: the spawn system makes its viewer and shadow.
struct CrowdSpawnData {
    std::int32_t groupID = 0;
    float duration = 1;  // seconds of a viewer's rise
    float height = 1;
    float scale = 1;
    Korvex::FloatMinMax jumpStrength;
    Korvex::FloatMinMax shadowSizeRange;
    engine::ecs::Entity shadowTemplate;
    engine::ecs::Entity viewerTemplate;
    engine::ecs::Entity cullBlock;       // the culling block of the seat's part of the stand
    engine::Vec3 initPosition{0, 0, 0};  // world position of the seat
};

struct ViewerData {
    std::int32_t direction = 1;  // +1 rising, -1 falling
    float unitDistance = 0;      // 0..1: the puck's distance to the gates relative to the reference
    float progress = 0;          // eased phase of the jump, 0..1
    float time = 0;              // seconds, 0..duration
    float duration = 1;
    float height = 1;
    float size = 1;       // the viewer's scale, also its rest height above its floor
    float startPosY = 0;  // floor height under the viewer
    Korvex::FloatMinMax jumpStrength;
    engine::ecs::Entity shadow;  // this viewer's shadow
};

// The stage a viewer or shadow belongs to: the identity number of its Level.
struct CrowdGroup {
    std::int32_t value = 0;
};

struct ShadowData {
    Korvex::FloatMinMax sizeRange{0.5f, 1.5f};
};

// A request to move one stage's crowd along the world z axis.
struct CrowdOffset {
    std::int32_t groupID = 0;
    float value = 0;
};

// A request to remove one stage's crowd.
struct CrowdCleanupData {
    std::int32_t groupID = 0;
};

}  // namespace game
