/*
 * Exercises a hole that swallows a set number of pucks and shows its fill as an animated bar with
 * an optional counter. Each swallowed puck raises the count at once and starts an animation of the
 * fill towards count divided by capacity. The tests let the loop run before reading the fill, and
 * look at it mid-way where the animation itself matters. Text and bar are attached before the
 * first step, when the hole sets up its starting look.
 */
#include <gtest/gtest.h>

#include "ActorFixture.h"
#include "actors/IceHole.h"
#include "engine/render/Mesh.h"
#include "engine/render/RadialFill.h"
#include "engine/render/Renderer.h"

using namespace game;
using engine::Vec3;

namespace {

class IceHoleTest : public actorstest::ActorFixture {
protected:
    IceHole* MakeHole(bool withText) {
        engine::SceneObject* o = engine::SceneObject::Create("IceHole");
        o->SetTag("IceHole");
        auto* hole = o->AddComponent<IceHole>();
        hole->fillColor = ColorGradient({{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 1}}});
        hole->diameter = 2.5f;
        if (withText) {
            engine::SceneObject* t = engine::SceneObject::Create("Count");
            t->GetNode().SetParent(&o->GetNode(), false);
            hole->countText = t->AddComponent<engine::TextMesh>();
            // A placeholder that the hole has to overwrite with "0" on start; an empty or matching
            // text would hide a missing write.
            hole->countText->text = "text";
        }
        // The gradient, size and text must be in place by now, because the hole applies them in
        // its first frame.
        loop.Step();
        return hole;
    }
};

TEST_F(IceHoleTest, StartsEmptyWithAHiddenCountAtItsSize) {
    IceHole* hole = MakeHole(true);
    EXPECT_FLOAT_EQ(hole->FillAmount(), 0);
    EXPECT_EQ(hole->FillColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(hole->countText->text, "0");
    EXPECT_FLOAT_EQ(hole->countText->color.a, 0);
    EXPECT_EQ(hole->GetNode().LocalScale(), Vec3(2.5f));
    EXPECT_EQ(hole->puckCount, 3);
    EXPECT_FLOAT_EQ(hole->respawnDelay, 1);
}

TEST_F(IceHoleTest, ThreePucksFillTheBarInThirdsAndEndIt) {
    IceHole* hole = MakeHole(true);
    // The fill is the number swallowed divided by puckCount, which is 3 by default: 1/3, 2/3 and
    // then 1.
    const float fills[] = {1.0f / 3, 2.0f / 3, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(hole->IsEnd());
        hole->IncreaseCatchedPucks();
        EXPECT_EQ(hole->PucksCatched, i + 1);
        EXPECT_EQ(hole->countText->text, std::to_string(i + 1));
        loop.RunFor(0.1);
        // The count pops up: bigger than its size, and on its way to fully visible.
        EXPECT_GT(hole->countText->GetNode().LocalScale().x, 1.01f) << i;
        EXPECT_GT(hole->countText->color.a, 0) << i;
        // Long enough for both the bar and the pop to settle. The scale has to return to 1 each
        // time, or the text would grow with every puck.
        loop.RunFor(1.0);
        EXPECT_NEAR(hole->FillAmount(), fills[i], 1e-5f);
        EXPECT_EQ(hole->FillColor(), hole->fillColor.Evaluate(fills[i]));
        EXPECT_NEAR(hole->countText->GetNode().LocalScale().x, 1, 1e-5f);  // back to its size
    }
    EXPECT_TRUE(hole->IsEnd());
}

// The bar drawn around the hole: a ring that fills clockwise from the hole's forward as pucks
// go in, in the colour of its fill.
TEST_F(IceHoleTest, TheRingAroundTheHoleShowsTheFill) {
    // Assembled by hand because MakeHole steps the loop itself, which would start the hole before
    // the bar is connected.
    engine::SceneObject* o = engine::SceneObject::Create("IceHole");
    auto* hole = o->AddComponent<IceHole>();
    hole->fillColor = ColorGradient({{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 1}}});
    hole->puckCount = 2;
    engine::SceneObject* ring = engine::SceneObject::Create("Fill");
    ring->GetNode().SetParent(&o->GetNode(), false);
    ring->AddComponent<engine::MeshFilter>()->kind = engine::MeshKind::Custom;
    auto* renderer = ring->AddComponent<engine::MeshRenderer>();
    auto* bar = ring->AddComponent<engine::RadialFill>();
    bar->innerRadius = 1;
    bar->outerRadius = 1.2f;
    hole->fillImage = bar;
    loop.Step();
    EXPECT_TRUE(bar->FillMesh()->indices.empty()) << "empty at the start";
    hole->IncreaseCatchedPucks();
    loop.RunFor(0.5);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    const engine::Mesh& half = *bar->FillMesh();
    ASSERT_FALSE(half.indices.empty());
    for (const Vec3& v : half.vertices) {
        // Clockwise from forward, one puck of two covers the half from +z through +x to -z, so x
        // must not be negative. Vertices lie on one of the two radii, 1 or 1.2.
        EXPECT_GE(v.x, -1e-4f) << "half a ring lies on the +x side";
        float r = glm::length(v);
        EXPECT_TRUE(std::abs(r - 1) < 1e-4f || std::abs(r - 1.2f) < 1e-4f);
    }
    EXPECT_EQ(renderer->EffectiveColor(), hole->fillColor.Evaluate(0.5f));
}

TEST_F(IceHoleTest, AHoleWithoutCountTextStillFillsItsBar) {
    IceHole* hole = MakeHole(false);
    hole->IncreaseCatchedPucks();
    loop.RunFor(0.3);
    EXPECT_NEAR(hole->FillAmount(), 1.0f / 3, 1e-5f);
    EXPECT_EQ(hole->PucksCatched, 1);
}

TEST_F(IceHoleTest, QuickSwallowsEndOnTheLastFill) {
    IceHole* hole = MakeHole(false);
    hole->puckCount = 4;
    hole->IncreaseCatchedPucks();
    loop.RunFor(0.05);
    // Arrives while the bar is still moving towards 1/4. The new target is 2/4, and the first
    // animation must not pull the bar back to its own end value.
    hole->IncreaseCatchedPucks();
    loop.RunFor(0.3);
    EXPECT_NEAR(hole->FillAmount(), 0.5f, 1e-5f);
}

TEST_F(IceHoleTest, MorePucksThanTheHoleHoldsKeepTheBarFull) {
    IceHole* hole = MakeHole(false);
    hole->puckCount = 1;
    hole->IncreaseCatchedPucks();
    EXPECT_TRUE(hole->IsEnd());
    // Two pucks in a hole for one would give a fill of 2, which has to be limited to 1.
    hole->IncreaseCatchedPucks();
    loop.RunFor(0.3);
    EXPECT_FLOAT_EQ(hole->FillAmount(), 1);
}

}  // namespace
