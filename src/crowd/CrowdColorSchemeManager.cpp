/*
 * Reads the packaged colour schemes and hands out one current ordinary scheme at a time from a
 * shuffled queue. Loading fills the lists and draws the first scheme; after that each bonus-level
 * event takes the next from the front, and an empty queue is refilled from the full list. The
 * static getters look up the shared materials by the paths set on the registered manager.
 */
#include "crowd/CrowdColorSchemeManager.h"

#include <algorithm>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "core/GameEvents.h"
#include "crowd/CrowdRandom.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace game {

std::shared_ptr<engine::Material> CrowdColorSchemeManager::ViewerMaterial() {
    // IsInstanceCreated() comes first because Instance() would go on to create a manager when none
    // exists.
    if (!IsInstanceCreated() || Instance()->viewerMaterial.empty()) return nullptr;
    return engine::MaterialLibrary::Get(Instance()->viewerMaterial);
}

std::shared_ptr<engine::Material> CrowdColorSchemeManager::ShadowMaterial() {
    if (!IsInstanceCreated() || Instance()->shadowMaterial.empty()) return nullptr;
    return engine::MaterialLibrary::Get(Instance()->shadowMaterial);
}

void CrowdColorSchemeManager::Start() {
    GameEvents::BonusLevelLoaded.Subscribe(this, &CrowdColorSchemeManager::RandomizationSimpleColorScheme);
    // A crowd may have loaded them already; a second load would reshuffle and could change the
    // current scheme after that crowd was dressed.
    if (!_loaded) LoadSchemes();
}

void CrowdColorSchemeManager::OnDestruct() {
    GameEvents::BonusLevelLoaded.Unsubscribe(this, &CrowdColorSchemeManager::RandomizationSimpleColorScheme);
}

void CrowdColorSchemeManager::LoadSchemes() {
    // Set before reading, so a load that finds nothing is not repeated by every crowd that asks.
    _loaded = true;
    const std::string dir = _COLOR_SCHEME_DIR;
    BonusColorScheme = ColorScheme::Load(dir + "/" + _BONUS_COLOR_SCHEME);
    SimpleColorSchemesList.clear();
    // Every scheme of the folder (a file holding crowd colours), in name order, but the bonus one.
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    const std::filesystem::path folder = engine::Assets::Get().ContentRoot() / "resources" / dir;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && stem.find("ColorScheme") != std::string::npos && stem != _BONUS_COLOR_SCHEME)
            names.push_back(stem);
    }
    // Directory order is unspecified; sorting gives the seeded shuffle the same starting list each
    // time.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (auto scheme = ColorScheme::Load(dir + "/" + name)) SimpleColorSchemesList.push_back(std::move(scheme));
    // An empty queue and no current scheme make the call below refill from the new list with
    // nothing left out.
    _shuffledSimpleColorSchemesList.clear();
    _randomSimpleColorScheme = nullptr;
    RandomizationSimpleColorScheme();
}

void CrowdColorSchemeManager::RandomizationSimpleColorScheme() {
    if (_shuffledSimpleColorSchemesList.empty()) {
        _shuffledSimpleColorSchemesList = SimpleColorSchemesList;
        auto& list = _shuffledSimpleColorSchemesList;
        engine::RandomStream& random = CrowdRandom();
        // Swaps each place, from the last down, with a random one at or below it: for three
        // schemes i is 2, then 1, and k comes from 0..2, then 0..1.
        for (std::size_t i = list.size(); i-- > 1;) {
            auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(i) + 1));
            std::swap(list[k], list[i]);
        }
        // With a single scheme there is nothing else to move on to: it stays.
        if (_randomSimpleColorScheme && list.size() > 1)
            list.erase(std::remove(list.begin(), list.end(), _randomSimpleColorScheme), list.end());
    }
    // Still empty only when there are no ordinary schemes; the current one is left as it was.
    if (_shuffledSimpleColorSchemesList.empty()) return;
    _randomSimpleColorScheme = _shuffledSimpleColorSchemesList.front();
    _shuffledSimpleColorSchemesList.erase(_shuffledSimpleColorSchemesList.begin());
}

void CrowdColorSchemeManager::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<CrowdColorSchemeManager>("CrowdColorSchemeManager");
    DescribeSingleton(b);
    b.Field("viewerMaterial", &CrowdColorSchemeManager::viewerMaterial)
        .Field("shadowMaterial", &CrowdColorSchemeManager::shadowMaterial);
}

}  // namespace game
