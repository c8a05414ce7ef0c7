// One repaint of an immediate-mode GUI of 100 labels and 100 nine-sliced buttons with text (DejaVu Sans 16) on
// llvmpipe: through the GUI module's repaint hook, which runs the behaviour's OnGUI for the layout pass and then
// for the repaint with its styles choosing their looks, laying out and fetching their texts from the generator
// cache, against drawing the same quads and texts directly from generators made beforehand. The scripting side's
// begin and end of a pass are empty stand-ins, so the figure is the engine's own price of the GUI. Both finish
// the frame. Items per second is controls per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GUIBenchDevice.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDrawing.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace guirepaintbench
{
// The grid fits inside this target: the last row, number 24, starts at y = 4 + 24 x 20 = 484 and
// ends at 502, and the last column's button ends at 66 + 3 x 126 + 60 = 504. More pairs or larger
// rectangles would put controls outside the 512 pixels and change what is drawn.
constexpr int kScreenSize = 512;
constexpr int kControlPairs = 100;

struct Bench;
Bench& Get();

// The engine assembly as far as the GUI module calls it, and the behaviour whose OnGUI draws the controls.
class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};
struct GUIUtilityStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIUtilityStandIn)
public:
    static void BeginGUI(int32_t, int32_t, int32_t) {}
    static void EndGUI(int32_t) {}
    static bool EndGUIFromException(scriptrt::ManagedObject*) { return false; }
};
class Controls : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Controls)
public:
    void OnGUI();
};

// Column i % 4, row i / 4 by whole division. Pair 5 sits in column 1 of row 1: its label at x =
// 130, y = 24 and its button at x = 192. The step of 126 is two 60-wide controls with a gap of 2
// between them and 4 after them, so neighbours do not overlap.
Rectf LabelRect(int i)
{
    return Rectf(4.0f + float(i % 4) * 126.0f, 4.0f + float(i / 4) * 20.0f, 60.0f, 18.0f);
}
Rectf ButtonRect(int i)
{
    return Rectf(66.0f + float(i % 4) * 126.0f, 4.0f + float(i / 4) * 20.0f, 60.0f, 18.0f);
}

struct Bench
{
    guibench::GUIBenchDevice gui{kScreenSize,
                                 {std::pair{"Internal-GUITextureClip", "Hidden/Internal-GUITextureClip"},
                                  std::pair{"Internal-GUITextureClipText", "Hidden/Internal-GUITextureClipText"}}};
    // Copied from gui by its initialiser. Members are initialised in the order of their
    // declaration, so gui has to stay above this line.
    GfxDeviceGLES* device = gui.device;
    TextRendering::Font* font = nullptr;
    GUIStyle label;
    GUIStyle button;
    std::vector<std::unique_ptr<GUIContentData>> labelTexts;
    std::vector<std::unique_ptr<GUIContentData>> buttonTexts;
    // Stays false when the constructor returns early; otherwise it takes the result of the checks
    // at the constructor's end. Both benchmarks go through Ready() before they touch the device or
    // the font, which are not usable without it.
    bool ready = false;

    Bench()
    {
        if (!gui.ready)
            return;
        EnsureGameObjectClassesInitialized();
        TextRendering::InitializeFontEngine();
        TextRendering::TextRenderingModule::Initialize();
        auto* glyphs =
            static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
        font = static_cast<TextRendering::Font*>(
            Object::AssignNewInstanceID(VANTO_NEW(TextRendering::Font, kMemDefault)(kMemDefault)));
        font->m_FontSize = 16;
        // The font refers to its glyph texture by instance ID, so the texture must have been given
        // its ID before. Size, texture and font name are filled in before AwakeFromLoad runs on
        // the font.
        font->m_Texture = PPtr<Texture>(glyphs->GetInstanceID());
        font->GetImpl().m_ConvertCase = TextRendering::kDynamicFontConvertCase;
        font->GetImpl().m_FontNames.assign({"DejaVu Sans"});
        font->AwakeFromLoad(2);

        auto* background =
            static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
        background->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 1);
        uint8_t* texels = background->GetImage()->GetBytes();
        // 256 bytes, four for a pixel. The product is cut to a byte, so the ramp wraps: byte 51 is
        // 255 and byte 52 is 260 - 256 = 4.
        for (int i = 0; i < 8 * 8 * 4; ++i)
            texels[i] = uint8_t(i * 5);
        background->Apply(false, false);
        label.m_Font.instanceID = font->GetInstanceID();
        label.m_Normal.textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        // The copy takes over font and text colour, which therefore have to be set on label first;
        // the lines that follow change the button alone.
        button = label;
        button.m_Normal.background.instanceID = background->GetInstanceID();
        // Three texels kept on each side of the 8 x 8 background leave a 2 x 2 middle to stretch.
        // The direct benchmark passes the same four numbers by hand, so a change here must be made
        // there as well.
        button.m_Border = GUIRectOffset{3, 3, 3, 3};
        button.m_Alignment = 4;
        for (int i = 0; i < kControlPairs; ++i)
        {
            // Pair deduction turns both literals into plain char16_t pointers, so the two entries
            // have one type although the prefixes differ in length.
            for (auto [texts, prefix] : {std::pair{&labelTexts, u"Label "}, std::pair{&buttonTexts, u"Button "}})
            {
                std::u16string text = prefix;
                for (char c : std::to_string(i))
                    text += char16_t(c);
                texts->push_back(std::make_unique<GUIContentData>());
                texts->back()->text.Assign(text.data(), int32_t(text.size()));
            }
        }

