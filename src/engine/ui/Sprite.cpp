#include "engine/ui/Sprite.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/SessionState.h"
#include "engine/data/Assets.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonFile.h"
#include "engine/ui/SpritePictures.h"
#include "engine/ui/VectorShapes.h"

namespace engine::ui {

namespace {

// Every path asked for, with its picture or nullptr: a path that cannot be drawn is looked at
// once and then only looked up, so its warning is said once and the frame never reads a file.
std::unordered_map<std::string, std::unique_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<Sprite>> cache;
    return cache;
}

// Pictures come from the session's content folder.
const SessionState::Member spriteState("SpriteLibrary", SessionState::Stage::Engine,
                                       [] { SpriteLibrary::Clear(); });

const SpriteKind* FindKind(const std::string& name) {
    for (const SpriteKind& kind : SpriteKinds())
        if (name == kind.name) return &kind;
    return nullptr;
}

}  // namespace

bool SpriteLibrary::Read(const nlohmann::json& doc, Sprite& out, std::string& why) {
    if (!doc.is_object()) {
        why = "is not a JSON object";
        return false;
    }
    auto kindField = doc.find("kind");
    if (kindField == doc.end() || !kindField->is_string()) {
        why = "has no \"kind\" string";
        return false;
    }
    const std::string kindName = kindField->get<std::string>();
    const SpriteKind* kind = FindKind(kindName);
    if (!kind) {
        why = "is of the unknown kind '" + kindName + "'";
        return false;
    }
    auto colors = doc.find("colors");
    if (colors == doc.end() || !colors->is_object()) {
        why = "has no \"colors\" object";
        return false;
    }
    Palette palette;
    struct NoRefs : data::ReadContext {
        void Problem(const std::string&) override {}
        void DeferRef(const std::string&, std::function<void(SceneObject*)>) override {}
    } context;
    for (const char* name : kind->colors) {
        auto value = colors->find(name);
        Color c;
        if (value == colors->end()) {
            why = fmt::format("has no colour '{}' (a {} needs {})", name, kindName,
                              fmt::join(kind->colors, ", "));
            return false;
        }
        if (!data::FieldCodec<Color>::Read(*value, c, context)) {
            why = fmt::format("has the colour '{}' as {}, not [r, g, b] or [r, g, b, a] numbers", name,
                              value->dump());
            return false;
        }
        palette.Set(name, c);
    }
    for (const char* name : kind->texts)
        if (auto value = doc.find(name); value != doc.end() && !value->is_string()) {
            why = fmt::format("has '{}' as {}, not a string", name, value->dump());
            return false;
        }
    out = Sprite{};
    out.kind = kindName;
    out.aspect = kind->aspect;
    ShapeBuilder builder(out);
    kind->paint(builder, palette);
    return true;
}

const Sprite* SpriteLibrary::Get(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    // Read here rather than through the asset layer's resource cache: the document is not kept
    // once its picture is worked out, and whatever is wrong with it is said in one warning.
    std::unique_ptr<Sprite> sprite;
    std::string why;
    nlohmann::json doc;
    const std::filesystem::path file = Assets::Get().ContentRoot() / "resources" / (path + ".json");
    std::error_code error;
    if (!IsSafeResourcePath(path)) {
        why = "is no resource path";
    } else if (!std::filesystem::exists(file, error)) {
        why = "is not in the content";
    } else if (data::ReadJsonFile(file, doc, why)) {
        auto read = std::make_unique<Sprite>();
        if (Read(doc, *read, why)) sprite = std::move(read);
    }
    if (!sprite) spdlog::warn("sprite '{}' {}; its image shows its plain colour", path, why);
    return cache.emplace(path, std::move(sprite)).first->second.get();
}

std::vector<std::string> SpriteLibrary::Kinds() {
    std::vector<std::string> names;
    for (const SpriteKind& kind : SpriteKinds()) names.emplace_back(kind.name);
    return names;
}

void SpriteLibrary::Clear() { Cache().clear(); }

}  // namespace engine::ui
