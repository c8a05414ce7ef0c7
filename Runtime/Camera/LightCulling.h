#pragma once

#include <cstdint>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CullResults.h"

class LightManager;
class SharedLightData;

// One light as one camera's render sees it. Holds one reference on the settings record it was culled
// with, so later changes to the light do not reach a render that already culled.
struct ActiveLight
{
    SharedLightData* lightData = nullptr;
    int32_t shadowSlot = -1;
    bool shadowsVisible = false;
    bool litOnScreen = false;
    int32_t bakeType = 0; // 0 not baked; 1 baked with bake mode 1, still real-time
    uint32_t cullingMask = 0;
    bool crossesNearPlane = false;
    bool crossesFarPlane = false;
    float boundsCenter[3] = {};
    float boundsExtents[3] = {};
    // Per eye: x, y, width, height in 0..1 of the viewport.
    float screenRects[2][4] = {};
    bool stereo = false;
    bool hasCookie = false;
    TextureBinding cookieTexture{};
    int32_t renderMode = 0;
    int32_t type = 0;
    Vector4f boundingSphere; // centre and radius (spot and point lights)
    Vector3f position;
    float range = 0.0f;
    float luminance = 0.0f;
    bool offScreen = false;
    float fade = 1.0f;
};

// One shadowed light of a cull: its shadow casters out of each of the cull's renderer lists, and the light's own
// culling parameters (planes, mask and position replaced for it). The lists are complete once `cullingFence` has
// been waited on; they come from the temporary job memory and go with the records.
struct ShadowedLightRecord
{
    int32_t activeLightIndex = -1;
    VisibleIndices visibleCasters[kRendererSourceCount] = {};
    JobFence cullingFence;
    SceneCullingParameters cullingParameters;
    // An occlusion module's query for the light; none is registered, so it stays null.
    void* occlusionQuery = nullptr;
};

// The camera's active lights, in the order [main directional] [other directional] [on-screen spot]
// [callback spot] [on-screen point] [callback point] [off-screen spot] [off-screen point].
class ActiveLights
{
public:
    ActiveLights();
    // Releases the references the lights hold.
    ~ActiveLights();
    ActiveLights(const ActiveLights&) = delete;
    ActiveLights& operator=(const ActiveLights&) = delete;

    // Waits for the shadow-caster jobs, frees their lists, releases every light's reference and empties the arrays.
    void Clear();
    // Appends a light holding a new reference on `data`.
    ActiveLight& Append(SharedLightData& data);

    dynamic_array<ActiveLight> lights;
    dynamic_array<ShadowedLightRecord> shadowedLights;
    bool hasMainLight = false;
    uint64_t directionalCount = 0;
    uint64_t onScreenSpotCount = 0;
    uint64_t onScreenPointCount = 0;
    uint64_t offScreenSpotCount = 0;
    uint64_t offScreenPointCount = 0;
    bool directionalShadows = false;
};

// What the light culling reads of the camera's culling parameters and shadow culling data.
struct LightCullingInput
{
    const Plane* cullingPlanes = nullptr;
    int cullingPlaneCount = 0;
    bool stereo = false;
    int32_t renderPath = 1;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Vector3f cameraPosition;
    Vector3f viewDirection{0.0f, 0.0f, 1.0f}; // the camera's forward axis
    Matrix4x4f worldToClip = Matrix4x4f::identity;
    Matrix4x4f eyeWorldToClip[2] = {Matrix4x4f::identity, Matrix4x4f::identity};
    float projectionNear = 0.3f;
    float nearDistance = 0.3f;
    float farDistance = 1000.0f;
    float shadowDistance = 0.0f;
    Vector3f cullingSphereCenter;
    float cullingSphereRadius = 0.0f;
    bool useCullingSphere = false;
    // The camera's cull, its visible lists complete: the additional-light callbacks light only what it sees. Null
    // for a light cull outside a camera's.
    const CullResults* cullResults = nullptr;
};

// The view as the additional-light callbacks and the local-light fill see it.
struct LightCullView
{
    Vector3f forward;
    float d0 = 0.0f; // −(forward · camera position)
    float farDistance = 0.0f;
    bool shadowsPossible = false;             // the shadow distance exceeds the near distance
    const LightCullingInput* input = nullptr; // the camera's, while its lights are culled
};

// Modules that light with lights of their own (particles) append on-screen active lights here, counting
// them in the counter; called for spot lights (type 0), then for point lights (type 2).
using AdditionalLightsCallbackArray = CallbackArray<const LightCullView&, ActiveLights&, uint64_t&, int32_t>;
AdditionalLightsCallbackArray& GetAdditionalLightsCallbacks();
// For those callbacks: appends a spot or point light of a module's own, with its bounding sphere (its position and
// range) and viewport rectangles filled as the scene's on-screen lights are; false (nothing appended) when the
// light is on screen in no eye.
bool AppendAdditionalLight(const LightCullView& view, ActiveLights& out, SharedLightData& data);

// Fills `out` from the lights of `manager` that the camera sees. Spot and point lights are tested against
// the culling planes in job blocks of at least 16 lights.
void CullLights(LightManager& manager, const LightCullingInput& input, ActiveLights& out);

// Gives every light in [begin, end) that is lit on screen with visible shadows of a type other than 0 a new
// shadow record; the others get slot -1. Answers how many records were added.
int AssignShadowedLightSlots(ActiveLights& lights, size_t begin, size_t end);

// The smallest amount by which the point lies behind one of the planes, 0 when it is in front of all.
float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int planeCount);
