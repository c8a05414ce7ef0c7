#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"

class BaseRenderer;
class Camera;
class LightProbes;
class ShaderPropertySheet;
class SharedMaterialData;
class Transform;
class PageAllocator;
struct PageAllocatorBuffer;
struct RenderNode;
class RenderNodeQueue;

// Renderer kinds (flag bits 0-5). Kinds 0 to 8 are components with an instance identifier and a game object.
enum RendererKind : uint32_t
{
    kRendererKindMesh = 1,
    kRendererKindSprite = 3,
    kRendererKindTrail = 5,
    kRendererKindParticleSystem = 7,
    kRendererKindBillboard = 8,
    kRendererKindIntermediate = 9,
    kRendererKindCount = 10,
};

struct StaticBatchInfo
{
    uint16_t firstSubMesh = 0;
    uint16_t subMeshCount = 0; // 0: not statically batched

    static const char* GetTypeString() { return "StaticBatchInfo"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstSubMesh, "firstSubMesh");
        transfer.Transfer(subMeshCount, "subMeshCount");
    }
};

// The result of a light-probe interpolation, ending with the tetrahedron it was found in (-1 none).
struct LightProbeSample
{
    float weights[4] = {0, 0, 0, 0};
    int32_t probeIndices[4] = {-1, -1, -1, -1};
    int32_t tetrahedronIndex = -1;
};

// The settings a render node copies from its renderer, in the renderer's order, as one run of bytes.
struct RendererSettingsBlock
{
    StaticBatchInfo staticBatchInfo;
    uint32_t sortingKey = 0x80008000u;
    ShaderPropertySheet* propertyBlock = nullptr; // a reference is held by whoever holds the block
    Vector4f lightmapST{1, 1, 0, 0};
    Vector4f dynamicLightmapST{1, 1, 0, 0};
    uint16_t lightmapIndex = 0xFFFF;
    uint16_t dynamicLightmapIndex = 0xFFFF;
    int32_t lightProbeHint = -1;
    uint32_t flags = 0;
};

// The drawing half of everything drawable: what culling and drawing read without touching the component.
class BaseRenderer
{
public:
    // Flag word fields.
    static constexpr uint32_t kKindMask = 0x3F;
    static constexpr int kCastShadowsShift = 6;
    static constexpr uint32_t kReceiveShadowsBit = 1u << 8;
    static constexpr uint32_t kHasLastPositionDataBit = 1u << 9;
    static constexpr int kMotionVectorsShift = 10;
    static constexpr uint32_t kVisibleBit = 1u << 12;
    static constexpr uint32_t kFixedLightProbeBit = 1u << 13;
    static constexpr int kReflectionProbeUsageShift = 14;
    static constexpr int kLightProbeUsageShift = 16;

