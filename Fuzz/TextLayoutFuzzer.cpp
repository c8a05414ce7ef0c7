// Reads the input as a displayed string with rich-text markup and the settings it is laid out with, as
// scripts and text tables hand texts to the UI: the markup is parsed, the text laid out over a font of
// fixed metrics and generated as the UI's text generator does. Any markup must parse or fall back to
// plain text, and every slot must stay inside the vertex array.
//
// Input: a flags byte (bit 0 pixel rounding, bit 1 keep lines below the height limit, bit 2 align by
// geometry, bit 3 best fit, bits 4 and 5 best-fit bounds at the int limits, bit 6 a scale factor that is not a
// number), an alignment and anchor byte, a width byte (0: no wrapping), a height byte
// (255: no limit), a signed tab size, a scale byte, then the text as little-endian UTF-16 units.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextLayout.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"

namespace
{
constexpr size_t kTextLayoutFuzzHeader = 6;
// Longer texts only slow the fuzzer down: every slot is placed the same way.
constexpr size_t kTextLayoutFuzzMaxUnits = 4096;

TextRendering::Font* s_TextLayoutFuzzFont = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    s_TextLayoutFuzzFont = TextRendering::MakeFixedMetricsFont(kMemTest);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace TextRendering;
    if (size < kTextLayoutFuzzHeader)
        return 0;
    const size_t units = std::min((size - kTextLayoutFuzzHeader) / 2, kTextLayoutFuzzMaxUnits);
    std::u16string text(units, u'\0');
    for (size_t i = 0; i < units; ++i)
        text[i] =
            static_cast<char16_t>(data[kTextLayoutFuzzHeader + 2 * i] | (data[kTextLayoutFuzzHeader + 2 * i + 1] << 8));
    const uint8_t flags = data[0];
    TextLayoutSettings settings;
    settings.richText = true;
    settings.flags = flags & (kTextLayoutPixelRounding | kTextLayoutKeepOutOfBoundsLines | kTextLayoutAlignByGeometry);
    settings.alignment = data[1] & 3;
    settings.widthLimit = static_cast<float>(data[2]) * 0.5f;
    settings.heightLimit = data[3] == 255 ? 3.40282347e+38f : static_cast<float>(data[3]);
    settings.tabSize = static_cast<int8_t>(data[4]);
    settings.scaleFactor = static_cast<float>(data[5] + 1) / 16.0f;
    FontImpl& font = s_TextLayoutFuzzFont->GetImpl();
    {
        const TextLayoutRun run(font, text, settings);
        const TextLayout& layout = *run.layout;
        if (layout.GetVertexCount() > run.vertices.size() || layout.GetPositions().size() > text.size() + 1)
            __builtin_trap();
        for (int material = 0; material < kMaxTextMaterials; ++material)
            for (const uint16_t index : layout.GetIndices(material))
                if (index >= layout.GetVertexCount())
                    __builtin_trap();
        static_cast<void>(layout.GetExtents());
    }

    std::string utf8;
    for (const char16_t unit : text)
        utf8.push_back(static_cast<char>(unit < 0x80 ? unit : '?'));
    TextGeneratorSettings generation;
    generation.fontSize = 10 + (data[5] & 15);
    generation.bestFit = (flags & 8) != 0;
    generation.minSize = (flags & 0x10) != 0 ? std::numeric_limits<int32_t>::min() + data[4] : 4;
    generation.maxSize = (flags & 0x20) != 0 ? std::numeric_limits<int32_t>::max() - data[4] : 40;
    generation.scaleFactor = (flags & 0x40) != 0 ? std::numeric_limits<float>::quiet_NaN() : settings.scaleFactor;
    generation.richText = true;
    generation.anchor = data[1] >> 4;
    generation.horizontalOverflow = data[2] == 0 ? kTextOverflowUnlimited : 0;
    generation.verticalOverflow = data[3] == 255 ? kTextOverflowUnlimited : 0;
    generation.extents = Vector2f(settings.widthLimit, static_cast<float>(data[3]));
    generation.pivot = Vector2f(0.5f, 0.5f);
    generation.layoutFlags = settings.flags;
    NativeTextGenerator generator;
    uint32_t errors = 0;
    static_cast<void>(generator.Populate(utf8.data(), utf8.size(), &font, generation, errors));
    return 0;
}
