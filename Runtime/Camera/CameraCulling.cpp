/*
 * Culls one camera's view into a CullResults. The two entry points build a CameraCullRequest and
 * pass it to CameraCustomCull, which runs the pre-cull scripts, fills the culling parameters,
 * points them at the renderer arrays, schedules the scene and will-render jobs, culls lights and
 * shadow casters, waits for the jobs and then runs the will-render scripts. The jobs work on
 * parameters and lists held inside the same CullResults, so it must stay in place until its fences
 * are synced. Scripts may destroy the camera or renderers along the way, so these are looked up
 * again by instance identifier after scripts have run.
 */
#include "Runtime/Camera/CameraCulling.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShadowCasterCulling.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CullingGroup.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
// Gives raw 16-byte aligned storage and runs no constructors, so callers must write an element
// before reading it. A count of 10 ints asks for 40 bytes. Zero or a negative count gives null,
// which callers must pair with a count of zero.
template <typename T> T* AllocateCullArray(int count)
{
    if (count <= 0)
        return nullptr;
    return static_cast<T*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(T) * static_cast<size_t>(count), 16));
}

// Capacity follows the allocation rather than the request: a count of 0 leaves null indices with
// capacity 0, so nothing can be written through the null pointer by code that respects the
// capacity.
void AllocateVisibleList(VisibleIndices& list, int count)
{
    list.indices = AllocateCullArray<int>(count);
    list.count = 0;
    list.capacity = list.indices != nullptr ? count : 0;
}

// Installed as results.releaseExtras by CameraCustomCull. Each pointer is nulled after its delete,
// so a second call does nothing and a later cull sees that it has to allocate again.
void ReleaseCameraCullExtras(CullResults& results)
{
    if (results.activeLights != nullptr)
    {
        VantoDelete(results.activeLights, kMemTempJobAlloc);
        results.activeLights = nullptr;
    }
    if (results.shadowCullData != nullptr)
    {
        VantoDelete(results.shadowCullData, kMemTempJobAlloc);
        results.shadowCullData = nullptr;
    }
}

// Visible renderers that want "OnWillRenderObject", and per kind those whose kind has will-render callbacks,
// in source order.
struct WillRenderJobData
{
    CullResults* results;
    // Filled before the job is scheduled, so the job reads this snapshot and does not ask
    // BaseRenderer about callbacks from its own thread.
    bool kindHasCallbacks[CullResults::kRendererKindSlots];
};

// Runs after the scene culling jobs, as it needs their final list counts. It first sizes the
// output arrays, then walks each source's visible indices back to their entries and appends the
// renderers. It owns userData and frees it at the end, so the caller must not touch that block
// once the function has been scheduled or called.
void BuildWillRenderLists(void* userData)
{
    auto* data = static_cast<WillRenderJobData*>(userData);
    CullResults& results = *data->results;
    const SceneCullingParameters& parameters = results.cullingParameters;
    // The total over the sources is an upper bound for every output array, so the appends below
    // need no capacity check. With sources showing 3, 2 and 1 renderers, each array has room for 6
    // pointers even if one kind ends up with a single renderer. When nothing is visible the arrays
    // are null and the loops write nothing.
    int total = 0;
    for (const VisibleIndices& list : results.sceneCullOutput.lists)
        total += list.count;
    results.willRenderList = AllocateCullArray<BaseRenderer*>(total);
    for (int kind = 0; kind < CullResults::kRendererKindSlots; ++kind)
        if (data->kindHasCallbacks[kind])
            results.kindVisibleLists[kind] = AllocateCullArray<BaseRenderer*>(total);
    for (int source = 0; source < kRendererSourceCount; ++source)
    {
        // The list stores positions in the entry array of the same source, so list and entries
        // must be picked with the same source index.
        const VisibleIndices& list = results.sceneCullOutput.lists[source];
        const RendererSceneEntry* entries = parameters.sources[source].entries;
        for (int i = 0; i < list.count; ++i)
        {
            const RendererSceneEntry& entry = entries[list.indices[i]];
            BaseRenderer* renderer = entry.renderer;
            if (renderer == nullptr)
                continue;
            // The two tests are independent: a renderer may go to the will-render list, to its
            // kind's list, to both or to neither.
            if ((entry.flags & RendererSceneEntry::kHasWillRenderObject) != 0)
                results.willRenderList[results.willRenderCount++] = renderer;
            // The kind is checked against the slot count before it indexes the table, so a
            // renderer of a kind beyond the slots is left out of the kind lists.
            const uint32_t kind = renderer->GetKind();
            if (kind < static_cast<uint32_t>(CullResults::kRendererKindSlots) && data->kindHasCallbacks[kind])
                results.kindVisibleLists[kind][results.kindVisibleCounts[kind]++] = renderer;
        }
    }
    VANTO_FREE(kMemTempJobAlloc, data);
}

