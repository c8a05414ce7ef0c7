/*
 * Fills the view part of a cull's parameters from another parameter set and a list of planes, and
 * gives back what one cull allocated. Jobs may still be using the arrays freed here, so both
 * freeing paths go through SyncFences first. ResetVisibleLists leaves null pointers and zero
 * counts behind, so the record can be filled again and the destructor can run the same code once
 * more.
 */
#include "Runtime/Graphics/CullResults.h"

#include <algorithm>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/RendererScene.h"

void SetCullingPlanes(SceneCullingParameters& parameters, const SceneCullingParameters& source, uint32_t cullingMask,
                      const Plane* planes, int count)
{
    parameters.position = source.position;
    parameters.fieldOfView = source.fieldOfView;
    parameters.orthoSize = source.orthoSize;
    parameters.pixelHeight = source.pixelHeight;
    // A negative count becomes 0 and 12 becomes 10, so the loop stays inside cullingPlanes; planes
    // past the limit are dropped from the end.
    count = std::clamp(count, 0, SceneCullingParameters::kMaxCullingPlanes);
    for (int i = 0; i < count; ++i)
        parameters.cullingPlanes[i] = planes[i];
    parameters.cullingPlaneCount = count;
    parameters.planeBlockCount = BuildPlaneBlocks(parameters.cullingPlanes, count, parameters.optimizedPlanes);
    parameters.cullingMask = cullingMask;
    parameters.layerCullMode = SceneCullingParameters::kLayerCullNone;
}

void CullResults::SyncFences()
{
    SyncFence(sceneCullingFence);
    SyncFence(willRenderFence);
}

void CullResults::ResetVisibleLists()
{
    SyncFences();
    for (VisibleIndices& list : sceneCullOutput.lists)
    {
        VANTO_FREE(kMemTempJobAlloc, list.indices);
        list = VisibleIndices();
    }
    VANTO_FREE(kMemTempJobAlloc, willRenderList);
    willRenderList = nullptr;
    willRenderCount = 0;
    for (int kind = 0; kind < kRendererKindSlots; ++kind)
    {
        VANTO_FREE(kMemTempJobAlloc, kindVisibleLists[kind]);
        kindVisibleLists[kind] = nullptr;
        kindVisibleCounts[kind] = 0;
    }
    VANTO_FREE(kMemTempJobAlloc, lodRecords);
    lodRecords = nullptr;
    lodRecordCount = 0;
    VANTO_FREE(kMemTempJobAlloc, terrainNodes);
    VANTO_FREE(kMemTempJobAlloc, terrainNodeBounds);
    terrainNodes = nullptr;
    terrainNodeBounds = nullptr;
    terrainNodeCount = 0;
}

CullResults::~CullResults()
{
    SyncFences();
    if (sharedScene != nullptr)
    {
        sharedScene->Release();
        sharedScene = nullptr;
    }
    // Called before the lists are freed, so the callback still finds them in the results.
    if (releaseExtras != nullptr)
        releaseExtras(*this);
    ResetVisibleLists();
}
