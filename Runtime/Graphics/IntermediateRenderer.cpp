/*
 * Holds the one-frame renderers that need no component: their set-up, their property sheets, the
 * lists that own them and the switch for their block pools. A renderer is initialized, then added
 * to a list, which copies its layer and world bounds for culling and later destroys it through
 * Clear. The pools must exist before a renderer is made and must outlive every list entry, so
 * shutdown empties the global list and each camera's list before destroying them. Sheets are
 * reference counted, which lets other holders keep old values after a renderer changes or goes.
 */
#include "Runtime/Graphics/IntermediateRenderer.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
bool s_PoolsCreated = false;
} // namespace

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t material, int layer,
                                      int castShadows, bool receiveShadows)
{
    m_Material = material;
    // The unsigned cast catches negative layers too: -1 becomes 4294967295, which is above 31, so
    // it ends up as layer 0 just as 40 does.
    m_Layer = static_cast<uint32_t>(layer) > 31u ? 0 : layer;
    SetCastShadows(castShadows & 3);
    SetReceiveShadows(receiveShadows);
    SetMotionVectors(0);
    SetFlagField(9, 1u, 0u);
    m_WorldMatrix = matrix;
    m_PreviousWorldMatrix = matrix;
    m_TransformType = ComputeMatrixScaleType(matrix, 1e-5f);
    m_LocalAABB = localBounds;
    TransformAABB(localBounds, matrix, m_WorldAABB);
    RendererBecameVisible();
    ClearDirtyBytes();
}

IntermediateRenderer::~IntermediateRenderer()
{
    RendererBecameInvisible();
    SetPropertyBlock(nullptr);
    // The own sheet can carry two references from this renderer, one as property block and one as
    // own sheet, so both are dropped.
    if (m_OwnSheet != nullptr)
        m_OwnSheet->Release();
}

void IntermediateRenderer::SetPropertyBlock(ShaderPropertySheet* sheet)
{
    ShaderPropertySheet*& block = m_Settings.propertyBlock;
    // Returning early matters when the block holds the last reference: releasing it first would
    // destroy the sheet about to be set.
    if (sheet == block)
        return;
    if (block != nullptr)
        block->Release();
    block = sheet;
    if (block != nullptr)
        block->AddRef();
}

void IntermediateRenderer::CopyPropertyBlock(const ShaderPropertySheet& sheet)
{
    ShaderPropertySheet copy(kMemTempAlloc, sheet);
    // Hashing a temporary copy leaves the caller's sheet untouched; the result is compared with
    // the hash stored when the own sheet was last filled.
    const uint32_t hash = copy.ComputeHash();
    if (m_OwnSheet == nullptr || m_OwnSheet->GetHash() != hash)
    {
        ShaderPropertySheet& own = GetOwnSheetForWrite();
        own.CopyFrom(sheet);
        own.ComputeHash();
    }
    SetPropertyBlock(m_OwnSheet);
}

ShaderPropertySheet& IntermediateRenderer::GetOwnSheetForWrite()
{
    // A count of 1 means nobody else sees the sheet, so it can be written in place.
    if (m_OwnSheet != nullptr && m_OwnSheet->GetRefCount() != 1)
    {
        ShaderPropertySheet* copy = VANTO_NEW(ShaderPropertySheet, kMemTempJobAlloc)(kMemTempJobAlloc, *m_OwnSheet);
        m_OwnSheet->Release();
        m_OwnSheet = copy;
    }
    if (m_OwnSheet == nullptr)
        m_OwnSheet = VANTO_NEW(ShaderPropertySheet, kMemTempJobAlloc)(kMemTempJobAlloc);
    return *m_OwnSheet;
}

IntermediateRenderers::IntermediateRenderers() : m_Entries(kMemDynamicArray), m_Bounds(kMemDynamicArray) {}

void IntermediateRenderers::Add(IntermediateRenderer& renderer)
{
    RendererSceneEntry entry;
    entry.renderer = &renderer;
    entry.layer = renderer.GetLayer();
    m_Entries.push_back(entry);
    m_Bounds.push_back(renderer.GetWorldAABB());
}

void IntermediateRenderers::Clear(int from)
{
    if (from < 0)
        from = 0;
    const size_t keep = static_cast<size_t>(from);
    for (size_t i = keep; i < m_Entries.size(); ++i)
        static_cast<IntermediateRenderer*>(m_Entries[i].renderer)->Destroy();
    // Only shrinking is allowed here: an index past the end would otherwise grow both arrays with
    // uninitialized entries.
    if (keep < m_Entries.size())
    {
        m_Entries.resize_uninitialized(keep);
        m_Bounds.resize_uninitialized(keep);
    }
}

IntermediateRenderers& GetGlobalIntermediateRenderers()
{
    return GetRendererScene().GetIntermediateRenderers();
}

void ClearGlobalIntermediateRenderers()
{
    GetGlobalIntermediateRenderers().Clear(0);
}

void CreateIntermediateRendererPools()
{
    if (s_PoolsCreated)
        return;
    MeshIntermediateRenderer::CreatePool();
    CanvasBatchIntermediateRenderer::CreatePool();
    s_PoolsCreated = true;
}

void DestroyIntermediateRendererPools()
{
    if (!s_PoolsCreated)
        return;
    // Every listed renderer lives in a pool block: the lists go first, the cameras' own included.
    ClearGlobalIntermediateRenderers();
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Camera, cameras, false);
    for (Object* camera : cameras)
        static_cast<Camera*>(camera)->GetIntermediateRenderers().Clear(0);
    MeshIntermediateRenderer::DestroyPool();
    CanvasBatchIntermediateRenderer::DestroyPool();
    s_PoolsCreated = false;
}

bool HasIntermediateRendererPools()
{
    return s_PoolsCreated;
}
