#include "crowd/CrowdSystems.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/GameLogic.h"
#include "crowd/CrowdComponents.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityJobs.h"
#include "engine/ecs/EntityWorld.h"
#include "actors/Disk.h"
#include "level/Level.h"

namespace game {

using engine::Vec3;
using namespace engine::ecs;

namespace {

// A request entity of component T, the first in storage (null when there is none).
template <class T>
Entity FirstRequest(EntityManager& em) {
    ComponentPool<T>* pool = em.FindPool<T>();
    if (!pool || pool->Size() == 0) return NULL_ENTITY;
    return em.At(pool->Indices().front());
}

// One viewer's step, inlined into the stands' loop (a call per viewer costs a third of it).
inline float JumpStep(ViewerData& v, float unitDistance, float deltaTime) {
    v.unitDistance = unitDistance;
    v.time = std::max(std::min(v.time + deltaTime * static_cast<float>(v.direction), v.duration), 0.0f);
    // The ease-out cubic: 0 at rest, 1 at the top.
    const float phase = v.duration > 0 ? v.time / v.duration - 1.0f : 0.0f;
    v.progress = phase * phase * phase + 1.0f;
    // The limits above make the turning values exact.
    if (v.direction == -1 && std::abs(v.time) < FLT_MIN) v.direction = 1;
    if (v.direction == 1 && std::abs(v.time - v.duration) < FLT_MIN) v.direction = -1;
    const float strength = v.jumpStrength.max + (v.jumpStrength.min - v.jumpStrength.max) * v.unitDistance;
    return v.startPosY + v.size + strength * v.height * v.progress;
}

}  // namespace

// ---- Spawning ---------------------------------------------------------------------------------

void CrowdSpawnSystem::OnUpdate(EntityWorld& world) {
    EntityManager& em = world.Entities();
    em.Collect<CrowdSpawnData>(_requests);
    if (_requests.empty()) return;
    // Recorded for the next frame's initialization: the viewers appear in the frame after the
    // one that handles their requests. One writer slot per request keeps the order the same
    // whatever thread records it.
    CommandBuffer::ParallelWriter& writer = world.BeginInitializationBuffer().AsParallelWriter(_requests.size());
    CommandBuffer::ParallelWriter* out = &writer;
    ComponentPool<CrowdSpawnData>* pool = &em.Pool<CrowdSpawnData>();
    const std::uint32_t* list = _requests.data();
    const EntityManager* entities = &em;
    world.AddDependency(engine::Jobs::ScheduleParallelFor(
        _requests.size(), 64,
        [out, pool, list, entities](std::size_t i) {
            const CrowdSpawnData& spawn = pool->Get(list[i]);
            const Entity request = entities->At(list[i]);
            CommandBuffer& slot = out->For(i);
            const Vec3 seat = spawn.initPosition;
            const float s = spawn.scale, floor = seat.y - s;
            Entity viewer = slot.Instantiate(spawn.viewerTemplate);
            slot.Remove<NonUniformScale>(viewer);
            Entity shadow = slot.Instantiate(spawn.shadowTemplate);
            slot.Remove<NonUniformScale>(shadow);
            ViewerData data;
            data.direction = 1;
            data.duration = spawn.duration;
            data.height = spawn.height;
            data.size = s;
            data.startPosY = floor;
            data.jumpStrength = spawn.jumpStrength;
            slot.AddLinked(viewer, data, &ViewerData::shadow, shadow);
            slot.Add(viewer, CrowdGroup{spawn.groupID});
            slot.Add(viewer, Scale{s});
            slot.Set(viewer, Position{{seat.x, floor + s, seat.z}});
            slot.Add(shadow, ShadowData{spawn.shadowSizeRange});
            slot.Add(shadow, CrowdGroup{spawn.groupID});
            slot.Add(shadow, Scale{1});
            // Just above the floor under the viewer.
            slot.Set(shadow, Position{{seat.x, floor + 0.01f, seat.z}});
            if (!spawn.cullBlock.IsNull()) {
                slot.Add(viewer, engine::ecs::CullGroup{spawn.cullBlock});
                slot.Add(shadow, engine::ecs::CullGroup{spawn.cullBlock});
            }
            slot.Destroy(request);
        },
        world.Dependency()));
}

// ---- Offsets ----------------------------------------------------------------------------------

void CrowdOffsetSystem::OnUpdate(EntityWorld& world) {
    EntityManager& em = world.Entities();
    Entity request = FirstRequest<CrowdOffset>(em);
    if (request.IsNull()) return;
    world.CompleteJobs();
    const CrowdOffset offset = *em.Get<CrowdOffset>(request);
    em.ForEach<CrowdGroup, Position>([&](Entity e, CrowdGroup& group, Position& p) {
        if (group.value == offset.groupID) _commands.Set(e, Position{p.value + Vec3(0, 0, offset.value)});
    });
    _commands.Destroy(request);
    _commands.Playback(em);
}

// ---- Jumping ----------------------------------------------------------------------------------

bool CrowdJumpSystem::ReferencePoints(const Level& level, Vec3& puck, Vec3& gates, float& reference) {
    const Disk* disk = level.Disk.Get();
    const engine::SceneObject* gate = level.gates.Get();
    if (!disk || !gate) return false;
    if (level.levelType == LevelType::Coins) {
        // The coins stand in for the way to the gates: all collected is "at the gates".
        const GameLogic* logic = GameLogic::IsInstanceCreated() ? GameLogic::Instance() : nullptr;
        puck = {static_cast<float>(logic ? logic->GetCollectedCoinCount() : 0), 0, 0};
        gates = {static_cast<float>(level.CoinCount), 0, 0};
        reference = static_cast<float>(level.CoinCount);
        return true;
    }
    puck = disk->GetNode().Position();
    gates = gate->GetNode().Position();
    const engine::SceneObject* slot = level.BeginSlot();
    reference = slot ? engine::Distance(gates, slot->GetNode().Position()) : 0;
    return true;
}

float CrowdJumpSystem::UnitDistance(float distance, float reference) {
    // No way to measure against (a coin level without coins, gates on the begin slot): the
    // puck counts as at the gates.
    return reference > 0 ? std::min(distance, reference) / reference : 0;
}

float CrowdJumpSystem::Jump(ViewerData& v, float distance, float reference, float deltaTime) {
    return Jump(v, UnitDistance(distance, reference), deltaTime);
}

float CrowdJumpSystem::Jump(ViewerData& v, float unitDistance, float deltaTime) {
    return JumpStep(v, unitDistance, deltaTime);
}

void CrowdJumpSystem::OnUpdate(EntityWorld& world) {
    const Level* level = currentLevel.Get();
    Vec3 puck, gates;
    float reference = 0;
    // Without a stage to follow, viewers keep their heights.
    if (!level || !ReferencePoints(*level, puck, gates, reference)) return;
    Schedule(world, engine::Distance(puck, gates), reference);
}

void CrowdJumpSystem::Schedule(EntityWorld& world, float distance, float reference) {
    // The same for every viewer this frame: worked out once.
    const float dt = world.DeltaTime(), unit = UnitDistance(distance, reference);
    world.AddDependency(EntityJobs::ScheduleForEachOf<ViewerData, Position>(
        world.Entities(), BATCH, [unit, dt](Entity, ViewerData& v, Position& p) { p.value.y = JumpStep(v, unit, dt); },
        world.Dependency()));
}

// ---- Shadows ----------------------------------------------------------------------------------

float CrowdShadowScaleSystem::ShadowScale(const ViewerData& v, float sizeMin, float sizeMax) {
    return sizeMax + ((sizeMin + (sizeMax - sizeMin) * v.unitDistance) - sizeMax) * v.progress;
}

void CrowdShadowScaleSystem::OnUpdate(EntityWorld& world) {
    EntityManager& em = world.Entities();
    ComponentPool<ViewerData>* viewers = em.FindPool<ViewerData>();
    if (!viewers || viewers->Size() == 0) return;
    ComponentPool<ShadowData>* shadows = &em.Pool<ShadowData>();
    ComponentPool<Scale>* scales = &em.Pool<Scale>();
    const ViewerData* values = viewers->Values();
    const EntityManager* entities = &em;
    // Each shadow belongs to one viewer, so the calls write disjoint scales: written in place,
    // by the viewer's handle, while the world's pools stay as they are until the job completes.
    world.AddDependency(engine::Jobs::ScheduleParallelFor(
        viewers->Size(), BATCH,
        [values, shadows, scales, entities](std::size_t i) {
            const ViewerData& v = values[i];
            if (!entities->Exists(v.shadow)) return;
            const ShadowData* shadow = shadows->Find(v.shadow.index);
            Scale* scale = scales->Find(v.shadow.index);
            if (shadow && scale) scale->value = ShadowScale(v, shadow->sizeRange.min, shadow->sizeRange.max);
        },
        world.Dependency()));
}

// ---- Cleanup ----------------------------------------------------------------------------------

void CrowdCleanupSystem::OnUpdate(EntityWorld& world) {
    EntityManager& em = world.Entities();
    Entity request = FirstRequest<CrowdCleanupData>(em);
    if (request.IsNull()) return;
    // Viewers spawned this frame appear only at the next initialization: removing the group
    // now would leave them behind, so the request waits until they are there.
    if (!world.BeginInitializationBuffer().Empty()) return;
    world.CompleteJobs();
    const std::int32_t group = em.Get<CrowdCleanupData>(request)->groupID;
    em.ForEach<CrowdGroup>([&](Entity e, CrowdGroup& g) {
        if (g.value == group) _commands.Destroy(e);
    });
    // Seats of the group still waiting for their spawn go with it.
    em.ForEach<CrowdSpawnData>([&](Entity e, CrowdSpawnData& spawn) {
        if (spawn.groupID == group) _commands.Destroy(e);
    });
    _commands.Destroy(request);
    _commands.Playback(em);
}

// ---- The set ----------------------------------------------------------------------------------

void CrowdSystems::AddTo(EntityWorld& world) {
    world.GetOrCreateSystem<CrowdSpawnSystem>();
    world.GetOrCreateSystem<CrowdOffsetSystem>();
    world.GetOrCreateSystem<CrowdJumpSystem>();
    world.GetOrCreateSystem<CrowdShadowScaleSystem>();
    world.GetOrCreateSystem<CrowdCleanupSystem>();
}

CrowdJumpSystem& CrowdSystems::Jump() {
    AddTo(EntityWorld::Default());
    return EntityWorld::Default().GetOrCreateSystem<CrowdJumpSystem>();
}

}  // namespace game
