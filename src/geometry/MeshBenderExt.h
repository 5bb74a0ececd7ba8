#pragma once
// MeshBenderExt: bends one source mesh onto one curve, or onto an interval of a whole spline,
// and writes the bent geometry into its result mesh.
//
//   bender->SetSource(SourceMesh::Build(piece));
//   bender->SetInterval(spline.Curves()[0]);         // or SetInterval(spline, start, end)
//   bender->SetMode(MeshBenderExt::FillingMode::StretchToInterval);
//   bender->SetResult(std::make_shared<engine::Mesh>());
//   bender->Compute();
//
// The filling modes:
//   Once               the mesh laid once from the start, at its own length (what lies past the
//                      end of a curve is pressed onto the curve's end)
//   Repeat             copies of the mesh laid end to end, as many whole ones as fit; the rest of
//                      the interval stays empty
//   StretchToInterval  the mesh stretched or pressed to fill the interval exactly; the vertices
//                      are bent in parallel on the job pool (BentJob), within the call
//
// The curve or spline is the caller's and must outlive the bender's use of it. Samples are
// cached within a fill, so vertices that share an x share one curve sample.
#include <map>
#include <memory>

#include "engine/Component.h"
#include "geometry/SourceMesh.h"
#include "geometry/Spline.h"
#include "geometry/StopwatchHelper.h"

namespace engine {
class Mesh;
}

namespace geometry {

class MeshBenderExt : public engine::Component {
public:
    enum class FillingMode { Once = 0, Repeat = 1, StretchToInterval = 2 };

    const SourceMesh& Source() const { return _source; }
    void SetSource(const SourceMesh& source);
    FillingMode Mode() const { return _mode; }
    void SetMode(FillingMode mode) { _mode = mode; }
    const std::shared_ptr<engine::Mesh>& Result() const { return _result; }
    void SetResult(std::shared_ptr<engine::Mesh> result) { _result = std::move(result); }

    // Curve mode on this curve; the spline is forgotten. Throws std::invalid_argument naming
    // "curve" for none.
    void SetInterval(const CubicBezierCurve* curve);
    // Spline mode on [intervalStart, intervalEnd] of the spline (an end of 0: to the spline's
    // end); the curve is forgotten. Throws std::invalid_argument naming "spline" for none, and
    // std::out_of_range for a start outside [0, length) or an end not past the start or past
    // the length.
    void SetInterval(const Spline* spline, float intervalStart, float intervalEnd);

    // Fills the result by the mode. Without a curve or spline, or without a result mesh, it
    // does nothing.
    void Compute();

    bool UseSpline() const { return _useSpline; }
    float IntervalStart() const { return _intervalStart; }
    float IntervalEnd() const { return _intervalEnd; }
    const StopwatchHelper& Stopwatch() const { return _sw; }

    static void Describe();

private:
    void FillOnce();
    void FillRepeat();
    void FillStretch();
    // The interval's end along the spline (an end of 0 meaning the spline's end).
    float SplineEnd() const;
    const CurveSample& SampleAlong(float d);

    bool _useSpline = false;
    const Spline* _spline = nullptr;
    float _intervalStart = 0;
    float _intervalEnd = 0;
    const CubicBezierCurve* _curve = nullptr;
    std::map<float, CurveSample> _sampleCache;
    StopwatchHelper _sw;
    SourceMesh _source;
    FillingMode _mode = FillingMode::StretchToInterval;
    std::shared_ptr<engine::Mesh> _result;
};

}  // namespace geometry
