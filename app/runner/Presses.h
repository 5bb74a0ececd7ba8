#pragma once
// Presses: a finger on the interface, by the names of its objects. The runners press the
// screens' buttons as a player would, and replay presses from a script, through the same taps
// the platform delivers: a press lands only where a player could press.
#include <span>
#include <string_view>

namespace engine::ui {
class RectTransform;
}

namespace runner {

// The interface object of that name that a finger can press now, or nullptr: a button whose
// object (or its parent: a row of one button) has the name, else, when no button has it, any
// interface object of that name; laid out on the screen, active, and interactable (its screen
// fully shown). A button of that name that is not interactable makes it not pressable.
engine::ui::RectTransform* PressableObject(std::string_view name);

// The first of `names` that can be pressed now, or nullptr.
const char* FirstPressable(std::span<const char* const> names);

// A tap on the middle of the named object: down now, up next frame. False, with a warning naming
// the object, when it cannot be pressed now.
bool PressObject(std::string_view name);

}  // namespace runner
