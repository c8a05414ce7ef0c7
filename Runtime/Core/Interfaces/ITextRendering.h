#pragma once

// The text-rendering module's interface, as the engine below the module reaches it (its slot:
// GetITextRendering, null while the module is not running).

#include <cstdint>

namespace TextRendering
{
class Font;

class ITextRendering
{
public:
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
