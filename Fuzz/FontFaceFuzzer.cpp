// Reads the input as the font file a dynamic font embeds: the face is opened from memory with its
// metrics, then characters are rasterised from it in every rendering mode and style, as the glyph
// cache asks for them. Damaged tables must fail inside FreeType or yield empty glyphs.
#include <cstddef>
#include <cstdint>

#include <sanitizer/lsan_interface.h>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/SystemFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontEngine.h"

namespace
{
// Larger inputs only slow the fuzzer down: FreeType reads tables in place.
constexpr size_t kFontFaceFuzzMaxBytes = 1 << 20;
constexpr uint32_t kFontFaceFuzzCharacters[] = {'A', 'g', ' ', '.', 0x00E9, 0x0416, 0x4E2D, 0xFFFF};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    TextRendering::InitializeFontEngine();
    // The inputs' faces are missing from the system, so the first one asks fontconfig, which keeps its
    // configuration in blocks the leak checker cannot follow: it is built here, outside the checks.
    __lsan_disable();
    static_cast<void>(FindSystemFont("Vanto Fuzz Face", false, false));
    static_cast<void>(GetPlatformFallbackFontNames());
    __lsan_enable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kFontFaceFuzzMaxBytes)
        return 0;
    using namespace TextRendering;
    auto* font = static_cast<Font*>(Object::AssignNewInstanceID(VANTO_NEW(Font, kMemTest)(kMemTest)));
    font->m_FontSize = 16;
    FontImpl& impl = font->GetImpl();
    impl.m_ConvertCase = kDynamicFontConvertCase;
    impl.m_FontData.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    // Only the embedded face is asked: the platform's fonts are not what is tested here.
    impl.m_FontNames.assign({"Vanto Fuzz Face"});
    impl.LoadFontData();
    FontFaceCache& cache = impl.GetFaceCache();
    if (!cache.Empty())
    {
        for (int32_t mode = 0; mode < 4; ++mode)
        {
            impl.m_FontRenderingMode = mode;
            for (int32_t style = 0; style < 4; ++style)
            {
                for (const uint32_t character : kFontFaceFuzzCharacters)
                {
                    RenderedGlyph glyph;
                    if (FT_FaceRec_* face =
                            FindFaceWithCharacter(cache, {impl.m_FontNames.front(), style}, {}, character))
                    {
                        (void)face;
                        RenderGlyph(impl, glyph, character, 8 + 13 * style, 1.0f, style);
                    }
                }
            }
        }
    }
    DestroyAndFreeObject(font);
    return 0;
}
