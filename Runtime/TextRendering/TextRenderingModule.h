#pragma once

// The text-rendering module: the engine reaches text rendering only through this interface, which
// the module publishes in its slot at start-up (GetITextRendering; null while it is not running).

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

class TextRenderingModule final : public ITextRendering
{
public:
    void FlushGeneratorCache() override;
    int32_t GetCharacterCountFitting(Font& font, const char16_t* text, int32_t count, int32_t size, int32_t style,
                                     int32_t width) override;

    static void RegisterModuleCallbacks();
    static void Initialize();
    static void Cleanup();
};

// Set by the text-mesh generator cache; FlushGeneratorCache calls it when present.
using GeneratorCacheFlush = void (*)();
void SetGeneratorCacheFlush(GeneratorCacheFlush flush);
} // namespace TextRendering
