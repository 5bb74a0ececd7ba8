// Bending source meshes onto curves and splines: a straight curve carries a mesh onto itself,
// a quarter circle keeps its cross-section, the filling modes lay what they promise at lengths
// that are no whole multiple of the piece, the parallel fill does not depend on the workers,
// and degenerate curves and meshes give finite geometry.
#include <cmath>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/jobs/Jobs.h"
#include "geometry/MeshBenderExt.h"
#include "geometry/SourceMesh.h"
#include "geometry/Spline.h"
#include "geometry/GeometryTestMeshes.h"
#include "support/EngineFixture.h"

namespace {

using engine::Mesh;
using engine::Vec3;
using geometry::CubicBezierCurve;
using geometry::MeshBenderExt;
using geometry::SourceMesh;
using Mode = MeshBenderExt::FillingMode;
using namespace geometrytest;

class MeshBender : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        engine::Jobs::SetWorkerCount(engine::Jobs::DefaultWorkerCount());
        EngineFixture::TearDown();
    }

    // The bender as the tiling drives it, on a scene object of its own.
    MeshBenderExt* Bender() {
        auto* o = engine::SceneObject::Create("Bender");
        return o->AddComponent<MeshBenderExt>();
    }

    std::shared_ptr<Mesh> Bend(const std::shared_ptr<Mesh>& source, const CubicBezierCurve& curve, Mode mode) {
        MeshBenderExt* b = Bender();
        b->SetSource(SourceMesh::Build(source));
        b->SetInterval(&curve);
        b->SetMode(mode);
        b->SetResult(std::make_shared<Mesh>());
        b->Compute();
        return b->Result();
    }
};

float MaxX(const Mesh& m) {
    float x = -1e9f;
    for (const Vec3& v : m.vertices) x = std::max(x, v.x);
    return x;
}

TEST_F(MeshBender, AStraightCurveCarriesTheMeshOntoItselfInEveryMode) {
    const auto bar = Bar(0, 4, 5);
    const CubicBezierCurve curve = Straight(4);
    for (Mode mode : {Mode::Once, Mode::Repeat, Mode::StretchToInterval}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto bent = Bend(bar, curve, mode);
        ASSERT_EQ(bent->vertices.size(), bar->vertices.size());
        EXPECT_EQ(bent->indices, bar->indices);
        for (std::size_t i = 0; i < bar->vertices.size(); ++i) {
            EXPECT_NEAR(glm::distance(bent->vertices[i], bar->vertices[i]), 0, 1e-4f) << i;
            EXPECT_NEAR(glm::distance(bent->normals[i], bar->normals[i]), 0, 1e-4f) << i;
        }
    }
}

