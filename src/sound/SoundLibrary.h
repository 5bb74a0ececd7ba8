#pragma once
// SoundLibrary: the game's sound effects, each made by the game itself from the engine's
// synthesis kit (engine/audio/Synth.h): no sound file is needed. Each is a short mono buffer
// made once, when the output is first filled at start-up, and the same on every run.
//
// A designer may replace any of them with a recording: a file named after the effect in
// content/resources/Sounds/ ("goal_horn.wav", or ".ogg") is played instead of the synthesised one.
//
// The table gives each effect its name, its level in the mix (effects are made at a full level
// and set against each other here, not in their recipes) and the shortest time between two of
// its starts (a puck rattling along the boards must not start sixty hits a second).
#include <array>
#include <string_view>
#include <vector>

namespace game {

enum class SoundEffect {
    Throw,          // the stick's slap and the puck's whoosh
    Catch,          // the puck into a blade
    BoardHit,       // the puck against the boards or a post
    ObstacleHit,    // the puck against an obstacle
    GoalHorn,       // the arena's horn, a chord
    Coin,
    Key,
    BossHit,
    Cheer,          // the crowd, swelling and falling
    Click,          // a press of the interface
    LevelComplete,  // the sting of a level won
    LevelFailed,    // the sting of a level lost
};

struct SoundEffectInfo {
    SoundEffect effect;
    std::string_view name;  // also the file name that replaces it
    float gain;             // its level in the mix
    double minInterval;     // seconds of game time between two starts, at least
};

inline constexpr std::array<SoundEffectInfo, 12> SOUND_EFFECTS{{
    {SoundEffect::Throw, "throw", 0.55f, 0.05},
    {SoundEffect::Catch, "catch", 0.5f, 0.05},
    {SoundEffect::BoardHit, "board_hit", 0.8f, 0.08},
    {SoundEffect::ObstacleHit, "obstacle_hit", 0.7f, 0.08},
    {SoundEffect::GoalHorn, "goal_horn", 0.6f, 0.5},
    {SoundEffect::Coin, "coin", 0.45f, 0.04},
    {SoundEffect::Key, "key", 0.55f, 0.1},
    {SoundEffect::BossHit, "boss_hit", 0.8f, 0.1},
    {SoundEffect::Cheer, "cheer", 0.5f, 0.5},
    {SoundEffect::Click, "click", 0.4f, 0.03},
    {SoundEffect::LevelComplete, "level_complete", 0.55f, 0.5},
    {SoundEffect::LevelFailed, "level_failed", 0.55f, 0.5},
}};

inline constexpr std::size_t SOUND_EFFECT_COUNT = SOUND_EFFECTS.size();

const SoundEffectInfo& InfoOf(SoundEffect effect);

// The effect's samples (mono, at the mixer's rate), made from its recipe.
std::vector<float> SynthesiseEffect(SoundEffect effect);

}  // namespace game
