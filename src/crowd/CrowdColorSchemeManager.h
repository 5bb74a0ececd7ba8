#pragma once
// CrowdColorSchemeManager: the crowd colour schemes of the default graphics, and the viewer's
// and shadow's shared looks. Coin and boss levels dress their crowds in the bonus scheme;
// ordinary levels in one of the other schemes, drawn in a shuffled rotation: every scheme once
// per rotation, a new rotation never starting with the scheme that ended the last, and each
// bonus level loaded moving ordinary levels on to the next scheme.
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "crowd/ColorScheme.h"

namespace engine {
class Material;
}

namespace game {

class CrowdColorSchemeManager : public SceneSingleton<CrowdColorSchemeManager> {
public:
    static constexpr const char* _BONUS_COLOR_SCHEME = "BonusColorScheme";
    static constexpr const char* _COLOR_SCHEME_DIR = "Graphics/Default";

    // Resource paths of the looks, set in the scene.
    std::string viewerMaterial;
    std::string shadowMaterial;

    std::shared_ptr<const ColorScheme> BonusColorScheme;
    std::vector<std::shared_ptr<const ColorScheme>> SimpleColorSchemesList;

    // The viewer's material (nullptr when none is set); the crowd copies it once per colour.
    static std::shared_ptr<engine::Material> ViewerMaterial();
    static std::shared_ptr<engine::Material> ShadowMaterial();

    std::shared_ptr<const ColorScheme> GetRandomSimpleColorScheme() const { return _randomSimpleColorScheme; }
    // Moves ordinary levels on to the next scheme of the rotation.
    void RandomizationSimpleColorScheme();
    // Reads the packaged schemes (done on the first frame; again only for tests).
    void LoadSchemes();
    // Reads them unless done: a crowd may ask before the manager's first frame.
    void EnsureLoaded() {
        if (!_loaded) LoadSchemes();
    }

    static void Describe();

protected:
    void Start() override;
    void OnDestruct() override;

private:
    std::shared_ptr<const ColorScheme> _randomSimpleColorScheme;
    std::vector<std::shared_ptr<const ColorScheme>> _shuffledSimpleColorSchemesList;
    bool _loaded = false;
};

}  // namespace game
