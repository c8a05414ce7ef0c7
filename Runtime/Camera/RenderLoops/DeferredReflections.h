#pragma once

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"

class GfxDevice;
class Material;
class RenderTexture;
struct ShaderPassContext;

// The reflections buffer's format: half-float RGBA for a high-dynamic-range camera where it renders, else
// 10:10:10:2 where that renders, else 8-bit RGBA.
int DeferredReflectionsFormat(bool hdr, bool halfSupported, bool format2101010Supported);

// Draws the sky's reflection and then every reflection probe's box over the G-buffer into a new reflections buffer
// (loop slot 14) between camera events 21 and 22. `material` is the deferred-reflections material (pass 0 draws
// into the buffer). Leaves `buffer` null when the pool gives none. False when a camera event destroyed the camera.
bool RenderDeferredReflections(RenderLoop& loop, RenderLoopContext& context, RenderTexture* cameraTarget,
                               Material& material, ShaderPassContext& pass, RenderTexture*& buffer);

// Adds the reflections buffer into the light target through the material's pass 1 (when it has one): one-one in
// high dynamic range, else multiplied into the encoded light buffer.
void ComposeDeferredReflections(const Camera& camera, RenderTexture* buffer, RenderTexture* lightTarget,
                                RenderTexture* cameraTarget, Material& material, ShaderPassContext& pass, bool hdr);

// Prepares drawing a volume that only marks stencil bit 4 ("Hidden/Internal-StencilWrite", else the default
// shader; no colour writes); answers the vertex channels its pass reads (null when neither shader exists).
const uint32_t* BeginVolumeStencilMark(GfxDevice& device, ShaderPassContext& pass, uint8_t compareValue, int reference);
// Turns the colour writes back on.
void EndVolumeStencilMark(GfxDevice& device);