// The instance identifiers of a list of renderers taken before scripts run (0 for renderers that are not
// components), so that the renderers the scripts destroy are recognised without touching them.
class CullRendererIdentifiers
{
public:
    CullRendererIdentifiers() = default;
    CullRendererIdentifiers(BaseRenderer* const* renderers, int count) { Take(renderers, count); }
    ~CullRendererIdentifiers() { VANTO_FREE(kMemTempJobAlloc, m_IDs); }
    CullRendererIdentifiers(const CullRendererIdentifiers&) = delete;
    CullRendererIdentifiers& operator=(const CullRendererIdentifiers&) = delete;

    // Must run while all the renderers are still alive, since it reads each one's kind and
    // identifier. The list itself is borrowed, not copied, so it has to outlive this object. Call
    // it once per object: it overwrites m_IDs without freeing an earlier array.
    void Take(BaseRenderer* const* renderers, int count)
    {
        m_Renderers = renderers;
        m_Count = count;
        m_IDs = AllocateCullArray<int32_t>(count);
        // Kinds up to 8 are the ones treated as Renderer components, which makes the static_cast
        // valid. Higher kinds have no instance identifier to look up and are marked with 0.
        for (int i = 0; i < count; ++i)
            m_IDs[i] = renderers[i]->GetKind() <= 8 ? static_cast<Renderer*>(renderers[i])->GetInstanceID() : 0;
    }
    // The component at i while it lives; null once destroyed and for renderers that are not components.
    Renderer* Resolve(int i) const
    {
        if (m_IDs[i] == 0)
            return nullptr;
        // Cast from the living object only: a destroyed renderer's pointer is compared, never converted.
        Object* object = InstanceIDToObjectThreadSafe(m_IDs[i], false);
        auto* component = object != nullptr ? dynamic_cast<Renderer*>(object) : nullptr;
        // Finding an object under the identifier is not enough; it must also be the renderer that
        // was recorded. The component is converted to its BaseRenderer part before comparing,
        // because that is the pointer type the list stores.
        return component != nullptr && static_cast<BaseRenderer*>(component) == m_Renderers[i] ? component : nullptr;
    }
    // Keeps the living renderers in order; answers their count.
    int DropDestroyed(BaseRenderer** renderers) const
    {
        // Compacts in place. The write position never passes the read position, so an entry is
        // read before it can be overwritten: from A, B, C with B destroyed, A stays at 0, C moves
        // to 1 and the answer is 2. Entries with identifier 0 are kept, as their life cannot be
        // checked here.
        int kept = 0;
        for (int i = 0; i < m_Count; ++i)
            if (m_IDs[i] == 0 || Resolve(i) != nullptr)
                renderers[kept++] = renderers[i];
        return kept;
    }

private:
    // Borrowed from the caller; Resolve compares against these pointers without following them.
    BaseRenderer* const* m_Renderers = nullptr;
    int32_t* m_IDs = nullptr;
    int m_Count = 0;
};

