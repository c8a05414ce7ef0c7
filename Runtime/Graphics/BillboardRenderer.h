#pragma once

#include <cstdint>

#include "Runtime/Graphics/Renderer.h"

class BillboardAsset;

// Draws a billboard asset standing at its transform, turned to the camera by the billboard shader.
class BillboardRenderer final : public Renderer
{
public:
    explicit BillboardRenderer(MemLabelIdentifier label);
    ~BillboardRenderer() override;

    static const char* GetClassStringStatic() { return "BillboardRenderer"; }
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    int32_t GetBillboard() const { return m_Billboard; }
    void SetBillboard(int32_t billboard);
    BillboardAsset* ResolveBillboard() const;

    // The asset's outline box; zero without an asset.
    void UpdateLocalAABB() override;
    // The asset's material, whatever the renderer's own list holds.
    int GetMaterialCount() const override;
    int32_t GetMaterial(int index) const override;
    // -1 without an asset.
    int FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry) override;

private:
    int32_t m_Billboard = 0;
};
