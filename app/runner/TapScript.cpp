/*
 * Reads, replays and writes tap times in game seconds. Load parses the text and hands the times to
 * SetTimes, which sorts them and rewinds; TapDue then walks the list, at most one tap a call. Save
 * writes a form that Load reads back.
 */
#include "runner/TapScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/storage/FileReading.h"

namespace runner {

bool TapScript::Load(const std::filesystem::path& file, std::string& why) {
    // A taps file is small; a FIFO or a device named by mistake is refused, not waited on.
    std::string text, reason;
    switch (engine::ReadRegularFile(file, MAX_FILE_BYTES, text, reason)) {
        case engine::FileReadResult::Ok: break;
        case engine::FileReadResult::Missing:
            why = "cannot read taps from " + file.string() + ": no such file";
            return false;
        case engine::FileReadResult::Refused:
            why = "cannot read taps from " + file.string() + ": " + reason;
            return false;
    }
    std::istringstream in(text);
    std::vector<double> times;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        std::size_t used = 0;
        double t = 0;
        try {
            t = std::stod(line.substr(first), &used);
        } catch (const std::exception&) {
            used = 0;
        }
        std::string rest = line.substr(first + used);
        bool trailing = rest.find_first_not_of(" \t\r") != std::string::npos;
        // The number must fill the line: "1.5x" parses as 1.5 but leaves "x" and is refused.
        // std::stod also accepts "nan" and "inf", hence the finite check.
        if (used == 0 || trailing || !std::isfinite(t) || t < 0) {
            why = file.string() + ":" + std::to_string(number) + ": not a time in seconds: \"" + line + "\"";
            return false;
        }
        times.push_back(t);
    }
    // Reached only when every line was good, so a failed load keeps the earlier times and
    // position.
    SetTimes(std::move(times));
    return true;
}

void TapScript::SetTimes(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    _times = std::move(times);
    _next = 0;
}

bool TapScript::Save(const std::filesystem::path& file, const std::vector<double>& times, std::string& why) {
    std::ofstream out(file);
    out << "# taps in seconds of game time\n";
    char line[32];
    for (double t : times) {
        // Seventeen significant digits bring back exactly the same double when read.
        std::snprintf(line, sizeof line, "%.17g\n", t);
        out << line;
    }
    out.flush();
    if (!out) {
        why = "cannot write taps to " + file.string();
        return false;
    }
    return true;
}

bool TapScript::TapDue(double now) {
    // The small margin absorbs rounding in summed frame times: a tap at 2.5 is due at
    // 2.4999999995. Two equal times take two calls.
    if (_next < _times.size() && now + 1e-9 >= _times[_next]) {
        ++_next;
        return true;
    }
    return false;
}

}  // namespace runner