// Raises the scripting-side pre-cull callback with the camera's wrapper as its one argument. Does
// nothing when the scripting classes are not loaded or the method was not found.
void FireCameraScriptCallback(Camera& camera)
{
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    if (common == nullptr || common->cameraFireOnPreCull.IsNull())
        return;
    ScriptingInvocation invocation(common->cameraFireOnPreCull);
    invocation.arguments.AddObject(GetOrCreateScriptingWrapper(&camera));
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

// The camera holds its replacement shader as an instance identifier, with 0 for none, so a shader
// destroyed since then gives null here instead of a dangling pointer. The type check comes before
// the static_cast because the identifier alone does not prove that the object is a shader.
Shader* ResolveCameraReplacementShader(const Camera& camera)
{
    if (camera.GetReplacementShader() == 0)
        return nullptr;
    Object* object = InstanceIDToObjectThreadSafe(camera.GetReplacementShader(), false);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Shader) ? static_cast<Shader*>(object) : nullptr;
}

int32_t ReplacementTagID(const std::string& tag)
{
    return tag.empty() ? -1 : GetShaderTagID(tag);
}

// Builds the light culling input from parameters already filled by
// CalculateCameraCullingParameters. The culling sphere and the results pointer are not set here;
// CameraCustomCull adds them once the shadow data is prepared.
LightCullingInput MakeLightCullingInput(const Camera& camera, const SceneCullingParameters& parameters)
{
    LightCullingInput input;
    input.cullingPlanes = parameters.cullingPlanes;
    input.cullingPlaneCount = parameters.cullingPlaneCount;
    input.stereo = parameters.stereo != 0;
    input.renderPath = parameters.renderPath;
    input.cullingMask = parameters.cullingMask;
    input.cameraPosition = parameters.position;
    // The far plane's normal points back at the camera.
    input.viewDirection = -parameters.cullingPlanes[5].m_Normal;
    input.worldToClip = parameters.worldToClipMatrix;
    // Both eyes get the camera's single matrix, also when stereo is set.
    input.eyeWorldToClip[0] = input.eyeWorldToClip[1] = parameters.worldToClipMatrix;
    input.projectionNear = camera.GetProjectionNear();
    input.nearDistance = camera.GetNear();
    input.farDistance = camera.GetFar();
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Shadows never reach past the far plane: a quality distance of 150 gives 150 with a far plane
    // at 1000, but 100 with a far plane at 100. Without quality settings the distance is 0.
    input.shadowDistance = std::min(camera.GetFar(), quality != nullptr ? quality->GetShadowDistance() : 0.0f);
    return input;
}

// Every LOD group manager's arrays for this camera, one record per manager (null managers leave theirs empty).
void FillLODDataRecords(const Camera& camera, CullResults& results)
{
    SceneCullingParameters& parameters = results.cullingParameters;
    dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
    LODGroupManager::FillCullingManagers(managers, false);
    // Terrains may add managers for their trees to the list, so the count is read only after this
    // call.
    if (ITerrainManager* terrains = GetITerrainManager())
        terrains->AddTreeLODGroups(camera, managers.data(), static_cast<int>(managers.size()));
    const TimeManager* time = GetTimeManagerPtr();
    const double now = GetTimeSinceStartup();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    const int count = static_cast<int>(managers.size());
    // At least one record is allocated, so the array pointer does not depend on a zero-sized
    // request; lodRecordCount still reports the true number, which may be 0.
    results.lodRecords =
        static_cast<LODDataRecord*>(VANTO_MALLOC(kMemTempJobAlloc, sizeof(LODDataRecord) * size_t(std::max(count, 1))));
    for (int i = 0; i < count; ++i)
    {
        // The memory is raw, so each record is constructed in place. A record whose manager is
        // null keeps these defaults.
        LODDataRecord& record = *new (&results.lodRecords[i]) LODDataRecord();
        // Set before the null check, so that a record's owner equals its index even where the
        // manager is missing.
        record.owner = i;
        if (managers[static_cast<size_t>(i)] == nullptr)
            continue;
        LODGroupManager& manager = *managers[static_cast<size_t>(i)];
        // Entries of cameras that have gone stale are dropped first, against the same time value
        // that the calculation for this camera then uses.
        manager.RemoveStaleCameras(now);
        const LODCameraArrays arrays = manager.CalculateLODs(parameters, camera.GetInstanceID(), now, deltaTime);
        record.activeLODMasks = arrays.masks;
        record.fades = arrays.fades;
        record.groupCount = arrays.count;
    }
    results.lodRecordCount = count;
    // The scene culling jobs reach the records through the parameters, which is why this function
    // has to run before they are scheduled.
    parameters.lodData = results.lodRecords;
    parameters.lodDataCount = count;
}
} // namespace

