#pragma once

// The text-rendering module: the engine reaches text rendering only through this interface, which
// the module publishes in its slot at start-up (GetITextRendering; null while it is not running).
// While it runs, the frame loop's collection slot purges the text mesh cache once per frame.

#include <cstdint>

#include "Runtime/Core/Interfaces/ITextRendering.h"

namespace TextRendering
{
class TextRenderingModule final : public ITextRendering
{
public:
    TextMeshGenerator* GetTextMeshGenerator(const char16_t* text, int32_t length, FontImpl* font,
                                            const TextMeshSettings& settings) override;
    Vector2f GetCursorPosition(const TextMeshGenerator& generator, const Rectf& rect, int32_t index) override;
    int32_t GetCursorIndex(const TextMeshGenerator& generator, const Rectf& rect, Vector2f point) override;
    void FlushGeneratorCache() override;
    int32_t GetCharacterCountFitting(Font& font, const char16_t* text, int32_t count, int32_t size, int32_t style,
                                     int32_t width) override;

    static void RegisterModuleCallbacks();
    static void Initialize();
    static void Cleanup();
};
} // namespace TextRendering
