// What a UI text element pays to repopulate on every rebuild: TextGenerator.Populate with the text and
// settings of its last generation (a cache hit, no engine call) beside a populate whose settings changed
// (a miss through a counting stand-in for the engine's layout, which does no layout work).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "ScriptingAPI/Text/TextGenerator.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using VantoEngine::Color;
using VantoEngine::Font;
using VantoEngine::FontStyle;
using VantoEngine::TextAnchor;
using VantoEngine::TextGenerationSettings;
using VantoEngine::TextGenerator;

int64_t s_TextGeneratorBenchLayouts = 0;
int s_TextGeneratorBenchFont = 0;

void TextGeneratorBenchInit(TextGenerator*) {}
bool TextGeneratorBenchDynamic(Font*)
{
    return true;
}
bool TextGeneratorBenchPopulate(TextGenerator*, scriptrt::String*, Font*, const Color*, int32_t, float, float,
                                FontStyle, bool, bool, int32_t, int32_t, int32_t, int32_t, bool, TextAnchor, float,
                                float, float, float, bool, bool, uint32_t* error)
{
    ++s_TextGeneratorBenchLayouts;
    benchmark::ClobberMemory();
    *error = 0;
    return true;
}

TextGenerator* TextGeneratorBenchSetUp(TextGenerationSettings* settings)
{
    scriptrt::Initialize();
    const auto add = [](const char* name, auto function)
    { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
    add("VantoEngine.TextGenerator::Init", &TextGeneratorBenchInit);
    add("VantoEngine.Font::get_dynamic", &TextGeneratorBenchDynamic);
    add("VantoEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp", &TextGeneratorBenchPopulate);
    auto* font = static_cast<Font*>(scriptrt::ObjectNew(Font::StaticClass()));
    font->m_NativePtr = &s_TextGeneratorBenchFont;
    *settings = TextGenerationSettings{};
    settings->font = font;
    settings->color = Color(0.2f, 0.2f, 0.2f, 1.0f);
    settings->fontSize = 14;
    settings->lineSpacing = 1.0f;
    settings->richText = true;
    settings->scaleFactor = 1.0f;
    settings->textAnchor = TextAnchor::MiddleCenter;
    settings->resizeTextMinSize = 10;
    settings->resizeTextMaxSize = 40;
    settings->generationExtents = {160.0f, 30.0f};
    settings->pivot = {0.5f, 0.5f};
    return TextGenerator::New();
}

void BM_TextGeneratorPopulateCacheHit(benchmark::State& state)
{
    TextGenerationSettings settings;
    TextGenerator* generator = TextGeneratorBenchSetUp(&settings);
    scriptrt::String* text = scriptrt::StringNew("Province of the northern march");
    generator->Populate(text, settings);
    const int64_t before = s_TextGeneratorBenchLayouts;
    for (auto _ : state)
        benchmark::DoNotOptimize(generator->Populate(text, settings));
    if (s_TextGeneratorBenchLayouts != before)
        state.SkipWithError("a cache hit reached the engine");
    benchmark::DoNotOptimize(generator);
}
BENCHMARK(BM_TextGeneratorPopulateCacheHit);

// Alternating sizes: every populate differs from the last, so each one clears the lists, cleans the
// settings and calls the engine.
void BM_TextGeneratorPopulateCacheMiss(benchmark::State& state)
{
    TextGenerationSettings settings;
    TextGenerator* generator = TextGeneratorBenchSetUp(&settings);
    scriptrt::String* text = scriptrt::StringNew("Province of the northern march");
    int32_t size = 0;
    const int64_t before = s_TextGeneratorBenchLayouts;
    for (auto _ : state)
    {
        settings.fontSize = 14 + (size++ & 1);
        benchmark::DoNotOptimize(generator->Populate(text, settings));
    }
    state.counters["layouts"] = static_cast<double>(s_TextGeneratorBenchLayouts - before);
    benchmark::DoNotOptimize(generator);
}
BENCHMARK(BM_TextGeneratorPopulateCacheMiss);
} // namespace
