#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredLightRules.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;
class GfxDevice;
struct DeviceStencilState;
struct ShaderPassContext;
struct CullResults;
class RenderTexture;
class SharedRendererScene;
struct RenderNode;

// What the deferred loop hands back to the camera's render.
struct DeferredShadingOutputs
{
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthTextureIsCopy = false;
    bool shaded = false; // false: no deferred-shading shader, every object went to the forward list
};

// Per-object flags of the deferred loop.
enum DeferredObjectFlags : uint8_t
{
    kDeferredObjectWithinShadows = 1, // (partly) within the shadow distance
    kDeferredObjectForward = 2,       // moved to the forward list by a mixed main light
};

// The G-buffer's sort: sorting key, queue, static batches, optionally the distance's top byte, lightmaps,
// material, then batches and distances descending.
struct DeferredObjectLess
{
    const RenderObjectData* objects;
    const RenderNode* nodes;
    bool distanceKey;
    bool operator()(int32_t a, int32_t b) const;
};

// What the classification reads besides the objects.
struct DeferredClassifyInput
{
    const RenderNode* nodes = nullptr;
    float shadowDistance = 0.0f;
    Vector3f cameraForward{0.0f, 0.0f, 1.0f};
    bool mainLightMixed = false;
    bool probeCells = false;  // light probes with cells exist
    bool fixedProbes = false; // light probes with positions exist
    int shaderPath = 4;       // the shader's render-path slot whose sub-shader takes the objects
};

// The receivers' box and whether a forward object lies within the shadow distance.
struct DeferredReceivers
{
    static constexpr float kNoBound = std::numeric_limits<float>::infinity();
    float bounds[6] = {kNoBound, kNoBound, kNoBound, -kNoBound, -kNoBound, -kNoBound}; // min x, y, z, max x, y, z
    bool forwardReceivers = false;
    bool Empty() const;
    void Grow(const Vector3f& center, const Vector3f& extents);
    void Widen(float by); // on every side, where the box is not empty
};

// Sub-shader of each object (its replacement's, else its shader's deferred one; -1 for none), the flags, the
// receivers' box; objects without a deferred sub-shader, and lightmapped or probe-lit ones under a mixed main light,
// go to `forwardObjects`. Walks the objects in `order`.
void ClassifyDeferredObjects(dynamic_array<RenderObjectData>& objects, const dynamic_array<int32_t>& order,
                             const DeferredClassifyInput& input, dynamic_array<uint8_t>& objectFlags,
                             DeferredReceivers& receivers, dynamic_array<RenderObjectData>& forwardObjects);

// The 8-bit stencil value a G-buffer object writes.
uint8_t GBufferStencilValue(const RenderNode& node, uint8_t objectFlags, bool lightmappedOrProbes,
                            const LayerStencilTable& layers);

// Draws the camera's opaque list with deferred shading into the camera's target; what the G-buffer cannot take goes
// to `forwardObjects` for the forward loop afterwards. False when a camera event destroyed the camera. Without a
// deferred-shading shader of at least two passes nothing is drawn and every object goes to `forwardObjects`.
bool RenderDeferredShading(RenderLoop& loop, RenderLoopContext& context, const dynamic_array<RenderObjectData>& opaque,
                           dynamic_array<RenderObjectData>& forwardObjects, CullResults& results,
                           DeferredShadingOutputs& outputs);

// The end of both deferred loops: the camera's target current again, its stencil cleared when the camera asks for
// it, the camera's view back, and the forward list rid of the shaders the loop's events destroyed.
void FinishDeferredLoop(const Camera& camera, RenderTexture* cameraTarget, const RenderLoopContext& context,
                        dynamic_array<RenderObjectData>& forwardObjects, GfxDevice& device);

// The stencil state of the deferred base passes: every bit but the volume mark written with the object's value.
const DeviceStencilState* CreateGBufferStencil(GfxDevice& device);

// The camera depth the lights read: on the ES devices `objects` draw their depth again into "Deferred Depth" (loop
// slot 5, `isCopy` set); other devices sample the camera target itself.
RenderTexture* ResolveDeferredDepth(GfxDevice& device, RenderLoop& owner, RenderLoopContext& context,
                                    const dynamic_array<RenderObjectData>& objects, RenderTexture* cameraTarget,
                                    ShaderPassContext& pass, bool& isCopy);

// "vanto_Ambient" (linear in linear space) and "vanto_LightmapFade" with its last two values 1 for the base passes;
// answers the full fade vector the lights take.
Vector4f SetDeferredFrameValues(float farPlane, float shadowDistance, ShaderPassContext& pass);
// "vanto_LightmapFade" as the lights take it.
void SetDeferredLightmapFade(const Vector4f& fade);

// A screen quad over a viewport rectangle (x, y, width, height in 0..1) under the 0..1 orthographic projection; each
// corner carries the world point of that viewport corner at view depth `depth` as its normal.
void DrawCameraQuad(const Camera& camera, const float rect[4], float depth);
