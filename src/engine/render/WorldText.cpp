#include "engine/render/WorldText.h"

#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderables.h"
#include "engine/render/text/TextSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

namespace {

constexpr int OUTLINE_COPIES = 8;

void AppendAll(DrawList& out, TextSystem& text) {
    static thread_local TextLayout layout;
    for (TextMesh* mesh : Renderables<TextMesh>::All()) {
        if (mesh->text.empty() || mesh->color.a <= 0.001f) continue;
        TextStyle style = TextStyle::For(*mesh);
        text.Layout(mesh->text, style, layout);
        if (layout.quads.empty()) continue;
        Mat4 world = mesh->GetNode().LocalToWorldMatrix() * FigurePose(mesh->GetSceneObject());
        if (std::abs(glm::determinant(glm::mat3(world))) < 1e-12f) continue;  // shrunk to nothing
        // Text reads from its -z side. Seen from behind (a number on a turned player's back),
        // it is mirrored back so it never shows reversed.
        Vec3 facing = -Vec3(world[2]);
        if (glm::dot(facing, out.cameraPosition - Vec3(world[3])) < 0) world = world * glm::scale(Mat4(1.0f), Vec3(-1, 1, 1));
        auto emit = [&](const Vec2& shift, const Color* outline) {
            auto at = [&](float x, float y) { return Vec3(world * Vec4(x + shift.x, y + shift.y, 0, 1)); };
            for (const TextQuad& q : layout.quads) {
                if (outline && q.colored) continue;  // an emoji has its own edge
                GlyphQuad g;
                g.corners[0] = at(q.min.x, q.min.y);
                g.corners[1] = at(q.max.x, q.min.y);
                g.corners[2] = at(q.max.x, q.max.y);
                g.corners[3] = at(q.min.x, q.max.y);
                g.uvMin = q.uvMin;
                g.uvMax = q.uvMax;
                // An emoji keeps its own colours; only the text's alpha fades it.
                g.color = outline ? *outline : q.colored ? Color{1, 1, 1, mesh->color.a} : mesh->color;
                out.glyphs.push_back(g);
            }
        };
        // The outline: the glyphs in the outline colour, shifted round a circle under the text.
        // They share the text's one draw, so an outlined label costs glyphs, not draw calls.
        if (mesh->outlineColor.a > 0.001f && mesh->outlineWidth > 0) {
            Color rim = mesh->outlineColor;
            rim.a *= mesh->color.a;
            float d = mesh->outlineWidth * style.lineHeight;
            for (int k = 0; k < OUTLINE_COPIES; ++k) {
                float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(OUTLINE_COPIES);
                emit({std::cos(a) * d, std::sin(a) * d}, &rim);
            }
        }
        emit({0, 0}, nullptr);
    }
}

}  // namespace

void AppendWorldText(DrawList& out) {
    if (Renderables<TextMesh>::All().empty()) return;
    TextSystem& text = TextSystem::Get();
    std::uint64_t clears = text.Atlas().Clears();
    std::size_t first = out.glyphs.size();
    AppendAll(out, text);
    // The atlas was full and started over while this frame was laid out: the earlier texts'
    // coordinates point into the old atlas, so lay them all out again.
    if (text.Atlas().Clears() != clears) {
        out.glyphs.resize(first);
        AppendAll(out, text);
    }
    const GlyphAtlas& atlas = text.Atlas();
    out.atlas.pixels = atlas.Pixels().data();
    out.atlas.width = atlas.Width();
    out.atlas.height = atlas.Height();
    out.atlas.version = atlas.Version();
}

}  // namespace engine
