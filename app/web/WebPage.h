#pragma once
// The page around the game: its options (from the address), the canvas, and the browser's
// events the game answers (the back gesture, the page being hidden or closed, the first touch).
#include <cstdint>
#include <string>

namespace web {

struct PageOptions {
    bool bot = false;        // bot=1: the built-in player taps
    std::uint64_t seed = 0;  // seed=N (none given: from the clock)
    int levels = 10;         // levels=N: the bot's game stops after N levels won
    std::string stage;       // stage=NAME: play this one stage
    double seconds = 0;      // seconds=N: the run ends at this game time (0: no limit of its own)
    bool timerLoop = false;  // loop=timer: a 60 Hz timer calls the frames, not the display
};

// The options of the page's address (`index.html?bot=1&seed=3`); unknown ones are ignored,
// a malformed number is said on the console and left at its default.
PageOptions ReadPageOptions();
// The canvas's size on the page, in CSS pixels (the window's points).
void CanvasSize(int& width, int& height);
// Hooks the page's events: the back gesture, hiding and closing, the first touch (which lets
// the browser play sound).
void InstallPageHooks();
// The game has quit (the back key twice): the browser goes back, as a phone leaves the game.
void LeavePage();

}  // namespace web
