// The game logic's end: what it started on objects that outlive it stops calling it, and what it
// made for itself goes with it.
#include "PlayFixture.h"
#include "progression/GameConfig.h"

namespace playtest {
namespace {

using engine::Vec3;
using game::GameLogic;

class GameLogicLifetime : public PlayFixture {
protected:
    // Ends the game logic component (its scene object and the stage stay) and lets the engine
    // carry the destruction out.
    void DestroyLogic() {
        engine::Ref<GameLogic> logic(&Logic());
        engine::Destroy(&Logic());
        Step();
        ASSERT_FALSE(logic);
    }
};

// A puck sinking into a hole is moved by a tween that then calls the game logic back (to give the
// puck back, or to lose the level). The puck outlives the logic; the sinking must not call a logic
// that has gone: it stops where the logic went, and the puck never comes back.
TEST_F(GameLogicLifetime, ASinkingPuckStopsCallingAGoneLogic) {
    StartStage("test_stage_devices");
    ASSERT_TRUE(StepUntilHeld());
    MakeThrows(1, {6, 0.15f, -6});  // onto the devices stage's first hole
    Step();
    engine::Ref<game::Disk> puck(&Puck());
    float startY = puck->Transform().Position().y;
    Vec3 slot = Place(0).player->slot->GetNode().Position();
    DestroyLogic();
    ASSERT_TRUE(puck) << "the puck outlives the logic";
    float stoppedY = puck->Transform().Position().y;
    StepFor(2);  // past the sinking (0.3 s) and the respawn delay (1 s)
    ASSERT_TRUE(puck);
    Vec3 p = puck->Transform().Position();
    EXPECT_FLOAT_EQ(p.y, stoppedY) << "the sinking went on after the logic had gone";
    EXPECT_GT(p.y, startY - 3 + 0.01f);
    EXPECT_GT(engine::Distance(p, slot), 1) << "given back by a logic that has gone";
}

// The super puck belongs to the game logic: it goes with it.
TEST_F(GameLogicLifetime, TheSuperPuckGoesWithTheLogic) {
    game::VelorGameConfig config;
    config.use_puck_super = true;
    config.puck_super_throw_count = 1;
    game::ScopedGameConfig scoped(config);
    StartStage("test_stage_goal");
    ASSERT_TRUE(StepUntilHeld());
    ThrowAndPark({5, 0.15f, 0});
    ASSERT_TRUE(Logic().IsSuper());
    engine::Ref<engine::SceneObject> super(&Logic().Disk()->GetSceneObject());
    engine::Ref<engine::SceneObject> own(&CurrentLevel().OriginalDisk->GetSceneObject());
    DestroyLogic();
    Step();
    EXPECT_FALSE(super);
    EXPECT_TRUE(own) << "the level's own puck goes with its stage, not with the logic";
}

}  // namespace
}  // namespace playtest
