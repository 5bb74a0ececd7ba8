/*
 * Reads a crowd's colours from a JSON resource, dropping malformed entries one by one. A scheme
 * left without colours becomes nullptr, so a returned scheme holds at least one and callers need
 * only test the pointer.
 */
#include "crowd/ColorScheme.h"

#include <spdlog/spdlog.h>

#include "engine/data/Assets.h"

namespace game {

std::shared_ptr<const ColorScheme> ColorScheme::Load(const std::string& path) {
    auto doc = engine::Assets::Get().LoadResource(path);
    if (!doc) return nullptr;
    auto scheme = std::make_shared<ColorScheme>();
    scheme->name = path;
    const auto colors = doc->find("crowdColors");
    if (colors != doc->end() && colors->is_array())
        for (const auto& c : *colors) {
            if (!c.is_array() || c.size() < 3 || c.size() > 4) continue;
            bool numbers = true;
            for (const auto& v : c) numbers = numbers && v.is_number();
            if (!numbers) continue;
            // Three numbers are enough: [0.85, 0.15, 0.15] is stored with alpha 1.
            scheme->crowdColors.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                           c.size() == 4 ? c[3].get<float>() : 1.0f});
        }
    if (scheme->crowdColors.empty()) {
        spdlog::error("colour scheme '{}' has no colours", path);
        return nullptr;
    }
    return scheme;
}

}  // namespace game
