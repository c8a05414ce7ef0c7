#pragma once

#include <cstdint>

// What the main display's rendering surface is rebuilt with. A render delegate hears it before the
// rebuild and may change it.
struct RenderingSurfaceParams
{
    int32_t msaaSamples = 0;
    int32_t renderWidth = 0;
    int32_t renderHeight = 0;
    bool srgb = false;
    bool noDepthStencil = false;
    bool useTextureCache = false;
};
