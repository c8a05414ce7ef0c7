#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

class Camera;
class GfxDevice;
class RenderTexture;
class ShadowMapCache;
struct ActiveLight;
struct AABB;
struct CachedShadowMap;
struct CullResults;
struct ForwardLightBlock;
struct ShaderPassContext;
struct ShadowMapJobHeader;

// One shadow-casting light of a forward loop: the box of the objects receiving its shadow, then the map they
// sample.
struct ForwardShadowLight
{
    const ActiveLight* light = nullptr;
    RenderTexture* shadowTexture = nullptr;
    Matrix4x4f worldToShadow = Matrix4x4f::identity;
    float receiverBounds[6] = {kInfinityBound,  kInfinityBound,  kInfinityBound,
                               -kInfinityBound, -kInfinityBound, -kInfinityBound};
    const CachedShadowMap* cached = nullptr;
    ShadowMapJobHeader* rendered = nullptr;     // prepared here, released by ReleaseForwardShadows
    bool screenSpace = false;                   // shadowTexture is a screen-space mask
    RenderTexture* screenSpaceShadow = nullptr; // a stereo camera's own mask
    bool ownsScreenSpaceShadow = false;

    static constexpr float kInfinityBound = 1e30f;
    void Grow(const AABB& bounds);
};

// The shadow state of one forward loop: the main shadow light (the first main light met that casts shadows) and
// the other shadowed lights its objects are lit by.
struct ForwardShadows
{
    ForwardShadows();

    const ActiveLight* mainShadowLight = nullptr;
    ForwardShadowLight mainShadow;
    dynamic_array<ForwardShadowLight> shadowLights;
    float shadowFade[2] = {};
    float cameraFar = 0.0f;
    // The cull's view and projection: a stereo camera draws its maps with them, for both eyes at once.
    Matrix4x4f cullWorldToCamera = Matrix4x4f::identity;
    Matrix4x4f cullProjection = Matrix4x4f::identity;
    bool hasCullMatrices = false;
    int32_t shadowProjection = 0;
    bool inUse = false;
    bool soft = false;
};

// Whether an active light casts shadows in this camera's render.
bool ForwardLightCastsShadows(const ActiveLight* light);

// One object's receivers: its main light's box, and with `localLightShadows` its other shadowed pixel lights'.
void CollectForwardShadowReceivers(ForwardShadows& shadows, const ForwardLightBlock& lights, const AABB& bounds,
                                   bool localLightShadows, float shadowDistance, const Matrix4x4f& worldToCamera);
// Grows the light's entry, or appends one; a spot or point light further away than the shadow distance plus its
// reach gets none.
void AddShadowReceiver(const AABB& bounds, const ActiveLight& light, const Matrix4x4f& worldToCamera,
                       dynamic_array<ForwardShadowLight>& shadowLights, float shadowDistance);
// After the objects: each entry takes its light's map from the cache or has its job prepared. The main shadow light
// is dropped (null) when it gets neither.
const ActiveLight* PrepareForwardShadows(ForwardShadows& shadows, const ShadowMapCache* cache, CullResults* results);
// Before drawing: draws the maps that were prepared, caches them, and publishes the first main entry's cascades.
// Leaves the render target and matrices for the caller to restore when `inUse` is set. A stereo camera has the
// cull's matrices while a map is drawn and its own back afterwards.
void ActivateForwardShadows(ForwardShadows& shadows, ShadowMapCache* cache, ShaderPassContext& context, Camera* camera);
// Per draw of a receiver: the entry's matrix, map, fade data, offsets and keywords.
void SetForwardShadowConstants(GfxDevice& device, ShaderPassContext& context, const ForwardShadows& shadows,
                               const ForwardShadowLight& entry, bool screen);
// A draw's choice: the constants of the light's entry when the node receives shadows and the light has a map,
// else no shadow keywords.
void SelectForwardShadow(GfxDevice& device, ShaderPassContext& context, const ForwardShadows& shadows,
                         const ActiveLight* light, bool receives);
// The entry a light's receivers use, null when the light has no map.
const ForwardShadowLight* FindForwardShadow(const ForwardShadows& shadows, const ActiveLight* light);
// Gives back the prepared jobs (their maps live on in the camera's cache).
void ReleaseForwardShadows(ForwardShadows& shadows);
// Gives back the masks a stereo camera's entries own: after the loop's last draw.
void ReleaseForwardScreenSpaceShadows(ForwardShadows& shadows);
// The tier asks for screen-space shadows: a directional light's map is resolved into a mask before drawing.
bool ForwardScreenSpaceShadowsWanted();
// Soft shadows: the build has them, the device allows them and the quality level asks for them within a distance.
bool SoftShadowsAllowed();
