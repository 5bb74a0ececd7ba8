/*
 * Builds a four-cornered strip through the puck along its throw direction and fades it by
 * overriding the renderer's colour. The puck state drives it through two flags: one makes Update
 * rebuild the strip each frame, the other makes it run the hide timer, and they are never both set
 * by a state change. The puck and its holder come from two sources shared by all instances and
 * asked anew at each rebuild. Start must have made the mesh before a strip can be drawn.
 */
#include "actors/DiskPrediction.h"

#include <algorithm>

#include "actors/Disk.h"
#include "actors/PlayerPlace.h"
#include "actors/TimerFieldCodec.h"
#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

// A source and, when it was installed by an engine object, that object's life.
template <class F>
struct Source {
    F read;
    // Needed beside the weak pointer, since an empty one also reads as expired: without the flag,
    // a source installed with no owner would count as gone from the start.
    bool guarded = false;
    std::weak_ptr<engine::LifeToken> life;

    void Set(F f, const engine::Object* owner) {
        read = std::move(f);
        guarded = owner != nullptr;
        life = owner ? owner->Life() : std::weak_ptr<engine::LifeToken>{};
    }
    auto Get() const -> decltype(read()) {
        // The owner's life is tested before the call, because the function may have captured that
        // owner.
        if (!read || (guarded && life.expired())) return nullptr;
        return read();
    }
};

Source<DiskPrediction::DiskSource> g_disk;
Source<DiskPrediction::HolderSource> g_holder;
// The sources are globals and outlast any single component, so their clearing is registered with
// the session state.
const engine::SessionState::Member sourceStatics("DiskPrediction sources", engine::SessionState::Stage::Game,
                                                 [] { DiskPrediction::ClearSources(); });

}  // namespace

game::Disk* DiskPrediction::Disk() const { return g_disk.Get(); }
PlayerPlace* DiskPrediction::Holder() const { return g_holder.Get(); }

void DiskPrediction::SetDiskSource(DiskSource source, const engine::Object* owner) {
    g_disk.Set(std::move(source), owner);
}

void DiskPrediction::SetHolderSource(HolderSource source, const engine::Object* owner) {
    g_holder.Set(std::move(source), owner);
}

void DiskPrediction::ClearSources() {
    g_disk = {};
    g_holder = {};
}

void DiskPrediction::Start() {
    // The strip is a mesh of our own, written into the filter the scene gave this object.
    _mesh = std::make_shared<engine::Mesh>();
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMesh(_mesh);
    _meshRenderer = GetComponent<engine::MeshRenderer>();
    _propertyBlock = engine::MaterialPropertyBlock{};
}

void DiskPrediction::DiskStateChange(DiskState state) {
    _simulate = state == DiskState::Rotation;
    _startHideTimer = state == DiskState::Flight;
    // Flight is left out because ResetValues clears the hide flag just set and switches the
    // renderer off, and the last strip has to stay visible to fade. On entering Rotation the strip
    // is hidden until the next rebuild shows it.
    if (state != DiskState::Flight) ResetValues();
}

void DiskPrediction::Update() {
    if (_simulate) ShowTrajectory();
    if (!_startHideTimer) return;
    // The quadratic ease-in keeps the strip strong at first: half way through the timer the eased
    // position is 0.25 and alpha 0.75. The lower bound keeps alpha from going negative.
    bool ranOut = hideTimer.Execute(
        [this] { SetAlpha(std::max(0.0f, 1.0f - hideTimer.EasedPosition(Korvex::EaseType::InQuad))); }, false);
    if (ranOut) ResetValues();
}

void DiskPrediction::ResetValues() {
    // Rewound here so that the next throw fades over the full time, even when this fade was cut
    // short by a new state.
    hideTimer.Reset();
    _startHideTimer = false;
    if (engine::MeshRenderer* r = _meshRenderer.Get()) r->SetEnabled(false);
}

