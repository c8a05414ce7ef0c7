// The event system's raycast for one pointer over 1k and 10k graphics on one screen-overlay canvas (a
// grid of 16 by 16 pixel graphics, the pointer over one of them): every active raycaster asked, the
// canvas's registered graphics tested (drawn, targetable, containing the point, accepting the hit),
// the hits sorted front first and turned into sorted raycast results. Beside it, the plain way: a flat
// loop over the same screen rectangles keeping the front-most one that contains the point.
// "managed_bytes" is what one raycast allocated on the managed heap once warm.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/Graphics/Graphic.h"

namespace
{
// The class registration below and the manager's assembly list both use this name, so the two stay
// in step.
constexpr const char* kUIRaycastBenchAssembly = "UIRaycastBenchmarks.dll";
constexpr int32_t kUIRaycastBenchCell = 16;
// 100 columns of 16 pixels give a grid 1,600 pixels wide, which is also the screen width set in
// the constructor.
constexpr int32_t kUIRaycastBenchColumns = 100;

// Adds nothing to Graphic, so the raycast runs only the base class's own hit test.
class UIRaycastBenchGraphic final : public VantoEngine::UI::Graphic
{
    SCRIPTRT_MANAGED_CLASS(UIRaycastBenchGraphic)
};
SCRIPTRT_CLASS(UIRaycastBenchGraphic, kUIRaycastBenchAssembly, "Bench", "UIRaycastBenchGraphic",
               VantoEngine::UI::Graphic)
{
}

// The screen rectangle of one graphic, for the plain loop.
struct UIRaycastBenchRect
{
    float xMin, yMin, xMax, yMax;
};

// The engine with the scripting manager, rectangle transforms and canvases; one overlay canvas of
// `count` graphics in a grid, drawn once so that each has its depth, and an event system.
class UIRaycastBenchEngine
{
public:
    // Brings up the runtime in dependency order: type registry and scripting, native classes,
    // manager, screen, then canvas, cells and event system. The pointer comes last because it
    // needs both the event system and the filled rectangle list.
    explicit UIRaycastBenchEngine(int32_t count)
    {
        EnsureGameObjectClassesInitialized();
        // The destructor does not tear this dispatch down, so a later engine in the same process
        // finds it already there.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        scriptrt::Initialize();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        NovaBehaviour::InitializeClass();
        ::RectTransform::InitializeClass();
        ::UI::Canvas::InitializeClass();
        ::UI::CanvasRenderer::InitializeClass();
        ::UI::CanvasGroup::InitializeClass();
        // Runs after the InitializeClass calls above, so that what those classes registered is
        // there to be resolved.
        GetMessageHandler().ResolveCallbacks();
        RegisterAllInternalCalls();
        m_Manager =
            static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemDefault, kCreateObjectDefault));
        // The names must be in place before AwakeFromLoad; the second one is the assembly that
        // UIRaycastBenchGraphic is registered under.
        m_Manager->GetAssemblyNames() = {EngineString("VantoEngine.dll"), EngineString(kUIRaycastBenchAssembly)};
        m_Manager->AwakeFromLoad(0);
        m_SavedScreen = GetScreenManagerPtr();
        m_Screen.SetScreenSize(kUIRaycastBenchColumns * kUIRaycastBenchCell, 1200);
        SetScreenManager(&m_Screen);
        ::UI::RegisterCanvasModule();

