#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class Texture2D;

// What caches a pointer to a sprite (the sprite renderer): links its own SpriteUserNode into the sprite's
// user list and unlinks it; the sprite clears the cached pointer when it is destroyed.
class SpriteUser
{
public:
    virtual void ClearCachedSprite() = 0;

protected:
    ~SpriteUser() = default;
};
using SpriteUserNode = ListNode<SpriteUser>;

// Position in world units around the sprite's pivot (z always 0), then the texture coordinate computed at
// awake; only the position is stored.
struct SpriteVertex
{
    Vector3f pos{0.0f, 0.0f, 0.0f};
    Vector2f uv{0.0f, 0.0f};

    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A sprite's mesh, shared by reference count with the renderers that draw it on other threads; writers
// copy it first when anyone else holds it.
class SharedSpriteRenderData : public ThreadSharedObject
{
public:
    SharedSpriteRenderData();

    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
};

// What a sprite draws: its texture, the part of it the mesh covers, and the mesh.
class SpriteRenderData
{
public:
    // Bits of settingsRaw.
    static constexpr uint32_t kPackedBit = 1u << 0;
    static constexpr uint32_t kRectanglePackedBit = 1u << 1;
    static constexpr uint32_t kAtlasRotationShift = 2;
    static constexpr uint32_t kAtlasRotationMask = 0xFu << kAtlasRotationShift;
    static constexpr uint32_t kMeshTypeBit = 1u << 6;
    enum AtlasRotation
    {
        kAtlasRotationNone = 0,
        kAtlasFlipHorizontal = 1,
        kAtlasFlipVertical = 2,
        kAtlasRotate180 = 3,
        kAtlasRotate90 = 4
    };

    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData&) = delete;
    SpriteRenderData& operator=(const SpriteRenderData&) = delete;

    // Never null.
    SharedSpriteRenderData* GetSharedData();
    // Copies the mesh when another holder shares it, so that a write cannot change what a reader sees.
    void UnshareData();
    // Null when the reference does not resolve.
    Texture2D* GetTexture() const;
    // The texture coordinates of every vertex from its position, when they are stale or forced and the
    // texture resolves.
    void GenerateUVs(bool force, const Vector2f& pivot, const Rectf& rect);
    // Four vertices covering the rectangle around the offset pivot, in two triangles.
    void GenerateRectMesh(const Rectf& rect, const Vector2f& offset, float pixelsToUnits);
    // A mesh over the outline of the texture's pixels inside the rectangle whose alpha is above zero, grown
    // by `extrude` (1..32) pixels; `outTextureRect` becomes the outline's bounds in the cropped pixels (the
    // whole crop without outline). Nothing changes when the texture does not resolve or the rectangle
    // leaves it; a texture without readable pixels logs an error and keeps the mesh; a tracing without
    // triangles keeps the old mesh. A negative detail simplifies automatically; vertices are snapped to
    // whole pixels unless `isPolygon`.
    void GenerateOutlineMesh(const Rectf& rect, const Vector2f& offset, uint32_t extrude, bool isPolygon,
                             float pixelsToUnits, float detail, Rectf& outTextureRect);
    bool IsUVDirty() const { return m_UVDirty; }
    void MarkUVDirty() { m_UVDirty = true; }
    // The 4-bit field as stored: values above kAtlasRotate90 name no rotation and produce no texture
    // coordinates.
    uint32_t GetAtlasRotationField() const { return (settingsRaw & kAtlasRotationMask) >> kAtlasRotationShift; }

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2f textureRectOffset{0.0f, 0.0f};
    Vector2f atlasRectOffset{-1.0f, -1.0f};
    uint32_t settingsRaw = 0;
    Vector4f uvTransform{1.0f, 0.0f, 1.0f, 0.0f};

private:
    SharedSpriteRenderData* m_Shared = nullptr;
    bool m_UVDirty = true;
};

// The outline tracer's settings for sprite meshes, which nothing varies: a pixel is inside when its alpha is
// above the threshold, holes are kept, points are removed one by one, and the fitting step gets 1.
constexpr uint8_t kSpriteOutlineAlphaThreshold = 0;
constexpr int32_t kSpriteOutlineKeepHoles = 1;
constexpr int32_t kSpriteOutlineSimplification = 1;
constexpr float kSpriteOutlineFitting = 1.0f;

// A rectangle cut out of a 2D texture, with a ready-made mesh around its pivot in world units. Loaded from
// stored files; main thread only, apart from the shared mesh.
class Sprite : public NamedObject
{
public:
    static constexpr int32_t kSpriteMeshRect = 0;
    static constexpr int32_t kSpriteMeshOutline = 1;

    explicit Sprite(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "Sprite"; }
    // Tells every user that caches this sprite, then empties the user list.
    void CleanupBeforeDestroy() override;
    // Computes the texture coordinates, which are not stored. A stored mesh whose indices name vertices it
    // does not have is emptied, with an error: it draws nothing.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Recomputes the texture coordinates when they are stale and the texture resolves.
    void RefreshUVs() { m_RD.GenerateUVs(false, m_Pivot, m_Rect); }
    // A sprite made at run time over a texture: an outline mesh for a polygon, or for mesh type 1 over a
    // texture with a CPU image of at least 32 by 32 pixels; a rectangle mesh otherwise. The texture
    // coordinates follow at the next awake.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, uint32_t extrude,
                    int32_t meshType, const Vector4f& border, bool isPolygon, float detail);

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    bool GetIsPolygon() const { return m_IsPolygon; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    List<SpriteUser>& GetUsers() { return m_Users; }

    // The local box of the sprite's rectangle in world units around its pivot, moved by `offset` and
    // mirrored by the flips; 0.2 deep.
    AABB GetBounds(const Vector2f& offset, bool flipX, bool flipY) const;
    // Empty pixels between the rectangle and the texture rectangle: left, bottom, right, top.
    Vector4f GetPadding() const;
    // The texture rectangle, and inside it the area within the borders, in texture coordinates; (0, 0, 1, 1)
    // when the texture does not resolve.
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;
    // The smallest size sliced drawing keeps: the borders side by side.
    Vector2f GetMinSize() const;

    // Every loaded sprite recomputes its texture coordinates at its next use: the textures were uploaded
    // again, possibly at another size.
    static void MarkAllUVsDirty();

    VANTO_DECLARE_TRANSFERS;

private:
    // False when the texture does not resolve.
    bool GetTexelSize(Vector2f& texel) const;

    Rectf m_Rect{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    Vector4f m_Border{0.0f, 0.0f, 0.0f, 0.0f};
    Vector2f m_Pivot{0.0f, 0.0f};
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    bool m_IsPolygon = false;
    List<SpriteUser> m_Users;
};
