/*
 * Fills the component registry with the engine's own types: Camera and its fields directly, the
 * render, physics, UI, timeline and behavior tree components through their own functions. The
 * field strings are separate from the C++ members, so renaming a member needs no new string.
 */
#include "engine/EngineComponents.h"

#include "engine/Camera.h"
#include "engine/bt/BehaviorTreeOwner.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
    data::ComponentRegistry::Get()
        .Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    ui::RegisterUiComponents();
    timeline::RegisterTimelineComponents();
    bt::RegisterBehaviorTreeComponents();
}

}  // namespace engine
