#pragma once
// StopwatchHelper: the average time of a repeated piece of work, over a window of recent runs
// (up to `limit` + 1 of them), for the diagnostics of mesh bending.
#include <chrono>

namespace geometry {

class StopwatchHelper {
public:
    StopwatchHelper() = default;
    explicit StopwatchHelper(int limit) : _limit(limit) {}

    void Start();
    // Stops the watch and adds its time; past the window's limit the average starts over.
    void Stop();
    // The average in milliseconds; 0 before the first Stop.
    float Delta() const { return _count > 0 ? static_cast<float>(_dtSum / _count) : 0.0f; }

    // Adds a run of `milliseconds` as Stop would (for Stop itself and tests).
    void Add(double milliseconds);

private:
    int _limit = 20;
    int _count = 0;
    double _dtSum = 0;
    std::chrono::steady_clock::time_point _started{};
};

}  // namespace geometry