TEST_F(MeshBender, AQuarterCircleKeepsTheCrossSection) {
    const float radius = 5;
    const CubicBezierCurve curve = QuarterCircle(radius);
    const auto bar = Bar(0, curve.Length(), 9);
    const auto bent = Bend(bar, curve, Mode::StretchToInterval);
    ASSERT_EQ(bent->vertices.size(), bar->vertices.size());
    for (std::size_t i = 0; i < bar->vertices.size(); ++i) {
        const Vec3 s = bar->vertices[i], b = bent->vertices[i];
        // Height kept; the source's +z lies to the left of the way the curve runs (inwards on
        // this anticlockwise arc), so a vertex's distance from the centre is radius - z.
        EXPECT_NEAR(b.y, s.y, 1e-4f) << i;
        EXPECT_NEAR(std::hypot(b.x, b.z), radius - s.z, 5e-3f) << i;
    }
    // Each cross-section is still a 0.5 x 1 rectangle, square to the curve.
    for (std::size_t c = 0; c < bent->vertices.size(); c += 4) {
        EXPECT_NEAR(glm::distance(bent->vertices[c], bent->vertices[c + 3]), 0.5f, 1e-3f);
        EXPECT_NEAR(glm::distance(bent->vertices[c], bent->vertices[c + 1]), 1.0f, 1e-3f);
    }
    // The last section stands at the arc's end, the first at its start.
    EXPECT_NEAR(bent->vertices[0].x, radius + 0.25f, 1e-3f);
    EXPECT_NEAR(bent->vertices.back().z, radius - 0.25f, 1e-3f);
    for (const Vec3& n : bent->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
}

TEST_F(MeshBender, OnceAndRepeatLayWhatFitsOnACurveThatIsNoWholeMultiple) {
    struct Case {
        Mode mode;
        float pieceLength;
        float curveLength;
        std::size_t pieces;  // whole source meshes in the result
        float maxX;          // how far along the curve the result reaches
    };
    const Case cases[] = {
        {Mode::Repeat, 2, 5, 2, 4},     // two whole pieces; the last unit stays empty
        {Mode::Repeat, 2, 1.5f, 0, 0},  // nothing fits
        {Mode::Once, 2, 5, 1, 2},       // laid once at its own length
        {Mode::Once, 7, 5, 1, 5},       // pressed onto the curve's end past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " " << c.pieceLength << " on " << c.curveLength);
        const auto bar = Bar(-c.pieceLength / 2, c.pieceLength, 3);
        const auto bent = Bend(bar, Straight(c.curveLength), c.mode);
        EXPECT_EQ(bent->vertices.size(), bar->vertices.size() * c.pieces);
        EXPECT_EQ(bent->indices.size(), bar->indices.size() * c.pieces);
        EXPECT_EQ(bent->uvs.size(), bent->vertices.size());
        if (c.pieces > 0) {
            EXPECT_NEAR(MaxX(*bent), c.maxX, 1e-3f);
        }
    }
}

TEST_F(MeshBender, TheStretchFillGivesTheSameVerticesWithAndWithoutWorkers) {
    const CubicBezierCurve curve = QuarterCircle(7);
    const auto bar = Bar(0, 3, 2000);  // 8,000 vertices: enough batches to reach every worker
    engine::Jobs::SetWorkerCount(0);
    const auto alone = Bend(bar, curve, Mode::StretchToInterval);
    engine::Jobs::SetWorkerCount(4);
    const auto shared = Bend(bar, curve, Mode::StretchToInterval);
    ASSERT_EQ(alone->vertices.size(), shared->vertices.size());
    EXPECT_EQ(alone->vertices, shared->vertices);
    EXPECT_EQ(alone->normals, shared->normals);
}

bool Finite(const Mesh& m) {
    for (const Vec3& v : m.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    for (const Vec3& n : m.normals)
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
    return true;
}

TEST_F(MeshBender, DegenerateCurvesAndMeshesGiveFiniteGeometry) {
    const CubicBezierCurve point(geometry::SplineNode({1, 0, 1}, {1, 0, 1}), geometry::SplineNode({1, 0, 1}, {1, 0, 1}));
    const CubicBezierCurve handleOnNode(geometry::SplineNode({0, 0, 0}, {0, 0, 0}), geometry::SplineNode({3, 0, 0}, {3, 0, 0}));
    auto flat = Bar(0, 0, 2);  // no extent along x: every vertex at relative position 0
    auto empty = std::make_shared<Mesh>();
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> source;
        const CubicBezierCurve* curve;
        std::size_t once, repeat, stretch;  // vertices laid in each mode
    };
    const Case cases[] = {
        {"bar on a curve of no length", Bar(0, 2, 3), &point, 12, 0, 12},
        {"bar on a curve whose handles sit on its nodes", Bar(0, 3, 4), &handleOnNode, 16, 16, 16},
        // No extent along x: laid once in every mode, rather than repeated without end.
        {"flat mesh", flat, &handleOnNode, 8, 8, 8},
        {"empty mesh", empty, &handleOnNode, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto [mode, expected] : {std::pair{Mode::Once, c.once}, std::pair{Mode::Repeat, c.repeat},
                                      std::pair{Mode::StretchToInterval, c.stretch}}) {
            const auto bent = Bend(c.source, *c.curve, mode);
            EXPECT_TRUE(Finite(*bent)) << "mode " << static_cast<int>(mode);
            EXPECT_EQ(bent->vertices.size(), expected) << "mode " << static_cast<int>(mode);
        }
    }
    // The flat mesh stretches with every vertex at the curve's start.
    const auto stretched = Bend(flat, handleOnNode, Mode::StretchToInterval);
    for (const Vec3& v : stretched->vertices) EXPECT_NEAR(v.x, 0, 1e-5f);
}

TEST_F(MeshBender, SplineIntervalsOutsideTheSplineAreRefused) {
    geometry::Spline spline;
    spline.AddNode(geometry::SplineNode({0, 0, 0}, {1, 0, 0}));
    spline.AddNode(geometry::SplineNode({3, 0, 0}, {4, 0, 0}));
    ASSERT_NEAR(spline.Length(), 3, 1e-4f);
    MeshBenderExt* b = Bender();
    EXPECT_THROW(b->SetInterval(static_cast<const CubicBezierCurve*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(b->SetInterval(nullptr, 0, 0), std::invalid_argument);
    try {
        b->SetInterval(&spline, spline.Length(), 0);
        ADD_FAILURE() << "a start at the spline's length was taken";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "interval start must be 0 or greater and lesser than spline length (was 3)");
    }
    EXPECT_THROW(b->SetInterval(&spline, 2, 1.5f), std::out_of_range);
    EXPECT_THROW(b->SetInterval(&spline, 0, 3.5f), std::out_of_range);
    // An end of 0 is the spline's end: a bar stretched over [1, end] reaches x = 3.
    b->SetInterval(&spline, 1, 0);
    b->SetSource(SourceMesh::Build(Bar(0, 1, 3)));
    b->SetResult(std::make_shared<Mesh>());
    b->Compute();
    EXPECT_NEAR(MaxX(*b->Result()), 3, 1e-3f);
    EXPECT_NEAR(b->Result()->vertices[0].x, 1, 1e-3f);
}

}  // namespace
