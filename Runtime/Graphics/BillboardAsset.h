#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TransferMacros.h"

class BillboardRenderData;
class Material;

// The cut-out a billboard renderer draws: an outline over one atlas rectangle per view angle, and the material
// that holds the atlas. The drawable form is shared by reference with every render node that draws it.
class BillboardAsset final : public NamedObject
{
public:
    explicit BillboardAsset(MemLabelIdentifier label);
    ~BillboardAsset() override;

    static const char* GetClassStringStatic() { return "BillboardAsset"; }
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    int32_t GetMaterial() const { return m_Material; }
    void SetMaterial(int32_t material) { m_Material = material; }
    Material* ResolveMaterial() const;

    // Replaces the stored geometry and rebuilds the drawable form.
    void SetGeometry(float width, float height, float bottom, const dynamic_array<Vector4f>& imageTexCoords,
                     const dynamic_array<Vector2f>& vertices, const dynamic_array<uint16_t>& indices);
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    float GetBottom() const { return m_Bottom; }

    // Never null once constructed. Geometry whose indices name vertices it does not have, or that is not made of
    // whole triangle pairs, gives an empty outline: nothing is drawn.
    BillboardRenderData& GetRenderData() const { return *m_RenderData; }

private:
    void RebuildRenderData();

    float m_Width = 1.0f;
    float m_Bottom = 0.0f;
    float m_Height = 1.0f;
    dynamic_array<Vector4f> m_ImageTexCoords;
    dynamic_array<Vector2f> m_Vertices;
    dynamic_array<uint16_t> m_Indices;
    int32_t m_Material = 0;
    BillboardRenderData* m_RenderData = nullptr;
};
