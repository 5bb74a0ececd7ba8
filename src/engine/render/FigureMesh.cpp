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

// A chunky, friendly player: a big head under its helmet, broad shoulders and thick limbs, so
// the figure reads as a person at a phone's size, not as a stick figure.
void BuildParts(FigureBuilder& f) {
    using R = FigureRegion;
    // The stick runs from the top hand down to the heel of its blade, ahead and to the right.
    const Vec3 stickTop{-0.12f, 1.1f, 0.16f};
    const Vec3 stickHeel{0.22f, 0.04f, 0.32f};
    auto onStick = [&](float s) { return stickTop + (stickHeel - stickTop) * s; };
    const Vec3 topHand = onStick(0.04f);
    const Vec3 lowHand = onStick(0.28f);

    for (float side : {-1.0f, 1.0f}) {
        f.Box(R::Legs, {side * 0.12f, 0.015f, -0.01f}, {0.03f, 0.03f, 0.34f});  // skate blade
        f.Box(R::Legs, {side * 0.12f, 0.08f, -0.01f}, {0.14f, 0.11f, 0.28f});   // boot
        f.Limb(R::Legs, {side * 0.12f, 0.12f, 0.0f}, {side * 0.13f, 0.78f, -0.01f}, 0.18f);
        f.Ellipsoid(R::Shirt, {side * 0.25f, 1.36f, 0.0f}, {0.14f, 0.11f, 0.14f});  // shoulder pad
    }
    f.Box(R::Legs, {0.0f, 0.84f, -0.01f}, {0.48f, 0.3f, 0.34f});  // hockey pants
    f.Box(R::Shirt, {0.0f, 1.17f, 0.0f}, {0.52f, 0.46f, 0.34f});  // torso
    f.Limb(R::Shirt, {-0.25f, 1.32f, 0.0f}, topHand, 0.15f);
    f.Limb(R::Shirt, {0.25f, 1.32f, 0.0f}, lowHand, 0.15f);
    f.Ellipsoid(R::Skin, topHand, Vec3(0.075f));
    f.Ellipsoid(R::Skin, lowHand, Vec3(0.075f));
    f.Limb(R::Skin, {0.0f, 1.38f, 0.0f}, {0.0f, 1.46f, 0.01f}, 0.13f);    // neck
    f.Ellipsoid(R::Skin, {0.0f, 1.56f, 0.03f}, {0.15f, 0.16f, 0.15f});  // head
    f.Ellipsoid(R::Helmet, {0.0f, 1.65f, -0.02f}, {0.17f, 0.15f, 0.175f});
    f.Box(R::Helmet, {0.0f, 1.67f, 0.15f}, {0.26f, 0.03f, 0.08f});  // peak over the face
    f.Limb(R::Legs, stickHeel, stickTop, 0.045f);
    f.Box(R::Legs, {0.23f, 0.03f, 0.37f}, {0.04f, 0.06f, 0.14f});  // stick blade on the ice
}

// The boss: a goalkeeper twice as broad as a player, in big leg pads and a chest protector,
// with a blocker, a catching glove, a goalkeeper's stick and a white mask with a cage.
// Regions: the gloves take the skin colour, the mask the helmet's, the jersey the shirt's, and
// the pads, the cage and the stick the legs'.
void BuildBossParts(FigureBuilder& f) {
    using R = FigureRegion;
    for (float side : {-1.0f, 1.0f}) {
        f.Box(R::Legs, {side * 0.17f, 0.02f, 0.02f}, {0.04f, 0.04f, 0.4f});   // skate blade
        f.Box(R::Legs, {side * 0.17f, 0.1f, 0.02f}, {0.2f, 0.14f, 0.34f});   // boot
        f.Box(R::Legs, {side * 0.17f, 0.5f, 0.06f}, {0.3f, 0.8f, 0.3f});     // leg pad
        f.Box(R::Legs, {side * 0.17f, 0.62f, 0.22f}, {0.26f, 0.18f, 0.06f}); // knee roll
        f.Ellipsoid(R::Shirt, {side * 0.38f, 1.6f, 0.0f}, {0.2f, 0.15f, 0.2f});  // shoulder pad
    }
    f.Box(R::Legs, {0.0f, 0.98f, 0.0f}, {0.66f, 0.34f, 0.42f});   // pants
    f.Box(R::Shirt, {0.0f, 1.36f, 0.02f}, {0.78f, 0.56f, 0.48f});  // chest protector
    f.Box(R::Shirt, {0.0f, 1.3f, 0.27f}, {0.5f, 0.4f, 0.06f});     // its front plate
    // The blocker on the right, the catching glove raised on the left.
    const Vec3 blocker{0.5f, 1.08f, 0.28f}, glove{-0.55f, 1.22f, 0.22f};
    f.Limb(R::Shirt, {0.38f, 1.56f, 0.0f}, blocker, 0.2f);
    f.Limb(R::Shirt, {-0.38f, 1.56f, 0.0f}, glove, 0.2f);
    f.Box(R::Skin, blocker + Vec3(0.05f, 0, 0.04f), {0.1f, 0.36f, 0.26f});
    f.Ellipsoid(R::Skin, glove + Vec3(-0.04f, 0.04f, 0.02f), {0.1f, 0.2f, 0.18f});
    f.Limb(R::Skin, {0.0f, 1.66f, 0.0f}, {0.0f, 1.76f, 0.01f}, 0.2f);  // neck
    f.Ellipsoid(R::Helmet, {0.0f, 1.92f, 0.02f}, {0.2f, 0.22f, 0.2f});  // mask
    for (float y : {1.84f, 1.92f, 2.0f}) f.Box(R::Legs, {0.0f, y, 0.21f}, {0.26f, 0.025f, 0.03f});  // cage
    f.Box(R::Legs, {0.0f, 1.92f, 0.22f}, {0.025f, 0.2f, 0.03f});
    // The stick from the blocker down to a wide paddle and blade across the ice in front.
    f.Limb(R::Legs, blocker + Vec3(0, -0.1f, 0.05f), {0.12f, 0.25f, 0.46f}, 0.06f);
    f.Box(R::Legs, {0.1f, 0.15f, 0.47f}, {0.1f, 0.3f, 0.05f});   // paddle
    f.Box(R::Legs, {-0.08f, 0.04f, 0.48f}, {0.46f, 0.08f, 0.05f});  // blade
}

std::shared_ptr<Mesh> Build(void (*parts)(FigureBuilder&), const Vec3& size, std::vector<FigureRegion>* regions) {
    auto mesh = std::make_shared<Mesh>();
    if (regions) regions->clear();
    FigureBuilder builder(*mesh, regions);
    parts(builder);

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

}  // namespace

std::shared_ptr<Mesh> BuildFigureMesh(const Vec3& size, std::vector<FigureRegion>* regions) {
    return Build(&BuildParts, size, regions);
}

std::shared_ptr<Mesh> BuildBossFigureMesh(const Vec3& size, std::vector<FigureRegion>* regions) {
    return Build(&BuildBossParts, size, regions);
}

}  // namespace engine
