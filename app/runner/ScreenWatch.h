#pragma once
// ScreenWatch: which of the game's screens came up, in order, as a player would tell them. A
// screen counts once each time it comes up; one that stays up is not counted again.
#include <string>
#include <vector>

namespace runner {

class ScreenWatch {
public:
    // Looks at the screens up now; the names of those that were not up at the last look.
    std::vector<std::string> Look();
    // The screens up at the last look, in the game's order of screens.
    const std::vector<std::string>& Up() const { return _up; }

private:
    std::vector<std::string> _up;
};

}  // namespace runner
