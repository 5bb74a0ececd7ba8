#pragma once
// SkinSlotButton: one slot of a store page. It shows one skin's icon, a locked look (closeImage)
// or an unlocked look (openImage), and its toggle is lit while the skin is worn or while a
// purchase's highlight runs over it. The page gives it its position (Index) and its skin.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Image;
class Toggle;
}  // namespace engine::ui

namespace game {

class SkinSlotButton : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::SceneObject> closeImage;
    engine::Ref<engine::SceneObject> openImage;

    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    bool IsOpen() const { return _isOpen; }
    // The unlocked look exactly when `value`, the locked one otherwise.
    void SetOpen(bool value);

    static void Describe();

private:
    int _index = 0;
    bool _isOpen = false;
};

}  // namespace game
