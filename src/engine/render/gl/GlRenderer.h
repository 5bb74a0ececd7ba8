#pragma once
// GlRenderer: draws a DrawList with OpenGL (3.3 core on a desktop, ES 3.0 shaders), into the
// current framebuffer or an offscreen target. Meshes are uploaded once per version and dropped
// when the mesh is gone; instances, particles, shadows and glyphs stream each frame.
//
// Needs a current GL context for its whole life (construct after the window, destroy before).
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the programs and makes the buffers; false with the reason.
    bool Init(GlFlavour flavour, std::string& why);
    // Draws the frame into the bound framebuffer's viewport of `width` x `height` pixels.
    void Render(const DrawList& list, int width, int height);
    // Draw calls issued by the last Render.
    int LastDrawCalls() const { return _drawCalls; }
    std::size_t UploadedMeshes() const { return _meshes.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct MeshProgram {
        unsigned id = 0;
        int viewProjection = -1, mode = -1, lightDirection = -1, lightColor = -1, ambientSky = -1,
            ambientGround = -1, cameraPosition = -1, meshSize = -1, smoothness = -1, nearSideOnly = -1, skyReflection = -1;
    };
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void BindInstances(std::uint32_t first);
    void DrawBatches(const std::vector<MeshBatch>& batches);
    void DrawSky(const DrawList& list);
    void DrawShadows(const DrawList& list);
    void DrawParticles(const DrawList& list);
    void DrawText(const DrawList& list);
    void DrawUi(const DrawList& list, int width, int height);
    // Binds the glyph atlas to unit 0, uploading it when it changed; false without one.
    bool BindAtlas(const DrawList& list);
    void BindPictures(const DrawList& list);
    void DropUnusedMeshes();
    void ReportErrors();

    bool _ready = false;
    MeshProgram _mesh;
    unsigned _skyProgram = 0, _shadowProgram = 0, _particleProgram = 0, _textProgram = 0, _uiProgram = 0;
    unsigned _uiVao = 0, _uiBuffer = 0, _uiIndices = 0;
    unsigned _emptyVao = 0;
    unsigned _instanceBuffer = 0;
    unsigned _quadBuffer = 0;  // a unit square's corners, shared by shadows and particles
    unsigned _shadowVao = 0, _shadowBuffer = 0;
    unsigned _particleVao = 0, _particleBuffer = 0;
    unsigned _textVao = 0, _textBuffer = 0, _textIndices = 0, _atlas = 0;
    std::uint64_t _atlasVersion = 0;
    unsigned _pictures = 0;
    std::uint64_t _picturesVersion = 0;
    std::size_t _textIndexCapacity = 0;
    std::map<const Mesh*, GpuMesh> _meshes;
    int _drawCalls = 0;
    std::uint64_t _frame = 0;
    std::set<unsigned> _reportedErrors;
};

}  // namespace engine::gl
