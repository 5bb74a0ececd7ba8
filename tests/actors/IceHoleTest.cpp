#include <gtest/gtest.h>

#include "ActorFixture.h"
#include "actors/IceHole.h"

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
            hole->countText->text = "text";
        }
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
        loop.RunFor(1.0);
        EXPECT_NEAR(hole->FillAmount(), fills[i], 1e-5f);
        EXPECT_EQ(hole->FillColor(), hole->fillColor.Evaluate(fills[i]));
        EXPECT_NEAR(hole->countText->GetNode().LocalScale().x, 1, 1e-5f);  // back to its size
    }
    EXPECT_TRUE(hole->IsEnd());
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
    hole->IncreaseCatchedPucks();
    loop.RunFor(0.3);
    EXPECT_NEAR(hole->FillAmount(), 0.5f, 1e-5f);
}

TEST_F(IceHoleTest, MorePucksThanTheHoleHoldsKeepTheBarFull) {
    IceHole* hole = MakeHole(false);
    hole->puckCount = 1;
    hole->IncreaseCatchedPucks();
    EXPECT_TRUE(hole->IsEnd());
    hole->IncreaseCatchedPucks();
    loop.RunFor(0.3);
    EXPECT_FLOAT_EQ(hole->FillAmount(), 1);
}

}  // namespace
