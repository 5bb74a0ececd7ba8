/*
 * Lets a tree recolour a graphic and read or move a rectangle, each in a single update. The
 * position tasks note their target in OnStart, and Current checks that note in OnUpdate before it
 * hands out the rectangle to work on.
 */
#include "glue/GraphicTasks.h"

#include <spdlog/spdlog.h>

#include "engine/bt/TaskRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Ref;
using engine::bt::Shared;
using engine::bt::TaskStatus;
using engine::ui::RectTransform;

namespace {

// The rectangle the target variable holds now, when one was there at the start.
RectTransform* Current(const Ref<RectTransform>& cached, const Shared<Ref<RectTransform>>& target) {
    // The note from the start only decides whether to go on; the rectangle comes from the
    // variable. If the variable moved from one rectangle to another since the start, the second is
    // used; if it was empty at the start, the task fails even when it has been filled since.
    RectTransform* now = cached ? target.Get().Get() : nullptr;
    if (!now) spdlog::warn("RectTransform is null");
    return now;
}

}  // namespace

TaskStatus SetGraphicColor::OnUpdate() {
    engine::ui::Graphic* g = target.Get();
    if (!g) {
        spdlog::warn("{}: Graphic is null", Path());
        return TaskStatus::Failure;
    }
    g->color = value.Get();
    return TaskStatus::Success;
}

void SetGraphicColor::OnReset() {
    target.Reset();
    value = Shared<engine::Color>(engine::Color{1, 1, 1, 1});
}

TaskStatus GetAnchoredPosition::OnUpdate() {
    RectTransform* rt = Current(_targetRectTransform, target);
    if (!rt) return TaskStatus::Failure;
    // Writes into the shared variable, which is how the position gets out of the task.
    storedValue.Set(rt->anchoredPosition);
    return TaskStatus::Success;
}

void GetAnchoredPosition::OnReset() {
    // _targetRectTransform can stay as it is, because the next OnStart overwrites it.
    target = Shared<Ref<RectTransform>>();
    storedValue = Shared<engine::Vec2>(engine::Vec2{0, 0});
}

TaskStatus SetAnchoredPosition::OnUpdate() {
    RectTransform* rt = Current(_targetRectTransform, target);
    if (!rt) return TaskStatus::Failure;
    rt->anchoredPosition = value.Get();
    return TaskStatus::Success;
}

void SetAnchoredPosition::OnReset() {
    target = Shared<Ref<RectTransform>>();
    value = Shared<engine::Vec2>(engine::Vec2{0, 0});
}

void RegisterGraphicTasks() {
    auto& r = engine::bt::TaskRegistry::Get();
    r.Add<SetGraphicColor>("SetGraphicColor")
        .Field("target", &SetGraphicColor::target)
        .Field("value", &SetGraphicColor::value);
    r.Add<GetAnchoredPosition>("GetAnchoredPosition")
        .Field("target", &GetAnchoredPosition::target)
        .Field("storedValue", &GetAnchoredPosition::storedValue);
    r.Add<SetAnchoredPosition>("SetAnchoredPosition")
        .Field("target", &SetAnchoredPosition::target)
        .Field("value", &SetAnchoredPosition::value);
}

}  // namespace game
