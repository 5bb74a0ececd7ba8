#pragma once
// Haptics: the one gate every vibration of the game goes through (light impact on puck contacts,
// grabs, releases, pickups and progress ticks; heavy impact on a win and in the settings).
//
// A request plays only when vibration is active and at least MIN_INTERVAL seconds of game time
// have passed since the last vibration that was let through; the time of the last one starts at
// 0, so nothing plays in the first 0.1 s of a run. Both values are process-wide.
//
// The vibration itself is a platform service behind IHapticsBackend; the default backend only
// logs at debug level. The vibration setting is owned by the saved state and the game manager,
// which push it here with SetVibrationActive; until then vibration is off.
#include <memory>

namespace game {

enum class HapticType { LightImpact, HeavyImpact };

class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;
    virtual void Light() = 0;
    virtual void Heavy() = 0;
};

class Haptics {
public:
    static constexpr double MIN_INTERVAL = 0.1;

    static void LightImpact() { Play(HapticType::LightImpact); }
    static void HeavyImpact() { Play(HapticType::HeavyImpact); }
    // The gate: plays `type` on the backend, or drops it (vibration off, or too soon).
    static void Play(HapticType type);

    static bool IsVibrationActive();
    static void SetVibrationActive(bool active);

    // Null puts the logging backend back.
    static void SetBackend(std::shared_ptr<IHapticsBackend> backend);

    // Back to the start of a run: vibration off, last time 0, the logging backend. For tests and
    // a restart; the game itself never needs it.
    static void Reset();
};

}  // namespace game
