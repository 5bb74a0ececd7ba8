/*
 * Converts float arrays, colours, rotations and object references between JSON and engine values
 * for the field codecs.
 */
#include "engine/data/FieldCodec.h"

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace engine::data {

bool ReadFloats(const Json& j, float* out, int count) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) return false;
    // Every element is checked before the first write, so a failed read leaves out as it was.
    // Callers pass the address of a first member, which relies on the floats lying in a row.
    for (const auto& e : j)
        if (!e.is_number()) return false;
    for (int i = 0; i < count; ++i) out[i] = j[static_cast<std::size_t>(i)].get<float>();
    return true;
}

Json WriteFloats(const float* v, int count) {
    Json a = Json::array();
    for (int i = 0; i < count; ++i) a.push_back(v[i]);
    return a;
}

bool FieldCodec<Color>::Read(const Json& j, Color& out, ReadContext&) {
    // [r, g, b] or [r, g, b, a]; alpha defaults to opaque.
    if (j.is_array() && j.size() == 3) {
        Color c{0, 0, 0, 1};
        if (!ReadFloats(j, &c.r, 3)) return false;
        out = c;
        return true;
    }
    return ReadFloats(j, &out.r, 4);
}

bool FieldCodec<Quat>::Read(const Json& j, Quat& out, ReadContext&) {
    Vec3 e;
    if (!ReadFloats(j, &e.x, 3)) return false;
    out = Euler(e);
    return true;
}

Json FieldCodec<Quat>::Write(const Quat& v, WriteContext&) {
    Vec3 e = EulerAngles(v);
    return WriteFloats(&e.x, 3);
}

std::string ReadRefId(const Json& j, bool& ok) {
    // ok tells null, a valid empty reference, from a value of the wrong shape; both return an
    // empty id.
    ok = true;
    if (j.is_null()) return {};
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) return j["ref"].get<std::string>();
    ok = false;
    return {};
}

Json WriteRefId(const std::string& id) {
    // IdOf gives an empty id for an object outside what is being written, so such a reference is
    // saved as null.
    if (id.empty()) return nullptr;
    return Json{{"ref", id}};
}

SceneObject* OwnerOf(const Object* target) {
    if (!target) return nullptr;
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return const_cast<SceneObject*>(o);
    if (auto* c = dynamic_cast<const Component*>(target)) return &c->GetSceneObject();
    return nullptr;
}

}  // namespace engine::data
