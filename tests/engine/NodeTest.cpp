/*
 * Checks how nodes combine their poses and keep their tree: world positions through parents,
 * reparenting, lookup by name or path, sibling order and turning. Each test builds a small
 * hierarchy of scene objects, changes one node and reads the effect on another or on the same one.
 * Expected positions are compared within a small tolerance, because they come out of chained
 * rotations.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class NodeTest : public testsupport::EngineFixture {};

TEST_F(NodeTest, ChildFollowsParentPose) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child");
    Node& p = parent->GetNode();
    Node& c = child->GetNode();
    // With false the child keeps its local pose, and the local position set next is measured from
    // the parent.
    c.SetParent(&p, false);
    c.SetLocalPosition({0, 0, 2});
    p.SetPosition({1, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    // The parent's yaw turns the local (0, 0, 2) into (2, 0, 0), and its position adds 1 along x.
    ExpectVec(c.Position(), {3, 0, 0});
    ExpectVec(c.Forward(), {1, 0, 0});
    p.SetLocalScale({2, 2, 2});
    // The parent's scale doubles the offset from 2 to 4, so x becomes 1 + 4 = 5. The inverse below
    // has to undo the scale as well.
    ExpectVec(c.Position(), {5, 0, 0});
    ExpectVec(p.InverseTransformPoint(c.Position()), {0, 0, 2});
}

TEST_F(NodeTest, SetParentKeepsWorldPoseByDefault) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child");
    parent->GetNode().SetPosition({5, 0, 5});
    parent->GetNode().SetEulerAngles({0, 45, 0});
    child->GetNode().SetPosition({1, 2, 3});
    child->GetNode().SetParent(&parent->GetNode());
    ExpectVec(child->GetNode().Position(), {1, 2, 3});
    // Detaching must keep the world pose too, although the parent's offset and 45 degree turn no
    // longer apply.
    child->GetNode().SetParent(nullptr);
    ExpectVec(child->GetNode().Position(), {1, 2, 3});
}

TEST_F(NodeTest, PoseVersionChangesWhenAnAncestorMoves) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    b->GetNode().SetParent(&a->GetNode());
    (void)b->GetNode().Position();
    // Taken after a read of the position, so the pose is up to date. The version must then change
    // by the parent's move alone, before anyone reads b's position again.
    auto before = b->GetNode().PoseVersion();
    a->GetNode().Translate({1, 0, 0});
    EXPECT_NE(b->GetNode().PoseVersion(), before);
    ExpectVec(b->GetNode().Position(), {1, 0, 0});
}

TEST_F(NodeTest, FindByNameAndPathAndSiblingOrder) {
    auto* root = SceneObject::Create("root");
    auto* a = SceneObject::Create("A");
    auto* b = SceneObject::Create("B");
    auto* deep = SceneObject::Create("Deep");
    a->GetNode().SetParent(&root->GetNode());
    b->GetNode().SetParent(&root->GetNode());
    deep->GetNode().SetParent(&b->GetNode());
    EXPECT_EQ(root->GetNode().Find("B/Deep"), &deep->GetNode());
    EXPECT_EQ(root->GetNode().Find("Deep"), nullptr);  // only direct children by plain name
    EXPECT_EQ(root->GetNode().Find("B/Nope"), nullptr);
    // Moving B to the front pushes A from index 0 to 1.
    b->GetNode().SetSiblingIndex(0);
    EXPECT_EQ(root->GetNode().GetChild(0), &b->GetNode());
    EXPECT_EQ(a->GetNode().GetSiblingIndex(), 1);
}

TEST_F(NodeTest, ParentingUnderADescendantIsRefused) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    b->GetNode().SetParent(&a->GetNode());
    // Would close a loop in which each node is the other's ancestor. The call changes nothing, and
    // the first link stays.
    a->GetNode().SetParent(&b->GetNode());
    EXPECT_EQ(a->GetNode().Parent(), nullptr);
    EXPECT_EQ(b->GetNode().Parent(), &a->GetNode());
}

TEST_F(NodeTest, RotateAroundAndLookAt) {
    auto* o = SceneObject::Create("o");
    Node& n = o->GetNode();
    n.SetPosition({0, 0, 1});
    // Moves the node round the point and turns it by the same angle, so its forward changes along
    // with its position.
    n.RotateAround({0, 0, 0}, VEC3_UP, 90);
    ExpectVec(n.Position(), {1, 0, 0});
    ExpectVec(n.Forward(), {1, 0, 0});
    // From (1, 0, 0) the target lies at an offset of (0, 0, 5), so the node ends up facing
    // straight along +z.
    n.LookAt({1, 0, 5});
    ExpectVec(n.Forward(), {0, 0, 1});
}

}  // namespace