// Fills only what follows from the camera itself. Sources, LOD data, render path and the light,
// stereo and occlusion switches are left to CameraCustomCull.
void CalculateCameraCullingParameters(const Camera& camera, SceneCullingParameters& parameters)
{
    const Matrix4x4f& worldToClip = camera.GetCullingWorldToClipMatrix();
    parameters.worldToClipMatrix = worldToClip;
    parameters.lodPosition = camera.GetPosition();
    Plane planes[6];
    float distance = 0.0f;
    // Besides the six planes this fills distance, the plane term that the planar layer distances
    // further down are built on.
    camera.CalculateFrustumPlanes(planes, worldToClip, distance, false, camera.GetFar());
    parameters.isOrthographic = camera.GetOrthographic() ? 1 : 0;
    parameters.position = camera.GetPosition();
    parameters.fieldOfView = camera.GetFov();
    parameters.orthoSize = camera.GetOrthographicSize();
    parameters.pixelHeight = static_cast<int32_t>(camera.GetScreenViewportRect().height);
    for (int i = 0; i < 6; ++i)
        parameters.cullingPlanes[i] = planes[i];
    parameters.cullingPlaneCount = 6;
    // Repacks the planes just stored, so it has to follow the loop that copies them.
    parameters.planeBlockCount = BuildPlaneBlocks(parameters.cullingPlanes, 6, parameters.optimizedPlanes);
    parameters.cullingMask = camera.GetCullingMask();
    parameters.layerCullNormal = planes[5].m_Normal;
    const float* layerDistances = camera.GetLayerCullDistances();
    // In spherical mode the layer distances are passed on untouched, including 0. In planar mode a
    // 0 is replaced by the camera's far distance. With a plane term of -5 and a far distance of
    // 1000, a layer set to 50 stores 45 and a layer set to 0 stores 995. layerCullMode tells the
    // reader which of the two meanings the array has.
    if (camera.GetLayerCullSpherical())
    {
        for (int i = 0; i < SceneCullingParameters::kLayerCount; ++i)
            parameters.layerFarCullDistances[i] = layerDistances[i];
        parameters.layerCullMode = SceneCullingParameters::kLayerCullSpherical;
    }
    else
    {
        // A far plane per layer, parallel to the near plane: the camera's plane term plus the layer's distance.
        for (int i = 0; i < SceneCullingParameters::kLayerCount; ++i)
            parameters.layerFarCullDistances[i] =
                distance + (layerDistances[i] != 0.0f ? layerDistances[i] : camera.GetFar());
        parameters.layerCullMode = SceneCullingParameters::kLayerCullPlanar;
    }
}

