/*
 * Connects a scene renderer to the BillboardAsset it names by identifier. Loading and SetBillboard
 * derive the local bounds from the asset's drawable form, and filling a render node attaches that
 * same form to the node. The asset is resolved anew at each use, so every path handles one that
 * cannot be found.
 */
#include "Runtime/Graphics/BillboardRenderer.h"

#include "Runtime/Graphics/BillboardAsset.h"
#include "Runtime/Graphics/BillboardRendering.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"

BillboardRenderer::BillboardRenderer(MemLabelIdentifier label) : Renderer(label, kRendererKindBillboard) {}

BillboardRenderer::~BillboardRenderer() = default;

const TypeRecord* BillboardRenderer::GetType() const
{
    return &TypeOf::BillboardRenderer;
}

template <class TransferFunction> void BillboardRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    PPtr<BillboardAsset> billboard(m_Billboard);
    transfer.Transfer(billboard, "m_Billboard");
    m_Billboard = billboard.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(BillboardRenderer);

VANTO_REGISTER_CLASS(BillboardRenderer, BillboardRenderer);

void BillboardRenderer::AwakeFromLoad(int32_t awakeMode)
{
    Renderer::AwakeFromLoad(awakeMode);
    UpdateLocalAABB();
}

void BillboardRenderer::SetBillboard(int32_t billboard)
{
    m_Billboard = billboard;
    UpdateLocalAABB();
    // The new billboard can change both bounds and material, so a listed renderer is queued as
    // pending; one outside the list skips this.
    if (IsInGlobalRendererList())
        QueuePending();
}

BillboardAsset* BillboardRenderer::ResolveBillboard() const
{
    return PPtr<BillboardAsset>(m_Billboard).Resolve();
}

void BillboardRenderer::UpdateLocalAABB()
{
    const BillboardAsset* asset = ResolveBillboard();
    // Without an asset the box collapses to zero, so no bounds of an earlier billboard linger.
    m_LocalAABB = asset != nullptr ? GetBillboardLocalBounds(asset->GetRenderData()) : AABB::zero;
}

int BillboardRenderer::GetMaterialCount() const
{
    // Stays 1 even without an asset; GetMaterial then answers 0, the identifier for no material.
    return 1;
}

int32_t BillboardRenderer::GetMaterial(int /*index*/) const
{
    const BillboardAsset* asset = ResolveBillboard();
    return asset != nullptr ? asset->GetMaterial() : 0;
}

int BillboardRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    BillboardAsset* asset = ResolveBillboard();
    // Tested before the base fill touches the queue, so a missing asset leaves no half-filled node
    // behind.
    if (asset == nullptr)
        return -1;
    const int index = BaseRenderer::FillRenderNode(queue, entry);
    // A node drawn alone takes its size from its world matrix; batched draws place the bare position, so the node
    // carries the matrix's width and height scales for them.
    const Matrix4x4f& world = queue.GetNode(index).worldMatrix;
    // Axis lengths give scale without rotation: an X axis of (0, 3, 0) yields a width scale of 3.
    // Being lengths, they also drop the sign of a mirrored scale.
    return AttachBillboardNodeData(queue, entry, index, asset->GetRenderData(), Magnitude(world.GetAxisX()),
                                   Magnitude(world.GetAxisY()), 0.0f, 0);
}
