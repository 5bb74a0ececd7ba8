#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Camera.h"
#include "engine/Loop.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderables.h"
#include "engine/render/text/TextSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

namespace {

std::uint64_t g_pass = 0;
std::map<int, Ref<SceneObject>> g_pressed;  // finger -> the object whose handlers it pressed
const SessionState::Member pressState("UiSystem presses", SessionState::Stage::Engine,
                                      [] { g_pressed.clear(); });

std::vector<PointerHandler*> HandlersOn(const SceneObject& o) {
    std::vector<PointerHandler*> out;
    for (Component* c : o.GetComponents<Component>())
        if (c->Is<PointerHandler>() && c->IsActiveAndEnabled()) out.push_back(c->As<PointerHandler>());
    return out;
}

// The nearest object from `target` up that has pointer handlers.
SceneObject* HandlerObject(SceneObject& target) {
    for (Node* n = &target.GetNode(); n; n = n->Parent())
        if (!HandlersOn(n->Owner()).empty()) return &n->Owner();
    return nullptr;
}

bool IsWithin(const SceneObject& o, const SceneObject& ancestor) {
    for (const Node* n = &o.GetNode(); n; n = n->Parent())
        if (&n->Owner() == &ancestor) return true;
    return false;
}

Rect Ordered(Vec2 a, Vec2 b) { return {glm::min(a, b), glm::max(a, b)}; }

// ---- drawing ----

void Quad(DrawList& out, const Affine2& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color& c, float textured) {
    auto base = static_cast<std::uint32_t>(out.uiVertices.size());
    out.uiVertices.push_back({m.Apply(lo), uvLo, c, textured});
    out.uiVertices.push_back({m.Apply({hi.x, lo.y}), {uvHi.x, uvLo.y}, c, textured});
    out.uiVertices.push_back({m.Apply(hi), uvHi, c, textured});
    out.uiVertices.push_back({m.Apply({lo.x, hi.y}), {uvLo.x, uvHi.y}, c, textured});
    out.uiIndices.insert(out.uiIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The point where a ray from the rectangle's centre at `angle` (radians) leaves it.
Vec2 OnBoundary(const Rect& r, float angle) {
    Vec2 h = r.Size() * 0.5f;
    Vec2 d(std::cos(angle), std::sin(angle));
    float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
    return r.Center() + d * std::min(tx, ty);
}

// ---- pictures ----

// The points p of the canvas with dot(normal, p) >= offset.
struct HalfPlane {
    Vec2 normal{0, 0};
    float offset = 0;
};

// What a fill leaves of a picture: up to two convex pieces (a radial fill past a half turn is
// two), each where up to two half-planes meet; no half-planes is the whole picture.
struct FillPieces {
    int count = 1;
    int planes[2] = {0, 0};
    HalfPlane plane[2][2];
};

// A fill over the picture's box rather than the image's rectangle: half a horizontal fill is
// half the picture, however much room the rectangle leaves beside it. The same origins and
// directions as a plain image's fill.
FillPieces PiecesOf(const Image& image, const Rect& box) {
    FillPieces pieces;
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == Image::FillMethod::None || f >= 1) return pieces;
    if (f <= 0) {
        pieces.count = 0;
        return pieces;
    }
    const Vec2 size = box.Size();
    pieces.planes[0] = 1;
    switch (image.fillMethod) {
        case Image::FillMethod::None:
            break;
        case Image::FillMethod::Horizontal:
            if (image.fillOrigin == 1)
                pieces.plane[0][0] = {{1, 0}, box.max.x - size.x * f};
            else
                pieces.plane[0][0] = {{-1, 0}, -(box.min.x + size.x * f)};
            break;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1)
                pieces.plane[0][0] = {{0, 1}, box.max.y - size.y * f};
            else
                pieces.plane[0][0] = {{0, -1}, -(box.min.y + size.y * f)};
            break;
        case Image::FillMethod::Radial360: {
            constexpr float PI = 3.14159265f;
            const float starts[] = {-PI / 2, 0, PI / 2, PI};  // bottom, right, top, left
            const float start = starts[std::clamp(image.fillOrigin, 0, 3)];
            const float sweep = (image.fillClockwise ? -1.0f : 1.0f) * f * 2 * PI;
            // A wedge of at most half a turn is convex: the side of one edge's ray and of the other's.
            pieces.count = f > 0.5f ? 2 : 1;
            const Vec2 centre = box.Center();
            for (int k = 0; k < pieces.count; ++k) {
                float a = start + sweep * static_cast<float>(k) / static_cast<float>(pieces.count);
                float b = start + sweep * static_cast<float>(k + 1) / static_cast<float>(pieces.count);
                if (b < a) std::swap(a, b);  // counter-clockwise from a to b
                const Vec2 from(std::cos(a), std::sin(a)), to(std::cos(b), std::sin(b));
                const Vec2 left(-from.y, from.x), right(to.y, -to.x);
                pieces.planes[k] = 2;
                pieces.plane[k][0] = {left, glm::dot(left, centre)};
                pieces.plane[k][1] = {right, glm::dot(right, centre)};
            }
            break;
        }
    }
    return pieces;
}

// A corner of a triangle being cut by a fill, in canvas units.
struct Corner {
    Vec2 at;
    Color color;
};

// Cuts the convex polygon `in` (n corners) down to `plane`'s side into `out`; the new count.
// A triangle cut by two planes has at most five corners.
int Cut(const Corner* in, int n, const HalfPlane& plane, Corner* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % n];
        float da = glm::dot(plane.normal, a.at) - plane.offset;
        float db = glm::dot(plane.normal, b.at) - plane.offset;
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) {
            float t = da / (da - db);
            out[m++] = {a.at + (b.at - a.at) * t, Color::Lerp(a.color, b.color, t)};
        }
    }
    return m;
}

