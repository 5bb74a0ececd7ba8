#pragma once
// SkinDefault: the names every player owns from the start. The saved consumables start from
// them, and a purchased set read from disk always keeps them.

namespace game {

struct SkinDefault {
    static constexpr const char* PLAYER_SKIN_NAME = "Player00";
    static constexpr const char* DISK_SKIN_NAME = "DiskDefault";
    static constexpr const char* EMOTION_LIST_NAME = "Default";
};

}  // namespace game