    explicit BaseRenderer(uint32_t kind);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Virtual operations, in slot order.
    virtual int FillRenderNode(RenderNodeQueue& queue, struct RenderNodeCullEntry& entry);
    virtual void RendererWillRender();
    virtual void RendererBecameVisible() { m_Settings.flags |= kVisibleBit; }
    virtual void RendererBecameInvisible() { m_Settings.flags &= ~kVisibleBit; }
    virtual int GetLayer() const = 0;
    virtual int GetMaterialCount() const = 0;
    virtual int32_t GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int materialIndex) const { return materialIndex; }
    virtual bool AnswersFalse() const { return false; }
    virtual void UpdatePreviousMatrix() { m_PreviousWorldMatrix = m_WorldMatrix; }
    virtual void UpdateTransformInfo() = 0;
    // The owning component's instance identifier; 0 for kinds above 8.
    virtual int32_t GetRendererInstanceID() const { return 0; }
    // The mesh of the static batch the renderer draws from, 0 when it draws none.
    virtual int32_t GetStaticBatchMeshInstanceID() const { return 0; }

    // Refreshes first when a dirty byte is set.
    const AABB& GetWorldAABB();
    const AABB& GetLocalAABB();
    // Without the refresh, for culling jobs that run after the scene brought every bound up to date.
    const AABB& PeekLocalAABB() const { return m_LocalAABB; }
    void RefreshTransformInfoIfDirty();

    // which: 0 static, 1 dynamic. -1 is "none"; beyond 65535 is refused with an error and stored as none.
    void SetLightmapIndex(int which, int value);
    int GetLightmapIndex(int which) const
    {
        return which == 0 ? m_Settings.lightmapIndex : m_Settings.dynamicLightmapIndex;
    }
    void SetLightmapST(int which, const Vector4f& scaleOffset);
    const Vector4f& GetLightmapST(int which) const
    {
        return which == 0 ? m_Settings.lightmapST : m_Settings.dynamicLightmapST;
    }

    uint32_t GetKind() const { return m_Settings.flags & kKindMask; }
    uint32_t GetFlags() const { return m_Settings.flags; }
    int GetCastShadows() const { return static_cast<int>((m_Settings.flags >> kCastShadowsShift) & 3u); }
    void SetCastShadows(int mode) { SetFlagField(kCastShadowsShift, 3u, static_cast<uint32_t>(mode)); }
    bool GetReceiveShadows() const { return (m_Settings.flags & kReceiveShadowsBit) != 0; }
    void SetReceiveShadows(bool on) { SetFlagField(8, 1u, on ? 1u : 0u); }
    int GetMotionVectors() const { return static_cast<int>((m_Settings.flags >> kMotionVectorsShift) & 3u); }
    void SetMotionVectors(int mode) { SetFlagField(kMotionVectorsShift, 3u, static_cast<uint32_t>(mode)); }
    bool IsVisibleFlagSet() const { return (m_Settings.flags & kVisibleBit) != 0; }
    int GetReflectionProbeUsage() const
    {
        return static_cast<int>((m_Settings.flags >> kReflectionProbeUsageShift) & 3u);
    }
    void SetReflectionProbeUsage(int mode)
    {
        SetFlagField(kReflectionProbeUsageShift, 3u, static_cast<uint32_t>(mode));
    }
    int GetLightProbeUsage() const { return static_cast<int>((m_Settings.flags >> kLightProbeUsageShift) & 3u); }
    void SetLightProbeUsage(int mode) { SetFlagField(kLightProbeUsageShift, 3u, static_cast<uint32_t>(mode)); }
    void SetFixedLightProbe(int probeIndex);

    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const Matrix4x4f& GetPreviousWorldMatrix() const { return m_PreviousWorldMatrix; }
    int GetTransformType() const { return m_TransformType; }
    const StaticBatchInfo& GetStaticBatchInfo() const { return m_Settings.staticBatchInfo; }
    uint32_t GetSortingKey() const { return m_Settings.sortingKey; }
    ShaderPropertySheet* GetPropertyBlock() const { return m_Settings.propertyBlock; }
    int32_t GetLightProbeHint() const { return m_Settings.lightProbeHint; }
    void SetLightProbeHint(int32_t hint) { m_Settings.lightProbeHint = hint; }
    int32_t GetLightProbeVolumeOverride() const { return m_LightProbeVolumeOverride; }
    void SetLightProbeVolumeOverride(int32_t gameObjectID) { m_LightProbeVolumeOverride = gameObjectID; }
    int32_t GetProbeAnchor() const { return m_ProbeAnchor; }
    void SetProbeAnchor(int32_t transformID) { m_ProbeAnchor = transformID; }

    bool IsTransformDirty() const { return m_TransformDirty != 0; }
    bool IsBoundsDirty() const { return m_BoundsDirty != 0; }
    void SetTransformDirty() { m_TransformDirty = 1; }
    void SetBoundsDirty() { m_BoundsDirty = 1; }

    // The pieces of a node fill, also called by kinds that fill their nodes themselves.
    static void FillNodeCommonData(BaseRenderer& renderer, RenderNode& node, float lodFade);
    static void FillNodeProbeData(BaseRenderer& renderer, const LightProbes* lightProbes, RenderNode& node);
    static bool FillNodeMaterials(BaseRenderer& renderer, PageAllocatorBuffer& scratch, RenderNode& node);
    // Worker-thread form: false (with every reference taken released) when a material is not ready.
    static bool FillNodeMaterialsIfReady(BaseRenderer& renderer, PageAllocatorBuffer& scratch, RenderNode& node);

    // Will-render callbacks, one array per kind: (renderers, count, camera or null, world-to-camera matrix).
    using WillRenderCallback = void (*)(BaseRenderer* const* renderers, int count, Camera* camera,
                                        const Matrix4x4f& worldToCamera);
    static void RegisterWillRenderCallback(uint32_t kind, WillRenderCallback callback);
    static void UnregisterWillRenderCallback(uint32_t kind, WillRenderCallback callback);
    static bool HasWillRenderCallbacks(uint32_t kind);
    static void InvokeWillRenderCallbacks(uint32_t kind, BaseRenderer* const* renderers, int count, Camera* camera,
                                          const Matrix4x4f& worldToCamera);