// A sprite's picture, fitted into the image's rectangle keeping its aspect (centred), its colours
// times the image's shown colour and alpha, cut by the image's fill.
void DrawSprite(DrawList& out, const Sprite& sprite, const Image& image, const RectTransform& rt,
                const Color& tint) {
    const Rect& r = rt.CanvasRect();
    const Affine2& m = rt.ToScreen();
    if (std::abs(m.scale.x) < 1e-6f || std::abs(m.scale.y) < 1e-6f) return;  // zoomed down to nothing
    const Vec2 size = r.Size();
    if (size.x <= 0 || size.y <= 0) return;
    const float unit = std::min(size.y, size.x / sprite.aspect);  // the height of the picture's box
    const Vec2 boxSize(unit * sprite.aspect, unit);
    const Rect box{r.Center() - boxSize * 0.5f, r.Center() + boxSize * 0.5f};
    // A soft edge is pushed out by a pixel on the screen: in canvas units, a pixel over the
    // scale; mirrored or not, the push stays on the outside of its shape.
    const Vec2 perPixel(1 / std::abs(m.scale.x), 1 / std::abs(m.scale.y));
    auto corner = [&](const SpriteVertex& v) {
        return Corner{box.min + v.at * unit + v.fringe * perPixel,
                      {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a}};
    };
    const FillPieces pieces = PiecesOf(image, box);
    if (pieces.count == 0) return;
    if (pieces.planes[0] == 0) {
        // Uncut, the common case, straight to the screen, where a soft edge's push is in pixels
        // (turned over with a mirrored element's shapes).
        const Vec2 scale = unit * m.scale, offset = box.min * m.scale + m.offset;
        const Vec2 flip(m.scale.x < 0 ? -1.0f : 1.0f, m.scale.y < 0 ? -1.0f : 1.0f);
        const std::size_t first = out.uiVertices.size(), firstIndex = out.uiIndices.size();
        out.uiVertices.resize(first + sprite.vertices.size());
        out.uiIndices.resize(firstIndex + sprite.indices.size());
        UiVertex* to = out.uiVertices.data() + first;
        for (const SpriteVertex& v : sprite.vertices)
            *to++ = {v.at * scale + v.fringe * flip + offset,
                     {0, 0},
                     {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a},
                     0};
        const auto base = static_cast<std::uint32_t>(first);
        std::uint32_t* index = out.uiIndices.data() + firstIndex;
        for (std::uint32_t i : sprite.indices) *index++ = base + i;
        return;
    }
    for (std::size_t t = 0; t + 2 < sprite.indices.size(); t += 3) {
        for (int k = 0; k < pieces.count; ++k) {
            Corner a[8], b[8];
            int n = 3;
            for (int i = 0; i < 3; ++i)
                a[i] = corner(sprite.vertices[sprite.indices[t + static_cast<std::size_t>(i)]]);
            Corner* in = a;
            Corner* cut = b;
            for (int p = 0; p < pieces.planes[k] && n >= 3; ++p) {
                n = Cut(in, n, pieces.plane[k][p], cut);
                std::swap(in, cut);
            }
            if (n < 3) continue;
            const auto base = static_cast<std::uint32_t>(out.uiVertices.size());
            for (int i = 0; i < n; ++i) out.uiVertices.push_back({m.Apply(in[i].at), {0, 0}, in[i].color, 0});
            for (int i = 1; i + 1 < n; ++i)
                out.uiIndices.insert(out.uiIndices.end(), {base, base + static_cast<std::uint32_t>(i),
                                                           base + static_cast<std::uint32_t>(i) + 1});
        }
    }
}

