#pragma once
// The kinds of sprite the interface can draw, each with the colours its resource must give and
// the painting that turns them into the picture (Sprite.h lists them). Private to the sprites.
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::ui {

class ShapeBuilder;

// The colours of one sprite resource by name; every name its kind asks for is there.
class Palette {
public:
    void Set(const std::string& name, const Color& c) { _colors[name] = c; }
    Color operator[](const std::string& name) const {
        auto it = _colors.find(name);
        return it == _colors.end() ? Color{1, 1, 1, 1} : it->second;
    }

private:
    std::map<std::string, Color> _colors;
};

struct SpriteKind {
    const char* name;
    std::vector<const char*> colors;  // each one required, [r, g, b] or [r, g, b, a]
    std::vector<const char*> texts;   // optional strings the resource may carry
    float aspect;
    void (*paint)(ShapeBuilder&, const Palette&);
};

const std::vector<SpriteKind>& SpriteKinds();

}  // namespace engine::ui
