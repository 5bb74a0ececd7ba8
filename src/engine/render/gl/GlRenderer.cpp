/*
 * Turns a DrawList into OpenGL calls, one frame per Render. Init has to succeed first: it compiles
 * the six programs and records the sprite, text and UI vertex layouts in vertex array objects. A
 * frame runs in a fixed order: sky, then opaque batches with depth writes on, then, blended and
 * with depth writes off, shadows, transparent batches, particles, text and UI. Mesh geometry is
 * cached by address and refreshed through Upload, while the mesh batches read their ranges from
 * one instance buffer filled once per frame. The passes share GL state, so one that switches the
 * depth test or the active texture unit switches it back.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <cstddef>

namespace engine::gl {

namespace {

// Two triangles spanning -1 to 1 on both axes, without indices, which is why the sprite draws ask
// for 6 vertices. A corner is an offset from the sprite's centre that the shader scales: with a
// shadow radius of 2 the square is 4 wide.
constexpr float QUAD_CORNERS[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

// One glyph corner as it lies in _textBuffer. Init takes the offsets from the fields, but the
// component counts it passes (3, 2 and 4 floats) must be changed by hand along with the field
// types.
struct TextVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

void SetVec3(int location, const Vec3& v) { glUniform3f(location, v.x, v.y, v.z); }
// Alpha is left out because the uniforms set through this are vec3 in the shaders.
void SetColor3(int location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

GlRenderer::~GlRenderer() {
    if (!_ready) return;
    for (auto& [mesh, gpu] : _meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    // The literal counts 8 and 5 below must be kept equal to the lengths of these two arrays.
    unsigned buffers[] = {_instanceBuffer, _quadBuffer, _shadowBuffer, _particleBuffer, _textBuffer, _textIndices, _uiBuffer, _uiIndices};
    glDeleteBuffers(8, buffers);
    unsigned arrays[] = {_emptyVao, _shadowVao, _particleVao, _textVao, _uiVao};
    glDeleteVertexArrays(5, arrays);
    if (_atlas) glDeleteTextures(1, &_atlas);
    if (_pictures) glDeleteTextures(1, &_pictures);
    for (unsigned p : {_mesh.id, _skyProgram, _shadowProgram, _particleProgram, _textProgram, _uiProgram}) glDeleteProgram(p);
}

bool GlRenderer::Init(GlFlavour flavour, std::string& why) {
    _mesh.id = CompileProgram(MESH_SHADER, flavour, why);
    if (!_mesh.id) return false;
    // Each program is compiled only if the one before it succeeded, so `why` keeps the first
    // failure's message. If the shadow program fails, the particle, text and UI ids stay 0 and the
    // joint test below returns false.
    _skyProgram = CompileProgram(SKY_SHADER, flavour, why);
    if (_skyProgram) _shadowProgram = CompileProgram(SHADOW_SHADER, flavour, why);
    if (_shadowProgram) _particleProgram = CompileProgram(PARTICLE_SHADER, flavour, why);
    if (_particleProgram) _textProgram = CompileProgram(TEXT_SHADER, flavour, why);
    if (_textProgram) _uiProgram = CompileProgram(UI_SHADER, flavour, why);
    if (!_skyProgram || !_shadowProgram || !_particleProgram || !_textProgram || !_uiProgram) return false;
    // The names must match the uniforms in MESH_SHADER. A name the linked program doesn't have
    // gives -1, and glUniform calls ignore that location silently, so a misspelling shows up as a
    // wrong picture and not as an error.
    auto u = [&](const char* name) { return glGetUniformLocation(_mesh.id, name); };
    _mesh.viewProjection = u("uViewProjection");
    _mesh.mode = u("uMode");
    _mesh.lightDirection = u("uLightDirection");
    _mesh.lightColor = u("uLightColor");
    _mesh.ambientSky = u("uAmbientSky");
    _mesh.ambientGround = u("uAmbientGround");
    _mesh.cameraPosition = u("uCameraPosition");
    _mesh.meshSize = u("uMeshSize");
    _mesh.smoothness = u("uSmoothness");
    _mesh.nearSideOnly = u("uNearSideOnly");
    _mesh.skyReflection = u("uSkyReflection");

    // Holds no attributes: the sky builds its corners from gl_VertexID, but a core profile still
    // refuses to draw without a bound vertex array.
    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QUAD_CORNERS), QUAD_CORNERS, GL_STATIC_DRAW);

    // Shadows and particles: the unit square per vertex, one record per instance.
    auto spriteVao = [&](unsigned& vao, unsigned& buffer, int stride, int secondOffset, int secondSize) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        // The vertex array must be bound first, as it records what follows. glVertexAttribPointer
        // also stores whichever buffer is bound to GL_ARRAY_BUFFER at that moment, so attribute 0
        // keeps reading the shared quad while 1 and 2 read the instance records.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        // A divisor of 1 advances the attribute once per instance, so all six corners of a sprite
        // see the same record.
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, secondSize, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(static_cast<std::intptr_t>(secondOffset)));
        glVertexAttribDivisor(2, 1);
    };
    // The attributes read 4 + 1 floats of a shadow and 4 + 4 of a particle straight from the
    // structs. Padding or a new field would break that layout, and this stops the build when the
    // size changes.
    static_assert(sizeof(ShadowBlob) == 5 * sizeof(float) && sizeof(ParticleSprite) == 8 * sizeof(float));
    spriteVao(_shadowVao, _shadowBuffer, sizeof(ShadowBlob), offsetof(ShadowBlob, opacity), 1);
    spriteVao(_particleVao, _particleBuffer, sizeof(ParticleSprite), offsetof(ParticleSprite, color), 4);

    glGenVertexArrays(1, &_textVao);
    glGenBuffers(1, &_textBuffer);
    glGenBuffers(1, &_textIndices);
    glBindVertexArray(_textVao);
    glBindBuffer(GL_ARRAY_BUFFER, _textBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(offsetof(TextVertex, color)));
    // The index buffer binding is part of the vertex array's state, so it is made while _textVao
    // is bound, and DrawText needs no rebinding to draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _textIndices);

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiBuffer);
    glGenBuffers(1, &_uiIndices);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    const GLsizei uiStride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, textured)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, box)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
    // Unbinding keeps a later index buffer binding from being recorded in _uiVao by accident.
    glBindVertexArray(0);
    // Set last, since Render and the destructor take it to mean that every program and buffer
    // above exists.
    _ready = true;
    return true;
}

// Returns the GPU copy of a mesh, filling it when the entry is new, belongs to another mesh or has
// an older version. Needs a non-null mesh, which DrawBatches checks. The reference points into a
// std::map, so adding further meshes leaves it valid; erasing the entry doesn't. A refill leaves
// the mesh's vertex array bound.
GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    // For an unknown address this inserts an empty entry, whose vao of 0 marks it as having no GL
    // objects yet.
    GpuMesh& gpu = _meshes[mesh.get()];
    // An entry whose mesh is gone may be found again at the same address by a new mesh.
    bool fresh = gpu.vao == 0 || gpu.owner.expired() || gpu.owner.lock() != mesh;
    if (!fresh && gpu.version == mesh->Version()) return gpu;
    // A stale entry keeps its GL names and only has its contents replaced below.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Kept as a weak pointer, so the cache never prolongs a mesh's life and DropUnusedMeshes can
    // tell when it ended.
    gpu.owner = mesh;
    gpu.version = mesh->Version();
    std::size_t n = mesh->vertices.size();
    std::vector<float> interleaved;
    // Eight floats per vertex: position 3, normal 3, uv 2. A mesh of 100 vertices makes 800
    // floats, 3200 bytes, with the normal starting at float 3 and the uv at float 6.
    interleaved.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh->vertices[i];
        // Normals and uvs may be shorter than the vertex list; the vertices beyond their end get
        // an upward normal and uv (0, 0).
        Vec3 normal = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0, 0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Attributes 3 to 12 are per instance. They are only enabled here; their pointers depend on
    // the batch, so BindInstances must set them before each draw.
    for (int a = 3; a <= 12; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    gpu.indexCount = static_cast<int>(mesh->indices.size());
    return gpu;
}

// Points the instance attributes of the bound mesh at the batch's range of the instance buffer.
void GlRenderer::BindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // GL 3.3 and ES 3.0 have no draw call with a first instance, so the start is built into the
    // pointers instead. With `first` at 10, instance 0 of the draw reads the record 10 strides
    // into the buffer.
    const std::size_t base = first * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    // A matrix attribute takes one location per column, here 3 to 6, each a Vec4 further into the
    // model.
    for (int column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + column * sizeof(Vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
    // Locations 8 to 11 are read by the shader as top left, top right, bottom left and bottom
    // right, so `corners` has to be in that order.
    for (int corner = 0; corner < 4; ++corner)
        glVertexAttribPointer(8 + corner, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, corners) + corner * sizeof(Color)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, emission)));
}

// Expects the mesh program in use, its per-frame uniforms set and the instance buffer filled. Each
// batch becomes one instanced draw.
void GlRenderer::DrawBatches(const std::vector<MeshBatch>& batches) {
    for (const MeshBatch& batch : batches) {
        if (!batch.mesh || batch.mesh->indices.empty()) continue;
        GpuMesh& gpu = Upload(batch.mesh);
        glBindVertexArray(gpu.vao);
        // Must follow the vertex array binding, because the pointers are written into whichever
        // array is bound.
        BindInstances(batch.firstInstance);
        // The shader compares this number with literals, so the values of ShadeMode and the uMode
        // tests in MESH_SHADER have to change together.
        glUniform1i(_mesh.mode, static_cast<int>(batch.mode));
        // Extents are half sizes: (15, 1, 30) becomes a full size of (30, 2, 60), which the ice
        // markings halve again to find the edges.
        SetVec3(_mesh.meshSize, batch.mesh->LocalBounds().extents * 2.0f);
        glUniform1f(_mesh.smoothness, batch.smoothness);
        // Only a closed mesh has a near side that hides its far side. An open one would lose the
        // faces turned away from the camera, and so would a net, which is meant to be seen from
        // both sides.
        glUniform1i(_mesh.nearSideOnly, batch.transparent && batch.mesh->closed && batch.mode != ShadeMode::Net ? 1 : 0);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.instanceCount));
        ++_drawCalls;
    }
}

void GlRenderer::DrawSky(const DrawList& list) {
    glUseProgram(_skyProgram);
    // The shader takes clip-space corners back to world space with this, to get a view direction
    // per pixel.
    Mat4 inverse = glm::inverse(list.projection * list.view);
    glUniformMatrix4fv(glGetUniformLocation(_skyProgram, "uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
    SetColor3(glGetUniformLocation(_skyProgram, "uTop"), list.skyTop);
    SetColor3(glGetUniformLocation(_skyProgram, "uHorizon"), list.skyHorizon);
    // The sky leaves the cleared depth untouched, so whatever is drawn afterwards covers it.
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(_emptyVao);
    // Three vertices make one oversized triangle that covers the whole viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawShadows(const DrawList& list) {
    if (list.shadows.empty()) return;
    Mat4 viewProjection = list.projection * list.view;
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(glGetUniformLocation(_shadowProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowBuffer);
    // New storage is given to the same buffer name each frame, so the pointers recorded in
    // _shadowVao stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.shadows.size() * sizeof(ShadowBlob)), list.shadows.data(), GL_STREAM_DRAW);
    glBindVertexArray(_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.shadows.size()));
    ++_drawCalls;
}

void GlRenderer::DrawParticles(const DrawList& list) {
    if (list.particles.empty()) return;
    Mat4 viewProjection = list.projection * list.view;
    glUseProgram(_particleProgram);
    glUniformMatrix4fv(glGetUniformLocation(_particleProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    // The view's right and up in world space: the first two rows of the view's rotation.
    SetVec3(glGetUniformLocation(_particleProgram, "uCameraRight"), Vec3(list.view[0][0], list.view[1][0], list.view[2][0]));
    SetVec3(glGetUniformLocation(_particleProgram, "uCameraUp"), Vec3(list.view[0][1], list.view[1][1], list.view[2][1]));
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleSprite)), list.particles.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(_particleVao);
    // One draw call covers the whole list: 500 particles are 500 instances of the six quad
    // corners.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.particles.size()));
    ++_drawCalls;
}

namespace {

// Binds `image` on texture unit `unit` as `texture` (made on first use), uploaded again whenever
// its version has changed; with `mipmaps` it is minified through a chain of them.
void UploadTexture(GLenum unit, unsigned& texture, std::uint64_t& version, const DrawList::Atlas& image, bool mipmaps) {
    if (!texture) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // GL's default minifying filter expects mipmaps, and a texture without them would count as
        // incomplete and not sample properly. The mipmap filter is therefore chosen only when the
        // chain is generated below.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (version != image.version) {
        version = image.version;
        // Rows are read as tightly packed, with no padding between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels);
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    }
}

}  // namespace

bool GlRenderer::BindAtlas(const DrawList& list) {
    if (!list.atlas.pixels) return false;
    // Mipmaps are used because text stands in the world and can shrink with distance.
    UploadTexture(GL_TEXTURE0, _atlas, _atlasVersion, list.atlas, true);
    return true;
}

void GlRenderer::BindPictures(const DrawList& list) {
    if (!list.pictures.pixels) return;
    UploadTexture(GL_TEXTURE1, _pictures, _picturesVersion, list.pictures, false);
    // Unit 0 is made active again, as code that binds a texture afterwards counts on it.
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawText(const DrawList& list) {
    if (list.glyphs.empty() || !BindAtlas(list)) return;
    // Kept between frames so its memory is reused; clear() empties it but leaves the capacity.
    static thread_local std::vector<TextVertex> vertices;
    vertices.clear();
    for (const GlyphQuad& g : list.glyphs) {
        // Corners run around the quad, with the uv rectangle's corners following in step. The
        // index pattern below relies on this order.
        vertices.push_back({g.corners[0], {g.uvMin.x, g.uvMin.y}, g.color});
        vertices.push_back({g.corners[1], {g.uvMax.x, g.uvMin.y}, g.color});
        vertices.push_back({g.corners[2], {g.uvMax.x, g.uvMax.y}, g.color});
        vertices.push_back({g.corners[3], {g.uvMin.x, g.uvMax.y}, g.color});
    }
    glBindVertexArray(_textVao);
    glBindBuffer(GL_ARRAY_BUFFER, _textBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TextVertex)), vertices.data(), GL_STREAM_DRAW);
    // Indices depend only on the number of quads, so they are rebuilt only when the list outgrows
    // them. Doubling leaves room: 50 glyphs at first make indices for 100, and the next rebuild
    // comes at 101.
    if (_textIndexCapacity < list.glyphs.size()) {
        _textIndexCapacity = list.glyphs.size() * 2;
        std::vector<std::uint32_t> indices;
        // Two triangles share each quad's diagonal: quad 2 has vertices 8 to 11 and gets 8, 9, 10
        // and 8, 10, 11.
        for (std::uint32_t q = 0; q < _textIndexCapacity; ++q)
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _textIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    Mat4 viewProjection = list.projection * list.view;
    glUseProgram(_textProgram);
    glUniformMatrix4fv(glGetUniformLocation(_textProgram, "uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(glGetUniformLocation(_textProgram, "uAtlas"), 0);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.glyphs.size() * 6), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
}

void GlRenderer::DrawUi(const DrawList& list, int width, int height) {
    if (list.uiIndices.empty()) return;
    // Without an atlas the UI is still drawn, since flat and rounded boxes sample no texture. Unit
    // 0 is cleared so that no earlier texture stays bound there.
    if (!BindAtlas(list)) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The UI lies on top of the scene whatever its depth, in the order of its indices.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(_uiProgram);
    glUniform2f(glGetUniformLocation(_uiProgram, "uViewport"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(_uiProgram, "uAtlas"), 0);
    BindPictures(list);
    // A sampler uniform holds a texture unit number, not a texture name: 0 is the atlas, 1 the
    // pictures.
    glUniform1i(glGetUniformLocation(_uiProgram, "uPictures"), 1);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.uiVertices.size() * sizeof(UiVertex)), list.uiVertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.uiIndices.size() * sizeof(std::uint32_t)),
                 list.uiIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.uiIndices.size()), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DropUnusedMeshes() {
    // Every few seconds, let go of the GPU copies of meshes nobody holds any more.
    if (++_frame % 120 != 0) return;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // GL objects are deleted before the entry that holds their names. erase() returns the next
        // entry, so the loop advances by itself only when nothing was removed.
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Render(const DrawList& list, int width, int height) {
    // Reset before the _ready test, so LastDrawCalls gives 0 when nothing could be drawn.
    _drawCalls = 0;
    if (!_ready) return;
    glViewport(0, 0, width, height);
    glClearColor(list.skyTop.r, list.skyTop.g, list.skyTop.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(list);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // the game's meshes are not all closed, and rings are seen from both sides
    glDisable(GL_BLEND);
    if (!list.instances.empty()) {
        // Opaque and transparent batches both index into this one upload, so it has to come before
        // either DrawBatches call.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(InstanceData)), list.instances.data(),
                     GL_STREAM_DRAW);
    }
    Mat4 viewProjection = list.projection * list.view;
    glUseProgram(_mesh.id);
    glUniformMatrix4fv(_mesh.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    SetVec3(_mesh.lightDirection, list.lightDirection);
    SetColor3(_mesh.lightColor, list.lightColor);
    SetColor3(_mesh.ambientSky, list.ambientSky);
    SetColor3(_mesh.ambientGround, list.ambientGround);
    SetVec3(_mesh.cameraPosition, list.cameraPosition);
    SetColor3(_mesh.skyReflection, list.skyHorizon);
    DrawBatches(list.opaque);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right. Drawing alpha 0.5 over
    // an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but don't write their own, so one
    // can't hide another drawn later.
    glDepthMask(GL_FALSE);
    DrawShadows(list);
    // DrawShadows may have switched programs. The uniforms set earlier belong to the mesh program
    // and are still in place.
    glUseProgram(_mesh.id);
    DrawBatches(list.transparent);
    DrawParticles(list);
    DrawText(list);
    DrawUi(list, width, height);
    // glClear obeys the depth mask, so the next frame's depth clear needs it on again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    DropUnusedMeshes();
    ReportErrors();
}

// A GL error means a fault of ours (a bad state or size): said once per kind, not every frame.
void GlRenderer::ReportErrors() {
    // Each glGetError call returns and clears one recorded error, and several can be waiting.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (_reportedErrors.insert(error).second) spdlog::error("OpenGL error 0x{:04x} while drawing a frame", error);
    }
}

}  // namespace engine::gl
