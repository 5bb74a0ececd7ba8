/*
 * Writes one error line for a failed callback, worded by what is known of it: listener id, message
 * alone, or bound component, operation and target.
 */
#include "engine/DesignerEvent.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine::detail {

void ReportDesignerEventFailure(const Binding* binding, ListenerId listener, const char* what) {
    if (!binding) {
        spdlog::error("designer event listener {} failed: {}", listener, what);
        return;
    }
    if (binding->operation.empty()) {
        spdlog::error("designer event bound callback failed: {}", what);
        return;
    }
    // A target that is gone or is not a SceneObject is logged as "?".
    auto* target = dynamic_cast<SceneObject*>(binding->target.Get());
    spdlog::error("designer event callback {}.{} on '{}' failed: {}", binding->component, binding->operation,
                  target ? target->Name() : std::string("?"), what);
}

}  // namespace engine::detail
