#pragma once

// The text-rendering module: the engine reaches text rendering only through this interface, which
// the module publishes in its slot at start-up (GetITextRendering; null while it is not running).

#include <cstdint>

#include "Runtime/Core/Interfaces/ITextRendering.h"

namespace TextRendering
{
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
