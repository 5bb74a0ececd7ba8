/*
 * Reads timed presses on named objects from text and hands them out as game time passes. Load
 * parses into a local list and gives it to SetPresses, which sorts it and rewinds the cursor. Due
 * then walks that list forward, one press a call.
 */
#include "runner/PressScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/storage/FileReading.h"

namespace runner {

bool PressScript::Load(const std::filesystem::path& file, std::string& why) {
    // A FIFO or a device named by mistake is refused, not waited on.
    std::string text, reason;
    switch (engine::ReadRegularFile(file, MAX_FILE_BYTES, text, reason)) {
        case engine::FileReadResult::Ok: break;
        case engine::FileReadResult::Missing:
            why = "cannot read presses from " + file.string() + ": no such file";
            return false;
        case engine::FileReadResult::Refused:
            why = "cannot read presses from " + file.string() + ": " + reason;
            return false;
    }
    std::istringstream in(text);
    std::vector<Press> presses;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string shown = line;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::string timeText, object, extra;
        if (!(fields >> timeText)) continue;  // blank or only a comment
        auto fail = [&](const std::string& what) {
            why = file.string() + ":" + std::to_string(number) + ": " + what + ": \"" + shown + "\"";
            return false;
        };
        std::size_t used = 0;
        double t = 0;
        try {
            t = std::stod(timeText, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stod stops at the first character it cannot use, so "1.5s" gives used 3 of 4 and is
        // refused; it also takes "inf" and "nan", which isfinite catches.
        if (used == 0 || used != timeText.size() || !std::isfinite(t) || t < 0)
            return fail("not a time in seconds followed by an object's name");
        if (!(fields >> object)) return fail("no object's name after the time");
        if (fields >> extra) return fail("more than a time and one object's name");
        presses.push_back({t, object});
    }
    // Reached only when no line failed, so a failed load leaves the earlier presses and cursor
    // untouched.
    SetPresses(std::move(presses));
    return true;
}

void PressScript::SetPresses(std::vector<Press> presses) {
    // Stable, so presses with equal times keep their given order.
    std::stable_sort(presses.begin(), presses.end(), [](const Press& a, const Press& b) { return a.time < b.time; });
    _presses = std::move(presses);
    _next = 0;
}

std::optional<std::string> PressScript::Due(double now) {
    // The slack keeps rounding in the game time from delaying a press by a frame. Presses sharing
    // a time come out on successive calls, one a frame in GameRunner.
    if (_next < _presses.size() && now + 1e-9 >= _presses[_next].time) return _presses[_next++].object;
    return std::nullopt;
}

}  // namespace runner
