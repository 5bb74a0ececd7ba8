/*
 * Builds GL programs from pairs of vertex and fragment sources, and holds the sources for meshes,
 * sky, shadows, particles, text and UI. CompileProgram puts the header for the chosen flavour
 * before each source, compiles both stages and links them, giving 0 and a message when a step
 * fails. The sources therefore carry no #version line of their own and must stay valid in both
 * GLSL 3.30 and ES 3.00. Their attribute locations and uniform names are matched by number and by
 * string in the renderer, so both sides change together.
 */
#include "engine/render/gl/GlShaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

namespace {

// The #version directive must come before any other code, which is why this is the first string
// handed to the compiler. ES fragment shaders have no default precision for floats, so the ES
// header declares one.
const char* Header(GlFlavour flavour) {
    return flavour == GlFlavour::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                      : "#version 330 core\n";
}

// Returns a shader the caller has to delete, or 0 with the stage and the compiler's log in `why`,
// in which case nothing is left to delete.
GLuint Compile(GLenum type, const char* header, const char* body, std::string& why) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {header, body};
    // GL joins the two strings into one source. Passing null for the lengths means that both end
    // at their terminating zero.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The driver may report a log length of 0. At least one zeroed char is kept so that
        // log.data() is still a valid, empty C string.
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        why = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Returns a linked program owned by the caller, or 0. On failure `why` starts with the source's
// name, as in "mesh vertex shader: ..." or "mesh program: ...", and is left alone on success.
unsigned CompileProgram(const ShaderSource& source, GlFlavour flavour, std::string& why) {
    const char* header = Header(flavour);
    GLuint vs = Compile(GL_VERTEX_SHADER, header, source.vertex, why);
    if (!vs) {
        // Compile has already written the stage and the log, so the name only goes in front.
        why = std::string(source.name) + " " + why;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header, source.fragment, why);
    if (!fs) {
        // The vertex shader isn't attached to a program yet, so it has to be deleted here.
        glDeleteShader(vs);
        why = std::string(source.name) + " " + why;
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it once the program goes. This way the
    // program id is all that has to be kept, whether linking worked or not.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        why = std::string(source.name) + " program: " + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Attributes 0-2 are the mesh's, 3-12 the instance's (model matrix columns, colour, the four
// corner colours, emission).
const ShaderSource MESH_SHADER = {"mesh", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColorTL;
layout(location = 9) in vec4 iColorTR;
layout(location = 10) in vec4 iColorBL;
layout(location = 11) in vec4 iColorBR;
layout(location = 12) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform int uMode;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);
    vLocal = aPosition;
    vUv = aUv;
    vec4 color = iColor;
    if (uMode == 2) {
        // The figure's regions sit in the four quadrants of its texture coordinates.
        vec4 region = aUv.y >= 0.5 ? (aUv.x < 0.5 ? iColorTL : iColorTR) : (aUv.x < 0.5 ? iColorBL : iColorBR);
        color = vec4(region.rgb * iColor.rgb, region.a * iColor.a);
    }
    vColor = color;
    vEmission = iEmission;
    gl_Position = uViewProjection * world;
}
)",
                                  R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
uniform int uMode;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uMeshSize;
uniform float uSmoothness;
uniform int uNearSideOnly;
uniform vec3 uSkyReflection;
layout(location = 0) out vec4 fragColor;

float Band(float x, float halfWidth) {
    float w = fwidth(x) + 1e-4;
    return 1.0 - smoothstep(halfWidth - w, halfWidth + w, abs(x));
}

// Rink markings on the top of the ice, in metres from the field's centre: the red centre line,
// two blue lines, the centre circle and spot, four face-off circles and the goal lines.
vec3 IceMarkings(vec3 base, vec3 p, vec3 size) {
    vec2 half_ = size.xz * 0.5;
    float third = half_.y / 3.0;
    vec3 red = vec3(0.86, 0.16, 0.18);
    vec3 blue = vec3(0.16, 0.36, 0.82);
    vec3 color = base;
    float r = length(p.xz);
    color = mix(color, blue, 0.85 * Band(r - min(3.0, half_.x * 0.35), 0.08));
    color = mix(color, blue, 0.85 * Band(r, 0.25));
    color = mix(color, blue, 0.85 * Band(abs(p.z) - third, 0.22));
    color = mix(color, red, 0.8 * Band(p.z, 0.14));
    color = mix(color, red, 0.7 * Band(abs(p.z) - (half_.y - 3.0), 0.06));
    vec2 faceOff = vec2(half_.x * 0.55, third + (half_.y - third) * 0.5);
    vec2 q = vec2(abs(p.x), abs(p.z)) - faceOff;
    color = mix(color, red, 0.75 * Band(length(q) - min(2.2, half_.x * 0.25), 0.06));
    color = mix(color, red, 0.8 * Band(length(q), 0.2));
    // A soft sheen towards the middle, darker near the boards.
    float edge = max(abs(p.x) / half_.x, abs(p.z) / half_.y);
    return color * mix(1.03, 0.93, smoothstep(0.6, 1.0, edge));
}

// The plain ice of low quality: only the lines a player steers by (the red centre line, the
// two blue lines and the goal lines), evenly lit.
vec3 IceLines(vec3 base, vec3 p, vec3 size) {
    vec2 half_ = size.xz * 0.5;
    float third = half_.y / 3.0;
    vec3 color = base;
    color = mix(color, vec3(0.16, 0.36, 0.82), 0.85 * Band(abs(p.z) - third, 0.22));
    color = mix(color, vec3(0.86, 0.16, 0.18), 0.8 * Band(p.z, 0.14));
    color = mix(color, vec3(0.86, 0.16, 0.18), 0.7 * Band(abs(p.z) - (half_.y - 3.0), 0.06));
    return color;
}

void main() {
    vec3 n = normalize(vNormal);
    // A see-through solid shows only its near side (its far side would blend in twice). Its
    // normals point outwards, whichever way its triangles wind.
    if (uNearSideOnly == 1 && dot(n, uCameraPosition - vWorld) < 0.0) discard;
    if (!gl_FrontFacing) n = -n;
    vec4 color = vColor;
    bool iceTop = abs(vNormal.y) > 0.5 && vLocal.y > 0.0;
    if (uMode == 3 && iceTop) color.rgb = IceMarkings(color.rgb, vLocal, uMeshSize);
    if (uMode == 5 && iceTop) color.rgb = IceLines(color.rgb, vLocal, uMeshSize);
    if (uMode == 4) {
        // A net: cords on the two axes across the face, open between.
        vec3 an = abs(normalize(vNormal));
        vec2 across = an.x > an.y && an.x > an.z ? vLocal.yz : (an.y > an.z ? vLocal.xz : vLocal.xy);
        vec2 cell = abs(fract(across / 0.16) - 0.5);
        float cord = max(smoothstep(0.38, 0.46, cell.x), smoothstep(0.38, 0.46, cell.y));
        color.a *= max(cord, 0.12);
        if (color.a < 0.02) discard;
    }
    vec3 lit = color.rgb;
    if (uMode != 1) {
        vec3 toLight = -uLightDirection;
        float diffuse = max(dot(n, toLight), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        lit = color.rgb * mix(ambient * 1.15, uLightColor * 1.05, diffuse * 0.85);
        if (uMode != 5) {
            vec3 toEye = normalize(uCameraPosition - vWorld);
            float facing = max(dot(n, toEye), 0.0);
            float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 8.0 + 56.0 * uSmoothness) * (0.08 + 0.5 * uSmoothness);
            float rim = pow(1.0 - facing, 3.0) * 0.12;
            lit += uLightColor * specular + rim;
            // Polished ice mirrors the sky, more the flatter it is seen.
            if (uMode == 3 && iceTop) lit = mix(lit, uSkyReflection, uSmoothness * (0.1 + 0.4 * pow(1.0 - facing, 4.0)));
        }
    }
    lit += vEmission.rgb * vEmission.a * 0.6;
    fragColor = vec4(lit, color.a);
}
)"};