void DiskPrediction::ShowTrajectory() {
    game::Disk* disk = Disk();
    PlayerPlace* holder = Holder();
    // Leaves before anything is changed, so a strip already drawn stays as it was.
    if (!disk || !holder || !holder->orbitCore || !_mesh) return;

    const engine::Vec3 p = disk->Transform().Position();
    const engine::Vec3 c = holder->orbitCore->GetNode().Position();
    const engine::Vec3 q = holder->GetNode().Position();

    // Forward is the tangent of the spin along which a throw leaves; the strip's width lies
    // along the line from the place to the puck.
    engine::Vec3 r = engine::Normalize(p - c);
    // The order of the cross product sets the sense of the spin: for a puck at +x from the centre,
    // r = (1, 0, 0) gives forward (0, 0, -1). Swapping the operands would point the strip
    // backwards.
    engine::Vec3 forward = engine::Normalize(glm::cross(r, -engine::VEC3_UP));
    engine::Vec3 side = engine::Normalize(p - q);

    auto* puckMesh = disk->GetSceneObject().GetComponentInChildren<engine::MeshFilter>(true);
    _diskBounds = puckMesh ? puckMesh->GetMesh()->LocalBounds() : engine::Bounds{};
    float halfWidth = _diskBounds.extents.x + widthOffset;

    engine::Vec3 front = p + forward * forwardDistance;
    engine::Vec3 back = p - forward * backwardDistance;
    // The corners run round the strip from back to front and back again. The texture coordinates
    // below follow the same order, with v going from back to front and u across the width.
    _vertices = {back + side * halfWidth, front + side * halfWidth, front - side * halfWidth, back - side * halfWidth};

    GetNode().SetPosition(p);
    // Makes the corners relative to the node just moved to the puck. The height becomes uplift -
    // p.y, so the strip stays at world height uplift: with p.y = 0.5 and uplift 0.1 it is -0.4.
    // Only the position is undone, so a rotation or scale on the node would also turn or stretch
    // the strip.
    for (engine::Vec3& v : _vertices) v = engine::Vec3(v.x, uplift, v.z) - p;

    _indices = {0, 1, 2, 3};
    _normals.assign(4, engine::VEC3_UP);
    _uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

    _mesh->vertices = _vertices;
    _mesh->SetQuads(_indices);
    _mesh->normals = _normals;
    _mesh->uvs = _uvs;
    // The corners change with each rebuild, and bounds left from an earlier strip could get the
    // new one culled.
    _mesh->RecalculateBounds();

    if (engine::MeshRenderer* renderer = _meshRenderer.Get()) renderer->SetEnabled(true);
    // Undoes what an earlier fade left in the property block.
    SetAlpha(1);
}

void DiskPrediction::SetAlpha(float alpha) {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer) return;
    renderer->GetPropertyBlock(_propertyBlock);
    auto material = renderer->GetSharedMaterial();
    // Colour comes from the material and only alpha is replaced. Writing it to the property block
    // leaves the shared material unchanged for its other users.
    engine::Color color = material ? material->GetColor(engine::BASE_COLOR) : engine::Color{1, 1, 1, 1};
    color.a = alpha;
    _propertyBlock.SetColor(engine::BASE_COLOR, color);
    renderer->SetPropertyBlock(_propertyBlock);
}

void DiskPrediction::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<DiskPrediction>("DiskPrediction")
        .Field("forwardDistance", &DiskPrediction::forwardDistance)
        .Field("backwardDistance", &DiskPrediction::backwardDistance)
        .Field("widthOffset", &DiskPrediction::widthOffset)
        .Field("uplift", &DiskPrediction::uplift)
        .Field("hideTimer", &DiskPrediction::hideTimer)
        .Check([](DiskPrediction& prediction, engine::data::FieldChecker& check) {
            // The fade is eased over the timer's total: it needs a length.
            float total = prediction.hideTimer.Total();
            check.Above("hideTimer", total, 0, HIDE_DURATION);
            prediction.hideTimer.SetTotal(total);
        })
        .Operation("DiskStateChange", &DiskPrediction::DiskStateChange)
        .Operation("ShowTrajectory", &DiskPrediction::ShowTrajectory)
        .Operation("ResetValues", &DiskPrediction::ResetValues)
        .Operation("SetAlpha", &DiskPrediction::SetAlpha);
}

}  // namespace game
