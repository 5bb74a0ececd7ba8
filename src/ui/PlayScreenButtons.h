#pragma once
// PlayScreenButtons: the play screen's own buttons (the store, the settings), on screen only
// while no screen of the game is up: a level's ending, the store or the settings themselves. The
// screens are the game scene's panels named in Screens.h, looked up once at the start; each
// frame the buttons' panel is shown or hidden (at once) when that changes.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class Panel;

class PlayScreenButtons : public engine::Component {
public:
    // The panel of the buttons' row.
    engine::Ref<Panel> buttons;

    // True while one of the screens is up.
    bool AnyScreenUp() const;

    static void Describe();

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<Panel>> _screens;
};

}  // namespace game
