/*
 * Bends through `Execute` on the job pool and blocks until done, so the caller's three arrays need
 * only outlive the call.
 */
#include "geometry/BentJob.h"

#include "engine/jobs/Jobs.h"

namespace geometry {

void BentJob::Execute(std::size_t i) const { (*curveSamples)[i].Bend((*vertices)[i], (*normals)[i]); }

void BentJob::Run(std::size_t batchSize) const {
    const std::size_t n = vertices->size();
    const BentJob job = *this;
    engine::Jobs::ScheduleParallelFor(n, batchSize, [job](std::size_t i) { job.Execute(i); }).Complete();
}

}  // namespace geometry
