/*
 * Holds the single settings object and hooks its reset into the session state; assigning defaults
 * in place keeps references from Get valid.
 */
#include "engine/render/RenderSettings.h"

#include "engine/SessionState.h"

namespace engine {

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() { Get() = RenderSettings{}; }

namespace {
const SessionState::Member renderSettingsState("RenderSettings", SessionState::Stage::Engine,
                                               [] { RenderSettings::Reset(); });
}  // namespace

}  // namespace engine
