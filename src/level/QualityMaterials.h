#pragma once
// QualityMaterials: the one rule by which the level's looks pick a packaged material. Two sets
// lie side by side, the regular one and the plain one under "Graphics/Default"; the remote
// configuration's `use_default_graphic` chooses the set, and a material named in the stage
// wins over both.
#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace game {

struct QualityMaterials {
    // The path of the set in use: `defaultPath` with `use_default_graphic`, else `path`.
    static const char* PathOfSet(const char* path, const char* defaultPath);
    // `override` when it is set, else the material of the set in use.
    static std::shared_ptr<engine::Material> Load(const std::string& override, const char* path,
                                                  const char* defaultPath);
};

}  // namespace game
