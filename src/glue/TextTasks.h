#pragma once
// Tasks that write a user-interface text: its words (as given, an integer through a composite
// pattern, or seconds through a time-span pattern, see TextFormats.h) or its colour. Each
// succeeds after one update. Without a target text, or with a pattern that cannot be read, it
// logs a warning and fails instead of writing anything.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/bt/Task.h"
#include "engine/bt/Variables.h"

namespace engine::ui {
class Text;
}

namespace game {

class SetText : public engine::bt::Action {
public:
    engine::Ref<engine::ui::Text> target;
    engine::bt::Shared<std::string> value;

    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;
};

// With `preventNegative`, a negative value is first set to 0, in the bound variable too.
class SetTextIntFormatted : public engine::bt::Action {
public:
    engine::Ref<engine::ui::Text> target;
    engine::bt::Shared<int> value{0};
    engine::bt::Shared<std::string> pattern{std::string("Text {0}")};
    engine::bt::Shared<bool> preventNegative{true};

    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;
};

// `value` seconds as a time span; the default pattern shows seconds and hundredths ("05:50"
// for 65.5 s: whole minutes are not shown).
class SetFloatText : public engine::bt::Action {
public:
    engine::Ref<engine::ui::Text> target;
    engine::bt::Shared<float> value{0.0f};
    engine::bt::Shared<std::string> pattern{std::string("ss':'ff")};
    engine::bt::Shared<bool> preventNegative{true};

    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;
};

class SetTextColor : public engine::bt::Action {
public:
    engine::Ref<engine::ui::Text> target;
    engine::bt::Shared<engine::Color> value{engine::Color{1, 1, 1, 1}};

    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;
};

void RegisterTextTasks();

}  // namespace game
