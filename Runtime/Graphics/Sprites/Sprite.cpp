#include "Runtime/Graphics/Sprites/Sprite.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Sprites/OutlineGenerator.h"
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
    // The stored field has 4 bits; only its first five values are rotations.
    const uint32_t field = GetAtlasRotationField();
    if (field <= kAtlasRotate90)
    {
        const AtlasRotation rotation = static_cast<AtlasRotation>(field);
        const float width = float(resolved->GetGPUWidth());
        const float height = float(resolved->GetGPUHeight());
        const Vector4f& t = uvTransform;
        const float right = t.y - rect.width * pivot.x + textureRect.width + textureRectOffset.x;
        const float left = right - textureRect.width;
        const float top = t.w - rect.height * pivot.y + textureRect.height + textureRectOffset.y;
        const float bottom = top - textureRect.height;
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
            }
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

void SpriteRenderData::GenerateRectMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits)
{
    UnshareData();
    const float a = rect.width / 2.0f;
    const float b = rect.height / 2.0f;
    const float ppu = pixelsToUnits;
    uvTransform = Vector4f(ppu, rect.x + a + offset.x, ppu, rect.y + b + offset.y);
    dynamic_array<SpriteVertex>& vertices = m_Shared->vertices;
    vertices.resize_uninitialized(4);
    const float corners[4][2] = {{-a, b}, {a, b}, {-a, -b}, {a, -b}};
    for (size_t i = 0; i < 4; ++i)
    {
        vertices[i].pos = Vector3f((corners[i][0] - offset.x) / ppu, (corners[i][1] - offset.y) / ppu, 0.0f);
        vertices[i].uv = Vector2f(0.0f, 0.0f);
    }
    dynamic_array<uint16_t>& indices = m_Shared->indices;
    indices.resize_uninitialized(6);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    std::copy(order, order + 6, indices.begin());
}

