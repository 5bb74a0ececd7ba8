/*
 * Reads, writes and combines surface materials. Scene data comes in through the field codec as
 * null, a resource path or an inline object; a path goes through Load, and both kinds of document
 * are checked by FromJson. Writing goes the other way: a material with a name is stored as that
 * path, an unnamed default as null and the rest as an inline object.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/data/Assets.h"

namespace engine {

namespace {

// The enum's values are those of the asset files and do not follow the priority order (Multiply is
// 1 but ranks 2), so modes must be compared through this ranking.
int Priority(PhysicsMaterialCombine mode) {
    switch (mode) {
        case PhysicsMaterialCombine::Average: return 0;
        case PhysicsMaterialCombine::Minimum: return 1;
        case PhysicsMaterialCombine::Multiply: return 2;
        case PhysicsMaterialCombine::Maximum: return 3;
    }
    return 0;
}

// Accepts the exact, case-sensitive name of a mode or its number; on failure `out` is left as it
// was.
bool ReadCombine(const data::Json& j, PhysicsMaterialCombine& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (auto mode : {PhysicsMaterialCombine::Average, PhysicsMaterialCombine::Multiply,
                          PhysicsMaterialCombine::Minimum, PhysicsMaterialCombine::Maximum})
            if (s == CombineName(mode)) {
                out = mode;
                return true;
            }
        return false;
    }
    if (j.is_number_integer()) {
        int v = j.get<int>();
        // Checked before the cast, since a number such as 4 would become an enum value that no
        // switch here handles.
        if (v < 0 || v > 3) return false;
        out = static_cast<PhysicsMaterialCombine>(v);
        return true;
    }
    return false;
}

}  // namespace

const char* CombineName(PhysicsMaterialCombine mode) {
    switch (mode) {
        case PhysicsMaterialCombine::Average: return "Average";
        case PhysicsMaterialCombine::Multiply: return "Multiply";
        case PhysicsMaterialCombine::Minimum: return "Minimum";
        case PhysicsMaterialCombine::Maximum: return "Maximum";
    }
    return "Average";
}

float CombineMaterialValues(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB) {
    // Ranks are distinct, so a tie means equal modes and swapping the surfaces changes nothing.
    // Friction 0 Minimum against 0.6 Average: rank 1 beats 0, and min(0, 0.6) gives 0.
    PhysicsMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicsMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Multiply: return a * b;
        case PhysicsMaterialCombine::Minimum: return std::min(a, b);
        case PhysicsMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

bool PhysicsMaterial::FromJson(const data::Json& j, PhysicsMaterial& out, std::string& error) {
    if (!j.is_object()) {
        error = "a physics material must be a JSON object";
        return false;
    }
    // Works on a copy of `out`: keys left out keep the caller's values, and a document that fails
    // half way changes nothing in `out`.
    PhysicsMaterial m = out;
    auto number = [&](const char* key, float& field) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number()) {
            error = std::string("\"") + key + "\" must be a number";
            return false;
        }
        field = j[key].get<float>();
        return true;
    };
    auto combine = [&](const char* key, PhysicsMaterialCombine& field) {
        if (!j.contains(key)) return true;
        if (!ReadCombine(j[key], field)) {
            error = std::string("\"") + key + "\" must be Average, Multiply, Minimum or Maximum";
            return false;
        }
        return true;
    };
    // Evaluation stops at the first bad key, so `error` names that one.
    if (!number("friction", m.friction) || !number("bounciness", m.bounciness) ||
        !combine("frictionCombine", m.frictionCombine) || !combine("bounceCombine", m.bounceCombine))
        return false;
    if (m.friction < 0 || m.bounciness < 0) {
        error = "friction and bounciness must not be negative";
        return false;
    }
    out = std::move(m);
    return true;
}

data::Json PhysicsMaterial::ToJson() const {
    return data::Json{{"friction", friction},
                      {"bounciness", bounciness},
                      {"frictionCombine", CombineName(frictionCombine)},
                      {"bounceCombine", CombineName(bounceCombine)}};
}

std::optional<PhysicsMaterial> PhysicsMaterial::Load(const std::string& path) {
    auto doc = Assets::Get().LoadResource(path);  // logs a missing or unreadable resource
    if (!doc) return std::nullopt;
    PhysicsMaterial m;
    std::string error;
    if (!FromJson(*doc, m, error)) {
        spdlog::error("physics material '{}': {}", path, error);
        return std::nullopt;
    }
    // FromJson does not read a name, so it is set here; Write later stores this path in place of
    // the values.
    m.name = path;
    return m;
}

}  // namespace engine

namespace engine::data {

bool FieldCodec<PhysicsMaterial>::Read(const Json& j, PhysicsMaterial& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = PhysicsMaterial{};
        return true;
    }
    if (j.is_string()) {
        auto m = PhysicsMaterial::Load(j.get<std::string>());
        if (!m) {
            // A path that cannot be loaded is reported but still counts as read, with the default
            // material; a malformed inline object makes Read return false instead.
            ctx.Problem("physics material '" + j.get<std::string>() + "' cannot be loaded; the default is used");
            out = PhysicsMaterial{};
            return true;
        }
        out = std::move(*m);
        return true;
    }
    std::string error;
    PhysicsMaterial m;
    if (!PhysicsMaterial::FromJson(j, m, error)) return false;
    out = std::move(m);
    return true;
}

Json FieldCodec<PhysicsMaterial>::Write(const PhysicsMaterial& m, WriteContext&) {
    // The name takes precedence over the values, so a field changed in code after loading is not
    // written while the name remains.
    if (!m.name.empty()) return m.name;
    if (m == PhysicsMaterial{}) return nullptr;
    return m.ToJson();
}

}  // namespace engine::data