// Fills results in one pass on the calling thread, with jobs in between. It has several early
// returns, and isValid is set just before the normal end, so callers must check it and not assume
// that a cull took place.
void CameraCustomCull(const CameraCullRequest& request, CullResults& results)
{
    Camera& camera = *request.camera;
    // One camera cannot be culled twice at once, for example from a script that runs inside its
    // own cull.
    if (camera.IsCulling())
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", camera.GetInstanceID());
        return;
    }
    if (!camera.IsValidToRender())
        return;
    // Kept as a value so that later checks can look up the identifier and compare addresses
    // without reading from a camera that may be gone.
    const int32_t instanceID = camera.GetInstanceID();
    // Taken before "OnPreCull": a script may destroy the requested shader there, and its memory may serve another.
    const int32_t requestedReplacementID =
        request.replacementShader != nullptr ? request.replacementShader->GetInstanceID() : 0;
    if (GameObject* gameObject = camera.GetGameObjectPtr())
        gameObject->SendMessageAny(kOnPreCull, MessageData());
    FireCameraScriptCallback(camera);
    // The scripts may have destroyed or disabled the camera.
    if (InstanceIDToObjectThreadSafe(instanceID, false) != &camera)
        return;
    // Tested after the scripts, so a camera that disables itself or its object in a pre-cull
    // script is not culled, unless the request asks for disabled cameras too.
    if ((request.flags & kCameraCullEvenWhenDisabled) == 0)
    {
        const GameObject* gameObject = camera.GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActive() || !camera.GetEnabled())
            return;
    }
    // Raised after the checks above, so their returns leave the flag down. The later returns are
    // taken when the camera no longer exists; the normal path lowers it on the last line.
    camera.SetIsCulling(true);

    // No occlusion module is registered: occlusion data is never present and no query is made.
    results.ResetVisibleLists();
    results.occlusionQuery = nullptr;
    SceneCullingParameters& parameters = results.cullingParameters;
    CalculateCameraCullingParameters(camera, parameters);
    parameters.sceneCullOutput = &results.sceneCullOutput;
    parameters.occlusionData = nullptr;
    parameters.occlusionVisibility = nullptr;
    parameters.useOcclusionCulling = 0;
    parameters.cameraType = camera.GetCameraType();
    parameters.cullLights = (request.flags & kCameraCullLights) != 0 ? 1 : 0;
    parameters.stereo = (request.flags & kCameraCullStereo) != 0 ? 1 : 0;
    parameters.isCameraCull = 1;
    parameters.renderPath = camera.CalculateRenderingPath();

    // The culling groups hear of their spheres before the scene's renderers are gathered: their handlers may
    // enable, disable or destroy renderers (or the camera), which the gathered lists could not follow.
    ProcessCullingGroups(GetCullingGroupList(), parameters, instanceID);
    if (InstanceIDToObjectThreadSafe(instanceID, false) != &camera)
        return;

    // A culling mask of 0 selects no layer, so the terrain work is skipped altogether.
    if (ITerrainManager* terrains = GetITerrainManager(); terrains != nullptr && parameters.cullingMask != 0)
        terrains->CullAllTerrains(camera, parameters);

    RendererScene& scene = GetRendererScene();
    // Inside another camera's cull or render the queued renderers wait: the scene would refuse and drop them.
    if (scene.GetRenderingDepth() == 0)
        Renderer::ProcessPendingRenderers(false);
    // The sources below hand out the scene's bounds arrays, so changed bounds must be brought up
    // to date first.
    scene.UpdateDirtyBounds();
    parameters.sources[kRendererSourceStaticScene] = {scene.GetEntries(), scene.GetBounds(), scene.GetStaticCount()};
    parameters.sources[kRendererSourceDynamicScene] = {scene.GetDynamicEntries(), scene.GetDynamicBounds(),
                                                       scene.GetDynamicCount()};
    const IntermediateRenderers& frameDraws = scene.GetIntermediateRenderers();
    parameters.sources[kRendererSourceGlobalIntermediate] = {frameDraws.GetEntries(), frameDraws.GetBounds(),
                                                             frameDraws.GetCount()};
    // Read after CullAllTerrains, as the terrain patches added there would otherwise be missing
    // from this source's count.
    const IntermediateRenderers& cameraDraws = camera.GetIntermediateRenderers();
    parameters.sources[kRendererSourceCameraIntermediate] = {cameraDraws.GetEntries(), cameraDraws.GetBounds(),
                                                             cameraDraws.GetCount()};
    // Terrains hand their patches and details to the camera's intermediate renderers (CullAllTerrains above); the
    // terrain source holds the trees they chose to draw as meshes.
    parameters.sources[kRendererSourceTerrain] = RendererSource();
    if (ITerrainManager* terrains = GetITerrainManager(); terrains != nullptr && parameters.cullingMask != 0)
    {
        // These vectors end with this block while the jobs run on, so their contents are copied to
        // arrays owned by results.
        std::vector<RendererSceneEntry> nodes;
        std::vector<AABB> bounds;
        terrains->AddTreeCullingNodes(camera, nodes, bounds);
        // Entries and bounds are matched by index, so the shorter one decides: 10 nodes with 8
        // bounds give 8.
        const int count = static_cast<int>(std::min(nodes.size(), bounds.size()));
        if (count > 0)
        {
            results.terrainNodes = AllocateCullArray<RendererSceneEntry>(count);
            results.terrainNodeBounds = AllocateCullArray<AABB>(count);
            std::copy(nodes.begin(), nodes.begin() + count, results.terrainNodes);
            std::copy(bounds.begin(), bounds.begin() + count, results.terrainNodeBounds);
            results.terrainNodeCount = count;
            parameters.sources[kRendererSourceTerrain] = {results.terrainNodes, results.terrainNodeBounds, count};
        }
    }
    // Each list can hold its whole source, so there is room even when every entry turns out
    // visible.
    for (int source = 0; source < kRendererSourceCount; ++source)
        AllocateVisibleList(results.sceneCullOutput.lists[source], parameters.sources[source].count);
    FillLODDataRecords(camera, results);

    // A shader named in the request wins over the camera's own. Its tag was already turned into an
    // identifier by the caller, while the camera's tag is still a string and is converted here.
    if (requestedReplacementID != 0)
        results.replacement = {requestedReplacementID, request.replacementTag};
    else if (Shader* shader = ResolveCameraReplacementShader(camera))
        results.replacement = {shader->GetInstanceID(), ReplacementTagID(camera.GetReplacementTag())};
    else
        results.replacement = ReplacementShaderInfo();

    // Finish: the scene jobs, then the will-render lists after them.
    results.sceneCullingFence = ScheduleSceneCullingJobs(parameters, JobFence());
    auto* willRender = static_cast<WillRenderJobData*>(VANTO_MALLOC(kMemTempJobAlloc, sizeof(WillRenderJobData)));
    willRender->results = &results;
    for (int kind = 0; kind < CullResults::kRendererKindSlots; ++kind)
        willRender->kindHasCallbacks[kind] = BaseRenderer::HasWillRenderCallbacks(static_cast<uint32_t>(kind));
    // Without a job queue the lists are built right here; either way willRender belongs to
    // BuildWillRenderLists from this point.
    if (HasJobQueue())
        ScheduleJobDepends(results.willRenderFence, &BuildWillRenderLists, willRender, results.sceneCullingFence);
    else
        BuildWillRenderLists(willRender);

    if ((request.flags & kCameraCullLights) != 0)
    {
        // With additional light callbacks registered, the will-render job is finished before the
        // lights are culled. That job depends on the scene culling fence, so the visible lists are
        // complete as well.
        if (GetAdditionalLightsCallbacks().GetCount() != 0)
            SyncFence(results.willRenderFence);
        // Both extras are reused if an earlier cull left them in results; new ones are allocated
        // only when the pointer is null.
        if (results.activeLights == nullptr)
            results.activeLights = VANTO_NEW(ActiveLights, kMemTempJobAlloc)();
        results.releaseExtras = &ReleaseCameraCullExtras;
        if (results.shadowCullData == nullptr)
            results.shadowCullData = VANTO_NEW(ShadowCullData, kMemTempJobAlloc)();
        ShadowCullData& shadowData = *results.shadowCullData;
        // Comes before the light input, which takes over the culling sphere computed here.
        PrepareShadowCullData(camera, results, parameters, shadowData);
        if (LightManager* lights = GetLightManagerPtr())
        {
            LightCullingInput input = MakeLightCullingInput(camera, parameters);
            input.useCullingSphere = shadowData.useSphere;
            input.cullingSphereCenter = shadowData.sphereCenter;
            input.cullingSphereRadius = shadowData.sphereRadius;
            input.cullResults = &results;
            CullLights(*lights, input, *results.activeLights);
        }
        // The caster jobs read the renderer lists while the visible-list jobs finish.
        CullShadowCasters(shadowData, parameters, *results.activeLights, JobFence());
    }

    // The list job reads the visible renderers' flags, which telling them they became visible writes: it ends first.
    SyncFence(results.sceneCullingFence);
    SyncFence(results.willRenderFence);
    // Becoming visible and the will-render scripts below may destroy renderers the caster jobs read.
    if (results.activeLights != nullptr)
    {
        // Every shadowed light has its own caster fence, so all of them are waited for one by one.
        for (ShadowedLightRecord& record : results.activeLights->shadowedLights)
            SyncFence(record.cullingFence);
    }
    const VisibleIndices& staticList = results.sceneCullOutput.lists[kRendererSourceStaticScene];
    const VisibleIndices& dynamicList = results.sceneCullOutput.lists[kRendererSourceDynamicScene];
    GetEngineCallbacks().afterCulling.Invoke(results);
    RendererScene::AfterCullingCallback(staticList.indices, staticList.count, dynamicList.indices, dynamicList.count);

    if (results.willRenderCount != 0)
    {
        // The scripts may destroy renderers of these lists, or the camera: every renderer is named by its
        // identifier from here on, and what was destroyed leaves the lists.
        CullRendererIdentifiers willRenderIDs(results.willRenderList, results.willRenderCount);
        CullRendererIdentifiers kindIDs[CullResults::kRendererKindSlots];
        for (int kind = 0; kind < CullResults::kRendererKindSlots; ++kind)
            kindIDs[kind].Take(results.kindVisibleLists[kind], results.kindVisibleCounts[kind]);
        // Paired with the call with false after the loop. The messages go out between the two, so
        // nothing may leave the loop early without closing the pair.
        scene.BeginRendering(true);
        for (int i = 0; i < results.willRenderCount; ++i)
        {
            // Looked up anew for each message, as an earlier message in this loop may have
            // destroyed this renderer.
            Renderer* component = willRenderIDs.Resolve(i);
            if (component == nullptr)
                continue;
            if (GameObject* gameObject = component->GetGameObjectPtr())
                gameObject->SendMessageAny(kOnWillRenderObject, MessageData());
        }
        scene.BeginRendering(false);
        results.willRenderCount = willRenderIDs.DropDestroyed(results.willRenderList);
        for (int kind = 0; kind < CullResults::kRendererKindSlots; ++kind)
            results.kindVisibleCounts[kind] = kindIDs[kind].DropDestroyed(results.kindVisibleLists[kind]);
        // Leaves without setting isValid, as the rest of the function reads from the camera.
        if (InstanceIDToObjectThreadSafe(instanceID, false) != &camera)
            return;
    }
    // Fetched after the scripts, so the kind callbacks and the rendering parameters use the view
    // as the scripts left it.
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    for (int kind = 0; kind < CullResults::kRendererKindSlots; ++kind)
        if (results.kindVisibleCounts[kind] != 0)
            BaseRenderer::InvokeWillRenderCallbacks(static_cast<uint32_t>(kind), results.kindVisibleLists[kind],
                                                    results.kindVisibleCounts[kind], &camera, view);

    results.renderingParams.worldToCamera = view;
    results.renderingParams.projection = camera.GetProjectionMatrix();
    results.renderingParams.position = camera.GetPosition();
    results.renderingParams.replacement = results.replacement;
    // Points into results itself, so the rendering parameters are usable only as long as that
    // object lives at the same address.
    results.renderingParams.cullingParameters = &results.cullingParameters;
    results.isValid = true;
    camera.SetIsCulling(false);
}

void CameraCull(Camera& camera, CullResults& results, int extraFlags)
{
    CameraCullRequest request;
    request.camera = &camera;
    // Lights are culled whatever the extra flags say. Extra flags of 8 with the occlusion setting
    // off give 8 | 4 = 12.
    request.flags = extraFlags | kCameraCullLights | (camera.GetOcclusionCulling() ? kCameraCullOcclusion : 0);
    CameraCustomCull(request, results);
}

void CameraStandaloneCull(Camera& camera, Shader* replacementShader, const std::string& replacementTag,
                          CullResults& results)
{
    CameraCullRequest request;
    request.camera = &camera;
    request.flags =
        kCameraCullEvenWhenDisabled | kCameraCullLights | (camera.GetOcclusionCulling() ? kCameraCullOcclusion : 0);
    request.replacementShader = replacementShader;
    // Without a shader the tag has no use, so it becomes -1 and CameraCustomCull falls back to the
    // camera's own replacement.
    request.replacementTag = replacementShader != nullptr ? ReplacementTagID(replacementTag) : -1;
    CameraCustomCull(request, results);
}