void SpriteRenderData::GenerateOutlineMesh(const Rectf& rect, const Vector2f& offset, uint32_t extrude, bool isPolygon,
                                           float pixelsToUnits, float detail, Rectf& outTextureRect)
{
    UnshareData();
    Texture2D* source = GetTexture();
    if (source == nullptr)
        return;
    const int dataWidth = source->GetDataWidth();
    const int dataHeight = source->GetDataHeight();
    const float left = std::floor(rect.x);
    const float bottom = std::floor(rect.y);
    // A negative size crops nothing; raising its far edge to the near one keeps it convertible.
    const float right = std::max(std::ceil(rect.x + rect.width), left);
    const float top = std::max(std::ceil(rect.y + rect.height), bottom);
    // Checked as floats, so NaN and values beyond any int are refused before they are converted.
    if (!(left >= 0.0f && bottom >= 0.0f && right <= static_cast<float>(dataWidth) + 1.0f &&
          top <= static_cast<float>(dataHeight) + 1.0f))
        return;
    const int x0 = static_cast<int>(left);
    const int y0 = static_cast<int>(bottom);
    const int x1 = std::min(static_cast<int>(right), dataWidth);
    const int y1 = std::min(static_cast<int>(top), dataHeight);
    const int croppedWidth = std::max(x1 - x0, 0);
    const int croppedHeight = std::max(y1 - y0, 0);
    // The pivot in the cropped pixels.
    const float pivotX = croppedWidth / 2.0f + offset.x - (rect.x - static_cast<float>(x0));
    const float pivotY = croppedHeight / 2.0f + offset.y - (rect.y - static_cast<float>(y0));
    uvTransform = Vector4f(pixelsToUnits, pivotX + rect.x, pixelsToUnits, pivotY + rect.y);

    dynamic_array<ColorRGBA32> whole(kMemTempAlloc);
    whole.resize_uninitialized(static_cast<size_t>(dataWidth) * static_cast<size_t>(dataHeight));
    if (!source->GetPixels32(0, whole.data(), static_cast<int>(whole.size())))
    {
        ErrorString("Sprite outline generation failed - could not read texture pixel data. Did you forget to make "
                    "the texture readable?");
        return;
    }
    dynamic_array<uint8_t> cropped(kMemTempAlloc);
    cropped.resize_uninitialized(static_cast<size_t>(croppedWidth) * static_cast<size_t>(croppedHeight) * 4);
    for (int row = 0; row < croppedHeight; ++row)
        for (int column = 0; column < croppedWidth; ++column)
        {
            const ColorRGBA32& pixel = whole[static_cast<size_t>(y0 + row) * dataWidth + (x0 + column)];
            uint8_t* out = &cropped[(static_cast<size_t>(row) * croppedWidth + column) * 4];
            out[0] = pixel.r;
            out[1] = pixel.g;
            out[2] = pixel.b;
            out[3] = pixel.a;
        }
    whole.clear_dealloc();

    OutlineGenerator outlines;
    const uint32_t grow = std::clamp<uint32_t>(extrude, 1, 32);
    const float reduction = detail < 0.0f ? detail : 1.0f - std::min(detail, 1.0f);
    outlines.Generate(cropped.data(), croppedWidth, croppedHeight, kSpriteOutlineAlphaThreshold,
                      kSpriteOutlineKeepHoles, grow, kSpriteOutlineSimplification, reduction, kSpriteOutlineFitting);
    cropped.clear_dealloc();
    dynamic_array<Vector2f> points(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    outlines.Triangulate(points, triangles, isPolygon ? 0 : 1);
    if (!triangles.empty())
    {
        // Reversed: the tessellator's triangles turn the other way from the sprite's.
        dynamic_array<uint16_t>& indices = m_Shared->indices;
        indices.resize_uninitialized(triangles.size());
        for (size_t i = 0; i < triangles.size(); ++i)
            indices[i] = triangles[triangles.size() - 1 - i];
        dynamic_array<SpriteVertex>& vertices = m_Shared->vertices;
        vertices.resize_uninitialized(points.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            vertices[i].pos =
                Vector3f((points[i].x - pivotX) / pixelsToUnits, (points[i].y - pivotY) / pixelsToUnits, 0.0f);
            vertices[i].uv = Vector2f(0.0f, 0.0f);
        }
    }
    Rectf bounds;
    outTextureRect = outlines.GetBounds(bounds)
                         ? bounds
                         : Rectf(0.0f, 0.0f, static_cast<float>(croppedWidth), static_cast<float>(croppedHeight));
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                        uint32_t extrude, int32_t meshType, const Vector4f& border, bool isPolygon, float detail)
{
    constexpr float kSmallestOutlined = 32.0f;
    const bool outline =
        isPolygon || (meshType == kSpriteMeshOutline && rect.width >= kSmallestOutlined &&
                      rect.height >= kSmallestOutlined && texture != nullptr && texture->GetImage() != nullptr);
    m_Rect = rect;
    m_Pivot = pivot;
    m_Offset = Vector2f(rect.x + rect.width * pivot.x - (rect.x + rect.width * 0.5f),
                        rect.y + rect.height * pivot.y - (rect.y + rect.height * 0.5f));
    if (pixelsToUnits > 0.0f)
        m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_IsPolygon = isPolygon;
    m_RD.texture = PPtr<Texture2D>(texture);
    Rectf textureRect = m_Rect;
    if (outline)
    {
        Rectf traced(0.0f, 0.0f, 0.0f, 0.0f);
        m_RD.GenerateOutlineMesh(m_Rect, m_Offset, m_Extrude, m_IsPolygon, m_PixelsToUnits, detail, traced);
        textureRect = Rectf(traced.x + m_Rect.x, traced.y + m_Rect.y, traced.width, traced.height);
        m_RD.settingsRaw |= SpriteRenderData::kMeshTypeBit;
    }
    else
    {
        m_RD.GenerateRectMesh(m_Rect, m_Offset, m_PixelsToUnits);
        m_RD.settingsRaw = (m_RD.settingsRaw & ~SpriteRenderData::kMeshTypeBit) |
                           ((static_cast<uint32_t>(meshType) & 1u) ? SpriteRenderData::kMeshTypeBit : 0u);
    }
    m_RD.textureRect = textureRect;
    m_RD.textureRectOffset = Vector2f(textureRect.x - rect.x, textureRect.y - rect.y);
    m_RD.MarkUVDirty();
}

const TypeRecord* Sprite::GetType() const
{
    return &TypeOf::Sprite;
}

void Sprite::CleanupBeforeDestroy()
{
    for (SpriteUser& user : m_Users)
        user.ClearCachedSprite();
    while (!m_Users.empty())
        m_Users.front_node().RemoveFromList();
    NamedObject::CleanupBeforeDestroy();
}

void Sprite::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    // A stored mesh is drawn as it is, vertices read by its indices: one naming vertices it lacks would read
    // past them, into another sprite's when sprites are batched.
    const SharedSpriteRenderData& mesh = *m_RD.GetSharedData();
    const size_t vertexCount = mesh.vertices.size();
    if (std::any_of(mesh.indices.begin(), mesh.indices.end(), [vertexCount](uint16_t i) { return i >= vertexCount; }))
    {
        ErrorStringObject(
            Format("Sprite '%s' has a mesh whose indices name vertices it does not have; it draws nothing.", GetName())
                .c_str(),
            GetInstanceID());
        m_RD.UnshareData();
        m_RD.GetSharedData()->vertices.clear();
        m_RD.GetSharedData()->indices.clear();
    }
    RefreshUVs();
}

