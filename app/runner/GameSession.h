#pragma once
// GameSession: everything the program sets up before the first frame, shared by the windowed
// game, the headless runs and the tests that drive whole levels: the random seed, the content
// folder and the component registry, the saved state in its data folder, the publisher SDK
// stand-in with the remote configuration, and the loop. Beginning and ending a session reset what
// the engine and the game keep in statics (engine/SessionState.h); ending it also saves and flushes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Loop.h"

namespace engine {
class FileWriter;
}
namespace sdk {
class StandInSdk;
}

namespace runner {

struct SessionSettings {
    std::uint64_t seed = 0;
    std::filesystem::path dataDir;       // empty: the per-user data folder
    std::filesystem::path contentDir;    // empty: the build's content folder
    std::filesystem::path remoteConfig;  // empty: content/remote_config.json when present
    std::string advertPolicy = "available-success";
    // The graphics quality of this session (true: high), over the saved choice and the
    // device's default; nothing: those decide.
    std::optional<bool> highQuality;
    // Worker threads of the jobs (none: as they are, the machine's default unless set). Results
    // do not depend on it.
    std::optional<int> workers;
    // Where the saved files go (none: a writer of their own thread, or one that writes at once
    // where there are no threads). The browser build's writer also tells the page what to keep.
    std::shared_ptr<engine::FileWriter> writer;
};

class GameSession {
public:
    // Throws std::runtime_error with the reason when something cannot be set up.
    explicit GameSession(const SessionSettings& settings);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Loop& Loop() { return *_loop; }
    // Loads the game scene ("Game") and makes it the active scene. Without `levelCycle` the game
    // manager is taken out before its first frame, so the starting stage is played alone and
    // nothing follows it (one stage, a whole-level test).
    void LoadGameScene(bool levelCycle = true);
    // One frame: the SDK delivers its callbacks, then the loop steps, then `afterFrame` runs.
    void Step(double frameSeconds = engine::DEFAULT_FRAME_TIME);
    // Called after every frame: the window draws, shows and takes its events here. It only
    // looks at the world; what it pushes into the input is taken at the start of the next frame.
    std::function<void()> afterFrame;
    // Saves and flushes the saved state (also done when the session ends).
    void Save();

private:
    std::unique_ptr<engine::Loop> _loop;
    std::shared_ptr<sdk::StandInSdk> _sdk;
};

// Registers every component type of the engine and the game for scene data.
void RegisterAllComponents();

}  // namespace runner
