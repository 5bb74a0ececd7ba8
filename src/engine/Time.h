#pragma once
// Time: the clocks of the game, advanced by the Loop.
//
//   frame clock  game time at the start of the current frame; frames are 1/60 s apart in a
//                headless run, or the measured frame time (capped) in a window;
//   fixed clock  advances by exactly FIXED_DELTA_TIME per physics step; as many steps run in a
//                frame as the frame's time allows.
//
// Inside a fixed step Now() and DeltaTime() read the fixed clock, elsewhere the frame clock,
// so a component reads the clock of the step that is calling it.
#include <cstdint>

namespace engine {

inline constexpr double FIXED_DELTA_TIME = 0.02;
inline constexpr double DEFAULT_FRAME_TIME = 1.0 / 60.0;
// A longer frame (a stall, a debugger pause) is cut to this so the simulation does not spiral.
inline constexpr double MAX_FRAME_TIME = 0.25;

class Time {
public:
    static float Now() { return static_cast<float>(InFixedStep() ? _fixedTime : _frameTime); }
    static double NowPrecise() { return InFixedStep() ? _fixedTime : _frameTime; }
    static float DeltaTime() { return static_cast<float>(InFixedStep() ? FIXED_DELTA_TIME : _frameDelta); }
    static float FixedDeltaTime() { return static_cast<float>(FIXED_DELTA_TIME); }
    static double FrameTime() { return _frameTime; }
    static double FixedTime() { return _fixedTime; }
    static float FrameDeltaTime() { return static_cast<float>(_frameDelta); }
    static std::uint64_t FrameCount() { return _frameCount; }
    static std::uint64_t FixedStepCount() { return _fixedCount; }
    static bool InFixedStep() { return _inFixedStep; }

private:
    friend class Loop;
    static inline double _frameTime = 0;
    static inline double _fixedTime = 0;
    static inline double _frameDelta = 0;
    static inline std::uint64_t _frameCount = 0;
    static inline std::uint64_t _fixedCount = 0;
    static inline bool _inFixedStep = false;
};

}  // namespace engine
