#pragma once
// A recorded list of taps: one game time in seconds per line ("#" starts a comment). Replayed
// taps land on the first frame at or after their time.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace runner {

class TapScript {
public:
    // A taps file of this size holds hundreds of thousands of taps; anything larger is no
    // recording.
    static constexpr std::size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    // False (with the line and the reason) when the file cannot be read or a line is not a time.
    bool Load(const std::filesystem::path& file, std::string& why);
    void SetTimes(std::vector<double> times);
    // True once per recorded tap whose time has come.
    bool TapDue(double now);
    bool Finished() const { return _next >= _times.size(); }
    // Writes `times` in the format Load reads, exactly (a replay taps on the very same frames).
    static bool Save(const std::filesystem::path& file, const std::vector<double>& times, std::string& why);

private:
    std::vector<double> _times;
    std::size_t _next = 0;
};

}  // namespace runner
