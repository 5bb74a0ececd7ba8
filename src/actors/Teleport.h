#pragma once
// Teleport: one of a pair that moves the puck from one to the other. The level pairs teleports
// of equal `type` through `connected`. The puck entering a teleport (the entrance) is moved at
// the end of the frame to the partner (the exit) and sent on along the exit's facing, at its
// speed but never below its throw speed. The exit is marked as pushing while the puck is on its
// way, so the puck arriving there is not sent back; the mark clears on arrival and the exit is
// then an entrance for the next puck. The puck state is left alone. A puck a player is spinning
// is not teleported (nor one caught before the end of the frame it entered in).
//
// A teleport without a partner deactivates itself on its first frame.
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {
class ParticleSystem;
class Collider;
}  // namespace engine

namespace game {

class Disk;

class Teleport : public engine::Component {
public:
    std::string type;                                 // pairing key
    engine::Ref<engine::ParticleSystem> pullEffect;   // played at the exit on arrival; optional
    engine::Ref<engine::ParticleSystem> pushEffect;   // played at the entrance; optional
    engine::Ref<Teleport> connected;                  // the partner

    // True while this teleport is the exit of a teleport in progress.
    bool IsPushing = false;

    engine::Node& Transform() const { return GetNode(); }
    // Moves `disk` to the partner and sends it on (a step-by-step sequence).
    engine::Coroutine TeleportDisk(engine::Ref<Disk> disk);

    static void Describe();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