// ---- styled boxes ----

// A rounded box in screen pixels: its full extent, and the part of it drawn (a fill's cut).
struct ScreenBox {
    Rect box;
    Rect drawn;
    float radius = 0;
};

// One quad of a rounded box for the shader: it covers `drawn` and the soft edge `soft` pixels
// wide beyond it; each corner carries its offset from the box's centre, and its colour on the
// gradient from `from` to `to` (over the box, so a cut box keeps its full gradient's colours).
void RoundedQuad(DrawList& out, const ScreenBox& b, float soft, const Color& from, const Color& to,
                 Image::Gradient gradient) {
    const Vec2 centre = b.box.Center(), half = b.box.Size() * 0.5f;
    const float radius = std::clamp(b.radius, 0.0f, std::min(half.x, half.y));
    const float margin = soft + 1;
    const Vec2 lo = b.drawn.min - Vec2(margin), hi = b.drawn.max + Vec2(margin);
    auto colourAt = [&](Vec2 p) {
        if (gradient == Image::Gradient::None) return from;
        const float t = gradient == Image::Gradient::Vertical
                            ? (b.box.max.y - p.y) / std::max(b.box.Size().y, 1e-3f)   // top to bottom
                            : (p.x - b.box.min.x) / std::max(b.box.Size().x, 1e-3f);  // left to right
        return Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
    };
    const Vec4 shape(half.x, half.y, radius, soft);
    const auto base = static_cast<std::uint32_t>(out.uiVertices.size());
    for (Vec2 p : {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)})
        out.uiVertices.push_back({p, p - centre, colourAt(p), UI_ROUNDED_BOX, shape});
    out.uiIndices.insert(out.uiIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An image drawn as a styled box: shadow, outline, then the (gradient) fill, each a rounded box
// blended by the shader; a horizontal or vertical fill cuts the box straight across.
void DrawStyledBox(DrawList& out, const Image& image, const RectTransform& rt, const Color& c) {
    const Affine2& m = rt.ToScreen();
    const Rect& r = rt.CanvasRect();
    const Rect screen = Ordered(m.Apply(r.min), m.Apply(r.max));
    const Vec2 toPixels(std::abs(m.scale.x), std::abs(m.scale.y));
    const float unit = std::min(toPixels.x, toPixels.y);
    if (unit < 1e-6f || screen.Size().x <= 0 || screen.Size().y <= 0) return;
    const float alpha = c.a / std::max(image.color.a, 1e-6f);  // what the canvas groups left
    Rect drawn = screen;
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fillMethod == Image::FillMethod::Horizontal || image.fillMethod == Image::FillMethod::Vertical) {
        if (f <= 0) return;
        // The fill's origin is on the screen's side the element shows it on, mirrored or not.
        const bool horizontal = image.fillMethod == Image::FillMethod::Horizontal;
        const int axis = horizontal ? 0 : 1;
        const bool fromMax = (image.fillOrigin == 1) != ((horizontal ? m.scale.x : m.scale.y) < 0);
        const float length = screen.Size()[axis] * f;
        if (fromMax) drawn.min[axis] = screen.max[axis] - length;
        else drawn.max[axis] = screen.min[axis] + length;
    }
    const float radius = image.cornerRadius * unit;
    constexpr float EDGE = 0.6f;  // the soft edge of a crisp box, in pixels: smooth, not blurred
    if (image.shadowColor.a > 0) {
        const Vec2 offset = image.shadowOffset * toPixels;
        const ScreenBox shadow{{screen.min + offset, screen.max + offset}, {drawn.min + offset, drawn.max + offset}, radius};
        Color s = image.shadowColor;
        s.a *= alpha;
        RoundedQuad(out, shadow, std::max(image.shadowBlur * unit, EDGE), s, s, Image::Gradient::None);
    }
    Color to = image.Shown(image.gradientColor);
    to.a *= alpha;
    if (image.outlineWidth > 0) {
        Color line = image.Shown(image.outlineColor);
        line.a *= alpha;
        RoundedQuad(out, {screen, drawn, radius}, EDGE, line, line, Image::Gradient::None);
        const float w = image.outlineWidth * unit;
        const Rect inner{screen.min + Vec2(w), screen.max - Vec2(w)};
        if (inner.Size().x <= 0 || inner.Size().y <= 0) return;
        const Rect innerDrawn{glm::max(drawn.min, inner.min), glm::min(drawn.max, inner.max)};
        if (innerDrawn.Size().x <= 0 || innerDrawn.Size().y <= 0) return;
        RoundedQuad(out, {inner, innerDrawn, std::max(radius - w, 0.0f)}, EDGE, c, to, image.gradient);
        return;
    }
    RoundedQuad(out, {screen, drawn, radius}, EDGE, c, to, image.gradient);
}

