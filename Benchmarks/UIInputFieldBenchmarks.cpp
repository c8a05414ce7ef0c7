// One character typed at the end of a focused multi-line input field holding 5,000 characters (80 lines
// of DejaVu Sans 16 in a 400 x 300 field), on a platform without an on-screen keyboard: the character's
// validation and insertion, the label update (the field's generator laying out the whole text, the visible
// lines chosen, the label's text set) and the frame's canvas rebuild (the label's mesh and the caret's).
// The field is put back to its 5,000 characters outside the timing. Beside it, the text generator alone
// laying out the same 5,001 characters with the same settings. The ratio is what the field adds to the
// layout a plain text of the whole string would cost.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Benchmarks/UIBenchFont.h"
#include "Benchmarks/UICanvasBenchEngine.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Time/TimeManager.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
using VantoEngine::UI::InputField;

constexpr int kInputFieldBenchLength = 5000;

int32_t InputFieldBenchPlatform()
{
    return 7; // a platform without an on-screen keyboard: typed characters arrive as keys
}

// Words and a line break every 62 characters, to exactly `length` characters.
std::string InputFieldBenchText(size_t length)
{
    const std::string line = "The northern march holds twelve provinces; three are at war.\n";
    std::string text;
    while (text.size() < length)
        text += line;
    text.resize(length);
    return text;
}

struct InputFieldBenchScene
{
    InputFieldBenchScene()
    {
        previousPlatform = scriptrt::FindInternalCall("VantoEngine.Application::get_platform");
        scriptrt::AddInternalCall("VantoEngine.Application::get_platform",
                                  reinterpret_cast<void*>(&InputFieldBenchPlatform));
        VantoEngine::Binding::InternalCallSlot::ResolveAgain("VantoEngine.Application::get_platform()");
        ownsKeyNames = KeyCodeToString(8)[0] == '\0';
        if (ownsKeyNames)
            InputManager::InitializeClass();
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        time = std::make_unique<TimeManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kTimeManager, time.get());

        GameObject& systemObject = CreateGameObject("EventSystem", {"RectTransform"});
        static_cast<void>(systemObject.QueryTransform()->SetParent(root->QueryTransform(), kLocalPositionStays));
        eventSystem = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&systemObject))
                          ->AddComponent<VantoEngine::UI::EventSystem>();

        GameObject& holder = CreateGameObject("Field", {"RectTransform"});
        static_cast<void>(holder.QueryTransform()->SetParent(root->QueryTransform(), kLocalPositionStays));
        static_cast<RectTransform*>(holder.QueryTransform())->SetSizeDelta(Vector2f(400.0f, 300.0f));
        GameObject& label = CreateGameObject("Text", {"RectTransform"});
        static_cast<void>(label.QueryTransform()->SetParent(holder.QueryTransform(), kLocalPositionStays));
        static_cast<RectTransform*>(label.QueryTransform())->SetSizeDelta(Vector2f(400.0f, 300.0f));
        auto* managedHolder = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&holder));
        auto* managedLabel = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&label));
        text = managedLabel->AddComponent<VantoEngine::UI::Text>();
        text->set_font(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(dejaVu.font)));
        text->set_fontSize(16);
        field = managedHolder->AddComponent<InputField>();
        field->set_enabled(false);
        field->set_textComponent(text);
        field->set_lineType(InputField::LineType::MultiLineNewline);
        field->set_caretBlinkRate(0.0f);
        field->set_enabled(true);
        base = scriptrt::StringNew(InputFieldBenchText(kInputFieldBenchLength).c_str());
        typed = scriptrt::StringNew((InputFieldBenchText(kInputFieldBenchLength) + "x").c_str());
        eventSystem->SetSelectedGameObject(field->get_gameObject());
        field->LateUpdate(); // the activation
        Reset();
        VantoEngine::Canvas::SendWillRenderCanvases(); // every glyph in the font's texture before the timing
    }
    ~InputFieldBenchScene()
    {
        engine.DestroyCanvas(); // the texts before their font
        SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
        time.reset();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        input.reset();
        if (ownsKeyNames)
            InputManager::CleanupClass();
        scriptrt::AddInternalCall("VantoEngine.Application::get_platform", previousPlatform);
        VantoEngine::Binding::InternalCallSlot::ResolveAgain("VantoEngine.Application::get_platform()");
    }
    // The 5,000 characters and the caret after the last.
    void Reset()
    {
        field->set_text(base);
        field->MoveTextEnd(false);
    }

    UICanvasBenchEngine engine;
    GameObject* root = engine.root;
    void* previousPlatform = nullptr;
    bool ownsKeyNames = false;
    std::unique_ptr<InputManager> input;
    std::unique_ptr<TimeManager> time; // the caret's blink clock
    UIBenchFont dejaVu;                // after the engine: freed once the canvas is gone
    VantoEngine::UI::EventSystem* eventSystem = nullptr;
    VantoEngine::UI::Text* text = nullptr;
    InputField* field = nullptr;
    scriptrt::String* base = nullptr;
    scriptrt::String* typed = nullptr;
};

void BM_InputFieldTypeAtTheEnd(benchmark::State& state)
{
    InputFieldBenchScene scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Reset();
        VantoEngine::Canvas::SendWillRenderCanvases();
        state.ResumeTiming();
        scene.field->Append(u'x');
        scene.field->ForceLabelUpdate(); // what the key pass runs once its keys are in
        VantoEngine::Canvas::SendWillRenderCanvases();
        benchmark::DoNotOptimize(scene.field->get_caretPosition());
    }
    if (scene.field->get_caretPosition() != kInputFieldBenchLength + 1)
        state.SkipWithError("the character did not go in");
}
BENCHMARK(BM_InputFieldTypeAtTheEnd)->Unit(benchmark::kMicrosecond);

// The generator alone: the settings the field lays its text out with, the same 5,001 characters.
void BM_TextGeneratorAloneTypedText(benchmark::State& state)
{
    InputFieldBenchScene scene;
    const VantoEngine::Rect rect = scene.text->get_rectTransform()->get_rect();
    VantoEngine::TextGenerationSettings settings =
        scene.text->GetGenerationSettings(VantoEngine::Vector2{rect.get_width(), rect.get_height()});
    settings.generationFlagB = true;
    VantoEngine::TextGenerator* generator = VantoEngine::TextGenerator::New();
    for (auto _ : state)
    {
        generator->Invalidate();
        generator->Populate(scene.typed, settings);
        benchmark::DoNotOptimize(generator->get_lineCount());
    }
    generator->Dispose();
}
BENCHMARK(BM_TextGeneratorAloneTypedText)->Unit(benchmark::kMicrosecond);
} // namespace
