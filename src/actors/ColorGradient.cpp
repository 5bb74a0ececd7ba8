/*
 * Holds colour keys in time order and blends the two that enclose the asked time. The scene-data
 * reader builds its result through the sorting constructor, so lookups can rely on that order
 * however the document lists its keys.
 */
#include "actors/ColorGradient.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace game {

ColorGradient::ColorGradient(std::vector<GradientKey> keys) : _keys(std::move(keys)) {
    // The sort is stable so that two keys at one time make a hard step in the order given: with
    // red then blue at 0.5, 0.5 reads red and anything just above starts from blue.
    std::stable_sort(_keys.begin(), _keys.end(), [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

engine::Color ColorGradient::Evaluate(float time) const {
    if (_keys.empty()) return engine::Color{1, 1, 1, 1};
    float t = engine::Clamp01(time);
    if (t <= _keys.front().time) return _keys.front().color;
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const GradientKey& a = _keys[i - 1];
        const GradientKey& b = _keys[i];
        // The first key at or after t closes the interval: between keys at 0.2 and 0.6, t = 0.3
        // blends by 0.1 / 0.4 = 0.25.
        if (t <= b.time) {
            float span = b.time - a.time;
            return span > 0 ? engine::Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return _keys.back().color;
}

void to_json(nlohmann::json& j, const ColorGradient& g) {
    nlohmann::json keys = nlohmann::json::array();
    for (const GradientKey& k : g.Keys())
        keys.push_back({{"time", k.time}, {"color", {k.color.r, k.color.g, k.color.b, k.color.a}}});
    j = {{"keys", keys}};
}

void from_json(const nlohmann::json& j, ColorGradient& g) {
    std::vector<GradientKey> keys;
    for (const nlohmann::json& k : j.at("keys")) {
        const nlohmann::json& c = k.at("color");
        // Checked before indexing, since c[3] is read only for four components; three give an
        // opaque colour.
        if (!c.is_array() || (c.size() != 3 && c.size() != 4))
            throw nlohmann::json::type_error::create(302, "a gradient colour is [r, g, b] or [r, g, b, a]", &c);
        GradientKey key;
        key.time = k.at("time").get<float>();
        key.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.0f};
        keys.push_back(key);
    }
    // Assigned only after every key has been read, so a throw above leaves g as it was.
    g = ColorGradient(std::move(keys));
}

}  // namespace game
