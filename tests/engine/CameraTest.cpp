/*
 * Checks the camera's conversions between screen, viewport and world, and the smoothing of a
 * moving point. The camera tests share a portrait screen and a camera 20 units above the ground
 * plane, pitched 60 degrees down. They compare rays and points with positions worked out by
 * trigonometry or by a round trip. The smoothing test needs no camera and steps a point towards a
 * target.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineFixture {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        Camera::SetScreenSize(1080, 1920);
        cam = SceneObject::Create("cam")->AddComponent<Camera>();
        cam->GetNode().SetPosition({0, 20, 0});
        cam->GetNode().SetEulerAngles({60, 0, 0});  // looking down onto the ice, ahead along +z
    }
};

TEST_F(CameraTest, FrustumCornersAreOrderedBottomLeftTopLeftTopRightBottomRight) {
    auto c = cam->CalculateFrustumCorners({0, 0, 1, 1}, 10);
    EXPECT_LT(c[0].x, 0);
    EXPECT_LT(c[0].y, 0);
    EXPECT_LT(c[1].x, 0);
    EXPECT_GT(c[1].y, 0);
    EXPECT_GT(c[2].x, 0);
    EXPECT_GT(c[2].y, 0);
    EXPECT_GT(c[3].x, 0);
    EXPECT_LT(c[3].y, 0);
    // The corners are in the camera's own space: its height and pitch do not show in them, and z
    // is the distance asked for.
    for (auto& v : c) EXPECT_FLOAT_EQ(v.z, 10);
    // The half angle is 30 degrees, so at distance 10 the top edge lies about 5.77 up.
    EXPECT_NEAR(c[1].y, 10 * std::tan(30 * DEG2RAD), 1e-4);
}

TEST_F(CameraTest, ViewRaysMeetTheIceWhereTheyShould) {
    Plane ice({0, 1, 0}, {0, 0, 0});
    Ray centre = cam->ViewportPointToRay({0.5f, 0.5f});
    float d;
    ASSERT_TRUE(ice.Raycast(centre, d));
    Vec3 hit = centre.GetPoint(d);
    EXPECT_NEAR(hit.y, 0, 1e-4);
    // From a height of 20 at 60 degrees down, the centre ray lands about 11.55 ahead.
    EXPECT_NEAR(hit.z, 20 / std::tan(60 * DEG2RAD), 1e-3);  // in front of the camera
    Ray up{{0, 1, 0}, {0, 1, 0}};
    EXPECT_FALSE(ice.Raycast(up, d));
}

TEST_F(CameraTest, WorldToScreenAndBack) {
    Vec3 p{3, 0, 15};
    Vec3 s = cam->WorldToScreenPoint(p);
    // The depth in s.z is dropped here; meeting the plane y = 0, on which p lies, brings it back.
    Ray r = cam->ScreenPointToRay({s.x, s.y});
    Plane ice({0, 1, 0}, {0, 0, 0});
    float d;
    ASSERT_TRUE(ice.Raycast(r, d));
    Vec3 back = r.GetPoint(d);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-3);
    Vec3 ahead = cam->GetNode().Position() + cam->GetNode().Forward() * 7.0f;
    Vec3 v = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-5);
    EXPECT_NEAR(v.y, 0.5f, 1e-5);
    EXPECT_NEAR(v.z, 7, 1e-4);
    Vec3 w = cam->ViewportToWorldPoint({0.5f, 0.5f, 7});
    EXPECT_NEAR(glm::length(w - ahead), 0, 1e-3);
}

TEST(SmoothDampTest, ApproachesWithoutOvershootAndRespectsTheSpeedCap) {
    Vec3 pos{0, 0, 0}, vel{0, 0, 0}, target{100, 0, 0};
    float maxStep = 0;
    Vec3 last = pos;
    for (int i = 0; i < 600; ++i) {
        // vel carries the speed from one step to the next, so it must outlive the loop body.
        pos = SmoothDamp(pos, target, vel, 0.3f, 130, 1.0f / 60);
        maxStep = std::max(maxStep, glm::length(pos - last));
        ASSERT_LE(pos.x, 100.0f + 1e-4f);
        last = pos;
    }
    EXPECT_NEAR(pos.x, 100, 1e-3);
    // At 130 units a second, a step of 1/60 second may cover at most about 2.17.
    EXPECT_LE(maxStep, 130.0f / 60 + 1e-3);
}

}  // namespace