// ---- nine-slice pictures ----

// The picture cut along its borders into three columns and three rows; the corners at their own
// size (`slicePixelSize` canvas units a picture pixel), shrunk together only when the rectangle
// is smaller than two borders.
void DrawNineSlice(DrawList& out, const SlicedPicture& picture, const Image& image, const RectTransform& rt,
                   const Color& c) {
    const Rect& r = rt.CanvasRect();
    const Vec2 size = r.Size();
    if (size.x <= 0 || size.y <= 0) return;
    const Vec4 border = glm::clamp(image.sliceBorder, Vec4(0), Vec4(static_cast<float>(picture.width),
                                   static_cast<float>(picture.height), static_cast<float>(picture.width),
                                   static_cast<float>(picture.height)));
    const float unit = std::max(image.slicePixelSize, 0.0f);
    // In canvas units: left, bottom, right, top.
    float left = border.x * unit, bottom = border.y * unit, right = border.z * unit, top = border.w * unit;
    if (left + right > size.x) {
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > size.y) {
        const float k = size.y / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[] = {r.min.x, r.min.x + left, r.max.x - right, r.max.x};
    const float ys[] = {r.min.y, r.min.y + bottom, r.max.y - top, r.max.y};
    const Vec2 uvSize = picture.uvMax - picture.uvMin;
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const float us[] = {picture.uvMin.x, picture.uvMin.x + uvSize.x * border.x / w,
                        picture.uvMax.x - uvSize.x * border.z / w, picture.uvMax.x};
    const float vs[] = {picture.uvMin.y, picture.uvMin.y + uvSize.y * border.y / h,
                        picture.uvMax.y - uvSize.y * border.w / h, picture.uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            Quad(out, rt.ToScreen(), {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                 {us[column + 1], vs[row + 1]}, c, UI_PICTURE);
        }
}

void DrawImage(DrawList& out, const Image& image, const RectTransform& rt, const Color& c) {
    // An image whose picture cannot be drawn shows its plain colour (said once by the library).
    if (!image.sprite.empty())
        if (const Sprite* sprite = SpriteLibrary::Get(image.sprite)) {
            DrawSprite(out, *sprite, image, rt, c);
            return;
        }
    if (!image.slicedSprite.empty())
        if (const SlicedPicture* picture = SliceLibrary::Get(image.slicedSprite)) {
            DrawNineSlice(out, *picture, image, rt, c);
            return;
        }
    if (image.IsStyledBox() && image.fillMethod != Image::FillMethod::Radial360) {
        DrawStyledBox(out, image, rt, c);
        return;
    }
    const Rect& r = rt.CanvasRect();
    const Affine2& m = rt.ToScreen();
    float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    Vec2 lo = r.min, hi = r.max;
    switch (image.fillMethod) {
        case Image::FillMethod::None: break;
        case Image::FillMethod::Horizontal:
            if (image.fillOrigin == 1) lo.x = hi.x - (hi.x - lo.x) * f;
            else hi.x = lo.x + (hi.x - lo.x) * f;
            break;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1) lo.y = hi.y - (hi.y - lo.y) * f;
            else hi.y = lo.y + (hi.y - lo.y) * f;
            break;
        case Image::FillMethod::Radial360: {
            if (f <= 0) return;
            constexpr float PI = 3.14159265f;
            const float starts[] = {-PI / 2, 0, PI / 2, PI};  // bottom, right, top, left
            float start = starts[std::clamp(image.fillOrigin, 0, 3)];
            float sweep = (image.fillClockwise ? -1.0f : 1.0f) * f * 2 * PI;
            int steps = std::max(2, static_cast<int>(std::ceil(f * 72)));
            auto centre = static_cast<std::uint32_t>(out.uiVertices.size());
            out.uiVertices.push_back({m.Apply(r.Center()), {0, 0}, c, 0});
            for (int i = 0; i <= steps; ++i)
                out.uiVertices.push_back(
                    {m.Apply(OnBoundary(r, start + sweep * static_cast<float>(i) / static_cast<float>(steps))), {0, 0}, c, 0});
            for (int i = 0; i < steps; ++i)
                out.uiIndices.insert(out.uiIndices.end(), {centre, centre + 1 + static_cast<std::uint32_t>(i),
                                                           centre + 2 + static_cast<std::uint32_t>(i)});
            return;
        }
    }
    if (hi.x > lo.x && hi.y > lo.y) Quad(out, m, lo, hi, {0, 0}, {0, 0}, c, 0);
}

void DrawText(DrawList& out, const Text& text, const RectTransform& rt, const Color& c, TextLayout& layout) {
    if (text.text.empty()) return;
    TextStyle style;
    style.lineHeight = text.fontSize;
    style.alignment = text.alignment == 0 ? TextAlignment::Left : text.alignment == 2 ? TextAlignment::Right : TextAlignment::Center;
    TextSystem::Get().Layout(text.text, style, layout);
    const Rect& r = rt.CanvasRect();
    Vec2 anchor(text.alignment == 0 ? r.min.x : text.alignment == 2 ? r.max.x : r.Center().x, r.Center().y);
    for (const TextQuad& q : layout.quads)
        Quad(out, rt.ToScreen(), anchor + q.min, anchor + q.max, q.uvMin, q.uvMax, q.colored ? Color{1, 1, 1, c.a} : c, 1);
}

}  // namespace

