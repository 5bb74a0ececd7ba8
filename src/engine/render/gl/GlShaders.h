#pragma once
// The renderer's shader programs. The sources are written once for both OpenGL 3.3 core and
// OpenGL ES 3.0: only the first lines (version, precision) differ, so the renderer can go to
// phones unchanged.
#include <string>

namespace engine::gl {

enum class GlFlavour { Desktop33, Es30 };

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Meshes in instanced batches: lit, unlit, four-colour figures, ice with its markings, nets.
extern const ShaderSource MESH_SHADER;
// The sky behind everything: a gradient from the horizon up.
extern const ShaderSource SKY_SHADER;
// Soft round shadows lying on the ice.
extern const ShaderSource SHADOW_SHADER;
// Particles as soft round sprites facing the camera.
extern const ShaderSource PARTICLE_SHADER;
// Glyph quads sampling the text atlas (coverage in alpha; colour glyphs in their own colours).
extern const ShaderSource TEXT_SHADER;

// The user interface: screen-pixel triangles, plain or sampling the text atlas.
extern const ShaderSource UI_SHADER;

// The program's id, or 0 with the compiler's or linker's log in `why`.
unsigned CompileProgram(const ShaderSource& source, GlFlavour flavour, std::string& why);

}  // namespace engine::gl
