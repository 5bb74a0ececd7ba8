#pragma once
// PlatformInfo: the facts about the device the default graphics quality depends on: the
// graphics interface, the processor count, the system memory and the Android API level.
//
// Detect() reads them from the machine: the processor count from std::thread::hardware_concurrency,
// the memory from sysconf (physical pages times page size). The graphics interface is the one
// the window layer reports through SetGraphicsDevice ("Null" until then, as in a run without a
// window). The Android API level comes from the Android runtime where there is one; on any other
// platform it is the setting RINKRELAY_ANDROID_API_LEVEL (environment), and without the setting
// DESKTOP_API_LEVEL, which passes every minimum: a capable desktop must not fall back to low
// quality for want of an Android version it does not have.
//
// Tests put values of their own in place with SetOverride.
#include <optional>
#include <string>

namespace game {

enum class GraphicsDevice { Null, OpenGLES2, OpenGLES3, OpenGLCore, Vulkan, Metal, Direct3D11, Direct3D12, Other };

struct PlatformInfo {
    static constexpr const char* API_LEVEL_ENVIRONMENT = "RINKRELAY_ANDROID_API_LEVEL";
    static constexpr int DESKTOP_API_LEVEL = 1000000;

    GraphicsDevice graphicsDevice = GraphicsDevice::Null;
    int processorCount = 1;
    int systemMemoryMb = 0;
    int androidApiLevel = DESKTOP_API_LEVEL;

    // The override when one is set, else the detected values.
    static PlatformInfo Current();
    static PlatformInfo Detect();
    static void SetOverride(std::optional<PlatformInfo> info);
    // Told by the window layer once its graphics context exists.
    static void SetGraphicsDevice(GraphicsDevice device);
    // The setting's value when it is a whole number, else DESKTOP_API_LEVEL.
    static int ApiLevelFromSetting(const char* value);
};

}  // namespace game
