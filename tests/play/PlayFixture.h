#pragma once
// Whole-level tests: the game as the program sets it up (GameSession), a stage played as the
// game's starting stage, the saved state in a temporary folder. A case that needs a stage of its
// own copies the packaged content into the temporary folder and adds the stage there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/Disk.h"
#include "actors/PlayerPlace.h"
#include "core/EventList.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/Level.h"
#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"
#include "runner/GameSession.h"
#include "support/TempDir.h"

namespace playtest {

// Records every raise of one bus event while it lives.
template <class... Args>
class Listen {
public:
    explicit Listen(game::EventList<Args...>& list) : _list(list) {
        _list.Subscribe(Key(), [this](Args... a) { calls.emplace_back(a...); });
    }
    ~Listen() { _list.Unsubscribe(Key()); }
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;
    std::size_t Count() const { return calls.size(); }

    std::vector<std::tuple<std::decay_t<Args>...>> calls;

private:
    static void Tag() {}
    game::CallbackKey Key() const { return game::CallbackKey::Make(this, &Tag); }
    game::EventList<Args...>& _list;
};

// One of the packaged test stages as scene data, to build a variant from.
inline nlohmann::json ReadStage(const std::string& name) {
    std::ifstream in(std::filesystem::path(RR_CONTENT_DIR) / "levels" / "test" / (name + ".scene.json"));
    return nlohmann::json::parse(in);
}

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override { settings.dataDir = temp / "data"; }
    void TearDown() override { session.reset(); }

    // A copy of the packaged content in the temporary folder, to which stages can be added.
    std::filesystem::path CopyContent() {
        std::filesystem::path root = temp / "content";
        if (!std::filesystem::exists(root))
            std::filesystem::copy(RR_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
        settings.contentDir = root;
        return root;
    }
    // Adds a stage scene to the copied content (content/levels/NAME.scene.json).
    void AddStage(const std::string& name, const nlohmann::json& scene) {
        std::filesystem::path root = CopyContent();
        std::ofstream(root / "levels" / (name + ".scene.json")) << scene.dump(1);
    }
    // Adds a copy of one of the packaged test stages under another name.
    void CopyStage(const std::string& from, const std::string& to) {
        std::filesystem::path root = CopyContent();
        std::filesystem::copy_file(root / "levels" / "test" / (from + ".scene.json"), root / "levels" / (to + ".scene.json"));
    }

    // The session, the game scene, and `stage` loaded as the starting stage; steps until the
    // level is being played (the camera has arrived) or `maxSeconds` have passed.
    void StartStage(const std::string& stage, double maxSeconds = 10) {
        session = std::make_unique<runner::GameSession>(settings);
        session->LoadGameScene(false);
        game::AddressableManager::Instance()->startingLevel = stage;
        StepUntil([] { return game::GameLogic::GetGameState() == game::GameState::WaitInput; }, maxSeconds);
        ASSERT_EQ(game::GameLogic::GetGameState(), game::GameState::WaitInput) << stage << " never became playable";
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session->Step();
    }
    // Steps whole frames until `count` physics steps have run (a frame may hold none).
    void StepPhysics(int count = 1) {
        std::uint64_t end = engine::Time::FixedStepCount() + static_cast<std::uint64_t>(count);
        while (engine::Time::FixedStepCount() < end) session->Step();
    }
    void StepFor(double seconds) {
        double end = engine::Time::FrameTime() + seconds;
        while (engine::Time::FrameTime() < end) session->Step();
    }
    // Steps until `done` holds (checked after each frame); false when the time ran out.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10) {
        double end = engine::Time::FrameTime() + maxSeconds;
        while (engine::Time::FrameTime() < end) {
            session->Step();
            if (done()) return true;
        }
        return false;
    }
    bool StepUntilState(game::GameState state, double maxSeconds = 10) {
        return StepUntil([state] { return game::GameLogic::GetGameState() == state; }, maxSeconds);
    }
    bool StepUntilHeld(double maxSeconds = 5) {
        return StepUntil([] { return game::GameLogic::GetDiskState() == game::DiskState::Rotation; }, maxSeconds);
    }

    static game::GameLogic& Logic() { return *game::GameLogic::Instance(); }
    static game::Level& CurrentLevel() { return *game::LevelManager::CurrentLevel(); }
    static game::Disk& Puck() { return *Logic().Disk(); }
    static game::PlayerPlace& Place(std::size_t i) { return *CurrentLevel().PlayerPlaceList.at(i).Get(); }
    static engine::Vec3 CorePos(game::PlayerPlace& place) { return place.orbitCore->GetNode().Position(); }
    static engine::Vec3 PuckVelocity() { return Puck().rigidBody->Velocity(); }
    // Puts the active puck at `p` at rest (a teleport, as the game's own returns do).
    static void PlacePuck(const engine::Vec3& p) {
        Puck().rigidBody->SetVelocity(engine::Vec3(0));
        Puck().Transform().SetPosition(p);
    }
    // The first trigger collider of the current stage on an object tagged `tag`.
    static engine::Collider* FindTrigger(const std::string& tag) {
        for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(true))
            if (c->GetSceneObject().CompareTag(tag) && c->IsTrigger()) return c;
        return nullptr;
    }

    // Throws the held puck and parks it at rest at `park` (away from every grab radius), so
    // that the next grab test forgets the thrower.
    void ThrowAndPark(const engine::Vec3& park) {
        ASSERT_EQ(game::GameLogic::GetDiskState(), game::DiskState::Rotation);
        Logic().ThrowDisk();
        PlacePuck(park);
        StepPhysics();
        ASSERT_EQ(game::GameLogic::GetDiskState(), game::DiskState::Flight);
        ASSERT_EQ(Logic().sourcePlayerPlace.Get(), nullptr);
    }
    // Hands the parked puck to `place`'s player.
    void Regrab(game::PlayerPlace& place) {
        PlacePuck(place.player->slot->GetNode().Position());
        StepPhysics();
        ASSERT_EQ(game::GameLogic::GetDiskState(), game::DiskState::Rotation);
        ASSERT_EQ(Logic().sourcePlayerPlace.Get(), &place);
    }
    // `count` throws from the first place, the puck parked at `park` and handed back after each
    // but the last; the last leaves the puck parked in flight.
    void MakeThrows(int count, const engine::Vec3& park) {
        for (int i = 0; i < count; ++i) {
            ThrowAndPark(park);
            if (i + 1 < count) Regrab(Place(0));
        }
    }
    // Puts the puck into the gates' trigger.
    void Score() {
        engine::Collider* gates = FindTrigger("Target");
        ASSERT_NE(gates, nullptr);
        engine::Vec3 c = gates->Bounds().center;
        PlacePuck({c.x, Puck().Transform().Position().y, c.z});
    }

    testsupport::TempDir temp;
    runner::SessionSettings settings;
    std::unique_ptr<runner::GameSession> session;
};

}  // namespace playtest
