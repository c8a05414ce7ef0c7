#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/Component.h"

class SharedMeshData;
class SharedMeshRenderingData;
class RenderNodeQueue;
struct RenderNode;
struct RenderNodePreparationBlock;
struct PageAllocatorBuffer;

// One mesh draw as the device's buffer draw takes it.
using MeshDrawRange = DrawBuffersRange;

// A render node's draw data: references that keep a mesh's shared records alive while the frame is drawn.
struct SharedMeshHandles
{
    SharedMeshData* meshData = nullptr;
    SharedMeshData* additionalMeshData = nullptr;
    SharedMeshRenderingData* renderingData = nullptr;
    SharedMeshRenderingData* additionalRenderingData = nullptr;
    int32_t rendererInstanceID = 0;

    static void Acquire(SharedMeshHandles& handles, Mesh& mesh, Mesh* additional, int32_t rendererInstanceID);
    static void Release(SharedMeshHandles& handles);
};

// The draw set-up every mesh draw goes through. False (output cleared) without a vertex format or vertices.
bool SetupMeshDrawBuffers(const SharedMeshHandles& handles, uint32_t requestedChannels, MeshDrawBuffers& out,
                          bool keepIndexBuffer);
// Also picks the sub-mesh's range; materials beyond the sub-mesh count draw the last sub-mesh. A mesh without
// sub-meshes draws nothing.
bool GetSubMeshDrawRange(const SharedMeshHandles& handles, uint32_t requestedChannels, int subMesh,
                         MeshDrawBuffers& out, MeshDrawRange& range, bool keepIndexBuffer);

// Names the mesh its game object shows; the renderer of the same game object draws it.
class MeshFilter final : public Vanto::Component
{
public:
    explicit MeshFilter(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "MeshFilter"; }
    VANTO_DECLARE_TRANSFERS;

    void AwakeFromLoad(int32_t awakeMode) override;
    // The game object is being destroyed: its renderer forgets the mesh first.
    void WillDestroyComponent() override;

    void SetSharedMeshID(int32_t meshID);
    int32_t GetSharedMeshID() const { return m_Mesh; }
    // MeshFilter.mesh: this filter's private mesh, made on first ask and then kept as the filter's mesh.
    Mesh* GetInstantiatedMesh();
    void AssignMeshToRenderer();

    static void InitializeClass();

private:
    int32_t m_Mesh = 0;
};

// Draws its filter's mesh, one sub-mesh per material, optionally with a second mesh's extra vertex streams.
class MeshRenderer final : public Renderer
{
public:
    explicit MeshRenderer(MemLabelIdentifier label);
    ~MeshRenderer() override;
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "MeshRenderer"; }
    VANTO_DECLARE_TRANSFERS;

    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    void UpdateLocalAABB() override;
    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;

    // Outside culling (a command buffer drawing this renderer): the node index, -1 without a mesh.
    int AddAsRenderNode(RenderNodeQueue& queue);
    int32_t GetStaticBatchMeshInstanceID() const override;

    void SetSharedMeshID(int32_t meshID);
    int32_t GetSharedMeshID() const { return m_MeshID; }
    void SetAdditionalVertexStreamsID(int32_t meshID);
    int32_t GetAdditionalVertexStreamsID() const { return m_AdditionalVertexStreams; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    Mesh* GetCachedAdditionalMesh() const { return m_CachedAdditionalMesh; }
    void UpdateCachedMeshes();

    // Render-node builders of kind 1, registered at start-up. Each prepares the run of mesh renderers at the
    // block's cursor into the block's own slots, taking node data from the block's own allocator. The main-thread
    // form uploads pending mesh data and refreshes stale transforms first; the job form defers those renderers,
    // and those whose materials are not ready, to the main thread. Flag bit 1 fills light-probe data; bit 2 is a
    // shadow-caster pass. A refused page ends the block with no node left half-filled.
    static void PrepareRenderNodes(RenderNodePreparationBlock& block);
    static void PrepareRenderNodesJob(RenderNodePreparationBlock& block);

    static void InitializeClass();

private:
    static void OnMeshEvent(void* owner, int event);
    static void PrepareRenderNodeRun(RenderNodePreparationBlock& block, bool onJob);
    // Points the node at its mesh handles and draw callbacks. False, with the node left undrawable, when the
    // allocator refuses a page.
    bool FillMeshNodeData(RenderNode& node, PageAllocatorBuffer& allocator);

    Mesh* m_CachedMesh = nullptr;
    Mesh* m_CachedAdditionalMesh = nullptr;
    MeshUserNode m_MeshUser;
    MeshUserNode m_AdditionalMeshUser;
    int32_t m_MeshID = 0;
    int32_t m_AdditionalVertexStreams = 0;
};
