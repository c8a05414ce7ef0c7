#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

// What the current graphics device can do. The device fills it after creation; until then
// every flag is false and every level 0.
struct GraphicsCaps
{
    // The least a device must offer for the player to run on it (see CheckGPUSupport).
    static constexpr int32_t kMinimumShaderCapsLevel = 30; // programmable vertex and fragment stages
    static constexpr int32_t kMinimumTextureSize = 2048;   // pixels along one side

    // Programmable-stage level: 0 none, 20 fixed-precision fragment programs, 30 and above full programs.
    int32_t shaderCapsLevel = 0;
    int32_t maxTextureSize = 0;       // pixels along one side
    int32_t maxRenderTextureSize = 0; // pixels along one side
    // Non-power-of-two texture support: 0 none, 1 restricted (clamped, no mip maps), 2 full.
    int32_t npotSupport = 0;
    bool hasHalfFloatTextureFiltering = false;
    bool hasFloatTextureFiltering = false;
    bool supportsDepthTextures = false;
    int32_t maxMRTs = 0;               // colour targets one render-target setup may hold
    int32_t activeTier = 0;            // the graphics tier in use
    bool usesOpenGLDepthRange = false; // clip-space z runs from -w to w
    bool usesReversedZBuffer = false;  // depth runs from far (0) to near

    // What the device tells about itself (scripts read it through SystemInfo).
    // Fixed-size texts (NUL-terminated, cut to fit) keep the record constant-initialised.
    static constexpr int kRenderTextureFormatCount = 23;
    static constexpr size_t kDeviceTextSize = 128;
    char graphicsDeviceName[kDeviceTextSize] = {}; // renderer
    char graphicsDeviceVendor[kDeviceTextSize] = {};
    char graphicsDeviceVersion[kDeviceTextSize] = {};
    int32_t graphicsDeviceVendorID = 0;
    int32_t graphicsDeviceID = 0;
    int32_t graphicsShaderLevel = 0;
    float graphicsMemorySize = 0.0f; // megabytes
    int32_t imageEffectLevel = 0;    // above 0 when image effects work
    bool supports3DTextures = false;
    bool supportsComputeShaders = false;
    bool hasShadowSamplers = false;
    bool hasNativeShadowMap = false;
    bool supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
};

// Shadows need depth textures, native shadow maps and shadow samplers.
inline bool SupportsShadowsOnDevice(const GraphicsCaps& caps)
{
    return caps.supportsDepthTextures && caps.hasNativeShadowMap && caps.hasShadowSamplers;
}

// The process-wide record; writable so that device creation (and tests) can fill it.
GraphicsCaps& GetGraphicsCaps();

// The GPU support check over the capabilities: empty when the device suffices, else the reason.
EngineString CheckGPUSupport(const GraphicsCaps& caps);
