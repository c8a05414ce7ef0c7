/*
 * Fills a SpriteRecord, either as a plain quad from a size and a pivot or by copying a live
 * Sprite, and turns such a record into stored bytes. The record sits between the two steps, so
 * callers can alter it before WriteSprite, whose call order is the format.
 */
#include "Tools/Serialize/SpriteWriter.h"

#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Tools/Serialize/SerializeStream.h"

SpriteRecord MakeRectSprite(const EngineString& name, const SerializedReference& texture, float width, float height,
                            float pivotX, float pivotY, float pixelsToUnits)
{
    SpriteRecord sprite;
    sprite.name = name;
    sprite.rect = {0.0f, 0.0f, width, height};
    sprite.pivot = {pivotX, pivotY};
    // Distance in pixels from the rectangle's centre to the pivot. A 100 by 50 sprite with pivot
    // (0.5, 0) gets (50 - 50, 0 - 25) = (0, -25).
    sprite.offset = {width * pivotX - width * 0.5f, height * pivotY - height * 0.5f};
    sprite.pixelsToUnits = pixelsToUnits;
    sprite.texture = texture;
    const float a = width * 0.5f;
    const float b = height * 0.5f;
    // Subtracting the offset puts the pivot at the origin, and the division turns pixels into
    // units, so pixelsToUnits must not be zero. For that sprite at 100 pixels per unit, the top
    // left becomes (-0.5, 0.5) and the bottom right (0.5, 0).
    const float ox = sprite.offset[0];
    const float oy = sprite.offset[1];
    // Top left, top right, bottom left, bottom right.
    sprite.vertices = {{(-a - ox) / pixelsToUnits, (b - oy) / pixelsToUnits, 0.0f},
                       {(a - ox) / pixelsToUnits, (b - oy) / pixelsToUnits, 0.0f},
                       {(-a - ox) / pixelsToUnits, (-b - oy) / pixelsToUnits, 0.0f},
                       {(a - ox) / pixelsToUnits, (-b - oy) / pixelsToUnits, 0.0f}};
    // The two triangles share the edge between vertices 1 and 2, and both run clockwise with y
    // pointing up.
    sprite.indices = {0, 1, 2, 2, 1, 3};
    sprite.textureRect = sprite.rect;
    // A scale and a shift per axis that take a vertex back to pixels within the rectangle: x =
    // -0.5 gives -0.5 * 100 + 50 = 0.
    sprite.uvTransform = {pixelsToUnits, a + ox, pixelsToUnits, b + oy};
    return sprite;
}

SpriteRecord MakeSpriteRecord(Sprite& sprite, const SerializedReference& texture)
{
    SpriteRecord record;
    record.name = sprite.GetName();
    const Rectf& rect = sprite.GetRect();
    record.rect = {rect.x, rect.y, rect.width, rect.height};
    record.offset = {sprite.GetOffset().x, sprite.GetOffset().y};
    const Vector4f& border = sprite.GetBorder();
    record.border = {border.x, border.y, border.z, border.w};
    record.pixelsToUnits = sprite.GetPixelsToUnits();
    record.pivot = {sprite.GetPivot().x, sprite.GetPivot().y};
    record.extrude = sprite.GetExtrude();
    record.isPolygon = sprite.GetIsPolygon();
    record.texture = texture;
    SpriteRenderData& data = sprite.GetRenderData();
    for (const SpriteVertex& vertex : data.GetSharedData()->vertices)
        record.vertices.push_back({vertex.pos.x, vertex.pos.y, vertex.pos.z});
    record.indices.assign(data.GetSharedData()->indices.begin(), data.GetSharedData()->indices.end());
    record.textureRect = {data.textureRect.x, data.textureRect.y, data.textureRect.width, data.textureRect.height};
    record.textureRectOffset = {data.textureRectOffset.x, data.textureRectOffset.y};
    record.atlasRectOffset = {data.atlasRectOffset.x, data.atlasRectOffset.y};
    record.settingsRaw = data.settingsRaw;
    record.uvTransform = {data.uvTransform.x, data.uvTransform.y, data.uvTransform.z, data.uvTransform.w};
    return record;
}

void WriteSprite(const SpriteRecord& sprite, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    const auto floats = [&stream](const auto& values)
    {
        for (const float value : values)
            stream.Float(value);
    };
    stream.String(sprite.name);
    floats(sprite.rect);
    floats(sprite.offset);
    floats(sprite.border);
    stream.Float(sprite.pixelsToUnits);
    floats(sprite.pivot);
    stream.Word(sprite.extrude);
    stream.Byte(sprite.isPolygon ? 1 : 0);
    stream.Align();
    stream.Reference(sprite.texture);
    stream.Reference(sprite.alphaTexture);
    stream.Int(static_cast<int32_t>(sprite.vertices.size()));
    for (const auto& position : sprite.vertices)
        floats(position);
    stream.Int(static_cast<int32_t>(sprite.indices.size()));
    for (const uint16_t index : sprite.indices)
        stream.Short(index);
    // An odd number of 16-bit indices ends off a boundary: three take 6 bytes and need two more.
    stream.Align();
    floats(sprite.textureRect);
    floats(sprite.textureRectOffset);
    floats(sprite.atlasRectOffset);
    stream.Word(sprite.settingsRaw);
    floats(sprite.uvTransform);
    stream.Align();
}
