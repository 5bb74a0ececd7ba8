/*
 * Keeps one process-wide state that the static functions share: the on/off switch, the time of the
 * last vibration let through and the backend. Play checks the first two before it reaches the
 * backend.
 */
#include "core/Haptics.h"

#include <spdlog/spdlog.h>

#include "engine/SessionState.h"
#include "engine/Time.h"

namespace game {

namespace {

class LoggingHapticsBackend : public IHapticsBackend {
public:
    void Light() override { spdlog::debug("haptic light"); }
    void Heavy() override { spdlog::debug("haptic heavy"); }
};

struct State {
    bool vibrationActive = false;
    double lastTime = 0.0;
    std::shared_ptr<IHapticsBackend> backend = std::make_shared<LoggingHapticsBackend>();
};

// Built on the first call, so static initialisers in other files can use it whatever order they
// run in.
State& G() {
    static State state;
    return state;
}

const engine::SessionState::Member hapticsStatics("Haptics", engine::SessionState::Stage::Game,
                                                  [] { Haptics::Reset(); });

}  // namespace

void Haptics::Play(HapticType type) {
    State& s = G();
    if (!s.vibrationActive) return;
    // Game time, in whichever clock is running (a contact reads the physics step's).
    double now = engine::Time::NowPrecise();
    // A dropped request leaves lastTime alone, so a steady stream still gets through: after one at
    // 2.00, requests at 2.04 and 2.08 are dropped and 2.12 plays.
    if (now - s.lastTime < MIN_INTERVAL) return;
    s.lastTime = now;
    if (type == HapticType::HeavyImpact)
        s.backend->Heavy();
    else
        s.backend->Light();
}

bool Haptics::IsVibrationActive() { return G().vibrationActive; }

void Haptics::SetVibrationActive(bool active) { G().vibrationActive = active; }

void Haptics::SetBackend(std::shared_ptr<IHapticsBackend> backend) {
    G().backend = backend ? std::move(backend) : std::make_shared<LoggingHapticsBackend>();
}

void Haptics::Reset() { G() = State{}; }

}  // namespace game
