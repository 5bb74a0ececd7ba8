#pragma once
// SessionState: what a session of play keeps in statics, reset in one call between sessions.
//
// One process may play many sessions one after another (the level checker, the tests), and each
// must play as if it were the first. Whatever holds per-session state in a static joins here
// once, in the file that defines the static and next to it, with the reset that empties it:
//
//     namespace {
//     int g_coinsSeen = 0;
//     const engine::SessionState::Member coinStatics("CoinCounter", engine::SessionState::Stage::Game,
//                                                    [] { g_coinsSeen = 0; });
//     }
//
// A static member of a class joins the same way with an inline static member beside it, in the
// class. Being in the same file, the member is in every program that has the static, and a new
// static cannot be forgotten by whoever starts a session: GameSession calls ResetAll when it
// begins and when it ends. ResetAll runs the members stage by stage:
//   World   the scenes and their objects go first: destroyed components unsubscribe from the
//           bus, stop their tweens and coroutines and take their bodies out of the physics world
//   Engine  then the engine's own singletons (tweens, loads, physics, input, caches), which no
//           longer hold anything of a live object
//   Game    then the game's statics (bus listener lists, counters, flags, sources)
// Within a stage members run in the order they joined, which is the order of static
// initialisation across files: no reset may rely on another of its own stage.
//
// What a session is configured with (the seed, the content folder, the saved state's folder,
// the publisher SDK, the registered components) the session sets explicitly after ResetAll; a
// member may only let go of it (the SDK). A reset that throws is logged by name and the others
// still run. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SessionState {
public:
    enum class Stage { World, Engine, Game };

    // Joins `reset` to every later ResetAll. Define one as a static next to the statics it resets.
    class Member {
    public:
        Member(std::string name, Stage stage, std::function<void()> reset);
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;
    };

    static void ResetAll();
    // The members' names in the order ResetAll resets them.
    static std::vector<std::string> Members();
};

}  // namespace engine
