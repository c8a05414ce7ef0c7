#pragma once

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredLightRules.h"

class Material;
class RenderTexture;
struct CullResults;
struct ShaderPassContext;

// What the light pass of the deferred loop draws with and into.
struct DeferredLightsInput
{
    Material& material;         // deferred shading: pass 0 lights; legacy lighting: pass 0 (LDR) or 1 (HDR)
    RenderTexture* lightTarget; // G-buffer target 3, the camera's own target in high dynamic range, or the light buffer
    RenderTexture* cameraTarget; // its depth and stencil are the G-buffer's
    RenderTexture* normals;      // G-buffer target 2
    const LayerStencilTable& layers;
    bool hdr;
    bool legacy = false; // the legacy light buffer: the pass by the range, its blending its own
};

// Draws every visible light (the main light last) over the G-buffer into the light target between camera events 6
// and 7. False when a camera event destroyed the camera.
bool RenderDeferredLights(RenderLoopContext& context, CullResults& results, const DeferredLightsInput& input,
                          ShaderPassContext& pass);
