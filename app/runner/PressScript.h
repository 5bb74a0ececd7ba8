#pragma once
// A list of presses on named interface objects: one "GAME_SECONDS OBJECT_NAME" per line ("#"
// starts a comment), such as "2.5 NextRow". A replayed press lands on the first frame at or after
// its time; a finger presses one thing a frame, so presses due together land on frames one after
// another, in the order of the file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Press {
    double time = 0;
    std::string object;
};

class PressScript {
public:
    // As for a taps file: this holds hundreds of thousands of presses; anything larger is no
    // such file.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    // False (with the file, the line and the reason) when the file cannot be read or a line is
    // not a time followed by a name.
    bool Load(const std::filesystem::path& file, std::string& why);
    void SetPresses(std::vector<Press> presses);
    // The object of the next press when its time has come by `now` (once), else nothing.
    std::optional<std::string> Due(double now);
    bool Finished() const { return _next >= _presses.size(); }

private:
    std::vector<Press> _presses;
    std::size_t _next = 0;
};

}  // namespace runner
