#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/ReflectionProbeSelection.h"

class ActiveLights;
class BaseRenderer;
class IntermediateRenderers;
class Renderer;

// One light of an object's forward list: its index among the camera's active lights and its weight.
struct PerObjectLight
{
    uint32_t lightIndex;
    float weight;
};

// The forward light lists of every node of a render, concatenated in node order, heaviest light first. Node i's
// list is lights[offsets[i] & kLightIndexMask .. offsets[i + 1] & kLightIndexMask); bit 31 of offsets[i] marks a
// list holding a light the camera sees off screen. Empty when no list was built.
struct PerObjectLightLists
{
    static constexpr uint32_t kOffScreenBit = 0x80000000u;
    static constexpr uint32_t kLightIndexMask = 0x7FFFFFFFu;

    explicit PerObjectLightLists(MemLabelIdentifier label) : lights(label), offsets(label) {}

    // Waits for the job that fills the lists; readers call it first.
    void Sync() { SyncFence(fence); }
    bool HasLists() const { return !offsets.empty(); }

    JobFence fence;
    dynamic_array<PerObjectLight> lights;
    dynamic_array<uint32_t> offsets;
};

struct RendererSceneEntry
{
    enum Flags : uint8_t
    {
        kHasWillRenderObject = 1 << 0,
        kDirty = 1 << 1,
        kRemovalPending = 1 << 2,
    };

    BaseRenderer* renderer = nullptr; // null in a placeholder of the static part
    int32_t layer = 0;
    int32_t staticPosition = -1;
    uint16_t lodTable = 0;
    uint16_t lodGroupIndex = 0;
    uint32_t lodMask = 0;
    uint8_t flags = 0;
};

// The optional occlusion module the static part is built from. Nothing registers one in this system; the
// slot stays so that one can be added.
struct RendererSceneOcclusionModule
{
    virtual ~RendererSceneOcclusionModule() = default;
    virtual int GetStaticRendererCount(const void* occlusionData) const = 0;
    virtual int GetStaticRendererTableIndex(const void* occlusionData, int slot) const = 0;
    virtual void* CreateVisibilityBuffer(const void* occlusionData) = 0;
    virtual void DestroyVisibilityBuffer(void* buffer) = 0;
};
void SetRendererSceneOcclusionModule(RendererSceneOcclusionModule* module);

// The one table of every renderer component that may be drawn this frame: entries, world bounds and
// visibility bytes in parallel dense arrays, addressed by the handle each renderer keeps. Main thread only;
// culling jobs read it while the rendering depth is above 0, which is why adding is refused and removal
// deferred then.
class RendererScene
{
public:
    // Visibility byte bits.
    enum : uint8_t
    {
        kVisibleNow = 1,
        kVisibleLastFrame = 2,
        kNotifiedThisFrame = 4,
    };

    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // -1 (after an error) while rendering.
    int AddRenderer(Renderer& renderer);
    int AddEntry(BaseRenderer* renderer, int layer, const AABB& bounds);
    // The removed renderer; null after "Invalid SceneHandle".
    BaseRenderer* RemoveRenderer(int handle);
    void MarkDirty(int handle);
    void UpdateDirtyBounds();
    void BeginRendering(bool begin);
    int GetRenderingDepth() const { return m_RenderingDepth; }
    // Handles: static-part indices, then dynamic-part indices relative to the static count.
    void NotifyVisible(const int* staticIndices, int staticCount, const int* dynamicIndices, int dynamicCount);
    void EndFrameVisibility();
    void ApplyPendingRemovals();
    void BeforeCameraRender();
    void UpdatePreviousMatrices();
    void SetRebuildStaticOrder() { m_RebuildStaticOrder = 1; }

    // The draws every camera sees this frame, with no component behind them.
    IntermediateRenderers& GetIntermediateRenderers() { return *m_IntermediateRenderers; }

    int GetStaticCount() const { return m_StaticCount; }
    int GetDynamicCount() const { return GetEntryCount() - m_StaticCount; }
    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    RendererSceneEntry* GetEntries() { return m_Entries.data(); }
    RendererSceneEntry* GetDynamicEntries() { return m_Entries.data() + m_StaticCount; }
    const RendererSceneEntry& GetEntry(int handle) const { return m_Entries[static_cast<size_t>(handle)]; }
    RendererSceneEntry& GetEntry(int handle) { return m_Entries[static_cast<size_t>(handle)]; }
    AABB* GetBounds() { return m_Bounds.data(); }
    AABB* GetDynamicBounds() { return m_Bounds.data() + m_StaticCount; }
    const AABB& GetBounds(int handle) const { return m_Bounds[static_cast<size_t>(handle)]; }
    uint8_t GetVisibility(int handle) const { return m_Visibility[static_cast<size_t>(handle)]; }
    int GetPendingRemovalCount() const { return static_cast<int>(m_PendingRemovals.size()); }
    int GetDirtyCount() const { return static_cast<int>(m_DirtyHandles.size()); }
    const int* GetDirtyHandles() const { return m_DirtyHandles.data(); }

    // The hook the culling calls after it found the visible entries.
    static void AfterCullingCallback(const int* staticIndices, int staticCount, const int* dynamicIndices,
                                     int dynamicCount);

private:
    static bool IsNotifiable(const RendererSceneEntry& entry);
    void RemoveAt(int handle);
    void SwapEntries(int a, int b);
    void RebuildStaticPart();
    void ResetStaticData();

    std::unique_ptr<IntermediateRenderers> m_IntermediateRenderers;
    dynamic_array<int> m_PendingRemovals;
    dynamic_array<RendererSceneEntry> m_Entries;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int> m_DirtyHandles;
    void* m_OcclusionVisibility = nullptr;
    const void* m_OcclusionData = nullptr;
    int m_RenderingDepth = 0;
    uint8_t m_RebuildStaticOrder = 0;
    int m_StaticCount = 0;
};

// Made with the graphics statics on first use; destroyed with them.
RendererScene& GetRendererScene();
void CleanupRendererScene();

// The scene of one camera's cull as its render sees it: the prepared nodes of the visible renderers, a second
// queue the render loops fill, the cull's active lights and what the loops build per render. Made on first use
// by the render, kept with the cull results; the last release destroys it.
class SharedRendererScene : public ThreadSharedObject
{
public:
    explicit SharedRendererScene(MemLabelIdentifier label);

    RenderNodeQueue nodeQueue;
    RenderNodeQueue commandBufferQueue;
    // The cull results' lights; they outlive every render that reads them.
    const ActiveLights* activeLights = nullptr;
    JobFence fillFence;
    // Rebuilt for every render of the camera once its nodes are complete; the forward loop reads them.
    PerObjectLightLists forwardLights;
    // What the reflection probe manager published when the scene was made; the nodes' selection reads it.
    ReflectionProbeSnapshot reflectionProbes;

protected:
    // Waits for the filling job first.
    ~SharedRendererScene() override;
};

// Made from the cull results on first use (nodes prepared with flags 3, the lights referenced) and kept in them.
SharedRendererScene& GetOrCreateSharedRendererScene(CullResults& results);

// Culls the five renderer lists of the parameters into their scene-cull output in parallel jobs; answers the
// fence of the combine step. `dependency` may be null.
JobFence ScheduleSceneCullingJobs(const SceneCullingParameters& parameters, const JobFence& dependency);
// Runs an occlusion query in jobs. Nothing registers an occlusion module here, so nothing runs.
void ScheduleOcclusionQueryJobs(CullResults& results, const SceneCullingParameters& parameters, void* query);
