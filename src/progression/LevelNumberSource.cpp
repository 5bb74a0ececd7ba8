/*
 * Forwards the selection's questions to the single level manager, checking that one exists before
 * reading its lists.
 */
#include "progression/LevelNumberSource.h"

#include "progression/LevelManager.h"

namespace game {

const std::vector<int>& LevelManagerNumberSource::GetNumberList(LevelType type) const {
    // Static, since the returned reference must outlive the call.
    static const std::vector<int> EMPTY;
    return LevelManager::IsInstanceCreated() ? LevelManager::Instance()->GetNumberList(type) : EMPTY;
}

LevelType LevelManagerNumberSource::CurrentLevelType() const { return LevelManager::LevelType(); }

int LevelManagerNumberSource::CurrentLevelNumber() const { return LevelManager::CurrentLevelNumber(); }

}  // namespace game
