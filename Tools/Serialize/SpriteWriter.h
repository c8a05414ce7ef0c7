#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

class Sprite;

// A sprite as tools describe it: a rectangle of a texture and its mesh, positions in world units around
// the pivot (texture coordinates are never stored).
struct SpriteRecord
{
    EngineString name;
    std::array<float, 4> rect{};   // x, y, width, height in texture pixels
    std::array<float, 2> offset{}; // pivot from the rectangle's centre, in pixels
    std::array<float, 4> border{}; // left, bottom, right, top
    float pixelsToUnits = 100.0f;
    std::array<float, 2> pivot{}; // 0..1 across the rectangle
    uint32_t extrude = 0;
    bool isPolygon = false;
    SerializedReference texture;
    SerializedReference alphaTexture;
    std::vector<std::array<float, 3>> vertices;
    std::vector<uint16_t> indices;
    std::array<float, 4> textureRect{};
    std::array<float, 2> textureRectOffset{};
    std::array<float, 2> atlasRectOffset{-1.0f, -1.0f};
    uint32_t settingsRaw = 0;
    std::array<float, 4> uvTransform{1.0f, 0.0f, 1.0f, 0.0f};
};

// A whole-rectangle sprite: its quad around the pivot and the texture mapping of its vertices, as the
// engine builds one for a rectangle of a texture.
SpriteRecord MakeRectSprite(const EngineString& name, const SerializedReference& texture, float width, float height,
                            float pivotX, float pivotY, float pixelsToUnits);

// The stored fields of a sprite the engine made (its tight or full-rectangle mesh included), sampling the
// texture the file refers to by `texture`.
SpriteRecord MakeSpriteRecord(Sprite& sprite, const SerializedReference& texture);

// Appends the sprite's stored object data in the stream form Sprite reads, big-endian when asked: every
// 32-bit value and every 16-bit index reversed.
void WriteSprite(const SpriteRecord& sprite, bool bigEndian, dynamic_array<uint8_t>& out);