void UiSystem::Install(Loop& loop) {
    Reset();
    loop.AddSystem(LoopPhase::FrameStart, "ui", [] {
        Layout();
        DispatchTouches();
    });
    Input::SetPointerOverUiTest(&UiSystem::IsOverUi);
}

void UiSystem::Reset() { g_pressed.clear(); }

std::uint64_t UiSystem::LayoutPass() { return g_pass; }

void UiSystem::LayoutBranch(RectTransform& rt, const Rect& parentRect, const Affine2& parentToScreen, float alpha,
                            bool interactable, bool blocks, int& order) {
    SceneObject& o = rt.GetSceneObject();
    if (!o.ActiveInHierarchy()) return;
    o.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
        if (!group.Enabled()) return;
        alpha *= std::clamp(group.alpha, 0.0f, 1.0f);
        interactable = interactable && group.interactable;
        blocks = blocks && group.blocksRaycasts;
    });
    Rect local = rt.LocalRect(parentRect);
    Vec3 s3 = o.GetNode().LocalScale();
    Vec2 scale(s3.x, s3.y);
    Vec2 pivotAt = local.min + local.Size() * rt.pivot;
    Affine2 own{scale, pivotAt - pivotAt * scale};  // scales about the pivot
    Affine2 toScreen = own.Then(parentToScreen);
    rt._canvasRect = local;
    rt._toScreen = toScreen;
    rt._screenRect = Ordered(toScreen.Apply(local.min), toScreen.Apply(local.max));
    rt._alpha = alpha;
    rt._interactable = interactable;
    rt._blocksRaycasts = blocks;
    rt._order = order++;
    rt._laidOutFrame = g_pass;
    if (const HorizontalLayout* row = o.GetComponent<HorizontalLayout>(); row && row->Enabled()) {
        static thread_local std::vector<RectTransform*> line;  // reused: layout runs every frame
        line.clear();
        for (Node* child : o.GetNode().Children())
            if (auto* childRect = child->Owner().GetComponent<RectTransform>(); childRect && child->Owner().ActiveSelf())
                line.push_back(childRect);
        float first = -0.5f * row->spacing * static_cast<float>(line.size() > 0 ? line.size() - 1 : 0);
        for (std::size_t i = 0; i < line.size(); ++i) line[i]->anchoredPosition.x = first + row->spacing * static_cast<float>(i);
    }
    for (Node* child : o.GetNode().Children())
        if (auto* childRect = child->Owner().GetComponent<RectTransform>())
            LayoutBranch(*childRect, local, toScreen, alpha, interactable, blocks, order);
}

