// The text layout engine's characters per second over a dynamic DejaVu Sans font whose glyphs are already
// in its texture, for texts of 10, 100 and 1000 characters with and without rich-text markup, against the
// least a layout must do per character: a plain loop summing the font's advances of the same text.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayout.h"

namespace
{
using TextRendering::Font;
using TextRendering::FontImpl;

constexpr int32_t kLayoutBenchFontSize = 16;

// Words of plain letters; with markup every third word is coloured or bold, tags counting as characters.
// Whole pieces only, so the markup stays balanced; letters fill the rest up to the length.
std::u16string LayoutBenchText(size_t length, bool markup)
{
    static const char16_t* const kWords[] = {u"harbour", u"of", u"the", u"east", u"nations", u"trade", u"grain"};
    std::u16string text;
    for (size_t word = 0;; ++word)
    {
        std::u16string piece = kWords[word % 7];
        if (markup && word % 3 == 1)
            piece = (word % 2 == 0 ? u"<b>" : u"<color=#c04020>") + piece + (word % 2 == 0 ? u"</b>" : u"</color>");
        piece += u' ';
        if (text.size() + piece.size() > length)
            break;
        text += piece;
    }
    text.resize(length, u'x');
    return text;
}

// The engine's objects a case needs: a dynamic font over its glyph texture on a null device.
class LayoutBenchFont
{
public:
    LayoutBenchFont()
    {
        EnsureAllTypesInitialized();
        TextRendering::InitializeFontEngine();
        SetGfxDevice(&m_Device);
        GetGraphicsCaps().maxTextureSize = 4096;
        m_Texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_Font = static_cast<Font*>(Object::AssignNewInstanceID(VANTO_NEW(Font, kMemTest)(kMemTest)));
        m_Font->m_FontSize = kLayoutBenchFontSize;
        m_Font->m_Texture = PPtr<Texture>(m_Texture->GetInstanceID());
        FontImpl& impl = m_Font->GetImpl();
        impl.m_ConvertCase = TextRendering::kDynamicFontConvertCase;
        impl.m_FontNames.assign({"DejaVu Sans"});
        m_Font->AwakeFromLoad(2);
    }
    ~LayoutBenchFont()
    {
        DestroyAndFreeObject(m_Font);
        DestroyAndFreeObject(m_Texture);
        SetGfxDevice(nullptr);
    }
    LayoutBenchFont(const LayoutBenchFont&) = delete;
    LayoutBenchFont& operator=(const LayoutBenchFont&) = delete;

    FontImpl& Impl() { return m_Font->GetImpl(); }

private:
    NullGfxDevice m_Device;
    Texture2D* m_Texture = nullptr;
    Font* m_Font = nullptr;
};

void BM_TextLayout(benchmark::State& state)
{
    LayoutBenchFont font;
    const std::u16string text = LayoutBenchText(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    dynamic_array<TextRendering::UIVertex> vertices(kMemTest);
    vertices.resize_initialized(text.size() * 4 + 4, TextRendering::UIVertex());
    TextRendering::TextLayoutSettings settings;
    settings.richText = true;
    settings.widthLimit = 300.0f;
    settings.flags = TextRendering::kTextLayoutPixelRounding;
    for (auto _ : state)
    {
        TextRendering::TextLayout layout(text.data(), static_cast<int32_t>(text.size()), font.Impl(), settings,
                                         vertices);
        layout.Prepare();
        uint32_t errors = 0;
        benchmark::DoNotOptimize(layout.Layout(errors));
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextLayout)->ArgsProduct({{10, 100, 1000}, {0, 1}})->ArgNames({"characters", "markup"});

void BM_SumOfAdvances(benchmark::State& state)
{
    LayoutBenchFont font;
    const std::u16string text = LayoutBenchText(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    font.Impl().CacheFontForText(text.data(), static_cast<int32_t>(text.size()), kLayoutBenchFontSize, 0, nullptr,
                                 1.0f);
    for (auto _ : state)
    {
        float width = 0.0f;
        for (const char16_t c : text)
            width += font.Impl().GetCharacterAdvance(c, kLayoutBenchFontSize, 0);
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SumOfAdvances)->ArgsProduct({{10, 100, 1000}, {0, 1}})->ArgNames({"characters", "markup"});
} // namespace
