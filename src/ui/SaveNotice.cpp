/*
 * Polls the result of the last save every frame until one has failed, then shows a short reason
 * for showSeconds and takes no further notice of saves. _shown only ever goes from false to true,
 * and _left counts down the time the line stays up.
 */
#include "ui/SaveNotice.h"

#include <cctype>

#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace game {

std::string SaveNotice::NoticeText(const std::string& error) {
    // Errors read "cannot write /long/path/preferences.json.new: No space left on device": the
    // player needs the reason, not the path.
    std::string reason = error;
    // The last ": " wins, so "cannot write /a/b.new: No space left on device" leaves "No space
    // left on device"; an error without one is kept whole.
    if (auto colon = reason.rfind(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    // 37 characters plus the three dots make exactly 40.
    if (reason.size() > MAX_REASON_LENGTH) reason = reason.substr(0, MAX_REASON_LENGTH - 3) + "...";
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason.empty() ? std::string(PREFIX) : std::string(PREFIX) + ": " + reason;
}

void SaveNotice::Update() {
    engine::ui::Text* text = line.Get();
    if (!text) return;
    if (_shown) {
        if (_left <= 0) return;
        _left -= engine::Time::DeltaTime();
        if (_left <= 0) text->GetSceneObject().SetActive(false);
        return;
    }
    engine::SaveStatus status = StatisticsManager::LastSaveStatus();
    if (status.savedToDisk) return;
    _shown = true;
    _left = showSeconds;
    text->text = NoticeText(status.error);
    text->GetSceneObject().SetActive(true);
}

void SaveNotice::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<SaveNotice>("SaveNotice")
        .Field("line", &SaveNotice::line)
        .Field("showSeconds", &SaveNotice::showSeconds);
}

}  // namespace game