void UiSystem::Layout() {
    ++g_pass;
    // Kept from frame to frame, and sorted in place by insertion (stable, and a screen has only
    // a handful of canvases): layout runs every frame and allocates nothing once warm.
    static thread_local std::vector<Canvas*> canvases;
    const std::vector<Canvas*>& all = Renderables<Canvas>::All();
    canvases.assign(all.begin(), all.end());
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        std::size_t j = i;
        for (; j > 0 && canvases[j - 1]->sortingOrder > c->sortingOrder; --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
    int w = Camera::ScreenWidth(), h = Camera::ScreenHeight();
    int order = 0;
    for (Canvas* canvas : canvases) {
        float s = canvas->ScaleFactor(w, h);
        Rect screen{{0, 0}, {static_cast<float>(w) / s, static_cast<float>(h) / s}};
        Affine2 toScreen{{s, s}, {0, 0}};
        SceneObject& root = canvas->GetSceneObject();
        float alpha = 1;
        bool interactable = true, blocks = true;
        for (const CanvasGroup* group : root.GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            alpha *= group->alpha;
            interactable = interactable && group->interactable;
            blocks = blocks && group->blocksRaycasts;
        }
        if (auto* rootRect = root.GetComponent<RectTransform>()) {
            // The canvas's own rectangle is the screen.
            rootRect->_canvasRect = screen;
            rootRect->_toScreen = toScreen;
            rootRect->_screenRect = {{0, 0}, {static_cast<float>(w), static_cast<float>(h)}};
            rootRect->_alpha = alpha;
            rootRect->_interactable = interactable;
            rootRect->_blocksRaycasts = blocks;
            rootRect->_order = order++;
            rootRect->_laidOutFrame = g_pass;
        }
        for (Node* child : root.GetNode().Children())
            if (auto* rect = child->Owner().GetComponent<RectTransform>())
                LayoutBranch(*rect, screen, toScreen, alpha, interactable, blocks, order);
    }
}

RectTransform* UiSystem::Hit(const Vec2& screen) {
    RectTransform* best = nullptr;
    for (Graphic* g : Renderables<Graphic>::All()) {
        if (!g->raycastTarget) continue;
        RectTransform* rt = g->GetComponent<RectTransform>();
        if (!rt || !IsLaidOut(*rt) || !rt->BlocksRaycasts() || !rt->ScreenRect().Contains(screen)) continue;
        if (!best || rt->Order() > best->Order()) best = rt;
    }
    return best;
}

bool UiSystem::IsOverUi(const Vec2& screen) { return Hit(screen) != nullptr; }

void UiSystem::DispatchTouches() {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        PointerEvent e{touch.fingerId, touch.position};
        if (touch.phase == TouchPhase::Began) {
            RectTransform* hit = Hit(touch.position);
            SceneObject* handler = hit ? HandlerObject(hit->GetSceneObject()) : nullptr;
            if (!handler) continue;
            g_pressed[touch.fingerId] = Ref<SceneObject>(handler);
            for (PointerHandler* h : HandlersOn(*handler)) h->OnPointerDown(e);
        } else if (touch.phase == TouchPhase::Ended) {
            auto it = g_pressed.find(touch.fingerId);
            if (it == g_pressed.end()) continue;
            SceneObject* handler = it->second.Get();
            g_pressed.erase(it);
            if (!handler) continue;
            for (PointerHandler* h : HandlersOn(*handler)) h->OnPointerUp(e);
            RectTransform* over = Hit(touch.position);
            if (over && IsWithin(over->GetSceneObject(), *handler))
                for (PointerHandler* h : HandlersOn(*handler)) h->OnPointerClick(e);
        }
    }
}

