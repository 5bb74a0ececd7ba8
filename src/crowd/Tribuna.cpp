/*
 * Computes the world positions of the seats in three stands and passes them to the crowd. Awake
 * runs Build, which measures the first viewer template, uses that size to keep the first rows off
 * the field's edges, and adds each row through AddCrowd. Positions pile up in one list in the
 * order front, left, right, and the crowd receives it once all three are done.
 */
#include "crowd/Tribuna.h"

#include <stdexcept>

#include "crowd/CrowdController.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"
#include "engine/render/Renderer.h"

namespace game {

using engine::Vec3;

namespace {

// The size of a template's drawn bounds, as built (the template's own scale included).
Vec3 TemplateSize(const std::string& name) {
    // Bounds belong to built objects, so a temporary copy is made, measured and removed again
    // before the function returns.
    engine::SceneObject* probe = engine::Assets::Get().Instantiate(name);
    if (!probe) throw std::runtime_error("Tribuna: no viewer template '" + name + "'");
    engine::Bounds bounds;
    bool any = false;
    std::vector<engine::Node*> open{&probe->GetNode()};
    while (!open.empty()) {
        engine::Node* n = open.back();
        open.pop_back();
        if (auto* r = n->Owner().GetComponent<engine::Renderer>()) {
            engine::Bounds b = r->WorldBounds();
            // The first box replaces the default one instead of being merged with it, since the
            // default would otherwise count as part of the size.
            if (!any) bounds = b;
            else bounds.Encapsulate(b);
            any = true;
        }
        for (engine::Node* c : n->Children()) open.push_back(c);
    }
    engine::DestroyImmediate(probe);
    // A template that draws nothing counts as a unit cube, so the layout still has a size to work
    // with.
    return any ? bounds.Size() : Vec3(1, 1, 1);
}

}  // namespace

void Tribuna::Awake() { Build(); }

void Tribuna::AddCrowd(const Vec3& startPos, const Vec3& endPos, int count) {
    if (count <= 0) return;
    // The 1 in the fourth component makes the matrix apply the stands' translation as well as
    // rotation and scale; the stored seats are in world space.
    const engine::Mat4& toWorld = GetNode().LocalToWorldMatrix();
    const Vec3 a = Vec3(toWorld * engine::Vec4(startPos, 1)), b = Vec3(toWorld * engine::Vec4(endPos, 1));
    // Dividing by `count` leaves the end free: four seats from x 0 to 8 stand at 0, 2, 4 and 6.
    for (int i = 0; i < count; ++i) _viewersPositions.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(count)));
}

void Tribuna::Build() {
    // Must come before front() below, which is undefined on an empty vector.
    if (viewerTemplates.empty()) throw std::runtime_error("Tribuna: no viewer template");
    // Clearing first lets Build run again without doubling the seats.
    _viewersPositions.clear();
    const Vec3 s = TemplateSize(viewerTemplates.front());
    const float w = fieldWidth, h = fieldHeight, o = cubeOffset, dy = cubeScale.y;
    auto stand = [&](std::size_t steps, Vec3 start, Vec3 end, Vec3 startStep, Vec3 endStep, int count) {
        // The `<=` gives the extra row: 3 steps and a count of 12 make rows of 12, 14, 16 and 18
        // seats, 60 in all.
        for (std::size_t row = 0; row <= steps; ++row) {
            AddCrowd(start, end, count);
            start += startStep;
            end += endStep;
            count += 2;
        }
    };
    // Only the number of entries in `front` is used, not the objects. For the side stands below, a
    // 10 by 10 field, a viewer of size 1 and an offset of 3 put the left stand's first row at x
    // -4, z 2 to -2, and the next at x -7, z 5 to -5, one cubeScale.y higher. The right stand
    // mirrors it in x.
    stand(front.size(), {s.x - w / 2, 2, h / 2 - s.z}, {s.x + w / 2, 2, h / 2 - s.z}, {-o, dy, o}, {o, dy, o},
          frontTributaViewersPerRow);
    stand(left.size(), {s.x - w / 2, 2, h / 2 - 3 * s.z}, {s.x - w / 2, 2, 3 * s.z - h / 2}, {-o, dy, o}, {-o, dy, -o},
          sideTributaViewersPerRow);
    stand(right.size(), {w / 2 - s.x, 2, h / 2 - 3 * s.z}, {w / 2 - s.x, 2, 3 * s.z - h / 2}, {o, dy, o}, {o, dy, -o},
          sideTributaViewersPerRow);
    if (CrowdController* c = crowd.Get()) c->viewersPositions = _viewersPositions;
}

void Tribuna::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<Tribuna>("Tribuna")
        .Field("fieldWidth", &Tribuna::fieldWidth)
        .Field("fieldHeight", &Tribuna::fieldHeight)
        .Field("cubeScale", &Tribuna::cubeScale)
        .Field("cubeOffset", &Tribuna::cubeOffset)
        .Field("frontTributaViewersPerRow", &Tribuna::frontTributaViewersPerRow)
        .Field("sideTributaViewersPerRow", &Tribuna::sideTributaViewersPerRow)
        .Field("front", &Tribuna::front)
        .Field("left", &Tribuna::left)
        .Field("right", &Tribuna::right)
        .Field("crowd", &Tribuna::crowd)
        .Field("viewerTemplates", &Tribuna::viewerTemplates);
}

}  // namespace game
