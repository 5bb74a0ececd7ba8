/*
 * Answers property lookups on materials and turns material resources into shared Material objects.
 * Get asks a process-wide cache first; on a miss it starts from a plain material, overlays the
 * valid fields of the JSON and stores the result. Clear empties that cache and is hooked into
 * SessionState at the engine stage.
 */
#include "engine/render/Material.h"

#include <map>

#include "engine/Log.h"
#include "engine/SessionState.h"
#include "engine/data/Assets.h"
#include "engine/data/FieldCodec.h"

namespace engine {

Color Material::GetColor(const std::string& property) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? Color{1, 1, 1, 1} : it->second;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? fallback : it->second;
}

// The property maps are copied by value, so later changes to the clone do not reach the shared
// original.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->_name = _name + " (Instance)";
    return m;
}

// An empty result means "not overridden", which differs from a property set to white;
// Material::GetColor cannot tell the two apart.
std::optional<Color> MaterialPropertyBlock::GetColor(const std::string& property) const {
    auto it = _colors.find(property);
    if (it == _colors.end()) return std::nullopt;
    return it->second;
}

std::optional<float> MaterialPropertyBlock::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    if (it == _floats.end()) return std::nullopt;
    return it->second;
}

namespace {
std::map<std::string, std::shared_ptr<Material>>& Cache() {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<Material> MaterialLibrary::Get(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto material = std::make_shared<Material>(path);
    if (auto json = Assets::Get().LoadResource(path)) {
        const data::Json& j = *json;
        // Naming a shader replaces the whole object, so this must come before the transparency,
        // colours and floats are set, or they would be lost.
        if (j.contains("shader") && j["shader"].is_string()) material = std::make_shared<Material>(path, j["shader"].get<std::string>());
        if (j.contains("transparent") && j["transparent"].is_boolean()) material->SetTransparent(j["transparent"].get<bool>());
        if (j.contains("colors") && j["colors"].is_object())
            for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it) {
                Color c;
                struct NoRefs : data::ReadContext {
                    void Problem(const std::string&) override {}
                    void DeferRef(const std::string&, std::function<void(SceneObject*)>) override {}
                } ctx;
                // NoRefs swallows the codec's own messages; a failed read is reported below with
                // the material path, and the other colours still load.
                if (data::FieldCodec<Color>::Read(it.value(), c, ctx))
                    material->SetColor(it.key(), c);
                else
                    spdlog::warn("material '{}': colour '{}' must be [r, g, b] or [r, g, b, a]", path, it.key());
            }
        if (j.contains("floats") && j["floats"].is_object())
            for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it)
                if (it.value().is_number()) material->SetFloat(it.key(), it.value().get<float>());
    } else {
        spdlog::warn("material '{}' is missing; using plain white", path);
    }
    // The white fallback is stored too, so a missing path is looked up and warned about once until
    // Clear.
    cache[path] = material;
    return material;
}

// Drops only the cache's references: a renderer still holding a material keeps it, while the next
// Get builds a separate object.
void MaterialLibrary::Clear() { Cache().clear(); }

namespace {
// Materials are read from the session's content folder, and a session may change one it shares.
const SessionState::Member materialState("MaterialLibrary", SessionState::Stage::Engine,
                                         [] { MaterialLibrary::Clear(); });
}  // namespace

}  // namespace engine
