// Splines from the designer's path: the converter's nodes for open and closed paths, lengths
// and samples by distance, and the stopwatch's averaging window.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "geometry/BezierConverter.h"
#include "geometry/GeometryTestMeshes.h"
#include "geometry/PathCreator.h"
#include "geometry/Spline.h"
#include "geometry/StopwatchHelper.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;
using geometry::SplineNode;

class SplineFromPath : public testsupport::EngineFixture {
protected:
    geometry::PathCreator* Path(std::vector<Vec3> points, bool closed) {
        auto* p = engine::SceneObject::Create("Path")->AddComponent<geometry::PathCreator>();
        p->SetPath(std::move(points), closed);
        return p;
    }
};

TEST_F(SplineFromPath, AnOpenPathMirrorsTheLastIncomingControl) {
    const Vec3 p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 0}, {6, 0, 0}};
    geometry::Spline spline;
    geometry::BezierConverter::Convert(*Path({p, p + 7}, false), spline);
    ASSERT_EQ(spline.Nodes().size(), 3u);
    EXPECT_EQ(spline.Nodes()[0], SplineNode(p[0], p[1]));
    EXPECT_EQ(spline.Nodes()[1], SplineNode(p[3], p[4]));
    EXPECT_EQ(spline.Nodes()[2], SplineNode(p[6], 2.0f * p[6] - p[5]));
    EXPECT_EQ(spline.Curves().size(), 2u);
    EXPECT_FALSE(spline.IsLoop());
}

TEST_F(SplineFromPath, AClosedPathLoopsBackToTheFirstAnchor) {
    // A circle of radius 2 in four quarter arcs, anticlockwise from (2, 0, 0). Each incoming
    // control is the outgoing one mirrored, as the converter reads them.
    const float r = 2, k = 4.0f / 3.0f * std::tan(3.14159265f / 8) * r;
    const Vec3 anchors[] = {{r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}};
    const Vec3 tangents[] = {{0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}};
    std::vector<Vec3> points;
    for (int i = 0; i < 4; ++i)
        points.insert(points.end(), {anchors[i], anchors[i] + k * tangents[i], anchors[(i + 1) % 4] - k * tangents[(i + 1) % 4]});
    geometry::Spline spline;
    geometry::BezierConverter::Convert(*Path(points, true), spline);
    EXPECT_TRUE(spline.IsLoop());
    ASSERT_EQ(spline.Curves().size(), 4u);
    EXPECT_EQ(spline.Nodes().back(), spline.Nodes().front());
    EXPECT_NEAR(spline.Length(), 2 * 3.14159265f * r, 5e-3f);
    // The last curve ends on the first anchor, heading the way the path starts.
    const geometry::CurveSample end = spline.GetSampleAtDistance(spline.Length());
    EXPECT_NEAR(glm::distance(end.location, anchors[0]), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(end.tangent, tangents[0]), 0, 1e-3f);
    // Halfway round: the far side of the circle, heading back.
    const geometry::CurveSample half = spline.GetSampleAtDistance(spline.Length() / 2);
    EXPECT_NEAR(glm::distance(half.location, anchors[2]), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(half.tangent, tangents[2]), 0, 1e-3f);
    EXPECT_NEAR(half.distanceInCurve, spline.Length() / 2, 1e-3f);
}

TEST(Curve, AQuarterCircleMeasuresItsArc) {
    const auto curve = geometrytest::QuarterCircle(4);
    EXPECT_NEAR(curve.Length(), 3.14159265f * 2, 2e-3f);
    // Sampling by distance walks the arc evenly: a third of the way is 30 degrees round.
    const geometry::CurveSample s = curve.GetSampleAtDistance(curve.Length() / 3);
    const float angle = std::atan2(s.location.z, s.location.x) * 180 / 3.14159265f;
    EXPECT_NEAR(angle, 30, 0.2f);
    EXPECT_NEAR(glm::dot(s.tangent, engine::Normalize(Vec3(s.location.x, 0, s.location.z))), 0, 1e-3f);
    EXPECT_NEAR(curve.GetSample(0.5f).timeInCurve, 0.5f, 1e-6f);
}

TEST(Stopwatch, AveragesOverAWindowThatStartsOverPastItsLimit) {
    geometry::StopwatchHelper sw;
    for (int i = 0; i < 21; ++i) sw.Add(2.0);
    EXPECT_FLOAT_EQ(sw.Delta(), 2.0f);  // 21 samples: the limit of 20 is passed only now
    sw.Add(50.0);                       // the window starts over with this one alone
    EXPECT_FLOAT_EQ(sw.Delta(), 50.0f);
    geometry::StopwatchHelper shortWindow(1);
    shortWindow.Add(1.0);
    shortWindow.Add(3.0);
    EXPECT_FLOAT_EQ(shortWindow.Delta(), 2.0f);
    shortWindow.Add(9.0);
    EXPECT_FLOAT_EQ(shortWindow.Delta(), 9.0f);
}

}  // namespace
