/*
 * Keeps one bit mask of ignored layers and one name per layer, and fills both from a JSON settings
 * document. Layer numbers passed to the setters go through Index, so one outside the range acts on
 * the default layer. Load builds a separate matrix, names first and ignore pairs second, and
 * assigns it over this one only at the end, so a failed load leaves the old settings in force.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/data/JsonFile.h"

namespace engine {

LayerMatrix::LayerMatrix() { Clear(); }

void LayerMatrix::Clear() {
    _ignore.fill(0);
    for (auto& n : _names) n.clear();
    _names[DEFAULT_LAYER] = "Default";
}

// Writes both directions to keep the matrix symmetric, so the order of a pair never matters:
// SetIgnore(8, 16, true) sets bit 16 in row 8 and bit 8 in row 16.
void LayerMatrix::SetIgnore(int a, int b, bool ignore) {
    a = Index(a);
    b = Index(b);
    if (ignore) {
        _ignore[a] |= LayerBit(b);
        _ignore[b] |= LayerBit(a);
    } else {
        _ignore[a] &= ~LayerBit(b);
        _ignore[b] &= ~LayerBit(a);
    }
}

void LayerMatrix::SetName(int layer, std::string name) { _names[Index(layer)] = std::move(name); }

int LayerMatrix::FromName(std::string_view name) const {
    // Unnamed layers hold an empty string, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (_names[i] == name) return i;
    return -1;
}

bool LayerMatrix::Load(const std::filesystem::path& path) {
    nlohmann::json doc;
    std::string why;
    if (!data::ReadJsonFile(path, doc, why)) {
        spdlog::error("physics settings '{}' {}", path.string(), why);
        return false;
    }
    if (!doc.is_object()) {
        spdlog::error("physics settings '{}' must be a JSON object", path.string());
        return false;
    }
    LayerMatrix m;
    const std::string file = path.filename().string();
    if (doc.contains("layers")) {
        const auto& layers = doc["layers"];
        if (!layers.is_object()) {
            spdlog::warn("{}: \"layers\" must be an object of layer number to name", file);
        } else {
            for (auto it = layers.begin(); it != layers.end(); ++it) {
                int layer = -1;
                try {
                    std::size_t used = 0;
                    layer = std::stoi(it.key(), &used);
                    // stoi stops at the first character it cannot use: "8x" gives 8 with used = 1,
                    // short of the key's size 2, so the entry is refused.
                    if (used != it.key().size()) layer = -1;
                } catch (const std::exception&) {
                    layer = -1;
                }
                if (layer < 0 || layer >= LAYER_COUNT || !it.value().is_string()) {
                    spdlog::warn("{}: layer entry '{}' is not a number 0..31 with a name; skipped", file, it.key());
                    continue;
                }
                m.SetName(layer, it.value().get<std::string>());
            }
        }
    }
    // Looks names up in m, not in this matrix, so a pair can use names from the same document;
    // that is why the layers are read first.
    auto layerOf = [&m](const nlohmann::json& v) {
        if (v.is_number_integer()) {
            int l = v.get<int>();
            return l >= 0 && l < LAYER_COUNT ? l : -1;
        }
        return v.is_string() ? m.FromName(v.get<std::string>()) : -1;
    };
    if (doc.contains("ignore")) {
        const auto& pairs = doc["ignore"];
        if (!pairs.is_array()) {
            spdlog::warn("{}: \"ignore\" must be an array of layer pairs", file);
        } else {
            for (const auto& p : pairs) {
                int a = p.is_array() && p.size() == 2 ? layerOf(p[0]) : -1;
                int b = p.is_array() && p.size() == 2 ? layerOf(p[1]) : -1;
                if (a < 0 || b < 0) {
                    spdlog::warn("{}: ignore entry {} is not a pair of known layers; skipped", file, p.dump());
                    continue;
                }
                m.SetIgnore(a, b, true);
            }
        }
    }
    *this = std::move(m);
    return true;
}

}  // namespace engine
