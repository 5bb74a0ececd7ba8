/*
 * Times runs between Start and Stop on the steady clock, which system clock changes don't affect,
 * and accumulates them for Delta's average.
 */
#include "geometry/StopwatchHelper.h"

namespace geometry {

void StopwatchHelper::Start() { _started = std::chrono::steady_clock::now(); }

void StopwatchHelper::Stop() {
    const auto elapsed = std::chrono::steady_clock::now() - _started;
    Add(std::chrono::duration<double, std::milli>(elapsed).count());
}

void StopwatchHelper::Add(double milliseconds) {
    // With a limit of 20, 21 runs are averaged; the 22nd starts a new window.
    if (_count > _limit) {
        _dtSum = 0;
        _count = 1;
    } else {
        ++_count;
    }
    _dtSum += milliseconds;
}

}  // namespace geometry
