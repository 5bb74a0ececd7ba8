#pragma once
// Material: a shader name and named properties (colours, numbers), shared by every renderer
// that uses it. Materials are packaged resources found by path ("Graphics/Default/Skybox_D_Mat"):
//
//   {"shader": "Lit", "transparent": false,
//    "colors": {"_BaseColor": [0.9, 0.95, 1, 1]}, "floats": {"_Smoothness": 0.8}}
//
// Tinting follows the usual split: changing a shared material changes every renderer using it;
// Renderer::GetMaterial() gives the renderer its own copy first; a MaterialPropertyBlock
// overrides properties for one renderer without copying the material.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {

inline constexpr const char* BASE_COLOR = "_BaseColor";

class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "Lit") : _name(std::move(name)), _shader(std::move(shader)) {}

    const std::string& Name() const { return _name; }
    const std::string& Shader() const { return _shader; }
    bool Transparent() const { return _transparent; }
    void SetTransparent(bool t) { _transparent = t; }

    bool HasColor(const std::string& property) const { return _colors.count(property) > 0; }
    // The colour of a property; opaque white when the material does not have it.
    Color GetColor(const std::string& property = BASE_COLOR) const;
    void SetColor(const std::string& property, const Color& c) { _colors[property] = c; }
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetFloat(const std::string& property, float v) { _floats[property] = v; }
    const std::map<std::string, Color>& Colors() const { return _colors; }
    const std::map<std::string, float>& Floats() const { return _floats; }

    // A copy for one renderer, named after the original with " (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    std::string _name;
    std::string _shader = "Lit";
    bool _transparent = false;
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
};

// Per-renderer property overrides.
class MaterialPropertyBlock {
public:
    void SetColor(const std::string& property, const Color& c) { _colors[property] = c; }
    std::optional<Color> GetColor(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { _floats[property] = v; }
    std::optional<float> GetFloat(const std::string& property) const;
    bool IsEmpty() const { return _colors.empty() && _floats.empty(); }
    void Clear() {
        _colors.clear();
        _floats.clear();
    }
    const std::map<std::string, Color>& Colors() const { return _colors; }
    const std::map<std::string, float>& Floats() const { return _floats; }

private:
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
};

// Shared materials by resource path, loaded once.
class MaterialLibrary {
public:
    // The material of a resource path; a plain white one (logged once) when it is missing.
    static std::shared_ptr<Material> Get(const std::string& path);
    static void Clear();
};

}  // namespace engine