// One triangle with corners at (-1, -1), (3, -1) and (-1, 3) covers the whole clip square without
// a diagonal seam or a vertex buffer. Each corner is taken back to world space on the far and near
// planes, with the division by w that a perspective inverse needs, and the difference is the view
// direction. The colour is all uHorizon for directions with y below -0.9 and all uTop above 0.35.
// Looking level, y = 0 lies 0.72 of the way, which smoothstep turns into about 81% uTop.
const ShaderSource SKY_SHADER = {"sky", R"(
const vec2 CORNERS[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = CORNERS[gl_VertexID];
    vec4 far_ = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near_ = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = far_.xyz / far_.w - near_.xyz / near_.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
                                 R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    fragColor = vec4(mix(uHorizon, uTop, smoothstep(-0.9, 0.35, d.y)), 1.0);
}
)"};

// Lays a square flat in the xz plane around the blob's centre, reaching one radius each way: with
// centre (2, 0, 3) and radius 0.5, corner (1, -1) lands on (2.5, 0, 2.5). vCorner gives the
// distance from the centre in radii. Opacity is full up to 0.25, half at 0.625 and gone at 1, so
// the square's corners, at about 1.41, are discarded and a round, soft spot remains.
const ShaderSource SHADOW_SHADER = {"shadow", R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iShadow;  // x, y, z, radius
layout(location = 2) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
void main() {
    vCorner = aCorner;
    vOpacity = iOpacity;
    vec3 world = iShadow.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iShadow.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
                                    R"(
in vec2 vCorner;
in float vOpacity;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vOpacity * (1.0 - smoothstep(0.25, 1.0, d));
    if (a <= 0.0) discard;
    fragColor = vec4(0.05, 0.09, 0.18, a);
}
)"};

