#include "actors/Teleport.h"

#include <algorithm>

#include "actors/Disk.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void Teleport::Start() {
    if (!connected) GetSceneObject().SetActive(false);
}

void Teleport::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.GetSceneObject();
    if (!object.CompareTag(DISK_TAG)) return;
    if (!IsPushing) {
        Teleport* exit = connected.Get();
        Disk* disk = object.GetComponentInParent<Disk>();
        if (!exit || !disk) return;
        // A puck a player spins passes over: moved away from its circle, the spin would go on
        // swinging it round from the exit, through the boards.
        if (disk->GetDiskState() == DiskState::Rotation) return;
        exit->IsPushing = true;
        if (engine::ParticleSystem* e = pushEffect.Get()) e->Play();
        StartCoroutine(TeleportDisk(disk));
    } else {
        if (engine::ParticleSystem* e = pullEffect.Get()) e->Play();
        IsPushing = false;
    }
}

engine::Coroutine Teleport::TeleportDisk(engine::Ref<Disk> disk) {
    if (!disk) co_return;
    float speed = glm::length(disk->Velocity());
    disk->DisableEffects();
    co_await engine::WaitForEndOfFrame{};

    Disk* d = disk.Get();
    Teleport* exit = connected.Get();
    if (!d) co_return;
    if (!exit || d->GetDiskState() == DiskState::Rotation) {
        // The partner went away meanwhile, or a player caught the puck before it went through:
        // the puck stays where it is, visible again.
        if (exit) exit->IsPushing = false;
        d->EnableEffects();
        co_return;
    }
    speed = std::max(speed, d->Speed);
    d->Transform().SetPosition(exit->Transform().Position());
    d->SetVelocity(exit->Transform().Forward() * speed);
    d->EnableEffects();
}

void Teleport::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<Teleport>("Teleport")
        .Field("type", &Teleport::type)
        .Field("pullEffect", &Teleport::pullEffect)
        .Field("pushEffect", &Teleport::pushEffect)
        .Field("connected", &Teleport::connected);
}

}  // namespace game
