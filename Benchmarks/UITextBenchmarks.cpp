// A UI library text of 1,000 characters of rich text rebuilt every frame, as after its font's texture
// changed: "Populate" is the text's own mesh build (the generation settings from its font data and
// rectangle, the generator's layout, the glyph quads scaled into the shared vertex helper), "Geometry" the
// whole geometry update the canvas rebuild runs (that build, then the mesh filled and handed to the text's
// canvas renderer). Beside them, the text generator alone laying out the same string with the same
// settings and handing back its vertices. Each side invalidates its generator first, so every frame runs
// the engine's layout; the ratio of the sides is the library's overhead. DejaVu Sans, dynamic, size 14.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/UIBenchFont.h"
#include "Benchmarks/UICanvasBenchEngine.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Graphics/VertexHelper.h"

namespace
{
using VantoEngine::UI::Text;

// Words in bold, italics, colour and size markup, repeated to exactly `length` characters.
std::string UITextBenchString(size_t length)
{
    const std::string words = "The <b>northern march</b> holds <i>twelve</i> provinces; <color=#c04020>three</color> "
                              "are at war and <size=18>one</size> is in revolt. ";
    std::string text;
    while (text.size() < length)
        text += words;
    text.resize(length);
    return text;
}

// The UI library's engine and canvas, a dynamic DejaVu Sans font and one 800 x 600 text of 1,000 characters on it.
struct UITextBenchScene
{
    UITextBenchScene()
    {

        GameObject& element = CreateGameObject("Text", {"RectTransform"});
        static_cast<void>(element.QueryTransform()->SetParent(root->QueryTransform(), kLocalPositionStays));
        static_cast<RectTransform*>(element.QueryTransform())->SetSizeDelta(Vector2f(800.0f, 600.0f));
        auto* managed = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&element));
        text = managed->AddComponent<Text>();
        text->set_font(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(dejaVu.font)));
        text->set_text(scriptrt::StringNew(UITextBenchString(1000).c_str()));
        helper = VantoEngine::UI::VertexHelper::New();
        // Once, so that every glyph is in the font's texture before the timing.
        text->OnPopulateMesh(helper);
    }
    ~UITextBenchScene()
    {
        helper->Dispose();
        engine.DestroyCanvas(); // the text before its font
    }

    UICanvasBenchEngine engine;
    GameObject* root = engine.root;
    UIBenchFont dejaVu; // after the engine: freed once the canvas is gone
    Text* text = nullptr;
    VantoEngine::UI::VertexHelper* helper = nullptr;
};

void BM_UITextPopulate(benchmark::State& state)
{
    UITextBenchScene scene;
    for (auto _ : state)
    {
        scene.text->get_cachedTextGenerator()->Invalidate();
        scene.text->OnPopulateMesh(scene.helper);
        benchmark::DoNotOptimize(scene.helper->get_vertexCount());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UITextPopulate)->Unit(benchmark::kMicrosecond);

void BM_UITextGeometry(benchmark::State& state)
{
    UITextBenchScene scene;
    for (auto _ : state)
    {
        scene.text->get_cachedTextGenerator()->Invalidate();
        scene.text->UpdateGeometry();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_UITextGeometry)->Unit(benchmark::kMicrosecond);

// The generator alone: the settings the text builds, taken once, and the same string.
void BM_TextGeneratorAlonePopulate(benchmark::State& state)
{
    UITextBenchScene scene;
    const VantoEngine::Rect rect = scene.text->get_rectTransform()->get_rect();
    const VantoEngine::TextGenerationSettings settings =
        scene.text->GetGenerationSettings(VantoEngine::Vector2{rect.m_Width, rect.m_Height});
    scriptrt::String* string = scene.text->get_text();
    VantoEngine::TextGenerator* generator = VantoEngine::TextGenerator::New(string->Length());
    for (auto _ : state)
    {
        generator->Invalidate();
        generator->Populate(string, settings);
        benchmark::DoNotOptimize(generator->get_verts()->Count());
    }
    generator->Dispose();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TextGeneratorAlonePopulate)->Unit(benchmark::kMicrosecond);
} // namespace