void UiSystem::AppendTo(DrawList& out) {
    static thread_local std::vector<std::pair<int, Graphic*>> drawn;  // reused from frame to frame
    drawn.clear();
    for (Graphic* g : Renderables<Graphic>::All()) {
        RectTransform* rt = g->GetComponent<RectTransform>();
        if (rt && IsLaidOut(*rt)) drawn.emplace_back(rt->Order(), g);
    }
    if (drawn.empty()) return;
    std::sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    static thread_local TextLayout layout;
    bool anyText = false;
    for (auto& [order, g] : drawn) {
        const RectTransform& rt = *g->GetComponent<RectTransform>();
        Color c = g->ShownColor();
        c.a *= rt.Alpha();
        if (c.a <= 0.001f) continue;
        if (g->Is<Image>()) DrawImage(out, *g->As<Image>(), rt, c);
        else if (g->Is<Text>()) {
            DrawText(out, *g->As<Text>(), rt, c, layout);
            anyText = true;
        }
    }
    if (const std::vector<std::uint8_t>& pictures = SliceLibrary::AtlasPixels(); !pictures.empty()) {
        out.pictures.pixels = pictures.data();
        out.pictures.width = SliceLibrary::ATLAS_WIDTH;
        out.pictures.height = SliceLibrary::ATLAS_HEIGHT;
        out.pictures.version = SliceLibrary::AtlasVersion();
    }
    if (anyText) {
        const GlyphAtlas& atlas = TextSystem::Get().Atlas();
        out.atlas.pixels = atlas.Pixels().data();
        out.atlas.width = atlas.Width();
        out.atlas.height = atlas.Height();
        out.atlas.version = atlas.Version();
    }
}

}  // namespace engine::ui
