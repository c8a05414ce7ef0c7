#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Objects/Component.h"

class Transform;
class LODGroup;
class ShaderPropertySheet;

// The component base of every drawable kind: the materials, the per-renderer property overrides, the
// sorting key and static batching, and membership of the renderer scene exactly while it should be drawn.
class Renderer : public Vanto::Component, public BaseRenderer
{
public:
    explicit Renderer(MemLabelIdentifier label, uint32_t kind = 0);
    ~Renderer() override;

    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Renderer"; }
    VANTO_DECLARE_TRANSFERS;

    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesDidChange(int32_t supportedMessages) override;
    void Deactivate(DeactivateOperation operation) override;
    bool HasEnabledFlag() const override { return true; }
    bool GetEnabled() const override { return m_Enabled != 0; }
    void SetEnabled(bool enabled) override;

    // Component-side virtual operations.
    virtual void BecameVisible();
    virtual void BecameInvisible();
    virtual void UpdateLocalAABB() {}
    virtual void UpdateRenderer();
    void AddToScene();
    void RemoveFromScene();

    // BaseRenderer operations answered through the component.
    void RendererBecameVisible() override { BecameVisible(); }
    void RendererBecameInvisible() override { BecameInvisible(); }
    int GetLayer() const override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    int32_t GetMaterial(int index) const override { return m_Materials[static_cast<size_t>(index)]; }
    int GetSubsetIndex(int materialIndex) const override;
    void UpdateTransformInfo() override;
    int32_t GetRendererInstanceID() const override { return GetInstanceID(); }

    // Scene membership.
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    void UpdateRendererState(bool drawable);
    bool IsDrawable() const { return m_Drawable != 0; }

    // Materials.
    void SetMaterialCount(int count);
    void SetMaterial(int32_t materialID, int index) { m_Materials[static_cast<size_t>(index)] = materialID; }
    const dynamic_array<int32_t>& GetMaterials() const { return m_Materials; }
    // The renderer's own copy of the slot's material, made on first use (a "Standard" instance beyond the slots).
    Object* GetMaterialInstance(int index, uint32_t flags = 0);

    // Property overrides.
    ShaderPropertySheet& GetPropertySheetForWrite();
    void CopyPropertyBlock(const ShaderPropertySheet& sheet);
    void ReleasePropertyBlock();

    void SetDirty();
    void ClearStaticBatchInfo();
    void SetStaticBatchInfo(uint16_t firstSubMesh, uint16_t subMeshCount);
    int32_t GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(int32_t transformID) { m_StaticBatchRoot = transformID; }
    Transform& GetTransformForBatching() const;

    bool IsVisible() const { return IsVisibleFlagSet(); }

    // The LOD group listing this renderer; its group index and level mask reach the scene entry at the next
    // refresh.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group);

    // Sorting.
    void SetSortingLayerID(int32_t id);
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingOrder(int32_t order);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }

    // The two global lists: renderers waiting to be (re)processed and those refreshed every frame.
    void SetInGlobalRendererList(bool on);
    bool IsInGlobalRendererList() const { return m_ListLinked; }
    void QueuePending();
    static void ProcessPendingRenderers(bool includePerFrame);

    // Kept for the bounds queries: local bounds set directly, world bounds follow at the next refresh.
    void SetLocalAABB(const AABB& bounds);
    bool IsTransformInfoStale() const { return IsTransformDirty() || IsBoundsDirty(); }
    void SetTransformInfoStale() { SetTransformDirty(); }
    void ClearTransformInfoStale() { ClearDirtyBytes(); }

    static void InitializeClass();
    static void CleanupClass();
    // The transform used for statically batched renderers without a root.
    static Transform* GetIdentityTransform();

protected:
    // The base fill, then the kind's draw data through `fillKind(node, allocator)`, false when the allocator
    // refused a page: the node goes with what it holds, and the answer is -1.
    template <typename FillKind>
    int FillRenderNodeWith(RenderNodeQueue& queue, RenderNodeCullEntry& entry, FillKind&& fillKind)
    {
        const int index = Renderer::FillRenderNode(queue, entry);
        PageAllocatorBuffer& allocator = entry.scratch != nullptr ? *entry.scratch : queue.GetScratch();
        if (!fillKind(queue.GetNode(index), allocator))
        {
            queue.ReleaseNodeReferences(index);
            return -1;
        }
        return index;
    }
    // Outside culling (a command buffer drawing the renderer): a node at the end of the queue filled by
    // FillRenderNode; -1, with no node left behind, when it answers -1.
    int AddRenderNodeOutsideCulling(RenderNodeQueue& queue);

    // The world matrix and transform type from the transform when it changed, the local bounds when they are
    // stale, then the world bounds. `scaleKind` (0 to 7) replaces the type's low three bits unless it is -1;
    // `exactBounds` bounds the transformed box's corners rather than its extents.
    void RefreshTransformAndBounds(int scaleKind, bool exactBounds);

private:
    friend struct RendererListAccess;
    void RecomputeSortingKey();
    void UnlinkFromList();

    int m_SceneHandle = -1;
    dynamic_array<int32_t> m_Materials;
    int32_t m_StaticBatchRoot = 0;
    LODGroup* m_LODGroup = nullptr; // maintained by the LOD group that lists this renderer
    Renderer* m_ListPrev = nullptr;
    Renderer* m_ListNext = nullptr;
    bool m_ListLinked = false;
    bool m_OnPerFrameList = false;
    uint8_t m_Enabled = 1;
    uint8_t m_Drawable = 1;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayerValue = 0;
};

// The sorting key of a layer value and an order.
inline uint32_t MakeRendererSortingKey(int16_t layerValue, int16_t order)
{
    return (uint32_t(uint16_t(layerValue) ^ 0x8000u) << 16) | uint16_t(int32_t(order) + 32768);
}

// True when all six components are finite.
bool IsAABBFinite(const AABB& bounds);
