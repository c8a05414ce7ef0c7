#pragma once

// The text-rendering module's interface, as the engine below the module reaches it (its slot:
// GetITextRendering, null while the module is not running).

#include <cstdint>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"

namespace TextRendering
{
class Font;
class FontImpl;
class TextMeshGenerator;
struct TextMeshSettings;

class ITextRendering
{
public:
    // The cached generated mesh of the UTF-16 text (the built-in font when `font` is null); null when no
    // font can be found.
    virtual TextMeshGenerator* GetTextMeshGenerator(const char16_t* text, int32_t length, FontImpl* font,
                                                    const TextMeshSettings& settings) = 0;
    // The cursor of a character of a generated text drawn in `rect`.
    virtual Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) = 0;
    // The character of a generated text drawn in `rect` nearest `point`.
    virtual int32_t GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, Vector2f point) = 0;
    // Drops every cached text mesh generator.
    virtual void FlushGeneratorCache() = 0;
    // How many characters of the UTF-16 text fit into `width` at the size and style; -1 when one of
    // them has no advance.
    virtual int32_t GetCharacterCountFitting(Font& font, const char16_t* text, int32_t count, int32_t size,
                                             int32_t style, int32_t width) = 0;

protected:
    ~ITextRendering() = default;
};
} // namespace TextRendering