        ::GameObject& canvasObject = CreateGameObjectWithHideFlags("Canvas", false, 0, {"RectTransform"});
        // Only the canvas and the event system are recorded. The cells are children of the canvas
        // and go with its hierarchy.
        m_Made.push_back(&canvasObject);
        auto* canvas = static_cast<::UI::Canvas*>(AddComponent(canvasObject, 223, nullptr, nullptr));
        // The overlay mode is stored before the object is activated, so the canvas never becomes
        // active in another mode.
        canvas->SetStoredRenderMode(::UI::kScreenSpaceOverlay);
        canvasObject.Activate();
        canvas->AwakeFromLoad(0x4);
        auto* canvasHandle = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&canvasObject));
        canvasHandle->AddComponent<VantoEngine::UI::GraphicRaycaster>();

        const float width = static_cast<float>(m_Screen.GetWidth());
        const float height = static_cast<float>(m_Screen.GetHeight());
        for (int32_t i = 0; i < count; ++i)
        {
            ::GameObject& native = CreateGameObjectWithHideFlags("Cell", true, 0, {"RectTransform"});
            auto* handle = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
            handle->get_transform()->SetParent(canvasHandle->get_transform(), false);
            auto* rect = static_cast<VantoEngine::RectTransform*>(handle->get_transform());
            // Column and row come from the index: i = 250 is column 50, row 2, so x = 800 and y =
            // 32.
            const float x = static_cast<float>((i % kUIRaycastBenchColumns) * kUIRaycastBenchCell);
            const float y = static_cast<float>((i / kUIRaycastBenchColumns) * kUIRaycastBenchCell);
            rect->set_sizeDelta({kUIRaycastBenchCell, kUIRaycastBenchCell});
            // Turns the cell's corner, measured from the screen corner, into its centre measured
            // from the screen centre: cell 0 goes to 8 - 800 = -792 and 8 - 600 = -592.
            rect->set_anchoredPosition(
                {x + kUIRaycastBenchCell / 2.0f - width / 2.0f, y + kUIRaycastBenchCell / 2.0f - height / 2.0f});
            handle->AddComponent<UIRaycastBenchGraphic>();
            // Pushed in the order the graphics are created, so a higher index here means drawn
            // later.
            rects.push_back({x, y, x + kUIRaycastBenchCell, y + kUIRaycastBenchCell});
        }
        // The library's own canvas callbacks run first, then the native canvas pass that uses
        // their output, and the wait makes sure batching has finished before any raycast.
        VantoEngine::Canvas::SendWillRenderCanvases();
        ::UI::GetCanvasManagerPtr()->WillRenderCanvases();
        ::UI::WaitForBatches(canvas->GetBatchData());

        ::GameObject& systemObject = CreateGameObjectWithHideFlags("EventSystem", true, 0, {"Transform"});
        m_Made.push_back(&systemObject);
        auto* systemHandle = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&systemObject));
        eventSystem = systemHandle->AddComponent<VantoEngine::UI::EventSystem>();
        results = VantoEngine::UI::RaycastResultList::New();
        m_Roots = scriptrt::NewArray<scriptrt::ManagedObject*>(2);
        (*m_Roots)[0] = results;
        pointer = VantoEngine::UI::PointerEventData::New(eventSystem);
        (*m_Roots)[1] = pointer;
        // Over the middle of the grid.
        const UIRaycastBenchRect& target = rects[rects.size() / 2];
        // The offsets keep the point off the cell's edges, which neighbours share. With 1,000
        // cells the target is index 500, column 0, row 5, so the pointer is at (3, 85).
        pointer->set_position({target.xMin + 3.0f, target.yMin + 5.0f});
    }
    // The objects go first, while the canvas module, the screen and the scripting manager they
    // were built on still exist.
    ~UIRaycastBenchEngine()
    {
        for (::GameObject* made : m_Made)
            DestroyGameObjectHierarchy(*made);
        ::UI::UnregisterCanvasModule();
        // The global must stop pointing at m_Screen before that member is destroyed with the
        // engine.
        SetScreenManager(m_SavedScreen);
        DestroyAndFreeObject(m_Manager);
        ClearLoadedScriptingAssemblies();
        GetMessageHandler().Cleanup();
    }
    // A copy would run the global teardown twice and destroy the same objects again.
    UIRaycastBenchEngine(const UIRaycastBenchEngine&) = delete;
    UIRaycastBenchEngine& operator=(const UIRaycastBenchEngine&) = delete;

    std::vector<UIRaycastBenchRect> rects; // in drawing order
    VantoEngine::UI::EventSystem* eventSystem = nullptr;
    VantoEngine::UI::RaycastResultList* results = nullptr;
    VantoEngine::UI::PointerEventData* pointer = nullptr;

private:
    NovaManager* m_Manager = nullptr;
    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
    std::vector<::GameObject*> m_Made;
    scriptrt::TypedArray<scriptrt::ManagedObject*>* m_Roots = nullptr;
};

void BM_UIEventSystemRaycastAll(benchmark::State& state)
{
    UIRaycastBenchEngine engine(static_cast<int32_t>(state.range(0)));
    engine.eventSystem->CollectRaycastResults(engine.pointer, engine.results); // the lists grow once
    // Read after the warm-up call, so the growth of the lists is not counted.
    const size_t before = scriptrt::GetAllocatedBytes();
    for (auto _ : state)
    {
        engine.eventSystem->CollectRaycastResults(engine.pointer, engine.results);
        benchmark::DoNotOptimize(engine.results->Count());
    }
    // The growth is averaged over the iterations: 4,800 bytes over 100 raycasts reads as 48.
    state.counters["managed_bytes"] =
        static_cast<double>(scriptrt::GetAllocatedBytes() - before) / static_cast<double>(state.iterations());
    // The same list is passed to every call, so a count of 1 at the end also shows that hits do
    // not pile up between raycasts.
    if (engine.results->Count() != 1)
        state.SkipWithError("the pointer should hit exactly one graphic");
}
BENCHMARK(BM_UIEventSystemRaycastAll)->Arg(1000)->Arg(10000);

// The same rectangles and point, the last drawn that contains it kept.
void BM_UIFlatRectContainment(benchmark::State& state)
{
    // The loop needs only the rectangles and the point, but building the whole engine guarantees
    // that both match the raycast benchmark's.
    UIRaycastBenchEngine engine(static_cast<int32_t>(state.range(0)));
    const VantoEngine::Vector2 point = engine.pointer->get_position();
    for (auto _ : state)
    {
        // Stays -1 when no rectangle contains the point.
        int32_t front = -1;
        // There is no early exit: a later rectangle is drawn in front, so the last match wins and
        // every iteration walks the full list.
        for (size_t i = 0; i < engine.rects.size(); ++i)
        {
            const UIRaycastBenchRect& r = engine.rects[i];
            if (point.x >= r.xMin && point.x <= r.xMax && point.y >= r.yMin && point.y <= r.yMax)
                front = static_cast<int32_t>(i);
        }
        benchmark::DoNotOptimize(front);
    }
}
BENCHMARK(BM_UIFlatRectContainment)->Arg(1000)->Arg(10000);
} // namespace
