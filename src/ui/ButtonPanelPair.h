#pragma once
// ButtonPanelPair: a configured reference to an object that is both a button and a panel (a
// screen's button that also shows and hides), with both components looked up once, on first
// use. In scene data: {"go": {"ref": id}}.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Selectable.h"
#include "ui/Panel.h"

namespace game {

struct ButtonPanelPair {
    engine::Ref<engine::SceneObject> go;

    // The components of `go`, or nullptr when it has none (or no `go` is set).
    engine::ui::Button* Button() { return Get(_button); }
    game::Panel* Panel() { return Get(_panel); }

private:
    // Looked up while the cache is empty: before the first call, or after the component went.
    template <class T>
    T* Get(engine::Ref<T>& cache) {
        if (!cache)
            if (engine::SceneObject* o = go.Get()) cache = o->GetComponent<T>();
        return cache.Get();
    }

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<game::Panel> _panel;
};

}  // namespace game

namespace engine::data {

template <>
struct FieldCodec<game::ButtonPanelPair> {
    static bool Read(const Json& j, game::ButtonPanelPair& out, ReadContext& ctx) {
        if (!j.is_object()) return false;
        auto it = j.find("go");
        return it == j.end() || FieldCodec<Ref<SceneObject>>::Read(*it, out.go, ctx);
    }
    static Json Write(const game::ButtonPanelPair& v, WriteContext& ctx) {
        return Json{{"go", FieldCodec<Ref<SceneObject>>::Write(v.go, ctx)}};
    }
};

}  // namespace engine::data
