/*
 * Lays a source mesh along a curve or a spline interval by picking a curve sample for each vertex
 * from its x and bending the vertex into that sample's frame. The setters only store state;
 * `Compute` picks the fill for the mode, and each fill ends in `UpdateMesh`, which writes the
 * result. The fills share `_sampleCache`, whose keys mean something different from one fill to
 * another, so each fill clears it before use.
 */
#include "geometry/MeshBenderExt.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Mesh.h"
#include "geometry/BentJob.h"

namespace geometry {

void MeshBenderExt::SetSource(const SourceMesh& source) {
    // Keeps the copy already held when mesh and transforms are equal, which saves copying the
    // vertex and triangle lists.
    if (source == _source) return;
    _source = source;
}

void MeshBenderExt::SetInterval(const CubicBezierCurve* curve) {
    // The same pointer is taken as the same curve. Nothing is measured or cached here, so a curve
    // changed in place is picked up by the next `Compute`.
    if (_curve == curve && curve) return;
    if (!curve) throw std::invalid_argument("curve");
    _useSpline = false;
    _curve = curve;
    _spline = nullptr;
    _intervalStart = 0;
    _intervalEnd = 0;
}

void MeshBenderExt::SetInterval(const Spline* spline, float intervalStart, float intervalEnd) {
    // A repeated call skips the range checks below, even if the spline has become shorter since;
    // the fills therefore limit distances to the spline's current length themselves.
    if (spline && _spline == spline && _intervalStart == intervalStart && _intervalEnd == intervalEnd) return;
    if (!spline) throw std::invalid_argument("spline");
    // The checks come before any assignment, so a call that throws leaves the former interval in
    // force.
    if (intervalStart < 0 || intervalStart >= spline->Length())
        throw std::out_of_range(
            fmt::format("interval start must be 0 or greater and lesser than spline length (was {})", intervalStart));
    // An end of 0 passes as "to the spline's end". A negative end is caught by the first test,
    // since the start is already known to be at least 0.
    if ((intervalEnd != 0 && intervalStart >= intervalEnd) || intervalEnd > spline->Length())
        throw std::out_of_range(fmt::format(
            "interval end must be 0 or greater than interval start, and lesser than spline length (was {})", intervalEnd));
    _useSpline = true;
    _spline = spline;
    _intervalStart = intervalStart;
    _intervalEnd = intervalEnd;
    _curve = nullptr;
}

void MeshBenderExt::Compute() {
    // Only the pointer for the current mode is tested; the fills and `SplineEnd` then use it
    // without checking again.
    if (!_result || (_useSpline ? !_spline : !_curve)) return;
    switch (_mode) {
        case FillingMode::Once:
            FillOnce();
            break;
        case FillingMode::Repeat:
            FillRepeat();
            break;
        case FillingMode::StretchToInterval:
            FillStretch();
            break;
        default:
            throw std::out_of_range("mode");
    }
}

// Read from the spline on each call, so an open end follows the spline when its length changes.
float MeshBenderExt::SplineEnd() const { return _intervalEnd == 0 ? _spline->Length() : _intervalEnd; }

// The bending frame at `d` along the source mesh from the interval's start, sampled once per
// distance while a fill lasts. On a loop a distance past the spline's end goes round again;
// on an open spline or a curve it stops at the end (whole pieces end there at most, and a vertex
// past it by a rounding error sits on it rather than leaving its triangles without it).
const CurveSample& MeshBenderExt::SampleAlong(float d) {
    // The key is the distance before the interval's start is added, so entries hold only for one
    // interval and one curve. Exact float keys are enough, because vertices with equal x go
    // through the same arithmetic.
    auto cached = _sampleCache.find(d);
    if (cached != _sampleCache.end()) return cached->second;
    CurveSample sample;
    if (_useSpline) {
        float s = _intervalStart + d;
        const float length = _spline->Length();
        // On a loop of length 10 with the interval starting at 8, a distance of 5 gives 13 and
        // goes round to 3. A distance of exactly the length stays at the end.
        if (s > length) {
            // The test for a length above 0 keeps the loop below from running for ever on a spline
            // whose nodes all share one point.
            if (_spline->IsLoop() && length > 0)
                while (s > length) s -= length;
            else
                s = length;
        }
        sample = _spline->GetSampleAtDistance(s);
    } else {
        sample = _curve->GetSampleAtDistance(std::min(d, _curve->Length()));
    }
    return _sampleCache.emplace(d, sample).first->second;
}

void MeshBenderExt::FillOnce() {
    _sampleCache.clear();
    std::vector<Vec3> positions, normals;
    positions.reserve(_source.Vertices().size());
    normals.reserve(_source.Vertices().size());
    for (const MeshVertex& vertex : _source.Vertices()) {
        // Taking off `MinX` puts the mesh's lowest x at distance 0, wherever its origin lies.
        MeshVertex bent = SampleAlong(vertex.position.x - _source.MinX()).GetBent(vertex);
        positions.push_back(bent.position);
        normals.push_back(bent.normal);
    }
    UpdateMesh(*_result, _source, _source.Triangles(), std::move(positions), std::move(normals));
}

void MeshBenderExt::FillRepeat() {
    // An interval of 10 and a mesh of length 3 give floor(3.33) = 3 copies, with the last 1 left
    // empty.
    const float intervalLength = _useSpline ? SplineEnd() - _intervalStart : _curve->Length();
    // A mesh without extent along x would repeat without end: it is laid once.
    const int repetitions = _source.Length() > 0 ? static_cast<int>(std::floor(intervalLength / _source.Length()))
                                                 : (_source.Vertices().empty() ? 0 : 1);
    const auto& sourceVertices = _source.Vertices();
    const auto& sourceTriangles = _source.Triangles();
    const std::uint32_t n = static_cast<std::uint32_t>(sourceVertices.size());

    std::vector<std::uint32_t> triangles;
    std::vector<Vec2> uvs;
    triangles.reserve(sourceTriangles.size() * static_cast<std::size_t>(std::max(repetitions, 0)));
    for (int i = 0; i < repetitions; ++i) {
        // Each copy has its own n vertices, so its indices move up by n per copy: with n = 24,
        // index 5 of the third copy becomes 53.
        for (std::uint32_t index : sourceTriangles) triangles.push_back(index + static_cast<std::uint32_t>(i) * n);
        for (const MeshVertex& v : sourceVertices) uvs.push_back(v.uv);
    }

    std::vector<Vec3> positions, normals;
    float offset = 0;
    for (int i = 0; i < repetitions; ++i) {
        // The distances contain the offset, so the samples of one copy are of little use to the
        // next; clearing keeps the map small.
        _sampleCache.clear();
        for (const MeshVertex& vertex : sourceVertices) {
            MeshVertex bent = SampleAlong(vertex.position.x - _source.MinX() + offset).GetBent(vertex);
            positions.push_back(bent.position);
            normals.push_back(bent.normal);
        }
        offset += _source.Length();
    }
    // The texture coordinates are passed along because the source's own would cover the first copy
    // only. When no whole copy fits, the lists are all empty and so is the result.
    UpdateMesh(*_result, _source, std::move(triangles), std::move(positions), std::move(normals), std::move(uvs));
}

void MeshBenderExt::FillStretch() {
    _sw.Start();
    _sampleCache.clear();
    const auto& sourceVertices = _source.Vertices();
    const std::size_t n = sourceVertices.size();
    std::vector<Vec3> positions(n), normals(n);
    std::vector<CurveSample> samples(n);
    // Sampling stays on this thread because it fills the shared map; the job then reads a plain
    // array with one sample per vertex.
    for (std::size_t i = 0; i < n; ++i) {
        const MeshVertex& vertex = sourceVertices[i];
        // Here the cache key is the share of the mesh's length, from 0 to 1, not a distance. A
        // mesh flat in x has share 0 throughout and lands on the interval's start.
        const float r = _source.Length() == 0 ? 0.0f : std::abs(vertex.position.x - _source.MinX()) / _source.Length();
        auto cached = _sampleCache.find(r);
        if (cached == _sampleCache.end()) {
            CurveSample sample;
            if (_useSpline) {
                const float end = SplineEnd();
                // With the interval from 2 to 10, a vertex a quarter along the mesh gets 2 + 0.25
                // * 8 = 4.
                float s = _intervalStart + r * (end - _intervalStart);
                s = std::min(s, _spline->Length());  // an interval end past the spline's stops there
                sample = _spline->GetSampleAtDistance(s);
            } else {
                sample = _curve->GetSampleAtDistance(r * _curve->Length());
            }
            cached = _sampleCache.emplace(r, sample).first;
        }
        positions[i] = vertex.position;
        normals[i] = vertex.normal;
        samples[i] = cached->second;
    }
    // `Run` returns only when every vertex is bent, so the job may point at these local arrays and
    // they can be moved out right after.
    BentJob{&positions, &normals, &samples}.Run();
    UpdateMesh(*_result, _source, _source.Triangles(), std::move(positions), std::move(normals));
    _sw.Stop();
    const double perFill = _sw.Delta();
    spdlog::debug("Update time = {}, {}", perFill, n > 0 ? perFill / static_cast<double>(n) : 0.0);
}

void MeshBenderExt::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<MeshBenderExt>("MeshBenderExt")
        .Field("intervalStart", &MeshBenderExt::_intervalStart)
        .Field("intervalEnd", &MeshBenderExt::_intervalEnd)
        .Field("mode", &MeshBenderExt::_mode);
}

}  // namespace geometry
