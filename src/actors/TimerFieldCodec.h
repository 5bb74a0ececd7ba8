#pragma once
// A timer in scene data is its total in seconds: {"total": 0.5} (a bare number is read too).
// Only the total is set-up; the running time always starts at zero.
#include "engine/data/FieldCodec.h"
#include "util/Timer.h"

namespace engine::data {

template <>
struct FieldCodec<Korvex::Timer> {
    static bool Read(const Json& j, Korvex::Timer& out, ReadContext&) {
        const Json* total = &j;
        if (j.is_object()) {
            auto it = j.find("total");
            if (it == j.end()) return false;
            total = &*it;
        }
        if (!total->is_number()) return false;
        out.SetTotal(total->get<float>());
        return true;
    }
    static Json Write(const Korvex::Timer& t, WriteContext&) { return Json{{"total", t.Total()}}; }
};

}  // namespace engine::data
