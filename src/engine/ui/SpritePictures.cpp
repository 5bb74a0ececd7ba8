// The pictures of the sprite kinds, each painted back to front in a box one unit high, y up.
// They are drawn to be read at a glance at 100 to 300 pixels, as a phone game's icons are: few
// flat shapes, a darker or lighter shade of a colour for depth, no thin detail.
#include "engine/ui/SpritePictures.h"

#include "engine/ui/VectorShapes.h"

namespace engine::ui {

namespace {

const Color INK{0.1f, 0.09f, 0.1f, 1};  // eyes, holes, keyholes

// A colour that stands out on `c`: a deep shade of a light colour, a near-white of a dark one.
Color Contrast(const Color& c) {
    float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return luminance > 0.55f ? Darker(c, 0.45f) : Lighter(c, 0.85f);
}

Vec2 Mirror(Vec2 p) { return {1 - p.x, p.y}; }

// A hockey player seen from the front: skates, legs, a jersey with a stripe and a number, the
// face under the helmet, and the stick down to the ice at the right.
void PaintSkin(ShapeBuilder& s, const Palette& p) {
    const Color skin = p["skin"], helmet = p["helmet"], shirt = p["shirt"], legs = p["legs"];
    const Color trim = Contrast(shirt), glove = Darker(helmet, 0.85f);
    const Color boot{0.13f, 0.13f, 0.16f, 1}, blade{0.82f, 0.86f, 0.92f, 1};
    const Color wood{0.93f, 0.76f, 0.48f, 1}, tape{0.16f, 0.16f, 0.2f, 1};
    // The stick, behind the right glove.
    s.Capsule({0.77f, 0.48f}, {0.85f, 0.09f}, 0.05f, wood);
    s.Capsule({0.83f, 0.075f}, {0.97f, 0.075f}, 0.06f, tape);
    // Skates and legs.
    for (Vec2 at : {Vec2{0.41f, 0}, Vec2{0.59f, 0}}) {
        s.Capsule({at.x - 0.075f, 0.04f}, {at.x + 0.075f, 0.04f}, 0.022f, blade);
        s.RoundedRect({at.x - 0.075f, 0.05f}, {at.x + 0.075f, 0.13f}, 0.03f, boot);
        s.RoundedRect({at.x - 0.06f, 0.11f}, {at.x + 0.06f, 0.36f}, 0.04f, legs);
    }
    s.RoundedRect({0.31f, 0.28f}, {0.69f, 0.43f}, 0.06f, legs);  // the pants
    // Sleeves and gloves.
    s.Capsule({0.31f, 0.66f}, {0.235f, 0.47f}, 0.11f, shirt);
    s.Capsule({0.69f, 0.66f}, {0.765f, 0.47f}, 0.11f, shirt);
    s.Circle({0.225f, 0.44f}, 0.062f, glove);
    s.Circle({0.775f, 0.44f}, 0.062f, glove);
    // The jersey, its stripe, its collar and its number.
    s.RoundedRect({0.29f, 0.39f}, {0.71f, 0.74f}, 0.09f, shirt);
    s.Rectangle({0.295f, 0.49f}, {0.705f, 0.54f}, trim);
    s.Triangle({0.43f, 0.74f}, {0.57f, 0.74f}, {0.5f, 0.685f}, trim);
    s.RoundedRect({0.45f, 0.565f}, {0.485f, 0.665f}, 0.012f, trim);
    s.RoundedRect({0.515f, 0.565f}, {0.55f, 0.665f}, 0.012f, trim);
    // The face, and the helmet over it with its brim and ear guards.
    s.Circle({0.5f, 0.82f}, 0.115f, skin);
    s.Circle({0.46f, 0.795f}, 0.014f, INK);
    s.Circle({0.54f, 0.795f}, 0.014f, INK);
    s.Cap({0.5f, 0.83f}, 0.13f, -5, 185, helmet);
    s.RoundedRect({0.36f, 0.815f}, {0.64f, 0.848f}, 0.014f, Darker(helmet, 0.75f));
    s.Circle({0.385f, 0.79f}, 0.032f, helmet);
    s.Circle({0.615f, 0.79f}, 0.032f, helmet);
}

// A boss: a broad figure with padded shoulders and heavy fists, its face behind a goalie mask.
void PaintBoss(ShapeBuilder& s, const Palette& p) {
    const Color body = p["body"], mask = p["mask"];
    const Color dark = Darker(body, 0.6f), pads = Lighter(body, 0.18f), cage = Darker(mask, 0.45f);
    s.RoundedRect({0.27f, 0.03f}, {0.46f, 0.22f}, 0.05f, dark);
    s.RoundedRect({0.54f, 0.03f}, {0.73f, 0.22f}, 0.05f, dark);
    s.Capsule({0.2f, 0.55f}, {0.12f, 0.25f}, 0.17f, body);
    s.Capsule({0.8f, 0.55f}, {0.88f, 0.25f}, 0.17f, body);
    s.Circle({0.12f, 0.21f}, 0.088f, dark);
    s.Circle({0.88f, 0.21f}, 0.088f, dark);
    s.RoundedRect({0.2f, 0.16f}, {0.8f, 0.64f}, 0.14f, body);
    s.RoundedRect({0.225f, 0.24f}, {0.775f, 0.3f}, 0.01f, dark);  // the belt
    s.Star({0.5f, 0.44f}, 0.095f, 0.04f, mask);
    s.Circle({0.26f, 0.58f}, 0.12f, pads);
    s.Circle({0.74f, 0.58f}, 0.12f, pads);
    // The mask: a stripe over the brow, angry eye holes, the cage over the mouth.
    s.Ellipse({0.5f, 0.75f}, {0.17f, 0.2f}, mask);
    s.RoundedRect({0.47f, 0.81f}, {0.53f, 0.945f}, 0.03f, body);
    const Vec2 eye[] = {{0.38f, 0.78f}, {0.47f, 0.74f}, {0.46f, 0.7f}, {0.39f, 0.71f}};
    const Vec2 otherEye[] = {Mirror(eye[0]), Mirror(eye[1]), Mirror(eye[2]), Mirror(eye[3])};
    s.Polygon(eye, INK);
    s.Polygon(otherEye, INK);
    for (float x : {0.44f, 0.5f, 0.56f}) s.Capsule({x, 0.585f}, {x, 0.67f}, 0.02f, cage);
    s.Capsule({0.41f, 0.645f}, {0.59f, 0.645f}, 0.02f, cage);
}

// A coin: its edge below, the rim, the face with a raised star, a shine.
void PaintCoin(ShapeBuilder& s, const Palette& p) {
    const Color rim = p["rim"], face = p["face"], mark = p["mark"];
    s.Circle({0.5f, 0.475f}, 0.455f, Darker(rim, 0.75f));
    s.Circle({0.5f, 0.52f}, 0.455f, rim);
    s.Circle({0.5f, 0.52f}, 0.36f, face);
    s.Star({0.5f, 0.52f}, 0.23f, 0.095f, mark);
    s.Turn({0.34f, 0.71f}, 40);
    s.Ellipse({0.34f, 0.71f}, {0.07f, 0.03f}, {1, 1, 1, 0.6f});
    s.NoTurn();
}

// A key lying at a slant, its bow at the top left, on a darker shade of itself for depth.
void PaintKey(ShapeBuilder& s, const Palette& p) {
    const Color metal = p["metal"], shade = p["shade"];
    auto key = [&s](Vec2 o, const Color& c) {
        s.Arc(o + Vec2{0.25f, 0.5f}, 0.13f, 0.09f, 0, 360, c);
        s.Rectangle(o + Vec2{0.37f, 0.46f}, o + Vec2{0.88f, 0.54f}, c);
        s.Rectangle(o + Vec2{0.69f, 0.35f}, o + Vec2{0.75f, 0.47f}, c);
        s.Rectangle(o + Vec2{0.79f, 0.38f}, o + Vec2{0.87f, 0.47f}, c);
    };
    s.Turn({0.5f, 0.5f}, -35);
    key({0.015f, -0.035f}, shade);
    key({0, 0}, metal);
    s.NoTurn();
}

void PaintChestBox(ShapeBuilder& s, const Color& wood, const Color& band, float top) {
    s.RoundedRect({0.08f, 0.08f}, {0.92f, top}, 0.04f, wood);
    s.Rectangle({0.08f, 0.08f}, {0.92f, 0.13f}, band);
    s.Rectangle({0.2f, 0.08f}, {0.28f, top}, band);
    s.Rectangle({0.72f, 0.08f}, {0.8f, top}, band);
}

void PaintLock(ShapeBuilder& s, const Color& lock, float bottom, float top) {
    s.RoundedRect({0.42f, bottom}, {0.58f, top}, 0.03f, lock);
    const float middle = (bottom + top) * 0.5f;
    s.Circle({0.5f, middle + 0.015f}, 0.026f, INK);
    s.Triangle({0.5f, middle + 0.015f}, {0.478f, middle - 0.055f}, {0.522f, middle - 0.055f}, INK);
}

// A closed chest: a box with metal bands, the rounded lid, the lock on the seam.
void PaintChest(ShapeBuilder& s, const Palette& p) {
    const Color wood = p["wood"], band = p["band"], lock = p["lock"];
    const Color lid = Lighter(wood, 0.12f);
    PaintChestBox(s, wood, band, 0.56f);
    s.RoundedRect({0.08f, 0.5f}, {0.92f, 0.8f}, 0.14f, lid);
    s.Rectangle({0.08f, 0.5f}, {0.92f, 0.64f}, lid);
    s.Rectangle({0.2f, 0.5f}, {0.28f, 0.785f}, band);
    s.Rectangle({0.72f, 0.5f}, {0.8f, 0.785f}, band);
    s.Rectangle({0.08f, 0.52f}, {0.92f, 0.565f}, Darker(wood, 0.6f));  // the seam
    PaintLock(s, lock, 0.38f, 0.6f);
}

// An open chest: the lid thrown back showing its inside, coins heaped over the rim, sparkles.
void PaintOpenChest(ShapeBuilder& s, const Palette& p) {
    const Color wood = p["wood"], band = p["band"], lock = p["lock"], inside = p["inside"], glow = p["glow"];
    const Vec2 lid[] = {{0.1f, 0.56f}, {0.9f, 0.56f}, {0.84f, 0.94f}, {0.16f, 0.94f}};
    const Vec2 lining[] = {{0.16f, 0.58f}, {0.84f, 0.58f}, {0.795f, 0.885f}, {0.205f, 0.885f}};
    s.Polygon(lid, Darker(wood, 0.85f));
    s.Polygon(lining, inside);
    const Vec2 coins[] = {{0.27f, 0.56f}, {0.72f, 0.565f}, {0.4f, 0.62f}, {0.58f, 0.635f}, {0.5f, 0.57f}};
    for (Vec2 c : coins) {
        s.Circle(c, 0.085f, Darker(glow, 0.75f));
        s.Circle(c + Vec2{0, 0.01f}, 0.07f, glow);
    }
    PaintChestBox(s, wood, band, 0.56f);
    s.Rectangle({0.08f, 0.5f}, {0.92f, 0.56f}, band);  // the rim
    PaintLock(s, lock, 0.34f, 0.52f);
    s.Star({0.3f, 0.77f}, 0.05f, 0.018f, Lighter(glow, 0.7f));
    s.Star({0.68f, 0.8f}, 0.04f, 0.015f, Lighter(glow, 0.7f));
}

// A trophy cup: a bowl with two handles and a star, on a stem and a base with its plate.
void PaintCup(ShapeBuilder& s, const Palette& p) {
    const Color metal = p["metal"], shade = p["shade"], base = p["base"];
    s.Arc({0.25f, 0.67f}, 0.11f, 0.055f, 80, 280, metal);
    s.Arc({0.75f, 0.67f}, 0.11f, 0.055f, -100, 100, metal);
    s.Cap({0.5f, 0.645f}, 0.27f, 180, 360, metal);
    s.Rectangle({0.23f, 0.64f}, {0.77f, 0.86f}, metal);
    s.RoundedRect({0.2f, 0.84f}, {0.8f, 0.9f}, 0.02f, Lighter(metal, 0.25f));
    s.Star({0.5f, 0.66f}, 0.1f, 0.042f, shade);
    s.Capsule({0.31f, 0.8f}, {0.33f, 0.62f}, 0.04f, {1, 1, 1, 0.4f});  // the shine
    const Vec2 stem[] = {{0.46f, 0.39f}, {0.54f, 0.39f}, {0.57f, 0.22f}, {0.43f, 0.22f}};
    s.Polygon(stem, shade);
    s.Ellipse({0.5f, 0.37f}, {0.07f, 0.03f}, metal);
    s.RoundedRect({0.33f, 0.17f}, {0.67f, 0.24f}, 0.02f, shade);
    s.RoundedRect({0.27f, 0.06f}, {0.73f, 0.18f}, 0.03f, base);
    s.Rectangle({0.42f, 0.095f}, {0.58f, 0.145f}, Lighter(metal, 0.1f));
}

// A wrapped gift: the box, its lid, a ribbon round both and a bow on top.
void PaintGift(ShapeBuilder& s, const Palette& p) {
    const Color box = p["box"], ribbon = p["ribbon"];
    const Color knot = Darker(ribbon, 0.75f);
    s.RoundedRect({0.14f, 0.08f}, {0.86f, 0.6f}, 0.02f, box);
    s.Rectangle({0.14f, 0.535f}, {0.86f, 0.575f}, Darker(box, 0.75f));  // the lid's shadow
    s.RoundedRect({0.1f, 0.56f}, {0.9f, 0.7f}, 0.025f, Lighter(box, 0.15f));
    s.Rectangle({0.445f, 0.08f}, {0.555f, 0.56f}, ribbon);
    s.Rectangle({0.44f, 0.56f}, {0.56f, 0.7f}, ribbon);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 centre{0.5f + side * 0.135f, 0.78f};
        s.Turn(centre, side * 25);
        s.Ellipse(centre, {0.14f, 0.08f}, ribbon);
        s.Ellipse(centre + Vec2{side * 0.02f, 0}, {0.07f, 0.032f}, knot);
        s.NoTurn();
    }
    s.RoundedRect({0.45f, 0.69f}, {0.55f, 0.81f}, 0.03f, knot);
}

// A plain disc filling its box: round shapes made of images (rings, dots), in the image's tint.
void PaintDisc(ShapeBuilder& s, const Palette& p) { s.Circle({0.5f, 0.5f}, 0.5f, p["fill"]); }

}  // namespace

const std::vector<SpriteKind>& SpriteKinds() {
    static const std::vector<SpriteKind> kinds = {
        {"skinIcon", {"skin", "helmet", "shirt", "legs"}, {"template"}, 1, PaintSkin},
        {"bossIcon", {"body", "mask"}, {"bossName"}, 1, PaintBoss},
        {"coinIcon", {"rim", "face", "mark"}, {}, 1, PaintCoin},
        {"keyIcon", {"metal", "shade"}, {}, 1, PaintKey},
        {"chestIcon", {"wood", "band", "lock"}, {}, 1, PaintChest},
        {"openChestIcon", {"wood", "band", "lock", "inside", "glow"}, {}, 1, PaintOpenChest},
        {"cupIcon", {"metal", "shade", "base"}, {}, 1, PaintCup},
        {"giftIcon", {"box", "ribbon"}, {}, 1, PaintGift},
        {"disc", {"fill"}, {}, 1, PaintDisc},
    };
    return kinds;
}

}  // namespace engine::ui
