#pragma once

// VantoEngine.CharacterInfo: one rendered glyph of a font, filled in place by the engine. The derived
// metrics truncate toward zero (saturating, NaN gives 0); the four public texture corners are right for
// the quad whatever the image's orientation in the texture.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/FontStyle.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
struct CharacterInfo
{
    SCRIPTRT_MANAGED_CLASS(CharacterInfo)
    int32_t index = 0;  // the character's code
    Rect uv;            // the image in the font texture, in texture coordinates
    Rect vert;          // the quad relative to the pen position, in pixels
    float width = 0.0f; // the pen advance
    int32_t size = 0;
    FontStyle style = FontStyle::Normal;
    bool flipped = false; // the image is stored rotated in the texture
    uint8_t m_Padding[3] = {};

    int32_t get_advance() const { return SaturatingTruncToInt32(width); }
    int32_t get_minX() const { return SaturatingTruncToInt32(vert.get_x()); }
    int32_t get_maxX() const { return SaturatingTruncToInt32(vert.get_x() + vert.get_width()); }
    int32_t get_minY() const { return SaturatingTruncToInt32(vert.get_y() + vert.get_height()); }
    int32_t get_maxY() const { return SaturatingTruncToInt32(vert.get_y()); }

    Vector2 get_uvBottomLeft() const { return uvBottomLeftUnFlipped(); }
    Vector2 get_uvBottomRight() const { return flipped ? uvTopLeftUnFlipped() : uvBottomRightUnFlipped(); }
    Vector2 get_uvTopRight() const { return uvTopRightUnFlipped(); }
    Vector2 get_uvTopLeft() const { return flipped ? uvBottomRightUnFlipped() : uvTopLeftUnFlipped(); }

private:
    Vector2 uvBottomLeftUnFlipped() const { return Vector2{uv.get_x(), uv.get_y()}; }
    Vector2 uvBottomRightUnFlipped() const { return Vector2{uv.get_x() + uv.get_width(), uv.get_y()}; }
    Vector2 uvTopRightUnFlipped() const { return Vector2{uv.get_x() + uv.get_width(), uv.get_y() + uv.get_height()}; }
    Vector2 uvTopLeftUnFlipped() const { return Vector2{uv.get_x(), uv.get_y() + uv.get_height()}; }
};
static_assert(sizeof(CharacterInfo) == 52);
static_assert(offsetof(CharacterInfo, uv) == 4 && offsetof(CharacterInfo, vert) == 20 &&
              offsetof(CharacterInfo, width) == 36 && offsetof(CharacterInfo, size) == 40 &&
              offsetof(CharacterInfo, style) == 44 && offsetof(CharacterInfo, flipped) == 48);
} // namespace VantoEngine