protected:
    void SetFlagField(int shift, uint32_t mask, uint32_t value)
    {
        m_Settings.flags = (m_Settings.flags & ~(mask << shift)) | ((value & mask) << shift);
    }
    void ClearDirtyBytes()
    {
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
    }

    Matrix4x4f m_WorldMatrix = Matrix4x4f::identity;
    Matrix4x4f m_PreviousWorldMatrix = Matrix4x4f::identity;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    int m_TransformType = 0;
    RendererSettingsBlock m_Settings;
    uint8_t m_TransformDirty = 1;
    uint8_t m_BoundsDirty = 1;
    int32_t m_LightProbeVolumeOverride = 0; // PPtr<GameObject>
    int32_t m_ProbeAnchor = 0;              // PPtr<Transform>
};

// One material of a node: shared data with a reference held, and its custom queue (-1 none or empty slot).
struct RenderNodeMaterial
{
    SharedMaterialData* sharedData = nullptr;
    int32_t customRenderQueue = -1;
};

// A node of the queue drawn with one sub-mesh.
struct RenderNodeReference
{
    uint32_t nodeIndex;
    uint32_t subMeshIndex;
};

class InstancingLayout;

// What a batch-draw callback is handed: consecutive nodes that share one material pass, each with its sub-mesh.
struct RenderNodeBatch
{
    const RenderNodeReference* items = nullptr;
    int count = 0;
    // The pass and the caller allow meshes to be transformed into one buffer on the CPU.
    bool dynamicBatching = false;
    // The pass's per-instance layout; null when the pass does not draw instanced.
    const InstancingLayout* instancing = nullptr;
};

// One visible renderer for one camera: everything the render loops need, read on any thread without
// looking back at the renderer. Holds a reference on its property block and on each material's data.
struct RenderNode
{
    using DrawCallback = void (*)(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh);
    using BatchedDrawCallback = void (*)(const RenderNode* nodes, const RenderNodeBatch& batch,
                                         const uint32_t* channels);
    using CleanupCallback = void (*)(RenderNode* nodes, int nodeIndex);

    Matrix4x4f worldMatrix;
    Matrix4x4f previousWorldMatrix;
    AABB worldAABB;
    AABB localAABB;
    int32_t transformType = 0;
    RendererSettingsBlock settings;
    int32_t isCallbackNode = 0;
    int32_t layer = 0; // the render queue for callback nodes
    int32_t materialCount = 0;
    int32_t meshID = 0;
    float lodFade = 0.0f;
    uint32_t propertyBlockHashLow = 0;
    uint32_t propertyBlockHashHigh = 0;
    uint16_t lightProbeProxyVolumeIndex = 0xFFFF;
    uint16_t kindData = 0;
    int16_t fixedReflectionProbeIndex = -1;
    int16_t fixedReflectionProbeImportance = -1;
    AABB reflectionProbeSampleBounds;
    LightProbeSample lightProbeSample;
    RenderNodeMaterial* materials = nullptr;
    void* customData = nullptr;
    DrawCallback drawCallback = nullptr;
    void* secondCallback = nullptr;
    BatchedDrawCallback batchedDrawCallback = nullptr;
    CleanupCallback cleanupCallback = nullptr;
    int32_t batchFlags = 0;
    // Subtracted from the node's transparency sort distance (a particle renderer's sorting fudge).
    float distanceOffset = 0.0f;
    // The renderer component's identifier, by which it is found again (none once destroyed). A node keeps no
    // pointer to its renderer: a script may destroy the renderer while the node is queued.
    int32_t rendererInstanceID = 0;

    int GetLightProbeUsage() const
    {
        return static_cast<int>((settings.flags >> BaseRenderer::kLightProbeUsageShift) & 3u);
    }
    int GetReflectionProbeUsage() const
    {
        return static_cast<int>((settings.flags >> BaseRenderer::kReflectionProbeUsageShift) & 3u);
    }
    int GetCastShadows() const { return static_cast<int>((settings.flags >> BaseRenderer::kCastShadowsShift) & 3u); }
    uint64_t GetPropertyBlockHash() const { return (uint64_t(propertyBlockHashHigh) << 32) | propertyBlockHashLow; }

    // Clears the reflection- and light-probe usage bits; no proxy volume, no fixed reflection probe.
    static void ClearProbeUsage(RenderNode& node);
};

// What the scene culling hands the fill for one visible renderer.
struct RenderNodeCullEntry
{
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
    uint32_t nodeIndex = 0;
    PageAllocatorBuffer* scratch = nullptr;
    // The scene's light probes for this cull; none samples nothing but the ambient probe.
    const LightProbes* lightProbes = nullptr;
};

