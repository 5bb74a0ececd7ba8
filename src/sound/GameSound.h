#pragma once
// GameSound: the one gate every sound of the game goes through, as Haptics is for vibrations.
//
// A request plays only when the sound switch is on, there is an audio output, and at least the
// effect's minimum interval (SoundLibrary's table) of game time has passed since its last start;
// its level is the table's times the request's (an impact's speed, say). Without an output
// (headless runs, screenshots, tests that do not route one) a request returns at once: nothing
// is made, nothing is mixed.
//
// The effects are put into the output once, when it is first prepared (the game scene's sound
// hooks do it at start-up); a new output (another device, a test's mixer) is filled again.
//
// The switch is the saved "sound" setting (on until the player switches it off), read at the
// first use in a session. Off, the output is silent (Mixer::SetEnabled) and requests are
// dropped. Main thread only; the switch, the last starts and the counts are the session's.
#include "sound/SoundLibrary.h"

namespace game {

class GameSound {
public:
    // Fills the output with the effects when it has not been (files from content first, else
    // synthesised) and sets it to the switch. Nothing without an output.
    static void Prepare();
    // Plays `effect` through the gate at the table's level times `gain`, at `pitch`, starting
    // `delaySeconds` from now (on the output's clock), panned by `pan` (-1 left to 1 right).
    static void Play(SoundEffect effect, float gain = 1, float pitch = 1, float delaySeconds = 0, float pan = 0);

    static bool IsSoundActive();
    // The switch for this session, pushed to the output; not saved.
    static void SetSoundActive(bool active);
    // The player's switch: SetSoundActive, and saved when it differs from the saved one.
    static void SetSoundActiveByPlayer(bool active);

    // How many times `effect` was let through the gate this session.
    static int PlayedCount(SoundEffect effect);

    // Back to the start of a session: the switch read again, no starts, no counts. The effects
    // stay in the output they were put into.
    static void Reset();
};

}  // namespace game
