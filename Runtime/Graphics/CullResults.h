#pragma once

#include <cstdint>

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/PlaneBlocks.h"
#include "Runtime/Core/Math/Vector3f.h"

class ActiveLights;
class BaseRenderer;
class Shader;
class SharedRendererScene;
struct RendererSceneEntry;
struct ShadowCullData;

// The shader every renderer of a cull is drawn with, and the tag its sub-shaders are matched by. The shader is
// held by its instance identifier and resolved again by each reader: scripts run between the cull that picks it
// and the render that uses it, and may destroy it.
struct ReplacementShaderInfo
{
    int32_t shaderID = 0; // 0: no replacement
    int32_t tagID = -1;
};

// The five lists of renderers a camera's cull tests, in this order.
enum RendererSourceIndex : int
{
    kRendererSourceStaticScene = 0,
    kRendererSourceDynamicScene = 1,
    kRendererSourceGlobalIntermediate = 2,
    kRendererSourceCameraIntermediate = 3,
    kRendererSourceTerrain = 4,
    kRendererSourceCount = 5,
};

// One list of renderers to cull: scene entries with their world bounds in parallel arrays.
struct RendererSource
{
    const RendererSceneEntry* entries = nullptr;
    const AABB* bounds = nullptr;
    int count = 0;
};

// The survivors of one source: indices into its arrays, room for its whole count.
struct VisibleIndices
{
    int* indices = nullptr;
    int count = 0;
    int capacity = 0;
};

struct SceneCullOutput
{
    VisibleIndices lists[kRendererSourceCount];

    int GetTotalCount() const
    {
        int total = 0;
        for (const VisibleIndices& list : lists)
            total += list.count;
        return total;
    }
};

// Called by the scene-culling jobs for each block with its survivors, which it may shorten.
using CullFilterFunction = void (*)(const RendererSceneEntry* entries, const AABB* bounds, int* visible,
                                    int& visibleCount, void* userData);

// This camera's record of one owner of per-camera level-of-detail data.
struct LODDataRecord
{
    const uint8_t* activeLODMasks = nullptr; // per LOD group, the levels shown to this camera
    int32_t groupCount = 0;
    int32_t owner = 0;
    const float* fades = nullptr; // per LOD group, the fade between the two levels of a two-level mask
};
static_assert(sizeof(LODDataRecord) == 24, "one 24-byte record per owner");

// Everything a cull needs of the view, copied by value into the culling jobs.
struct SceneCullingParameters
{
    static constexpr int kMaxCullingPlanes = 10;
    static constexpr int kLayerCount = 32;
    enum LayerCullMode : int32_t
    {
        kLayerCullNone = 0,
        kLayerCullPlanar = 1,
        kLayerCullSpherical = 2,
    };

    uint8_t isOrthographic = 0;
    Vector3f position = Vector3f::zero;
    float fieldOfView = 60.0f;
    float orthoSize = 5.0f;
    int32_t pixelHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];
    int32_t cullingPlaneCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerFarCullDistances[kLayerCount] = {};
    int32_t layerCullMode = kLayerCullNone;
    // The planes four at a time for box tests; planeBlockCount is the padded plane count.
    PlaneBlock optimizedPlanes[(kMaxCullingPlanes + 3) / 4];
    int32_t planeBlockCount = 0;
    // The far-plane normal of planar layer culling (the camera's forward axis).
    Vector3f layerCullNormal = Vector3f(0.0f, 0.0f, 1.0f);
    Matrix4x4f worldToClipMatrix = Matrix4x4f::identity;
    Vector3f lodPosition = Vector3f::zero;
    RendererSource sources[kRendererSourceCount];
    const LODDataRecord* lodData = nullptr;
    int32_t lodDataCount = 0;
    uint8_t isCameraCull = 0;
    uint8_t cullLights = 0;
    uint8_t stereo = 0;
    uint8_t useOcclusionCulling = 0;
    int32_t renderPath = 1;
    int32_t cameraType = 1;
    SceneCullOutput* sceneCullOutput = nullptr;
    const void* occlusionData = nullptr;
    void* occlusionVisibility = nullptr;
    CullFilterFunction cullFilter = nullptr;
    void* cullFilterUserData = nullptr;
};
using CullingParameters = SceneCullingParameters;

// Copies position, field of view, orthographic size and pixel height of `source`, takes `count` planes (at most
// 10), prepares the plane blocks, sets the mask and turns per-layer distances off.
void SetCullingPlanes(SceneCullingParameters& parameters, const SceneCullingParameters& source, uint32_t cullingMask,
                      const Plane* planes, int count);

// The camera's per-render parameter block the render loops copy.
struct CameraRenderingParams
{
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;
    Vector3f position = Vector3f::zero;
    ReplacementShaderInfo replacement;
    int32_t flags = 0;
    const SceneCullingParameters* cullingParameters = nullptr;
};

// A visible renderer that wants "OnWillRenderObject" or whose kind has will-render callbacks.
using WillRenderList = BaseRenderer**;

// One record per cull of one camera, made empty by the caller before the cull and destroyed after the render.
// Arrays come from the temporary job memory and are freed here; destruction first waits for every fence.
struct CullResults
{
    static constexpr int kRendererKindSlots = 10;

    CullResults() = default;
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    // Waits for the scene-culling and will-render fences.
    void SyncFences();
    // Frees the visible lists, will-render lists and level-of-detail records; fences are waited first.
    void ResetVisibleLists();

    JobFence sceneCullingFence;
    JobFence willRenderFence;
    SceneCullOutput sceneCullOutput;
    void* occlusionQuery = nullptr;
    BaseRenderer** willRenderList = nullptr;
    int willRenderCount = 0;
    BaseRenderer** kindVisibleLists[kRendererKindSlots] = {};
    int kindVisibleCounts[kRendererKindSlots] = {};
    // Filled by the light culling of the area above; null when the cull did not ask for lights.
    ActiveLights* activeLights = nullptr;
    SceneCullingParameters cullingParameters;
    LODDataRecord* lodRecords = nullptr;
    int lodRecordCount = 0;
    // The terrains' tree renderers handed to this cull (the terrain source), with their world bounds.
    RendererSceneEntry* terrainNodes = nullptr;
    AABB* terrainNodeBounds = nullptr;
    int terrainNodeCount = 0;
    // Allocated with request flag 4; filled by the shadow-caster culling.
    ShadowCullData* shadowCullData = nullptr;
    ReplacementShaderInfo replacement;
    CameraRenderingParams renderingParams;
    bool isValid = false;
    // Made on first use by the render; one reference held here.
    SharedRendererScene* sharedScene = nullptr;
    // Set by whoever filled activeLights / shadowCullData, to free them with the results.
    void (*releaseExtras)(CullResults& results) = nullptr;
};
