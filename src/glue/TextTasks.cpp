/*
 * Writes words, numbers, times or a colour into a user-interface text, as steps of a behaviour
 * tree. An update first resolves its target through TargetOf, which logs a missing text under the
 * task's path, then reads its shared values, formats them where there is a pattern, and touches
 * the text last, so a failed update leaves the old content in place. RegisterTextTasks ties the
 * classes and their fields to names in the task registry.
 */
#include "glue/TextTasks.h"

#include <spdlog/spdlog.h>

#include "engine/bt/TaskRegistry.h"
#include "engine/ui/Graphic.h"
#include "glue/TextFormats.h"

namespace game {

using engine::bt::Shared;
using engine::bt::TaskStatus;
using engine::ui::Text;

namespace {

Text* TargetOf(const engine::Ref<Text>& target, const engine::bt::Task& task) {
    Text* t = target.Get();
    if (!t) spdlog::warn("{}: Text is null", task.Path());
    return t;
}

}  // namespace

TaskStatus SetText::OnUpdate() {
    Text* t = TargetOf(target, *this);
    if (!t) return TaskStatus::Failure;
    t->text = value.Get();
    return TaskStatus::Success;
}

void SetText::OnReset() {
    target.Reset();
    value = Shared<std::string>();
}

TaskStatus SetTextIntFormatted::OnUpdate() {
    Text* t = TargetOf(target, *this);
    if (!t) return TaskStatus::Failure;
    int v = value.Get();
    // The clamp is written back before the pattern is tried, so the variable stays at 0 even when
    // formatting then fails. With -3 and "Text {0}" the text becomes "Text 0"; with
    // preventNegative off it is "Text -3" and the variable is left alone.
    if (preventNegative.Get() && v < 0) {
        v = 0;
        value.Set(0);
    }
    std::string p = pattern.Get();
    std::optional<std::string> text = FormatComposite(p, v);
    if (!text) {
        spdlog::warn("{}: '{}' is not a pattern for one number", Path(), p);
        return TaskStatus::Failure;
    }
    t->text = std::move(*text);
    return TaskStatus::Success;
}

// These defaults repeat the initialisers in the header; change both together, or a reset task will
// differ from a new one.
void SetTextIntFormatted::OnReset() {
    target.Reset();
    value = Shared<int>(0);
    pattern = Shared<std::string>(std::string("Text {0}"));
    preventNegative = Shared<bool>(true);
}

TaskStatus SetFloatText::OnUpdate() {
    Text* t = TargetOf(target, *this);
    if (!t) return TaskStatus::Failure;
    float v = value.Get();
    // Custom time-span patterns write no sign, so without the clamp -5.25 would read "05:25", the
    // same as 5.25; with it the default pattern gives "00:00".
    if (preventNegative.Get() && v < 0) {
        v = 0;
        value.Set(0.0f);
    }
    std::string p = pattern.Get();
    std::optional<std::string> text = FormatTimeSpan(v, p);
    if (!text) {
        spdlog::warn("{}: '{}' is not a time-span pattern", Path(), p);
        return TaskStatus::Failure;
    }
    t->text = std::move(*text);
    return TaskStatus::Success;
}

void SetFloatText::OnReset() {
    target.Reset();
    value = Shared<float>(0.0f);
    pattern = Shared<std::string>(std::string("ss':'ff"));
    preventNegative = Shared<bool>(true);
}

TaskStatus SetTextColor::OnUpdate() {
    Text* t = TargetOf(target, *this);
    if (!t) return TaskStatus::Failure;
    t->color = value.Get();
    return TaskStatus::Success;
}

void SetTextColor::OnReset() {
    target.Reset();
    value = Shared<engine::Color>(engine::Color{1, 1, 1, 1});
}

void RegisterTextTasks() {
    auto& r = engine::bt::TaskRegistry::Get();
    r.Add<SetText>("SetText").Field("target", &SetText::target).Field("value", &SetText::value);
    r.Add<SetTextIntFormatted>("SetTextIntFormatted")
        .Field("target", &SetTextIntFormatted::target)
        .Field("value", &SetTextIntFormatted::value)
        .Field("pattern", &SetTextIntFormatted::pattern)
        .Field("preventNegative", &SetTextIntFormatted::preventNegative);
    r.Add<SetFloatText>("SetFloatText")
        .Field("target", &SetFloatText::target)
        .Field("value", &SetFloatText::value)
        .Field("pattern", &SetFloatText::pattern)
        .Field("preventNegative", &SetFloatText::preventNegative);
    r.Add<SetTextColor>("SetTextColor").Field("target", &SetTextColor::target).Field("value", &SetTextColor::value);
}

}  // namespace game
