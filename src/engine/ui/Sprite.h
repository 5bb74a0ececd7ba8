#pragma once
// Sprite: a picture an interface image shows, described by a resource
// (content/resources/<path>.json) as a kind and its colours, and drawn as a small vector picture
// with the interface's own triangles, so a picture is sharp at any size and needs no texture:
//
//   {"kind": "skinIcon", "template": "Player03",
//    "colors": {"skin": [1, 0.82, 0.7], "helmet": [...], "shirt": [...], "legs": [...]}}
//
// The kinds and the colours each needs:
//   skinIcon       a hockey player: skin, helmet, shirt, legs ("template" names the figure)
//   bossIcon       a bulky masked figure: body, mask ("bossName" is its name)
//   coinIcon       a coin: rim, face, mark
//   keyIcon        a key: metal, shade
//   chestIcon      a closed chest: wood, band, lock
//   openChestIcon  an open chest full of coins: wood, band, lock, inside, glow
//   cupIcon        a trophy: metal, shade, base
//   giftIcon       a wrapped gift: box, ribbon
//   disc           a plain round disc: fill (tinted by the image, for rings and dots)
// Colours are [r, g, b] or [r, g, b, a]; every colour of the kind must be there.
//
// A picture is worked out once, when its resource is first asked for, as triangles in its own
// box (x from 0 to `aspect`, y from 0 to 1, y up) with soft edges: each outline carries a ring
// of transparent vertices pushed outwards by a pixel on the screen, so edges are smooth at any
// size without multisampling. Drawing it is then only placing and tinting those vertices.
//
// The picture's shapes lie over one another, so a picture faded by a canvas group (or drawn in
// a translucent colour) lets the shapes underneath show through while it fades, as a layered
// drawing does; opaque, it looks as painted.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::ui {

// A vertex of a picture in its own box. `fringe` is zero on the shape itself and the outward
// push (in screen pixels) of the transparent ring that softens its edge.
struct SpriteVertex {
    Vec2 at{0, 0};
    Vec2 fringe{0, 0};
    Color color;
};

struct Sprite {
    std::string kind;
    float aspect = 1;  // width over height of the picture's box
    std::vector<SpriteVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, back to front
};

// Pictures by resource path, each read and worked out once.
class SpriteLibrary {
public:
    // The picture of `path`; nullptr when the resource is missing, damaged or of a kind that
    // cannot be drawn — said once per path (in the log), never again, so a frame that asks
    // every time costs a lookup and nothing else.
    static const Sprite* Get(const std::string& path);
    // Reads a sprite resource into `out` (its picture worked out); false with `why` in words
    // that follow the resource's name ("is of the unknown kind 'x'").
    static bool Read(const nlohmann::json& doc, Sprite& out, std::string& why);
    // The kinds that can be drawn, in the order above.
    static std::vector<std::string> Kinds();
    // Forgets every picture (a new content folder; tests).
    static void Clear();
};

}  // namespace engine::ui