// A node the renderers append after the visible ones, drawn by its own callback when the render loop reaches its
// render queue. `passContext` is the drawing slice's ShaderPassContext.
struct RenderNodeExtra
{
    using Callback = void (*)(int32_t queue, int nodeIndex, void* passContext, void* userData);

    int32_t queue = 2000;
    int32_t kind = 1; // only kind 1 is drawn by the forward loop
    Callback callback = nullptr;
    void* userData = nullptr;
};

// The nodes of one camera and the per-node data they point into. Clearing calls each node's cleanup
// callback, then releases the references the node holds.
class RenderNodeQueue
{
public:
    RenderNodeQueue();
    ~RenderNodeQueue();
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;

    // A fresh node at the end; its index.
    int AddNode();
    // Drops the last node with the references it holds (a fill that could not finish).
    void RemoveLastNode();
    int GetNodeCount() const;
    RenderNode& GetNode(int index);
    const RenderNode& GetNode(int index) const;
    const RenderNode* GetNodes() const;
    RenderNode* GetNodes();
    PageAllocatorBuffer& GetScratch();
    PageAllocator& GetPageAllocator();
    // Runs the node's cleanup callback and releases what it holds; the slot stays (to be overwritten).
    void ReleaseNodeReferences(int index);
    // Sets the node count without constructing nodes: the preparation writes every slot it keeps.
    void ResizeNodesUninitialized(int count);
    // Nodes written by the renderer preparation, and projector nodes appended after them.
    int GetPreparedCount() const { return m_PreparedCount; }
    void SetPreparedCount(int count) { m_PreparedCount = count; }
    int GetProjectorCount() const { return m_ProjectorCount; }
    void SetProjectorCount(int count) { m_ProjectorCount = count; }
    // Extra nodes, in the order they were appended; extra node i has node index GetNodeCount() + i.
    void AddExtraNode(const RenderNodeExtra& extra);
    int GetExtraNodeCount() const;
    const RenderNodeExtra& GetExtraNode(int index) const;
    // Bump-allocates `bytes` of per-node data for this frame's nodes (16-byte aligned).
    void* AllocateNodeData(uint32_t bytes);
    void Clear();

private:
    struct Impl;
    Impl* m_Impl;
    int m_PreparedCount = 0;
    int m_ProjectorCount = 0;
};

// The render loops hand a node's world matrix to the device with this before drawing it.
void SetWorldMatrixAndTypeOnDevice(const Matrix4x4f& matrix, int transformType);

// What renderers need of materials, which live in a higher area: that area fills these in when it starts.
struct RendererMaterialFunctions
{
    // The slot material's shared data (a reference added) and custom queue; the blank material's data and -1
    // for 0 or an identifier that is no material. With `readyOnly` (worker threads) only a material already in
    // memory and built counts: false then for any other.
    bool (*acquire)(int32_t materialID, bool readyOnly, RenderNodeMaterial& out) = nullptr;
    void (*release)(SharedMaterialData* data) = nullptr;
    // The owner's own instance of the material (of the default "Standard" material for 0); its identifier,
    // 0 when none can be made. The material itself when it already belongs to the owner.
    int32_t (*createInstance)(int32_t materialID, const class Object& owner, uint32_t flags) = nullptr;
    // Whether the material has the property; when it does, `out` is its vector value (`vector`) or its float
    // value in x. False for an identifier that is no material.
    bool (*readProperty)(int32_t materialID, int32_t propertyID, bool vector, Vector4f& out) = nullptr;
    // Switches a shader keyword on the material; nothing for an identifier that is no material.
    void (*setKeyword)(int32_t materialID, const char* keyword, bool enabled) = nullptr;
};
void SetRendererMaterialFunctions(const RendererMaterialFunctions& functions);
const RendererMaterialFunctions& GetRendererMaterialFunctions();
void ReleaseRenderNodeMaterial(SharedMaterialData* data);

// Raw bytes reserved at the end of a page buffer, beginning a new page (at least 32768 bytes) when they
// do not fit.
void* ReservePageBufferBytes(PageAllocatorBuffer& buffer, uint32_t bytes);
// Bytes for the draw data of the node `index` just filled, from the entry's scratch buffer or, without one, the
// queue's; nullptr when no page is left, and then the node has dropped what it holds.
void* ReserveNodeDrawData(RenderNodeQueue& queue, const RenderNodeCullEntry& entry, int index, uint32_t bytes);
