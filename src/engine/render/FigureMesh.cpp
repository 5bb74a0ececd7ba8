#include "engine/render/FigureMesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

// The figure is modelled in metres for a player 1.8 m tall standing on y = 0 and facing +z, then
// fitted to the requested box.
constexpr int SPHERE_SEGMENTS = 12;
constexpr int CYLINDER_SEGMENTS = 10;
// Each part's own 0..1 texture coordinates are squeezed into this much of its quadrant.
constexpr float QUADRANT_FILL = 0.4f;

Vec2 QuadrantCentre(FigureRegion region) {
    switch (region) {
        case FigureRegion::Skin:
            return {0.25f, 0.75f};
        case FigureRegion::Helmet:
            return {0.75f, 0.75f};
        case FigureRegion::Shirt:
            return {0.25f, 0.25f};
        case FigureRegion::Legs:
            return {0.75f, 0.25f};
    }
    return {0.75f, 0.25f};
}

class FigureBuilder {
public:
    FigureBuilder(Mesh& mesh, std::vector<FigureRegion>* regions) : _mesh(mesh), _regions(regions) {}

    void Box(FigureRegion region, const Vec3& centre, const Vec3& size) {
        Add(region, *Mesh::Box(size), glm::translate(Mat4(1.0f), centre));
    }
    void Ellipsoid(FigureRegion region, const Vec3& centre, const Vec3& radii) {
        Add(region, *Mesh::Sphere(1.0f, SPHERE_SEGMENTS),
            glm::scale(glm::translate(Mat4(1.0f), centre), radii * 2.0f));
    }
    // A round bar from `a` to `b` (arms, legs, the stick's shaft).
    void Limb(FigureRegion region, const Vec3& a, const Vec3& b, float diameter) {
        Vec3 axis = b - a;
        Quat turn = glm::rotation(VEC3_UP, Normalize(axis));
        Mat4 m = glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(turn);
        Add(region, *Mesh::Cylinder(diameter, Magnitude(axis), CYLINDER_SEGMENTS), m);
    }

private:
    void Add(FigureRegion region, const Mesh& part, const Mat4& m) {
        auto base = static_cast<std::uint32_t>(_mesh.vertices.size());
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        Vec2 centre = QuadrantCentre(region);
        for (std::size_t i = 0; i < part.vertices.size(); ++i) {
            _mesh.vertices.push_back(Vec3(m * Vec4(part.vertices[i], 1.0f)));
            _mesh.normals.push_back(Normalize(normalMatrix * part.normals[i]));
            _mesh.uvs.push_back(centre + (part.uvs[i] - Vec2(0.5f)) * QUADRANT_FILL);
        }
        for (std::uint32_t index : part.indices) _mesh.indices.push_back(base + index);
        if (_regions) _regions->insert(_regions->end(), part.vertices.size(), region);
    }

    Mesh& _mesh;
    std::vector<FigureRegion>* _regions;
};

void BuildParts(FigureBuilder& f) {
    using R = FigureRegion;
    // The stick runs from the top hand down to the heel of its blade, ahead and to the right.
    const Vec3 stickTop{-0.10f, 1.12f, 0.13f};
    const Vec3 stickHeel{0.20f, 0.04f, 0.29f};
    auto onStick = [&](float s) { return stickTop + (stickHeel - stickTop) * s; };
    const Vec3 topHand = onStick(0.04f);
    const Vec3 lowHand = onStick(0.28f);

    for (float side : {-1.0f, 1.0f}) {
        f.Box(R::Legs, {side * 0.10f, 0.015f, -0.01f}, {0.02f, 0.03f, 0.32f});  // skate blade
        f.Box(R::Legs, {side * 0.10f, 0.08f, -0.01f}, {0.10f, 0.10f, 0.26f});   // boot
        f.Limb(R::Legs, {side * 0.10f, 0.12f, 0.0f}, {side * 0.11f, 0.80f, -0.01f}, 0.13f);
        f.Ellipsoid(R::Shirt, {side * 0.21f, 1.42f, 0.0f}, {0.10f, 0.08f, 0.10f});  // shoulder pad
    }
    f.Box(R::Legs, {0.0f, 0.86f, -0.01f}, {0.38f, 0.28f, 0.26f});  // hockey pants
    f.Box(R::Shirt, {0.0f, 1.22f, 0.0f}, {0.44f, 0.50f, 0.27f});   // torso
    f.Limb(R::Shirt, {-0.21f, 1.38f, 0.0f}, topHand, 0.11f);
    f.Limb(R::Shirt, {0.21f, 1.38f, 0.0f}, lowHand, 0.11f);
    f.Ellipsoid(R::Skin, topHand, Vec3(0.055f));
    f.Ellipsoid(R::Skin, lowHand, Vec3(0.055f));
    f.Limb(R::Skin, {0.0f, 1.45f, 0.0f}, {0.0f, 1.56f, 0.01f}, 0.10f);     // neck
    f.Ellipsoid(R::Skin, {0.0f, 1.61f, 0.015f}, {0.11f, 0.125f, 0.115f});  // head
    f.Ellipsoid(R::Helmet, {0.0f, 1.68f, -0.025f}, {0.13f, 0.12f, 0.135f});
    f.Box(R::Helmet, {0.0f, 1.69f, 0.11f}, {0.20f, 0.025f, 0.06f});  // peak over the face
    f.Limb(R::Legs, stickHeel, stickTop, 0.035f);
    f.Box(R::Legs, {0.21f, 0.03f, 0.34f}, {0.03f, 0.06f, 0.12f});  // stick blade on the ice
}

}  // namespace

std::shared_ptr<Mesh> BuildFigureMesh(const Vec3& size, std::vector<FigureRegion>* regions) {
    auto mesh = std::make_shared<Mesh>();
    if (regions) regions->clear();
    FigureBuilder builder(*mesh, regions);
    BuildParts(builder);

    // Fit the modelled figure to the box. Mapping the lowest vertex to -size/2 and the highest
    // to size/2 by (v - lo) / (hi - lo) is exact at both ends in floating point (0 and 1 come out
    // exactly, and size - size/2 is exact), so the bounds are ±size/2 to the last bit.
    Vec3 lo = mesh->vertices.front(), hi = lo;
    for (const Vec3& v : mesh->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    Vec3 range = hi - lo, half = size * 0.5f;
    for (Vec3& v : mesh->vertices) v = -half + (v - lo) / range * size;
    // A stretch along one axis tilts normals away from it.
    Vec3 stretch = glm::max(size, Vec3(1e-6f)) / range;
    for (Vec3& n : mesh->normals) n = Normalize(n / stretch);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
