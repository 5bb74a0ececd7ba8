#pragma once
// OpenSkinPanel: the pop-up that presents a skin just obtained. Its own close button hides it;
// whoever opens it hangs the next step on the panel's hide end. The toolkit's images carry no
// sprite yet, so the icon is kept by name (`iconSprite`) next to its image.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine::ui {
class Image;
}

namespace game {

class Panel;

class OpenSkinPanel : public engine::Component {
public:
    engine::Ref<Panel> panel;
    engine::Ref<engine::ui::Image> iconImage;
    std::string iconSprite;

    static void Describe();
};

}  // namespace game