AABB Sprite::GetBounds(const Vector2f& offset, bool flipX, bool flipY) const
{
    const float ppu = m_PixelsToUnits;
    float left = -(m_Rect.width / ppu) / 2.0f - m_Offset.x / ppu + offset.x;
    float right = (m_Rect.width / ppu) / 2.0f - m_Offset.x / ppu + offset.x;
    float bottom = -(m_Rect.height / ppu) / 2.0f - m_Offset.y / ppu + offset.y;
    float top = (m_Rect.height / ppu) / 2.0f - m_Offset.y / ppu + offset.y;
    if (flipX)
    {
        const float mirroredLeft = -right;
        right = -left;
        left = mirroredLeft;
    }
    if (flipY)
    {
        const float mirroredBottom = -top;
        top = -bottom;
        bottom = mirroredBottom;
    }
    MinMaxAABB box;
    box.Encapsulate(Vector3f(left, top, 0.1f));
    box.Encapsulate(Vector3f(right, bottom, -0.1f));
    return box.ToAABB();
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    return Vector4f(o.x, o.y, m_Rect.width - (o.x + tr.width), m_Rect.height - (o.y + tr.height));
}

Vector4f Sprite::GetOuterUV() const
{
    Vector2f texel;
    if (!GetTexelSize(texel))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& tr = m_RD.textureRect;
    return Vector4f(tr.x * texel.x, tr.y * texel.y, (tr.x + tr.width) * texel.x, (tr.y + tr.height) * texel.y);
}

Vector4f Sprite::GetInnerUV() const
{
    Vector2f texel;
    if (!GetTexelSize(texel))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    const Vector4f& b = m_Border;
    const Vector4f padding = GetPadding();
    return Vector4f((tr.x + b.x - o.x) * texel.x, (tr.y + b.y - o.y) * texel.y,
                    (tr.x + tr.width - (b.z - padding.z)) * texel.x, (tr.y + tr.height - (b.w - padding.w)) * texel.y);
}

bool Sprite::GetTexelSize(Vector2f& texel) const
{
    const Texture2D* texture = m_RD.GetTexture();
    if (texture == nullptr)
        return false;
    texel = texture->GetTexelSize();
    return true;
}

Vector2f Sprite::GetMinSize() const
{
    return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w);
}

void Sprite::MarkAllUVsDirty()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Sprite, sprites, true);
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->m_RD.MarkUVDirty();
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
