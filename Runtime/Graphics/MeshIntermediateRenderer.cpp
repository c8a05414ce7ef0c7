/*
 * Creates pooled renderers that each draw one sub-mesh with a given matrix and material, and fills
 * render nodes for them that use the same draw callbacks as MeshBatchDrawing. CreatePool has to
 * run before Create can succeed; Create attaches the mesh and registers the renderer with a camera
 * or the global list, and Destroy gives its block back. The mesh is not owned: a user node linked
 * into it reports its deletion, after which the renderer stays but adds no nodes.
 */
#include "Runtime/Graphics/MeshIntermediateRenderer.h"

#include <new>

#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/MeshBatchDrawing.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderNodePreparation.h"

namespace
{
constexpr uint32_t kPoolChunkBytes = 65536;
FixedBlockPool* s_Pool = nullptr;
} // namespace

MeshIntermediateRenderer::MeshIntermediateRenderer()
{
    // Filled in before AttachMesh links the node, so that an event from the mesh can find its
    // renderer.
    m_MeshUser.owner = this;
    m_MeshUser.notify = &MeshIntermediateRenderer::OnMeshEvent;
}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    // The node lives inside this object and must be unlinked before the block returns to the pool,
    // or the mesh would notify reused memory.
    Mesh::RemoveUser(m_MeshUser);
}

MeshIntermediateRenderer* MeshIntermediateRenderer::Create(const Matrix4x4f& matrix, Mesh* mesh, int32_t material,
                                                           int layer, int castShadows, bool receiveShadows,
                                                           int subMeshIndex, Camera* camera)
{
    void* block = s_Pool != nullptr ? s_Pool->Allocate() : nullptr;
    // Covers both a pool not yet created and a failed allocation; nothing is attached or
    // registered at this point, so there is nothing to undo.
    if (block == nullptr)
        return nullptr;
    auto* renderer = new (block) MeshIntermediateRenderer();
    renderer->AttachMesh(mesh, subMeshIndex);
    // Node filling runs on job workers: the mesh's pending changes reach the device here, on the main thread.
    if (mesh != nullptr && (mesh->GetFlags() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) != 0)
        mesh->UploadToDevice();
    // A null mesh is accepted and gives zero bounds.
    renderer->Initialize(matrix, mesh != nullptr ? mesh->GetBounds() : AABB::zero, material, layer, castShadows,
                         receiveShadows);
    (camera != nullptr ? camera->GetIntermediateRenderers() : GetGlobalIntermediateRenderers()).Add(*renderer);
    return renderer;
}

void MeshIntermediateRenderer::AttachMesh(Mesh* mesh, int subMeshIndex)
{
    m_Mesh = mesh;
    if (mesh != nullptr)
        mesh->AddUser(m_MeshUser);
    const int subMeshCount = mesh != nullptr ? static_cast<int>(mesh->GetSubMeshCount()) : 0;
    // An index out of range falls back to the first sub-mesh: with three sub-meshes, both -1 and 3
    // become 0.
    m_SubMeshIndex = subMeshIndex >= 0 && subMeshIndex < subMeshCount ? subMeshIndex : 0;
}

void MeshIntermediateRenderer::OnMeshEvent(void* owner, int event)
{
    // The mesh unlinks every user as it goes; a renderer without its mesh adds no node.
    if (event == MeshUserNode::kDeleted)
        static_cast<MeshIntermediateRenderer*>(owner)->m_Mesh = nullptr;
}

int MeshIntermediateRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    if (m_Mesh == nullptr)
        return -1;
    const int index = BaseRenderer::FillRenderNode(queue, entry);
    RenderNode& node = queue.GetNode(index);
    node.meshID = m_Mesh->GetInstanceID();
    // The zero count keeps the node off the static path in DrawMeshBatch, leaving dynamic batching
    // or a single draw.
    node.settings.staticBatchInfo = {static_cast<uint16_t>(m_SubMeshIndex), 0};
    auto* handles =
        static_cast<SharedMeshHandles*>(ReserveNodeDrawData(queue, entry, index, sizeof(SharedMeshHandles)));
    if (handles == nullptr)
        return -1;
    // The reserved storage is raw memory, so the handles are constructed before Acquire fills
    // them.
    new (handles) SharedMeshHandles();
    SharedMeshHandles::Acquire(*handles, *m_Mesh, nullptr, 0);
    node.customData = handles;
    node.drawCallback = &DrawMeshRenderNode;
    node.batchedDrawCallback = &DrawMeshBatch;
    node.cleanupCallback = &ReleaseMeshRenderNodeData;
    node.batchFlags = 3;
    return index;
}

void MeshIntermediateRenderer::Destroy()
{
    // Placement new in Create calls for an explicit destructor call. The pool must still exist
    // here, and the renderer may not be touched afterwards.
    this->~MeshIntermediateRenderer();
    s_Pool->Deallocate(this);
}

void MeshIntermediateRenderer::CreatePool()
{
    // Repeated calls keep the existing pool. Blocks have exactly this class's size, so a larger
    // derived class would not fit.
    if (s_Pool == nullptr)
        s_Pool = VANTO_NEW(FixedBlockPool, kMemPoolAlloc)("MeshIntermediateRenderer", sizeof(MeshIntermediateRenderer),
                                                          kPoolChunkBytes, kMemPoolAlloc, 16);
}

void MeshIntermediateRenderer::DestroyPool()
{
    if (s_Pool == nullptr)
        return;
    VantoDelete(s_Pool, kMemPoolAlloc);
    // Cleared so that Create returns null from now on and CreatePool can build a new pool.
    s_Pool = nullptr;
}

FixedBlockPool* MeshIntermediateRenderer::GetPool()
{
    return s_Pool;
}
