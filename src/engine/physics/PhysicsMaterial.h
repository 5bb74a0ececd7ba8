#pragma once
// PhysicsMaterial: how two surfaces meet: a friction coefficient, a bounciness (restitution,
// 0 = dead stop, 1 = full bounce) and, for each, how the values of the two surfaces of a
// contact are combined.
//
// Materials are packaged resources, content/resources/<path>.json:
//
//   {"friction": 0, "bounciness": 1, "frictionCombine": "Minimum", "bounceCombine": "Maximum"}
//
// Every key may be left out (the defaults below: friction 0.6, bounciness 0, both Average).
// When the two surfaces of a contact ask for different combine modes, the mode of higher
// priority wins: Average < Minimum < Multiply < Maximum. So the puck's material ("Physics/
// DiskPhysic_Mat": friction 0 Minimum, bounciness 1 Maximum) slides without friction and
// bounces fully off every surface whatever that surface's own material says.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/FieldCodec.h"

namespace engine {

// The numbers are those of the asset files the game was authored with.
enum class PhysicsMaterialCombine : std::int32_t { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

struct PhysicsMaterial {
    std::string name;  // the resource path it was loaded from; empty for a material made in code
    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    // Loads a material resource by path ("Physics/DiskPhysic_Mat"); nothing (logged) when the
    // resource is missing or malformed.
    static std::optional<PhysicsMaterial> Load(const std::string& path);
    // Reads the JSON form above; false (with `error` set) for a malformed document.
    static bool FromJson(const data::Json& j, PhysicsMaterial& out, std::string& error);
    data::Json ToJson() const;

    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

// Combines the values of the two surfaces of one contact.
float CombineMaterialValues(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB);
const char* CombineName(PhysicsMaterialCombine mode);

}  // namespace engine

namespace engine::data {

// In scene data a collider's material is the resource path ("Physics/DiskPhysic_Mat") or an
// inline object of the resource's form; null keeps the default material.
template <>
struct FieldCodec<PhysicsMaterial> {
    static bool Read(const Json& j, PhysicsMaterial& out, ReadContext& ctx);
    static Json Write(const PhysicsMaterial& m, WriteContext& ctx);
};

}  // namespace engine::data
