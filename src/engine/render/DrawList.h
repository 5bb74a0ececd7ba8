#pragma once
// DrawList: one frame as the GPU will draw it, built on the CPU from the enabled renderers,
// particle systems, world texts and blob shadows. Building it is the whole per-frame cost of
// rendering on the main thread: culling against the camera's view, resolving materials and
// per-renderer overrides, and grouping equal meshes with equal shading into instanced batches.
// The GPU side (gl/GlRenderer) only uploads and issues what is here, so the list can be built,
// measured and tested without a graphics context.
//
// Draw order: sky, opaque batches, blob shadows, transparent batches back to front, particles,
// world text, then the user interface.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class SceneObject;

// How a batch is shaded; the shader of a material picks one ("Lit", "Unlit", "FourColor", "Ice",
// "Net", "IceLow"; anything else is lit). "Ice" is the rink with all its markings, a highlight
// and the sky mirrored by its "_Smoothness"; "IceLow" the cheap plain rink of low quality, its
// main lines only and no highlight.
enum class ShadeMode : std::int32_t { Lit = 0, Unlit = 1, FourColor = 2, Ice = 3, Net = 4, IceLow = 5 };

ShadeMode ShadeModeOf(const std::string& shader);

// Per-instance data as the vertex shader reads it.
struct InstanceData {
    Mat4 model{1.0f};
    Color color;         // "_BaseColor" (override or material)
    Color corners[4];    // "_ColorTL", "_ColorTR", "_ColorBL", "_ColorBR" for the four-colour look
    Color emission{0, 0, 0, 0};
};

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    ShadeMode mode = ShadeMode::Lit;
    bool transparent = false;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    float depth = 0;       // distance of the nearest instance along the view (sorting)
    float smoothness = 0;  // "_Smoothness" of the first instance's material
};

struct ParticleSprite {
    Vec3 position;
    float size = 0;
    Color color;
};

struct ShadowBlob {
    Vec3 position;
    float radius = 0;
    float opacity = 0;
};

// A glyph quad in world space: corners bottom-left, bottom-right, top-right, top-left.
struct GlyphQuad {
    Vec3 corners[4];
    Vec2 uvMin, uvMax;
    Color color;
};

// A vertex of the user interface, in screen pixels from the bottom left; `textured` 1 samples
// the glyph atlas, 0 is plain colour, UI_PICTURE samples the interface's picture atlas (nine-
// slice pictures), UI_ROUNDED_BOX a rounded box: `uv` is then the pixel's
// offset from the box's centre and `box` its half width, half height, corner radius and the
// width of its soft edge (all in pixels), so the shader fades the colour out across the edge.
inline constexpr float UI_ROUNDED_BOX = 2;
inline constexpr float UI_PICTURE = 3;
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    float textured = 0;
    Vec4 box{0, 0, 0, 0};
};

struct DrawStats {
    int renderers = 0;  // enabled renderers looked at
    int culled = 0;     // of those, outside the view
    int instances = 0;
};

struct DrawList {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    Color skyTop, skyHorizon;
    Vec3 lightDirection{0, -1, 0};  // normalised, the way the light travels
    Color lightColor, ambientSky, ambientGround;

    std::vector<InstanceData> instances;
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    std::vector<ParticleSprite> particles;
    std::vector<ShadowBlob> shadows;
    std::vector<GlyphQuad> glyphs;
    // The user interface over everything, in drawing order: one draw.
    std::vector<UiVertex> uiVertices;
    std::vector<std::uint32_t> uiIndices;
    // The glyph atlas the glyphs sample (RGBA, rows bottom to top as texture rows go).
    struct Atlas {
        const std::uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        std::uint64_t version = 0;
    } atlas;
    // The interface's picture atlas the nine-slice pictures sample (RGBA, rows bottom to top).
    Atlas pictures;
    DrawStats stats;

    void Clear();
    // Draw calls the list costs: one per batch, one each for particles, shadows, text, the
    // interface and the sky.
    int DrawCalls() const;
};

// The animated offset of a figure drawn by `object` (its animator's pose; identity without one).
Mat4 FigurePose(const SceneObject& object);

// Fills `out` (reusing its storage) with what `camera` sees of the world now.
void BuildDrawList(const Camera& camera, DrawList& out);

}  // namespace engine