        scriptrt::Initialize();
        ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
        SetLoadedScriptingImages(&engine, 1);
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        NovaBehaviour::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        IMGUIModule::Initialize();
        GameObject& holder = CreateGameObjectWithHideFlags("Controls", false, 0, {"Transform"});
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(holder, 114));
        behaviour->SetScriptClass(Controls::StaticClass());
        holder.Activate();
        ready = behaviour->IsInGUIList() && GetGUIClipMaterial() != nullptr;
    }
};

// Both benchmarks and OnGUI share one instance, built on the first call. OnGUI must therefore not
// run while the constructor is still at work: entering the initialisation of a local static again
// from within itself is undefined. A set-up that failed is not tried again.
Bench& Get()
{
    // Kept to the end of the process: the engine's clean-up after the benchmarks destroys its objects.
    static Bench* s_Bench = new Bench();
    return *s_Bench;
}

void Controls::OnGUI()
{
    Bench& bench = Get();
    GUIDisplayState& state = *GetCurrentGUIDisplayState();
    for (int i = 0; i < kControlPairs; ++i)
    {
        DoLabel(state, LabelRect(i), *bench.labelTexts[size_t(i)], bench.label);
        DoButton(state, ButtonRect(i), *bench.buttonTexts[size_t(i)], bench.button);
    }
}

bool Ready(Bench& bench, benchmark::State& state)
{
    return guibench::GUIBenchReady(bench.ready, state, "OpenGL ES device, GUI shader or font");
}

void BM_GUIRepaintThroughOnGUI(benchmark::State& state)
{
    Bench& bench = Get();
    if (!Ready(bench, state))
        return;
    for (auto _ : state)
    {
        bench.device->BeginFrame();
        GetPlayerLoopSlots().imguiRenderDisplay(0);
        bench.device->EndFrame();
        bench.device->Finish();
    }
    state.SetItemsProcessed(state.iterations() * kControlPairs * 2);
    // Read before the flush, which drops the cached texts that this counter reports.
    state.counters["texts"] = double(TextRendering::TextMeshGenerator::GetEntryCount());
    // Generated texts go while their fonts and meshes still exist.
    TextRendering::TextMeshGenerator::Flush();
}
BENCHMARK(BM_GUIRepaintThroughOnGUI)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GUIRepaintDrawnDirectly(benchmark::State& state)
{
    Bench& bench = Get();
    if (!Ready(bench, state))
        return;
    // What the styles draw, worked out once: each text's generator and rectangle, each button's background.
    struct Piece
    {
        // A label gets an empty rectangle here; its zero width tells the draw loop to leave the
        // background out.
        Rectf background;
        Rectf text;
        // Borrowed from the generator cache, so the pieces may be used only until the Flush at the
        // end of the benchmark.
        const TextRendering::TextMeshGenerator* generator;
    };
    std::vector<Piece> pieces;
    const ColorRGBA32 white(255, 255, 255, 255);
    for (int i = 0; i < kControlPairs; ++i)
    {
        for (const bool isButton : {false, true})
        {
            const GUIStyle& style = isButton ? bench.button : bench.label;
            const Rectf rect = isButton ? ButtonRect(i) : LabelRect(i);
            const GUIContentData& content = isButton ? *bench.buttonTexts[size_t(i)] : *bench.labelTexts[size_t(i)];
            // The extents of the generated text feed the layout on the next lines, so the
            // generator is fetched first. Both are worked out before the timed loop, which leaves
            // the loop with drawing alone.
            const TextRendering::TextMeshGenerator* generator = style.GetTextGenerator(rect, content, &white);
            const GUIStyleContentLayout layout =
                style.LayOutContent(style.GetContentRect(rect), Vector2f(), generator->GetExtents().GetSize());
            pieces.push_back(Piece{isButton ? rect : Rectf(), layout.text, generator});
        }
    }
    Texture* background = static_cast<Texture*>(FindObjectInRegistry(bench.button.m_Normal.background.instanceID));
    InputEvent event(0);
    GUIClipStack clips;
    const ColorRGBAf opaque(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto _ : state)
    {
        bench.device->BeginFrame();
        event.type = kGUIEventRepaint;
        clips.Begin(event);
        for (const Piece& piece : pieces)
        {
            if (piece.background.width > 0.0f)
                DrawGUITextureClipped(piece.background, background, opaque, 3, 3, 3, 3);
            DrawGUIText(bench.font, piece.text, *piece.generator);
        }
        clips.End(event);
        bench.device->EndFrame();
        bench.device->Finish();
    }
    state.SetItemsProcessed(state.iterations() * kControlPairs * 2);
    TextRendering::TextMeshGenerator::Flush();
}
BENCHMARK(BM_GUIRepaintDrawnDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace guirepaintbench

using guirepaintbench::Controls;
using guirepaintbench::EngineNovaBehaviour;
using guirepaintbench::EngineObject;
using guirepaintbench::GUIUtilityStandIn;

// The first string names the assembly that the Bench constructor opens. The C++ member cachedPtr
// is exposed under the script name m_CachedPtr.
SCRIPTRT_CLASS(EngineObject, "VantoEngine.dll", "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(EngineNovaBehaviour, "VantoEngine.dll", "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(GUIUtilityStandIn, "VantoEngine.dll", "VantoEngine", "GUIUtility", ManagedObject)
{
    c.AddMethod<&GUIUtilityStandIn::BeginGUI>("BeginGUI");
    c.AddMethod<&GUIUtilityStandIn::EndGUI>("EndGUI");
    c.AddMethod<&GUIUtilityStandIn::EndGUIFromException>("EndGUIFromException");
}
SCRIPTRT_CLASS(Controls, "VantoEngine.dll", "Game", "Controls", EngineNovaBehaviour)
{
    c.AddMethod<&Controls::OnGUI>("OnGUI");
}
