/*
 * Tests two components that turn objects: one gives figures a yaw towards a target through jobs,
 * the other aims labels along the line to the camera. The figure tests run once without worker
 * threads and once with several, and must give the same angles both ways. Expected yaws are
 * computed here separately from the positions and compared modulo a full turn. The job's formula
 * is also checked by running it directly on a node, without the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ActorFixture.h"
#include "actors/LookAtObject.h"
#include "actors/TowardsCamera.h"
#include "engine/Camera.h"
#include "engine/jobs/Jobs.h"

using namespace game;
using engine::Vec3;

namespace {

// The yaw of a node's forward, in degrees [0, 360).
float Yaw(const engine::Node& n) {
    Vec3 f = n.Forward();
    // Taking x before z makes +z zero and +x 90 degrees. Results below zero are shifted by a full
    // turn, so -x gives -90 and then 270.
    float a = std::atan2(f.x, f.z) * engine::RAD2DEG;
    return a < 0 ? a + 360 : a;
}

float ExpectedYaw(const Vec3& from, const Vec3& to, float offset) {
    float a = std::atan2(to.x - from.x, to.z - from.z) * engine::RAD2DEG + offset;
    // The offset can push the sum past a full turn: a direction of 200 degrees would not arise
    // here, but 180 + 180 = 360 does and has to wrap to 0.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

void ExpectAngle(float a, float b, const char* what) {
    // Gives the shortest distance between two angles, so 359.9995 and 0 differ by 0.0005 and not
    // by almost 360. Adding 540 keeps the argument of fmod positive for angles within one turn.
    float d = std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f);
    EXPECT_LT(d, 1e-3f) << what << ": " << a << " vs " << b;
}

class LookAtObjectTest : public actorstest::ActorFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        // The worker count is shared by the whole process, so it is saved here and put back in
        // TearDown to keep this suite from affecting later tests.
        savedWorkers = engine::Jobs::WorkerCount();
        engine::Jobs::SetWorkerCount(GetParam());
    }
    void TearDown() override {
        engine::Jobs::SetWorkerCount(savedWorkers);
        ActorFixture::TearDown();
    }

    // A player at `at` (its node tilted, to show that only the yaw is written) whose figure
    // child faces `target`.
    LookAtObject* MakeFigure(const Vec3& at, engine::SceneObject* target) {
        engine::SceneObject* player = engine::SceneObject::Create("Player");
        player->GetNode().SetPosition(at);
        // With the parent turned by 30 degrees, a yaw written as a local rotation would come out
        // 30 degrees off in the world.
        player->GetNode().SetRotation(engine::AngleAxis(30, engine::VEC3_UP));
        engine::SceneObject* body = engine::SceneObject::Create("Body");
        body->GetNode().SetParent(&player->GetNode(), false);
        auto* look = body->AddComponent<LookAtObject>();
        look->SetLookAt(target);
        return look;
    }

    int savedWorkers = 0;
};

TEST_P(LookAtObjectTest, EveryFigureTurnsToThePuckWithTheOffset) {
    engine::SceneObject* puck = engine::SceneObject::Create("Puck");
    puck->GetNode().SetPosition(Vec3(1, 0.2f, 2));
    std::vector<LookAtObject*> figures;
    // Many figures on a widening spiral, at distances from 3 to 9.3, give the workers many jobs in
    // one frame and cover directions all around the puck.
    for (int i = 0; i < 64; ++i) {
        float a = static_cast<float>(i) * 0.7f;
        figures.push_back(MakeFigure(Vec3(std::cos(a) * (3 + i * 0.1f), 0, std::sin(a) * (3 + i * 0.1f)), puck));
    }
    for (int frame = 0; frame < 3; ++frame) {
        // The puck moves before the step, so a figure that used last frame's position would show a
        // wrong angle.
        puck->GetNode().SetPosition(Vec3(1 + frame, 0.2f, 2 - frame));
        loop.Step();
        for (LookAtObject* f : figures) {
            // The job has to be finished within the frame that scheduled it, or the rotation read
            // below could still be changing.
            EXPECT_FALSE(f->HasPendingJob());
            const engine::Node& n = f->GetNode();
            ExpectAngle(Yaw(n), ExpectedYaw(n.Position(), puck->GetNode().Position(), 180), "yaw");
            EXPECT_NEAR(n.Up().y, 1, 1e-5f);  // upright: the puck's height is ignored
        }
    }
}

TEST_P(LookAtObjectTest, ATargetStraightAboveGivesJustTheOffset) {
    engine::SceneObject* above = engine::SceneObject::Create("Above");
    above->GetNode().SetPosition(Vec3(4, 5, -1));
    LookAtObject* look = MakeFigure(Vec3(4, 0, -1), above);
    look->angleOffset = 75;
    loop.Step();
    // Seen from above, the target is at the figure's own position, so there is no direction to it.
    // The yaw part is then 0 and the offset of 75 remains.
    ExpectAngle(Yaw(look->GetNode()), 75, "yaw");
}

TEST_P(LookAtObjectTest, WithoutATargetNothingIsScheduledOrTurned) {
    LookAtObject* look = MakeFigure(Vec3(0), nullptr);
    engine::Quat before = look->GetNode().Rotation();
    loop.Step();
    EXPECT_FALSE(look->HasPendingJob());
    EXPECT_EQ(look->GetNode().Rotation(), before);
}

TEST_P(LookAtObjectTest, ADisabledFigureStopsTurning) {
    engine::SceneObject* puck = engine::SceneObject::Create("Puck");
    puck->GetNode().SetPosition(Vec3(0, 0, 5));
    LookAtObject* look = MakeFigure(Vec3(0), puck);
    loop.Step();
    look->SetEnabled(false);
    look->GetNode().SetRotation(engine::QUAT_IDENTITY);  // the game turns the figure itself
    puck->GetNode().SetPosition(Vec3(5, 0, 0));
    loop.Step();
    // Compared exactly: the puck now stands towards +x, so a figure still following it would have
    // turned.
    EXPECT_EQ(look->GetNode().Rotation(), engine::QUAT_IDENTITY);
}

INSTANTIATE_TEST_SUITE_P(Workers, LookAtObjectTest, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("SingleThreaded") : std::string("Parallel");
                         });

TEST(LookAtJobTest, YawIsTheAngleFromForwardTowardsRightPlusTheOffset) {
    struct Case {
        Vec3 target;
        float offset;
        float yaw;
    } cases[] = {
        {{0, 0, 5}, 0, 0}, {{5, 0, 0}, 0, 90}, {{0, 0, -5}, 0, 180}, {{-5, 0, 0}, 0, 270},
        {{0, 0, 5}, 180, 180}, {{5, 0, 5}, 180, 225}, {{0, 3, 0}, 180, 180}, {{0, -3, 0}, 30, 30},
    };
    // There is no fixture in this test, so it empties the world itself, both before and after.
    engine::World::Get().Clear();
    engine::SceneObject* o = engine::SceneObject::Create("Node");
    for (const Case& c : cases) {
        // The node stays at the origin, so the target doubles as the direction to it: (5, 0, 5) is
        // 45 degrees, and the offset of 180 makes it 225. One node serves all cases, so a result
        // must not build on the rotation left by the one before.
        LookAtObject::LookAtJob job{c.offset, c.target};
        job.Execute(0, o->GetNode());
        ExpectAngle(Yaw(o->GetNode()), c.yaw, "yaw");
        // The quaternion the figure gets is a pure turn about y.
        engine::Quat q = o->GetNode().Rotation();
        EXPECT_NEAR(q.x, 0, 1e-6f);
        EXPECT_NEAR(q.z, 0, 1e-6f);
    }
    engine::World::Get().Clear();
}

// --- TowardsCamera ------------------------------------------------------------------------

class TowardsCameraTest : public actorstest::ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        engine::SceneObject* cam = engine::SceneObject::Create("Camera");
        cam->GetNode().SetPosition(Vec3(0, 10, -10));
        // The camera has to exist before a label is made, since a label created without one does
        // not turn later. It is left unrotated, so the expected directions come from its position
        // and not from where it points.
        cam->AddComponent<engine::Camera>();
    }
    TowardsCamera* MakeLabel(ForwardDirection d) {
        engine::SceneObject* o = engine::SceneObject::Create("Label");
        o->GetNode().SetPosition(Vec3(2, 1, 3));
        auto* t = o->AddComponent<TowardsCamera>();
        t->forwardDirection = d;
        return t;
    }
};

TEST_F(TowardsCameraTest, ForwardFacesTheCameraAndBackwardFacesTheWayItLooks) {
    TowardsCamera* front = MakeLabel(ForwardDirection::Forward);
    TowardsCamera* back = MakeLabel(ForwardDirection::Backward);
    loop.Step();
    Vec3 toCamera = engine::Normalize(Vec3(0, 10, -10) - Vec3(2, 1, 3));
    Vec3 f = front->GetNode().Forward();
    Vec3 b = back->GetNode().Forward();
    // For unit vectors a dot product of 1 means the same direction. Here the line from label to
    // camera is (-2, 9, -13) before normalizing.
    EXPECT_NEAR(glm::dot(f, toCamera), 1, 1e-5f);
    EXPECT_NEAR(glm::dot(b, -toCamera), 1, 1e-5f);
}

TEST_F(TowardsCameraTest, ALabelMadeWithoutACameraStaysAsItIs) {
    // Removes the camera made in SetUp. The late one appears before the first step and still has
    // no effect, so the lookup belongs to the label's creation and not to its first frame.
    engine::World::Get().Clear();
    TowardsCamera* label = MakeLabel(ForwardDirection::Forward);
    engine::SceneObject* cam = engine::SceneObject::Create("LateCamera");
    cam->AddComponent<engine::Camera>();
    loop.Step();
    EXPECT_EQ(label->GetNode().Rotation(), engine::QUAT_IDENTITY);
}

}  // namespace