// Each quad is spanned by the camera's right and up vectors, so it faces the view however the
// camera turns. The corners are -1 to 1 and the size is a full width, hence the factor 0.5: a size
// of 0.4 reaches 0.2 to each side. The disc is solid up to 0.35 of that reach and fades out at 1.
// Attribute 2 is a vec4 here but a single float in the shadow shader, which is why the renderer
// passes its component count.
const ShaderSource PARTICLE_SHADER = {"particles", R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iParticle;  // x, y, z, size
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    vec3 world = iParticle.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (iParticle.w * 0.5);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)",
                                      R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, d));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)"};

// Glyph corners arrive already in world space, so only the view and projection are applied. The
// atlas texel is multiplied by the glyph's colour: a white texel takes the tint as it is, and a
// coloured one keeps its own hue under a white tint. Pixels with an alpha of 0.01 or less are
// dropped.
const ShaderSource TEXT_SHADER = {"text", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                                  R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 texel = texture(uAtlas, vUv);
    vec4 color = texel * vColor;
    if (color.a <= 0.01) discard;
    fragColor = color;
}
)"};

// Positions are pixels from the bottom left: in an 800 x 600 viewport, (200, 450) becomes (-0.5,
// 0.5). aTextured picks the kind: 0 flat colour, 1 atlas, 2 rounded box, 3 pictures. The tests sit
// halfway between these, so interpolation can't tip a value over as long as a triangle's corners
// agree. For a rounded box vUv is the offset from its centre, and vBox holds half size, corner
// radius and edge softness. With half size (50, 20) and radius 5, the point (50, 0) has distance 0
// and gets half its alpha.
const ShaderSource UI_SHADER = {"ui", R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aTextured;
layout(location = 4) in vec4 aBox;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out float vTextured;
out vec4 vBox;
void main() {
    vUv = aUv;
    vColor = aColor;
    vTextured = aTextured;
    vBox = aBox;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)",
                                R"(
in vec2 vUv;
in vec4 vColor;
in float vTextured;
in vec4 vBox;
uniform sampler2D uAtlas;
uniform sampler2D uPictures;
layout(location = 0) out vec4 fragColor;
// Signed distance from the pixel to a box of half size `halfSize` whose corners are rounded by `r`.
float RoundedBoxDistance(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 color;
    if (vTextured > 2.5) {
        color = texture(uPictures, vUv) * vColor;
    } else if (vTextured > 1.5) {
        float d = RoundedBoxDistance(vUv, vBox.xy, vBox.z);
        color = vColor;
        color.a *= 1.0 - smoothstep(-vBox.w, vBox.w, d);
    } else {
        color = vTextured > 0.5 ? texture(uAtlas, vUv) * vColor : vColor;
    }
    if (color.a <= 0.003) discard;
    fragColor = color;
}
)"};

}  // namespace engine::gl
