/*
 * Resolves a material path through the material library. A non-empty override is used as it
 * stands, without consulting the configuration; otherwise the flag is read at each call, not
 * remembered.
 */
#include "level/QualityMaterials.h"

#include "engine/render/Material.h"
#include "progression/GameConfig.h"

namespace game {

const char* QualityMaterials::PathOfSet(const char* path, const char* defaultPath) {
    return GameConfig().use_default_graphic ? defaultPath : path;
}

std::shared_ptr<engine::Material> QualityMaterials::Load(const std::string& override, const char* path,
                                                         const char* defaultPath) {
    return engine::MaterialLibrary::Get(override.empty() ? std::string(PathOfSet(path, defaultPath))
                                                         : override);
}

}  // namespace game
