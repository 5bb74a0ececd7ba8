#pragma once
// RenderSettings: what lights the scene and fills the background — the sky material, one
// directional light and the ambient colours — and how much the frame may cost. The game sets
// the sky and the quality; the rest are the look's defaults.
#include <string>

#include "engine/Math.h"

namespace engine {

struct RenderSettings {
    // Resource path of the sky's material; empty: the camera's background colour. The sky's
    // material gives the colour at the top ("_BaseColor") and, when it has one, at the horizon
    // ("_HorizonColor"; otherwise a lighter shade of the top).
    std::string skybox;
    Vec3 lightDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
    Color lightColor{1.0f, 0.98f, 0.94f, 1};
    Color ambientSky{0.62f, 0.68f, 0.78f, 1};
    Color ambientGround{0.42f, 0.44f, 0.48f, 1};
    // High quality draws everything; low quality spares a weak phone what it notices least:
    // edges drawn without multisampling, no blob shadows, and one particle of every
    // LOW_QUALITY_PARTICLE_STRIDE drawn (all are still simulated, so effects keep their shape
    // and switching back shows them whole at once).
    bool highQuality = true;

    static constexpr int HIGH_QUALITY_SAMPLES = 4;
    static constexpr int LOW_QUALITY_SAMPLES = 0;
    static constexpr int LOW_QUALITY_PARTICLE_STRIDE = 2;
    // Multisamples of the frame's colour and depth (0: none).
    int Samples() const { return highQuality ? HIGH_QUALITY_SAMPLES : LOW_QUALITY_SAMPLES; }

    static RenderSettings& Get();
    static void Reset();
};

}  // namespace engine
