#pragma once

#include <cstdint>

// What the current graphics device can do. The device fills it after creation; until then
// every flag is false and every level 0.
struct GraphicsCaps
{
    // Non-power-of-two texture support: 0 none, 1 restricted (clamped, no mip maps), 2 full.
    int32_t npotSupport = 0;
    bool hasHalfFloatTextureFiltering = false;
    bool hasFloatTextureFiltering = false;
    bool supportsDepthTextures = false;
};

// The process-wide record; writable so that device creation (and tests) can fill it.
GraphicsCaps& GetGraphicsCaps();
