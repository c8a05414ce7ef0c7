#include "Runtime/Graphics/Sprites/Sprite.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

namespace
{
SharedSpriteRenderData* NewSharedData()
{
    return VANTO_NEW(SharedSpriteRenderData, kMemSprites)();
}
} // namespace

SharedSpriteRenderData::SharedSpriteRenderData()
    : ThreadSharedObject(kMemSprites), vertices(kMemDynamicArray), indices(kMemDynamicArray)
{
}

template <class TransferFunction> void SpriteVertex::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(pos, "pos");
    // Only the first layout stored the texture coordinate.
    if constexpr (requires { transfer.IsVersion(1); })
    {
        if (transfer.IsVersion(1))
            transfer.Transfer(uv, "uv");
    }
}

SpriteRenderData::SpriteRenderData() : m_Shared(NewSharedData()) {}

SpriteRenderData::~SpriteRenderData()
{
    m_Shared->Release();
}

SharedSpriteRenderData* SpriteRenderData::GetSharedData()
{
    if (m_Shared == nullptr)
        m_Shared = NewSharedData();
    return m_Shared;
}

void SpriteRenderData::UnshareData()
{
    SharedSpriteRenderData* shared = GetSharedData();
    if (shared->GetRefCount() == 1)
        return;
    SharedSpriteRenderData* copy = NewSharedData();
    copy->vertices = shared->vertices;
    copy->indices = shared->indices;
    m_Shared = copy;
    shared->Release();
}

Texture2D* SpriteRenderData::GetTexture() const
{
    return texture.GetInstanceID() != 0 ? dynamic_cast<Texture2D*>(ResolvePPtr(texture.GetInstanceID())) : nullptr;
}

void SpriteRenderData::GenerateUVs(bool force, const Vector2f& pivot, const Rectf& rect)
{
    if (!m_UVDirty && !force)
        return;
    const Texture2D* resolved = GetTexture();
    if (resolved == nullptr)
        return;
    UnshareData();
    const float width = float(resolved->GetGPUWidth());
    const float height = float(resolved->GetGPUHeight());
    const Vector4f& t = uvTransform;
    const float right = t.y - rect.width * pivot.x + textureRect.width + textureRectOffset.x;
    const float left = right - textureRect.width;
    const float top = t.w - rect.height * pivot.y + textureRect.height + textureRectOffset.y;
    const float bottom = top - textureRect.height;
    const AtlasRotation rotation = GetAtlasRotation();
    for (SpriteVertex& vertex : m_Shared->vertices)
    {
        const float u = (vertex.pos.x * t.x + t.y) / width;
        const float v = (vertex.pos.y * t.z + t.w) / height;
        switch (rotation)
        {
        case kAtlasRotationNone:
            vertex.uv = Vector2f(u, v);
            break;
        case kAtlasFlipHorizontal:
            vertex.uv = Vector2f(left / width + right / width - u, v);
            break;
        case kAtlasFlipVertical:
            vertex.uv = Vector2f(u, bottom / height + top / height - v);
            break;
        case kAtlasRotate180:
            vertex.uv = Vector2f(left / width + right / width - u, bottom / height + top / height - v);
            break;
        case kAtlasRotate90:
            vertex.uv = Vector2f((vertex.pos.y * t.x + t.y) / width, (vertex.pos.x * t.z + t.w) / height);
            break;
        default:
            break;
        }
    }
    m_UVDirty = false;
}

template <class TransferFunction> void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    // Readers and the writer alike: a renderer holding the mesh keeps the old one.
    UnshareData();
    transfer.TransferSTLStyleArray(m_Shared->vertices, "vertices");
    transfer.TransferSTLStyleArray(m_Shared->indices, "indices");
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(atlasRectOffset, "atlasRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform");
}

const TypeRecord* Sprite::GetType() const
{
    return &TypeOf::Sprite;
}

void Sprite::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    m_RD.GenerateUVs(false, m_Pivot, m_Rect);
}

template <class TransferFunction> void Sprite::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Pivot, "m_Pivot");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon");
    transfer.Align();
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Sprite);

VANTO_REGISTER_CLASS(Sprite, Sprite);
