/*
 * Assembles the device facts afresh on each Current call unless an override is set, so a graphics
 * device reported later shows up in the next call.
 */
#include "core/PlatformInfo.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace game {

namespace {
std::optional<PlatformInfo> g_override;
GraphicsDevice g_device = GraphicsDevice::Null;
}  // namespace

PlatformInfo PlatformInfo::Current() { return g_override ? *g_override : Detect(); }

PlatformInfo PlatformInfo::Detect() {
    PlatformInfo info;
    info.graphicsDevice = g_device;
    unsigned cores = std::thread::hardware_concurrency();
    // The standard library returns 0 when the count is unknown; one processor is then assumed.
    info.processorCount = cores == 0 ? 1 : static_cast<int>(cores);
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, which leaves the memory at 0. The product is widened first:
    // 2097152 pages of 4096 bytes overflow 32 bits but give 8192 MB.
    if (pages > 0 && pageSize > 0)
        info.systemMemoryMb = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    info.androidApiLevel = ApiLevelFromSetting(std::getenv(API_LEVEL_ENVIRONMENT));
    return info;
}

void PlatformInfo::SetOverride(std::optional<PlatformInfo> info) { g_override = std::move(info); }

void PlatformInfo::SetGraphicsDevice(GraphicsDevice device) { g_device = device; }

int PlatformInfo::ApiLevelFromSetting(const char* value) {
    if (!value || !*value) return DESKTOP_API_LEVEL;
    int level = 0;
    const char* end = value + std::strlen(value);
    auto [ptr, ec] = std::from_chars(value, end, level);
    // The whole text must be a number: "30" gives 30, while "30x" or " 30" falls back to the
    // desktop level.
    if (ec != std::errc() || ptr != end) return DESKTOP_API_LEVEL;
    return level;
}

}  // namespace game
