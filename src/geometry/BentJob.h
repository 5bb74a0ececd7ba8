#pragma once
// BentJob: bends many vertices in parallel on the job pool, each with its own curve sample.
// Every index reads and writes only its own entries, so the result is the same with any number
// of workers. Run() schedules the job and waits for it.
#include <cstddef>
#include <vector>

#include "geometry/Spline.h"

namespace geometry {

struct BentJob {
    // Neighbouring vertices handed to a worker together.
    static constexpr std::size_t BATCH = 8;

    std::vector<Vec3>* vertices = nullptr;
    std::vector<Vec3>* normals = nullptr;
    const std::vector<CurveSample>* curveSamples = nullptr;

    // Bends entry i of the vertices and normals with sample i.
    void Execute(std::size_t i) const;
    // Runs Execute over every index and returns when all have run.
    void Run(std::size_t batchSize = BATCH) const;
};

}  // namespace geometry
