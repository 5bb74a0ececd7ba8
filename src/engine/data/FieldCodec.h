#pragma once
// FieldCodec<T>: how a serialized field of type T is read from and written to scene data.
//
//   numbers, bool, string, enums (their integer value), Vec2/3/4 and Color ([x, y, ...]),
//   Quat (Euler degrees [x, y, z]), std::vector<T> (arrays), Ref<SceneObject> /
//   Ref<SomeComponent> ({"ref": "<object id>"}; a component reference takes the first component
//   of that type on the object; null for none), and any record with nlohmann-json conversions.
//
// Read returns false for a value of the wrong type; the field then keeps what it had.
// References are resolved after every object of the file exists (ReadContext::DeferRef).
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace engine::data {

using Json = nlohmann::json;

class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Records a problem in the file at the object being read.
    virtual void Problem(const std::string& message) = 0;
    // `assign` is called with the object whose id `id` names, once all objects exist
    // (with nullptr and a reported problem when no object has that id).
    virtual void DeferRef(const std::string& id, std::function<void(SceneObject*)> assign) = 0;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    // The file id of a live object, or empty when it is not part of what is being written.
    virtual std::string IdOf(const SceneObject* object) = 0;
};

template <class T, class Enable = void>
struct FieldCodec {
    // Records and anything else nlohmann-json knows how to convert.
    static bool Read(const Json& j, T& out, ReadContext&) {
        try {
            T value = out;
            nlohmann::from_json(j, value);
            out = std::move(value);
            return true;
        } catch (const Json::exception&) {
            return false;
        }
    }
    static Json Write(const T& v, WriteContext&) {
        Json j;
        nlohmann::to_json(j, v);
        return j;
    }
};

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, ReadContext&) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
    static Json Write(bool v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& out, ReadContext&) {
        if (!j.is_number_integer()) return false;
        out = j.get<T>();
        return true;
    }
    static Json Write(T v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& j, T& out, ReadContext&) {
        if (!j.is_number()) return false;
        out = j.get<T>();
        return true;
    }
    static Json Write(T v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& out, ReadContext&) {
        if (!j.is_number_integer()) return false;
        out = static_cast<T>(j.get<std::underlying_type_t<T>>());
        return true;
    }
    static Json Write(T v, WriteContext&) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, ReadContext&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

// Fixed-size float vectors as arrays.
bool ReadFloats(const Json& j, float* out, int count);
Json WriteFloats(const float* v, int count);

template <>
struct FieldCodec<Vec2> {
    static bool Read(const Json& j, Vec2& out, ReadContext&) { return ReadFloats(j, &out.x, 2); }
    static Json Write(const Vec2& v, WriteContext&) { return WriteFloats(&v.x, 2); }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(const Json& j, Vec3& out, ReadContext&) { return ReadFloats(j, &out.x, 3); }
    static Json Write(const Vec3& v, WriteContext&) { return WriteFloats(&v.x, 3); }
};
template <>
struct FieldCodec<Vec4> {
    static bool Read(const Json& j, Vec4& out, ReadContext&) { return ReadFloats(j, &out.x, 4); }
    static Json Write(const Vec4& v, WriteContext&) { return WriteFloats(&v.x, 4); }
};
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& out, ReadContext&);
    static Json Write(const Color& v, WriteContext&) { return WriteFloats(&v.r, 4); }
};
template <>
struct FieldCodec<Quat> {
    static bool Read(const Json& j, Quat& out, ReadContext&);
    static Json Write(const Quat& v, WriteContext&);
};

// A box as {"center": [x, y, z], "extents": [x, y, z]}.
template <>
struct FieldCodec<Bounds> {
    static bool Read(const Json& j, Bounds& out, ReadContext&) {
        if (!j.is_object() || !j.contains("center") || !j.contains("extents")) return false;
        Bounds b;
        if (!ReadFloats(j["center"], &b.center.x, 3) || !ReadFloats(j["extents"], &b.extents.x, 3)) return false;
        out = b;
        return true;
    }
    static Json Write(const Bounds& v, WriteContext&) {
        return Json{{"center", WriteFloats(&v.center.x, 3)}, {"extents", WriteFloats(&v.extents.x, 3)}};
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return false;
        // Elements are read in place so that deferred references land in the final storage:
        // size the vector first, never grow it afterwards.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) ok &= FieldCodec<T>::Read(j[i], out[i], ctx);
        return ok;
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

// References: resolved by id once the whole file exists.
std::string ReadRefId(const Json& j, bool& ok);
Json WriteRefId(const std::string& id);
SceneObject* OwnerOf(const Object* target);  // the scene object of an object or a component

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        bool ok = true;
        std::string id = ReadRefId(j, ok);
        if (!ok) return false;
        if (id.empty()) {
            out.Reset();
            return true;
        }
        Ref<T>* slot = &out;
        ctx.DeferRef(id, [slot, &ctx, id](SceneObject* target) {
            if (!target) return;
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = Ref<T>(target);
            } else {
                T* c = target->template GetComponent<T>();
                if (!c) ctx.Problem("object '" + id + "' has no component of the referenced type");
                *slot = Ref<T>(c);
            }
        });
        return true;
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        T* t = v.Get();
        if (!t) return nullptr;
        return WriteRefId(ctx.IdOf(OwnerOf(t)));
    }
};

}  // namespace engine::data
