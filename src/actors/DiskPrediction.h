#pragma once
// DiskPrediction: while a player spins with the puck, a flat strip on the ice along the
// direction in which the puck would leave if thrown now; after the throw it fades out.
//
// It follows the puck state (DiskStateChange is bound to a DiskStateListener in the scene):
// hidden in Halted, Begin and SlowDown; rebuilt every frame in Rotation; fading for the hide
// timer's total after Flight begins, then hidden.
//
// The strip needs the current level's puck and the place holding it. The level manager owns
// the current level and the game logic the holding place, so each installs a source here
// (SetDiskSource, SetHolderSource), tied to its own life: a source whose owner is gone reads
// as none, and without a puck or a holder the strip is not rebuilt.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"
#include "util/Timer.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace game {

class Disk;
class PlayerPlace;

class DiskPrediction : public engine::Component {
public:
    using DiskSource = std::function<game::Disk*()>;
    using HolderSource = std::function<PlayerPlace*()>;

    float forwardDistance = 2;   // how far ahead of the puck the strip reaches
    float backwardDistance = 2;  // how far behind the puck it starts
    float widthOffset = 0;       // added to the puck's half width on each side
    float uplift = 0.1f;         // world height of the strip
    static constexpr float HIDE_DURATION = 0.5f;
    Korvex::Timer hideTimer{HIDE_DURATION};  // fade-out after the throw; longer than 0 (checked where content loads)

    // The current level's puck, from the installed source (nullptr without one).
    game::Disk* Disk() const;
    // The place holding the puck, from the installed source (nullptr without one).
    PlayerPlace* Holder() const;

    // The level manager: `source` gives the puck of the current level. With an `owner`, the
    // source is dropped once that object is destroyed; without one it stays until replaced.
    static void SetDiskSource(DiskSource source, const engine::Object* owner = nullptr);
    // The game logic: `source` gives the place holding the puck (its sourcePlayerPlace).
    static void SetHolderSource(HolderSource source, const engine::Object* owner = nullptr);
    static void ClearSources();

    // Bound to a DiskStateListener: follow the new puck state.
    void DiskStateChange(DiskState state);
    void ShowTrajectory();
    void ResetValues();
    void SetAlpha(float alpha);

    bool IsSimulating() const { return _simulate; }
    bool IsHiding() const { return _startHideTimer; }
    const engine::Mesh* StripMesh() const { return _mesh.get(); }

    static void Describe();

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Mesh> _mesh;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::MaterialPropertyBlock _propertyBlock;
    std::vector<engine::Vec3> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<engine::Vec3> _normals;
    std::vector<engine::Vec2> _uvs;
    bool _simulate = false;
    bool _startHideTimer = false;
    engine::Bounds _diskBounds;
};

}  // namespace game
