/*
 * Each look compares the shown screens with the names kept from the last one, so the first look
 * reports every screen up.
 */
#include "runner/ScreenWatch.h"

#include <algorithm>

#include "ui/Screens.h"

namespace runner {

std::vector<std::string> ScreenWatch::Look() {
    std::vector<std::string> now, cameUp;
    for (const game::ScreenInfo* s : game::ShownScreens()) {
        now.emplace_back(s->name);
        if (std::find(_up.begin(), _up.end(), now.back()) == _up.end()) cameUp.push_back(now.back());
    }
    _up = std::move(now);
    return cameUp;
}

}  // namespace runner
