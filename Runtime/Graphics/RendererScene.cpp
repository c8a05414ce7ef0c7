/*
 * Keeps the renderers that cameras cull, with entry, bounds and visibility in three parallel
 * arrays indexed by a handle. A static part comes first and dynamic entries follow. Rendering
 * raises a depth counter; while it is above zero, additions are refused and removals are queued,
 * so handles stay put. Culling results set visibility bits, and the end of the frame turns them
 * into invisible notifications and applies the queued removals. The last part builds the lights,
 * probes and render nodes shared by users of one set of cull results.
 */
#include "Runtime/Graphics/RendererScene.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/ReflectionProbeManager.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/GameObject.h"

namespace
{
constinit RendererScene* s_RendererScene = nullptr;
// Set from outside and not owned. The scene's destructor may return a buffer through it, so it
// must stay valid until the scene is cleaned up.
constinit RendererSceneOcclusionModule* s_OcclusionModule = nullptr;

Renderer* AsRendererComponent(BaseRenderer* renderer)
{
    // Kinds up to 8 are Renderer components, which store their own scene handle. Null and other
    // kinds give null, so callers know there is no handle to update.
    return renderer != nullptr && renderer->GetKind() <= 8 ? static_cast<Renderer*>(renderer) : nullptr;
}

// Raises the rendering depth for a scope, so handlers of the notifications can only defer removals.
class RenderingDepthScope
{
public:
    explicit RenderingDepthScope(RendererScene& scene) : m_Scene(scene) { m_Scene.BeginRendering(true); }
    ~RenderingDepthScope() { m_Scene.BeginRendering(false); }
    RenderingDepthScope(const RenderingDepthScope&) = delete;
    RenderingDepthScope& operator=(const RenderingDepthScope&) = delete;

private:
    RendererScene& m_Scene;
};
} // namespace

void SetRendererSceneOcclusionModule(RendererSceneOcclusionModule* module)
{
    s_OcclusionModule = module;
}

RendererScene& GetRendererScene()
{
    if (s_RendererScene == nullptr)
        s_RendererScene = VANTO_NEW(RendererScene, kMemRenderer)();
    return *s_RendererScene;
}

void CleanupRendererScene()
{
    VantoDelete(s_RendererScene, kMemRenderer);
    // Clearing the pointer lets the next GetRendererScene call build a new scene instead of
    // returning the deleted one.
    s_RendererScene = nullptr;
}

RendererScene::RendererScene()
    : m_IntermediateRenderers(std::make_unique<IntermediateRenderers>()), m_PendingRemovals(kMemDynamicArray),
      m_Entries(kMemDynamicArray), m_Bounds(kMemDynamicArray), m_Visibility(kMemDynamicArray),
      m_DirtyHandles(kMemDynamicArray)
{
}

RendererScene::~RendererScene()
{
    // The occlusion buffer was made by the module and must be given back to it.
    ResetStaticData();
}

void RendererScene::AfterCullingCallback(const int* staticIndices, int staticCount, const int* dynamicIndices,
                                         int dynamicCount)
{
    GetRendererScene().NotifyVisible(staticIndices, staticCount, dynamicIndices, dynamicCount);
}

// Returns the new handle, or -1 when refused. The caller has to store it, as nothing here writes
// it into the renderer.
int RendererScene::AddRenderer(Renderer& renderer)
{
    // A removal can wait in a list, but an addition has to return a handle at once, so it is
    // turned down instead.
    if (m_RenderingDepth > 0)
    {
        const GameObject* gameObject = renderer.GetGameObjectPtr();
        char message[512];
        // A very long object name is cut off to fit the buffer.
        std::snprintf(message, sizeof(message),
                      "Enabling or adding a Renderer during rendering; this is not allowed. Renderer '%s' will not "
                      "be added.",
                      gameObject != nullptr ? gameObject->GetName() : "<null>");
        ErrorStringObject(message, renderer.GetInstanceID());
        return -1;
    }
    const AABB bounds = renderer.GetWorldAABB();
    // Gives the renderer a previous matrix from the moment it joins, before the first
    // UpdatePreviousMatrices.
    renderer.UpdatePreviousMatrix();
    return AddEntry(&renderer, renderer.GetLayer(), bounds);
}

// The three arrays must grow together, since one handle indexes them all.
int RendererScene::AddEntry(BaseRenderer* renderer, int layer, const AABB& bounds)
{
    RendererSceneEntry entry;
    entry.renderer = renderer;
    entry.layer = layer;
    m_Entries.push_back(entry);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return static_cast<int>(m_Entries.size() - 1);
}

