#include "runner/Presses.h"

#include <spdlog/spdlog.h>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace runner {

namespace {

// Laid out this frame (so it is on the screen, active with all its parents) and taking presses.
bool Pressable(const engine::ui::RectTransform& rect) {
    return engine::ui::UiSystem::IsLaidOut(rect) && rect.Interactable() && rect.GetSceneObject().ActiveInHierarchy();
}

}  // namespace

engine::ui::RectTransform* PressableObject(std::string_view name) {
    engine::World& world = engine::World::Get();
    bool namedButton = false;
    for (auto* button : world.FindObjectsOfType<engine::ui::Button>()) {
        engine::SceneObject& o = button->GetSceneObject();
        engine::Node* parent = o.GetNode().Parent();
        bool named = o.Name() == name || (parent && parent->Owner().Name() == name);
        auto* rect = button->GetComponent<engine::ui::RectTransform>();
        if (named && rect && Pressable(*rect) && button->IsInteractable()) return rect;
        namedButton = namedButton || named;
    }
    // A button that is there but takes no press now (an opened chest, an advert not ready) is not
    // pressed as a plain object of its name either: the tap would do nothing, again and again.
    if (namedButton) return nullptr;
    for (auto* rect : world.FindObjectsOfType<engine::ui::RectTransform>())
        if (rect->GetSceneObject().Name() == name && Pressable(*rect)) return rect;
    return nullptr;
}

const char* FirstPressable(std::span<const char* const> names) {
    for (const char* name : names)
        if (PressableObject(name)) return name;
    return nullptr;
}

bool PressObject(std::string_view name) {
    engine::ui::RectTransform* rect = PressableObject(name);
    if (!rect) {
        spdlog::warn("press on {}: it is not shown and active now", name);
        return false;
    }
    engine::Input::Tap(rect->ScreenRect().Center());
    return true;
}

}  // namespace runner
