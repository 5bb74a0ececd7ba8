#pragma once
// StorePanelTogglePair: one page of the store with its dot in the page indicator. In scene data:
// {"pageToggle": {"ref": id}, "storePanel": {"ref": id}}.
#include "engine/Object.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Selectable.h"
#include "ui/StorePanel.h"

namespace game {

struct StorePanelTogglePair {
    engine::Ref<engine::ui::Toggle> pageToggle;
    engine::Ref<StorePanel> storePanel;
};

}  // namespace game

namespace engine::data {

template <>
struct FieldCodec<game::StorePanelTogglePair> {
    static bool Read(const Json& j, game::StorePanelTogglePair& out, ReadContext& ctx) {
        if (!j.is_object()) return false;
        if (auto it = j.find("pageToggle"); it != j.end())
            if (!FieldCodec<Ref<ui::Toggle>>::Read(*it, out.pageToggle, ctx)) return false;
        if (auto it = j.find("storePanel"); it != j.end())
            if (!FieldCodec<Ref<game::StorePanel>>::Read(*it, out.storePanel, ctx)) return false;
        return true;
    }
    static Json Write(const game::StorePanelTogglePair& v, WriteContext& ctx) {
        return Json{{"pageToggle", FieldCodec<Ref<ui::Toggle>>::Write(v.pageToggle, ctx)},
                    {"storePanel", FieldCodec<Ref<game::StorePanel>>::Write(v.storePanel, ctx)}};
    }
};

}  // namespace engine::data