BaseRenderer* RendererScene::RemoveRenderer(int handle)
{
    if (handle < 0 || handle >= GetEntryCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Entries[handle].renderer;
    if (m_RenderingDepth > 0)
    {
        // The entry keeps its place and its pointer, so indices already handed out stay right. The
        // flag tells later loops not to touch the renderer, which the caller may destroy after
        // this returns.
        m_PendingRemovals.push_back(handle);
        m_Entries[handle].flags |= RendererSceneEntry::kRemovalPending;
        return renderer;
    }
    RemoveAt(handle);
    return renderer;
}

void RendererScene::RemoveAt(int handle)
{
    // Static handles must not shift, so the slot is emptied and stays. The arrays keep their
    // length.
    if (handle < m_StaticCount)
    {
        m_Visibility[handle] = 0;
        m_Entries[handle].renderer = nullptr;
        m_Entries[handle].flags &= ~(RendererSceneEntry::kDirty | RendererSceneEntry::kRemovalPending);
        return;
    }
    // A dynamic entry is replaced by the last one. With six entries, removing handle 3 moves entry
    // 5 into place 3, tells its renderer its new handle, and cuts the arrays to five.
    const int last = GetEntryCount() - 1;
    if (handle != last && m_Entries[last].renderer != nullptr)
    {
        m_Entries[handle] = m_Entries[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        // The dirty list still names the old place, so the new one is added; otherwise the moved
        // renderer would keep outdated bounds.
        if ((m_Entries[handle].flags & RendererSceneEntry::kDirty) != 0)
            m_DirtyHandles.push_back(handle);
        // An entry pending removal may hold a destroyed renderer: it is never read, and its pending removal
        // follows it to its new place.
        if ((m_Entries[handle].flags & RendererSceneEntry::kRemovalPending) != 0)
            std::replace(m_PendingRemovals.begin(), m_PendingRemovals.end(), last, handle);
        else if (Renderer* moved = AsRendererComponent(m_Entries[handle].renderer))
            moved->SetSceneHandle(handle);
    }
    m_Entries.resize_uninitialized(static_cast<size_t>(last));
    m_Bounds.resize_uninitialized(static_cast<size_t>(last));
    m_Visibility.resize_uninitialized(static_cast<size_t>(last));
}

void RendererScene::MarkDirty(int handle)
{
    if (handle < 0 || handle >= GetEntryCount())
        return;
    RendererSceneEntry& entry = m_Entries[handle];
    // The flag keeps a renderer that moves many times between updates from filling the list.
    if ((entry.flags & RendererSceneEntry::kDirty) != 0)
        return;
    m_DirtyHandles.push_back(handle);
    entry.flags |= RendererSceneEntry::kDirty;
}

void RendererScene::UpdateDirtyBounds()
{
    for (int handle : m_DirtyHandles)
    {
        // The arrays may have shrunk since this handle was marked.
        if (handle >= GetEntryCount())
            continue;
        RendererSceneEntry& entry = m_Entries[handle];
        // A handle can be listed twice, or name a slot since taken by a clean entry. The first
        // visit clears the flag and later ones stop here.
        if ((entry.flags & RendererSceneEntry::kDirty) == 0)
            continue;
        if (entry.renderer != nullptr && (entry.flags & RendererSceneEntry::kRemovalPending) == 0)
            m_Bounds[handle] = entry.renderer->GetWorldAABB();
        entry.flags &= ~RendererSceneEntry::kDirty;
    }
    m_DirtyHandles.clear();
}

void RendererScene::BeginRendering(bool begin)
{
    // A counter rather than a flag, so a notification scope inside a camera's rendering doesn't
    // end it early.
    m_RenderingDepth += begin ? 1 : -1;
}

void RendererScene::NotifyVisible(const int* staticIndices, int staticCount, const int* dynamicIndices,
                                  int dynamicCount)
{
    for (int i = 0; i < staticCount; ++i)
        if (staticIndices[i] >= 0 && staticIndices[i] < GetEntryCount())
            m_Visibility[staticIndices[i]] |= kVisibleNow;
    for (int i = 0; i < dynamicCount; ++i)
    {
        // Dynamic indices count from the end of the static part: with 10 static entries, dynamic
        // index 3 is handle 13.
        const int handle = dynamicIndices[i] + m_StaticCount;
        if (dynamicIndices[i] >= 0 && handle < GetEntryCount())
            m_Visibility[handle] |= kVisibleNow;
    }
    RenderingDepthScope depth(*this);
    const int count = GetEntryCount();
    for (int i = 0; i < count; ++i)
    {
        // A handler earlier in this loop may have removed (or destroyed) the renderer: its entry still points
        // at it until the removal is applied.
        if (m_Visibility[i] != kVisibleNow || !IsNotifiable(m_Entries[i]))
            continue;
        m_Entries[i].renderer->RendererBecameVisible();
        // Keeps a second camera in the same frame from notifying the renderer again.
        m_Visibility[i] |= kNotifiedThisFrame;
    }
}

bool RendererScene::IsNotifiable(const RendererSceneEntry& entry)
{
    return entry.renderer != nullptr && (entry.flags & RendererSceneEntry::kRemovalPending) == 0;
}

void RendererScene::EndFrameVisibility()
{
    {
        RenderingDepthScope depth(*this);
        const int count = GetEntryCount();
        for (int i = 0; i < count; ++i)
        {
            // Only the last-frame bit is left, so the renderer was seen then and by no camera
            // since.
            if (m_Visibility[i] == kVisibleLastFrame && IsNotifiable(m_Entries[i]))
                m_Entries[i].renderer->RendererBecameInvisible();
        }
        // This frame's bit moves into the last-frame place and the rest, including the notified
        // bit, is dropped. It must run after the loop above, which still needs the old bits.
        for (int i = 0; i < GetEntryCount(); ++i)
            m_Visibility[i] = static_cast<uint8_t>((m_Visibility[i] & kVisibleNow) << 1);
    }
    // Called outside the block, because it does nothing while the scope holds the depth above
    // zero.
    ApplyPendingRemovals();
}

void RendererScene::ApplyPendingRemovals()
{
    if (m_RenderingDepth > 0 || m_PendingRemovals.empty())
        return;
    std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
    // Highest first, so every handle still names its entry when its turn comes.
    for (size_t i = m_PendingRemovals.size(); i-- > 0;)
    {
        const int handle = m_PendingRemovals[i];
        // A handle queued twice is removed once. With 3, 3, 5 the order is 5, then 3, and the
        // second 3 is skipped; it would otherwise take out the entry just moved into place 3.
        if (i + 1 < m_PendingRemovals.size() && m_PendingRemovals[i + 1] == handle)
            continue;
        if (handle < GetEntryCount())
            RemoveAt(handle);
    }
    m_PendingRemovals.clear();
}

void RendererScene::BeforeCameraRender()
{
    // Both steps can move entries, so they come before the camera uses any handles.
    ApplyPendingRemovals();
    if (m_RebuildStaticOrder != 0)
    {
        m_RebuildStaticOrder = 0;
        RebuildStaticPart();
    }
}

void RendererScene::UpdatePreviousMatrices()
{
    for (RendererSceneEntry& entry : m_Entries)
        if (entry.renderer != nullptr)
            entry.renderer->UpdatePreviousMatrix();
}

void RendererScene::SwapEntries(int a, int b)
{
    std::swap(m_Entries[a], m_Entries[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    // A handle is an index, so both renderers must learn their new places.
    if (Renderer* renderer = AsRendererComponent(m_Entries[a].renderer))
        renderer->SetSceneHandle(a);
    if (Renderer* renderer = AsRendererComponent(m_Entries[b].renderer))
        renderer->SetSceneHandle(b);
}

void RendererScene::ResetStaticData()
{
    if (m_OcclusionVisibility != nullptr && s_OcclusionModule != nullptr)
        s_OcclusionModule->DestroyVisibilityBuffer(m_OcclusionVisibility);
    m_OcclusionVisibility = nullptr;
    m_OcclusionData = nullptr;
    // With a static count of zero every entry counts as dynamic.
    m_StaticCount = 0;
}

void RendererScene::RebuildStaticPart()
{
    // Runs first, while the dirty handles still name the entries they were recorded for.
    UpdateDirtyBounds();
    // Must come before the removals below: RemoveAt only empties static slots, and with the count
    // at zero it shrinks the arrays instead.
    ResetStaticData();
    for (RendererSceneEntry& entry : m_Entries)
        entry.staticPosition = -1;
    for (int i = 0; i < GetEntryCount();)
    {
        // The index stays after a removal, since another entry may have moved into this place. For
        // A, null, B, null the first pass at 1 drops the last slot, the second moves B to 1, and
        // then the loop goes on.
        if (m_Entries[i].renderer == nullptr)
            RemoveAt(i);
        else
            ++i;
    }
    // Without an occlusion module there is no baked data to order the static part by: it stays empty.
    if (s_OcclusionModule == nullptr)
        return;
}

SharedRendererScene::SharedRendererScene(MemLabelIdentifier label)
    : ThreadSharedObject(label), forwardLights(kMemTempJobAlloc)
{
}

SharedRendererScene::~SharedRendererScene()
{
    // Both waits come before the members are destroyed, as jobs may still be using them.
    SyncFence(fillFence);
    forwardLights.Sync();
}

SharedRendererScene& GetOrCreateSharedRendererScene(CullResults& results)
{
    // Built on first use and kept in the results, so later calls with the same results return the
    // same scene without building its nodes again.
    if (results.sharedScene == nullptr)
    {
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        scene->activeLights = results.activeLights;
        // Without a probe manager the scene's probes stay as constructed.
        if (const ReflectionProbeManager* probes = GetReflectionProbeManagerPtr())
            scene->reflectionProbes.CopyFrom(*probes);
        results.sharedScene = scene;
        BuildRenderNodes(MakeRenderNodeCullingData(results), kRenderNodePrepareCamera, scene->nodeQueue);
    }
    return *results.sharedScene;
}
