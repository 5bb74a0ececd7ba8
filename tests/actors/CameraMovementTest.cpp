// The camera's allowed region and left/right limits, from a real camera's view projected onto
// the ice: the game scene's camera (20 above the ice, 45 degrees down, a 40-degree view on a
// portrait screen).
#include <cmath>

#include "ActorFixture.h"
#include "actors/CameraMovement.h"
#include "engine/Camera.h"
#include "support/LogCapture.h"

namespace actorstest {
namespace {

using engine::Bounds;
using engine::Vec3;
using game::CameraMovement;

class CameraMovementTest : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        engine::Camera::SetScreenSize(1080, 1920);
        engine::SceneObject* o = engine::SceneObject::Create("Main Camera");
        o->GetNode().SetEulerAngles({45, 0, 0});
        auto* camera = o->AddComponent<engine::Camera>();
        camera->fieldOfView = 40;
        movement = o->AddComponent<CameraMovement>();
        movement->CalculateCameraBounds();
    }

    // The limits for `box`, and the target corrected at depth `mainZ` of it.
    Vec3 Corrected(const Bounds& box, const Vec3& target, float mainZ) {
        movement->OnNextBounds(box);
        return movement->CameraTargetCorrection(target, mainZ, {box.Min().z, box.Max().z});
    }

    CameraMovement* movement = nullptr;
};

TEST_F(CameraMovementTest, TheViewMeetsTheIceWhereTheGeometrySays) {
    const auto& p = movement->Projection();
    EXPECT_NEAR(p.focusPoint.z, 20.0f, 1e-3f);  // 20 / tan 45
    EXPECT_NEAR(p.focusPoint.x, 0.0f, 1e-4f);
    // The near edge of the view is 65 degrees down: about 20 / tan 65 ahead of the camera (the
    // corner rays aim at the far-plane corner less the camera position, a little steeper).
    EXPECT_NEAR(CameraMovement::VisibleCameraDistance, 20 / std::tan(65 * engine::DEG2RAD), 0.3f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.boundPoints[static_cast<std::size_t>(i)].y, 0.0f, 1e-3f);
    // Bottom corners nearer than the top ones; left ones on -x.
    EXPECT_LT(p.boundPoints[0].z, p.boundPoints[1].z);
    EXPECT_LT(p.boundPoints[0].x, 0);
    EXPECT_GT(p.boundPoints[3].x, 0);
}

TEST_F(CameraMovementTest, ATargetInsideAWideLevelIsNotMoved) {
    Bounds wide = Bounds::FromMinMax({-80, 0, -200}, {80, 0, 200});
    movement->OnNextBounds(wide);
    Vec3 inside = movement->AllowedRegion().center + Vec3(1.5f, 3, -2);
    Vec3 r = movement->CameraTargetCorrection(inside, inside.z, {wide.Min().z, wide.Max().z});
    EXPECT_EQ(r, Vec3(inside.x, 0, inside.z));
    // The camera hovers deltaY above it and deltaY * sin(pitch) behind.
    Vec3 at = movement->SetTarget(r);
    EXPECT_NEAR(at.y, 20.0f, 1e-4f);
    EXPECT_NEAR(at.z, r.z - 20 * std::sin(45 * engine::DEG2RAD), 1e-3f);
    movement->deltaY = 30;
    at = movement->SetTarget(r);
    EXPECT_NEAR(at.y, 30.0f, 1e-4f);
    EXPECT_NEAR(at.z, r.z - 30 * std::sin(45 * engine::DEG2RAD), 1e-3f);
}

TEST_F(CameraMovementTest, TheLeftRightLimitFollowsThePuckDepth) {
    Bounds box = Bounds::FromMinMax({-30, 0, -100}, {30, 0, 100});
    Korvex::Vector3MinMax top, bottom;
    movement->SetCameraBounds(box, top, bottom);
    // The far corners of the view spread wider, so the far limits are narrower.
    ASSERT_LT(top.max.x - top.min.x, bottom.max.x - bottom.min.x);
    struct Row {
        float mainZ;
        float right, left;
    } rows[] = {
        {100, top.max.x, top.min.x},
        {-100, bottom.max.x, bottom.min.x},
        {0, (top.max.x + bottom.max.x) / 2, (top.min.x + bottom.min.x) / 2},
        {500, top.max.x, top.min.x},  // beyond the far edge: the far limits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mainZ);
        EXPECT_NEAR(Corrected(box, {1000, 0, 5}, row.mainZ).x, row.right, 1e-3f);
        EXPECT_NEAR(Corrected(box, {-1000, 0, 5}, row.mainZ).x, row.left, 1e-3f);
        EXPECT_FLOAT_EQ(Corrected(box, {1000, 0, 5}, row.mainZ).z, 5.0f);
    }
}

TEST_F(CameraMovementTest, ALevelNarrowerThanTheViewFixesTheCameraAtItsMiddle) {
    for (float centre : {0.0f, 10.0f, -7.5f}) {
        SCOPED_TRACE(centre);
        Bounds narrow = Bounds::FromMinMax({centre - 1, 0, -100}, {centre + 1, 0, 100});
        Korvex::Vector3MinMax top, bottom;
        movement->SetCameraBounds(narrow, top, bottom);
        EXPECT_NEAR(bottom.min.x, centre, 1e-3f);
        EXPECT_NEAR(bottom.max.x, centre, 1e-3f);
        EXPECT_NEAR(top.min.x, centre, 1e-3f);
        EXPECT_NEAR(top.max.x, centre, 1e-3f);
        movement->OnNextBounds(narrow);
        EXPECT_NEAR(movement->AllowedRegion().Min().x, centre, 1e-3f);
        EXPECT_NEAR(movement->AllowedRegion().Max().x, centre, 1e-3f);
        for (float x : {-50.0f, centre, 50.0f})
            for (float z : {-100.0f, 0.0f, 100.0f}) EXPECT_NEAR(Corrected(narrow, {x, 0, z}, z).x, centre, 1e-3f);
    }
}

TEST_F(CameraMovementTest, ALevelShorterThanTheViewFixesTheCameraDepth) {
    Bounds shortBox = Bounds::FromMinMax({-80, 0, -5}, {80, 0, 5});
    movement->OnNextBounds(shortBox);
    const Bounds& region = movement->AllowedRegion();
    EXPECT_NEAR(region.Min().z, region.Max().z, 1e-3f);
    EXPECT_GT(region.Max().x, region.Min().x);
}

TEST_F(CameraMovementTest, AnUnknownPuckStateIsLoggedAndIgnored) {
    Vec3 before = movement->Target();
    testsupport::LogCapture log;
    movement->DiskStateChange(static_cast<game::DiskState>(9));
    EXPECT_TRUE(log.Contains("DiskState error", spdlog::level::err));
    EXPECT_EQ(movement->Target(), before);
}

}  // namespace
}  // namespace actorstest
