// Bending the rink's boards: one board piece bent onto a corner's curve (the stretch fill, its
// vertices bent on the main thread), many pieces' vertices bent in one parallel job with 0 and
// 3 workers, and the whole border of a stage built from its path. Each reports `ns_per_vertex`,
// the time per bent vertex (the goal for the bending itself: 20 ns or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/jobs/Jobs.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshResource.h"
#include "geometry/BentJob.h"
#include "geometry/GeometryComponents.h"
#include "geometry/MeshBenderExt.h"
#include "geometry/SplineTilingExt.h"

namespace {

using engine::Vec3;

using Clock = std::chrono::steady_clock;

// Nanoseconds per vertex of the timed work (timed by hand, so that the figure reads as a plain
// number of nanoseconds).
double PerVertex(Clock::duration timed, double vertices) {
    return vertices > 0 ? std::chrono::duration<double, std::nano>(timed).count() / vertices : 0.0;
}

// An arc of a corner as the boards' path lays it: 30 degrees of a 3.25 radius.
geometry::CubicBezierCurve CornerCurve() {
    const float r = 3.25f, step = 3.14159265f / 6;
    const float k = 4.0f / 3.0f * std::tan(step / 4) * r;
    const Vec3 a(r, 0, 0), b(r * std::cos(step), 0, r * std::sin(step));
    const Vec3 tb(-std::sin(step), 0, std::cos(step));
    return geometry::CubicBezierCurve(geometry::SplineNode(a, a + Vec3(0, 0, k)), geometry::SplineNode(b, b + tb * k));
}

std::shared_ptr<engine::Mesh> BoardPiece() {
    engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    return engine::LoadMeshResource("Meshes/BoardPieceCap");
}

void BM_BendBoardPiece(benchmark::State& state) {
    engine::World::Get().Clear();
    engine::Jobs::SetWorkerCount(0);
    const auto piece = BoardPiece();
    const auto curve = CornerCurve();
    auto* bender = engine::SceneObject::Create("Bender")->AddComponent<geometry::MeshBenderExt>();
    bender->SetSource(geometry::SourceMesh::Build(piece));
    bender->SetInterval(&curve);
    bender->SetResult(std::make_shared<engine::Mesh>());
    Clock::duration timed{};
    for (auto _ : state) {
        const auto start = Clock::now();
        bender->Compute();
        benchmark::DoNotOptimize(bender->Result()->vertices.data());
        timed += Clock::now() - start;
    }
    state.counters["ns_per_vertex"] = PerVertex(timed, static_cast<double>(piece->vertices.size() * state.iterations()));
    engine::World::Get().Clear();
    engine::Jobs::SetWorkerCount(engine::Jobs::DefaultWorkerCount());
}
BENCHMARK(BM_BendBoardPiece);

// The per-vertex bend alone, as the stretch fill hands it to the job pool: 64 board pieces'
// worth of vertices, each with its own sample along a corner's curve.
void BM_BendVerticesJob(benchmark::State& state) {
    engine::Jobs::SetWorkerCount(static_cast<int>(state.range(0)));
    const auto piece = BoardPiece();
    const auto curve = CornerCurve();
    const geometry::SourceMesh source = geometry::SourceMesh::Build(piece);
    std::vector<Vec3> from, normalsFrom;
    std::vector<geometry::CurveSample> samples;
    for (int copy = 0; copy < 64; ++copy)
        for (const geometry::MeshVertex& v : source.Vertices()) {
            from.push_back(v.position);
            normalsFrom.push_back(v.normal);
            samples.push_back(curve.GetSampleAtDistance((v.position.x - source.MinX()) / source.Length() * curve.Length()));
        }
    std::vector<Vec3> positions = from, normals = normalsFrom;
    Clock::duration timed{};
    for (auto _ : state) {
        // Fresh vertices each time, copied outside the timed part.
        positions = from;
        normals = normalsFrom;
        const auto start = Clock::now();
        geometry::BentJob{&positions, &normals, &samples}.Run();
        benchmark::DoNotOptimize(positions.data());
        timed += Clock::now() - start;
    }
    state.counters["ns_per_vertex"] = PerVertex(timed, static_cast<double>(from.size() * state.iterations()));
    engine::Jobs::SetWorkerCount(engine::Jobs::DefaultWorkerCount());
}
BENCHMARK(BM_BendVerticesJob)->Arg(0)->Arg(3)->UseRealTime();

// One stage's whole border: the boards' path converted, 60 pieces drawn, bent and merged, and
// the boxed collider pieces bent and merged too.
void BM_BendStageBorder(benchmark::State& state) {
    engine::World::Get().Clear();
    engine::RegisterEngineComponents();
    geometry::RegisterGeometryComponents();
    engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    engine::SceneObject* o = engine::Assets::Get().Instantiate("RinkBoards");
    auto* boards = o ? o->GetComponent<geometry::SplineTilingExt>() : nullptr;
    if (!boards) {
        state.SkipWithError("no RinkBoards template");
        return;
    }
    Clock::duration timed{};
    for (auto _ : state) {
        const auto start = Clock::now();
        boards->Rebuild();
        benchmark::DoNotOptimize(boards->BuiltMesh().get());
        timed += Clock::now() - start;
    }
    const std::size_t vertices = boards->BuiltMesh()->vertices.size() + boards->ColliderMesh()->vertices.size();
    state.counters["ns_per_vertex"] = PerVertex(timed, static_cast<double>(vertices * state.iterations()));
    state.counters["vertices"] = static_cast<double>(vertices);
    engine::World::Get().Clear();
    engine::Assets::Get().Clear();
}
BENCHMARK(BM_BendStageBorder)->Unit(benchmark::kMillisecond);

}  // namespace
