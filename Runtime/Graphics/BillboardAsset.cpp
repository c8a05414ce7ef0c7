/*
 * Keeps a billboard's outline, atlas rectangles and sizes, and turns them into a reference-counted
 * drawable form that render nodes share. Construction, loading and SetGeometry all end in
 * RebuildRenderData, which fills a new form and swaps it in instead of editing the one in use. The
 * material stays outside that form as an identifier, resolved on request.
 */
#include "Runtime/Graphics/BillboardAsset.h"

#include "Runtime/Graphics/BillboardRendering.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"

BillboardAsset::BillboardAsset(MemLabelIdentifier label)
    : NamedObject(label), m_ImageTexCoords(label), m_Vertices(label), m_Indices(label),
      m_RenderData(VANTO_NEW(BillboardRenderData, label)(label))
{
    RebuildRenderData();
}

BillboardAsset::~BillboardAsset()
{
    // Gives up only the asset's own reference; a node that still holds one keeps the form alive.
    m_RenderData->Release();
}

const TypeRecord* BillboardAsset::GetType() const
{
    return &TypeOf::BillboardAsset;
}

Material* BillboardAsset::ResolveMaterial() const
{
    return PPtr<Material>(m_Material).Resolve();
}

template <class TransferFunction> void BillboardAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Width, "width");
    transfer.Transfer(m_Bottom, "bottom");
    transfer.Transfer(m_Height, "height");
    transfer.TransferSTLStyleArray(m_ImageTexCoords, "imageTexCoords");
    transfer.TransferSTLStyleArray(m_Vertices, "vertices");
    transfer.TransferSTLStyleArray(m_Indices, "indices");
    transfer.Align();
    // The member is a bare identifier, so it passes through a PPtr to be transferred as an object
    // reference; copying it back afterwards is what stores a value that was read.
    PPtr<Material> material(m_Material);
    transfer.Transfer(material, "material");
    m_Material = material.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(BillboardAsset);

VANTO_REGISTER_CLASS(BillboardAsset, BillboardAsset);

void BillboardAsset::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    RebuildRenderData();
}

void BillboardAsset::SetGeometry(float width, float height, float bottom, const dynamic_array<Vector4f>& imageTexCoords,
                                 const dynamic_array<Vector2f>& vertices, const dynamic_array<uint16_t>& indices)
{
    m_Width = width;
    m_Height = height;
    m_Bottom = bottom;
    m_ImageTexCoords = imageTexCoords;
    m_Vertices = vertices;
    m_Indices = indices;
    RebuildRenderData();
}

void BillboardAsset::RebuildRenderData()
{
    // Nodes already queued keep the old form; the next ones take a fresh one.
    MemLabelIdentifier label = GetMemoryLabel();
    auto* data = VANTO_NEW(BillboardRenderData, label)(label);
    data->width = m_Width;
    data->height = m_Height;
    data->bottom = m_Bottom;
    // Triangles come in pairs, six indices each: 12 indices pass, 8 fail because 8 % 6 leaves 2.
    // An empty index list passes too and draws nothing.
    bool valid = !m_ImageTexCoords.empty() && m_Indices.size() % 6 == 0;
    // One index out of range rejects the whole outline: with 4 vertices, 3 is the highest allowed.
    // The sizes set above are kept either way.
    for (uint16_t index : m_Indices)
        valid = valid && index < m_Vertices.size();
    if (valid)
    {
        data->imageTexCoords = m_ImageTexCoords;
        data->vertices = m_Vertices;
        data->indices = m_Indices;
    }
    if (m_RenderData != nullptr)
        m_RenderData->Release();
    m_RenderData = data;
}
