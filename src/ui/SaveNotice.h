#pragma once
// SaveNotice: tells the player, once, that their progress cannot be saved. The game plays on
// when the data folder cannot be written (read-only, full, no permission); the log says so in
// full, and this line on the interface says it in a few words ("Progress can't be saved: no
// space left on device") for a few seconds, the first time a save fails in the run.
//
// It watches the outcome of the saves each frame, so it must sit on an active object; the line
// it shows is a Text on an object of its own, inactive until needed.
#include <string>

#include "engine/Component.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class SaveNotice : public engine::Component {
public:
    engine::Ref<engine::ui::Text> line;
    float showSeconds = 5;  // On the frame clock.

    static constexpr const char* PREFIX = "Progress can't be saved";
    static constexpr std::size_t MAX_REASON_LENGTH = 40;

    // The line for a save error: the prefix, then the last part of the error (the system's
    // reason, without paths) cut to a short length.
    static std::string NoticeText(const std::string& error);

    bool Shown() const { return _shown; }

    static void Describe();

protected:
    void Update() override;

private:
    bool _shown = false;
    float _left = 0;
};

}  // namespace game
