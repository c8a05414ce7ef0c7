#pragma once

#include <cstdint>

class ApiGLES;
struct GraphicsCaps;

// Bit depths of the bound framebuffer; fields not queried stay 0.
struct GLESFramebufferBits
{
    int32_t red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0;
    int32_t samples = 0, sampleBuffers = 0;
    int32_t coverageSamples = 0, coverageBuffers = 0;
};

// Fills the capabilities from the running context right after the entry points are loaded; may
// lower `level` (written to the argument and to GraphicsCaps::glesLevel).
void InitGLESCaps(ApiGLES& api, GraphicsCaps& caps, int32_t& level);
// Probes the render-texture formats once the translation tables exist.
void InitRenderTextureFormatCaps(ApiGLES& api, GraphicsCaps& caps);
GLESFramebufferBits GetFramebufferBits(const ApiGLES& api);
// Whether a 16×16 texture of the render-texture format makes a complete framebuffer.
bool ProbeRenderTextureFormat(ApiGLES& api, int renderTextureFormat);
