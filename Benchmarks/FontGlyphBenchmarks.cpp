// Glyphs rasterised and packed into a dynamic font's texture against FreeType's own render of the same
// glyphs (FT_Load_Char with the same load flags): the difference is the cost of the face lookup, the
// packing and the upload. Both run the printable ASCII characters of DejaVu Sans at one size; the font's
// texture is reset before each pass so every glyph is rendered again.
#include <string>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
constexpr const char* kBenchFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::u16string PrintableAscii()
{
    std::u16string text;
    for (char16_t c = 0x21; c < 0x7F; ++c)
        text.push_back(c);
    return text;
}

void BM_FontGlyphCacheRenderAndPack(benchmark::State& state)
{
    using namespace TextRendering;
    EnsureAllTypesInitialized();
    InitializeFontEngine();
    NullGfxDevice device;
    SetGfxDevice(&device);
    GetGraphicsCaps().maxTextureSize = 4096;
    const auto size = static_cast<int32_t>(state.range(0));
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    auto* font = static_cast<Font*>(Object::AssignNewInstanceID(VANTO_NEW(Font, kMemTest)(kMemTest)));
    font->m_FontSize = size;
    font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
    FontImpl& impl = font->GetImpl();
    impl.m_ConvertCase = kDynamicFontConvertCase;
    impl.m_FontNames.assign({"DejaVu Sans"});
    font->AwakeFromLoad(2);
    const std::u16string text = PrintableAscii();
    // One pass first, so the texture has grown to hold the set and every pass packs into the same size.
    impl.CacheFontForText(text.data(), static_cast<int32_t>(text.size()), size, 0, nullptr, 1.0f);
    for (auto _ : state)
    {
        state.PauseTiming();
        impl.ResetCachedTexture();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            impl.CacheFontForText(text.data(), static_cast<int32_t>(text.size()), size, 0, nullptr, 1.0f));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    DestroyAndFreeObject(font);
    DestroyAndFreeObject(texture);
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_FontGlyphCacheRenderAndPack)->Arg(16)->Arg(48);

void BM_FreeTypeLoadCharRender(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    if (FT_New_Face(library, kBenchFontPath, 0, &face) != 0)
    {
        state.SkipWithError("DejaVu Sans is not installed");
        FT_Done_FreeType(library);
        return;
    }
    const auto size = static_cast<int32_t>(state.range(0));
    FT_Matrix identity{65536, 0, 0, 65536};
    FT_Set_Transform(face, &identity, nullptr);
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    const std::u16string text = PrintableAscii();
    for (auto _ : state)
    {
        for (const char16_t c : text)
        {
            FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadCharRender)->Arg(16)->Arg(48);
} // namespace
