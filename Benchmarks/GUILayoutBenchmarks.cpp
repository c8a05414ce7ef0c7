// What automatic layout costs a GUI method: one layout event and one repaint event of N labels in
// nested groups (every label measured, the tree laid out, then each label handed its rectangle) beside
// the same N labels placed by hand. The engine is a stand-in whose styles measure a fixed size and whose
// label drawing only counts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>

#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using VantoEngine::Event;
using VantoEngine::GUI;
using VantoEngine::GUIContent;
using VantoEngine::GUILayout;
using VantoEngine::GUISkin;
using VantoEngine::GUIStyle;
using VantoEngine::GUIUtility;
using VantoEngine::Rect;
using VantoEngine::Vector2;

constexpr float kLabelWidth = 60.0f, kLabelHeight = 18.0f;
constexpr int32_t kLabelsPerRow = 10;

struct GUIBenchOffsets
{
    int32_t left = 0, right = 0, top = 0, bottom = 0;
};
// The native side of a GUIStyle: four sets of offsets picked by index, all zero until a setter
// writes to them.
struct GUIBenchStyle
{
    GUIBenchOffsets offsets[4];
};
// Deques, because emplace_back leaves references to existing elements valid. Script objects keep
// these addresses in m_Ptr, and a vector would move the elements as it grew. Nothing is erased, so
// both grow for the life of the process.
std::deque<GUIBenchStyle> s_GUIBenchStyles;
std::deque<GUIBenchOffsets> s_GUIBenchOffsets;
// What EventType answers. The benchmark sets it before each BeginGUI to choose the pass.
int32_t s_GUIBenchEventType = Event::kLayout;
int32_t s_GUIBenchNativeEvent = 0;
// Running total over all runs, never reset; a run compares it with the value it saw at its start.
int64_t s_GUIBenchLabels = 0;
GUISkin* s_GUIBenchSkin = nullptr;
int s_GUIBenchSkinNative = 0;

// Needs m_Ptr to hold the address of a GUIBenchOffsets; neither null nor the pointed-to type is
// checked.
GUIBenchOffsets& GUIBenchOffsetsOf(VantoEngine::RectOffset* offsets)
{
    return *static_cast<GUIBenchOffsets*>(offsets->m_Ptr);
}

namespace benchnatives
{
// Every event gets the same native address, so events share it and have nothing to free.
void EventInit(Event* self, int32_t)
{
    self->m_Ptr = &s_GUIBenchNativeEvent;
}
void EventNothing(Event*) {}
void EventDisplay(Event*, int32_t) {}
void EventSetNative(void*) {}
// Registered for both get_type and get_rawType, so the two always agree.
int32_t EventType(Event*)
{
    return s_GUIBenchEventType;
}
int32_t GUIDepth()
{
    return 1;
}
GUISkin* DefaultSkin(int32_t)
{
    return s_GUIBenchSkin;
}
void ExitGUI() {}
float PixelsPerPoint()
{
    return 1.0f;
}
void SetChanged(bool) {}
void DoLabel(const Rect* position, GUIContent*, void*)
{
    // Keeps the compiler from dropping the read of the rectangle, which nothing else here uses.
    benchmark::DoNotOptimize(position->m_Width);
    ++s_GUIBenchLabels;
}
void StyleInit(GUIStyle* self)
{
    self->m_Ptr = &s_GUIBenchStyles.emplace_back();
}
// Frees nothing: the record stays in the deque after its script object is gone.
void StyleCleanup(GUIStyle*) {}
bool StyleStretchWidth(GUIStyle*)
{
    return false;
}
bool StyleFalse(GUIStyle*)
{
    return false;
}
float StyleZero(GUIStyle*)
{
    return 0.0f;
}
int32_t StyleImagePosition(GUIStyle*)
{
    return 0;
}
void StyleSetStretchWidth(GUIStyle*, bool) {}
// Hands out a pointer into the style's own record, so writes through it change that style. The
// index must be 0 to 3.
void StyleOffsetPtr(GUIStyle* self, int32_t index, void** out)
{
    *out = &static_cast<GUIBenchStyle*>(self->m_Ptr)->offsets[index];
}
// Ignores the content and the constraints, so measuring costs the call itself and no text work.
void StyleCalcSize(void*, GUIContent*, const Vector2*, Vector2* size)
{
    *size = {kLabelWidth, kLabelHeight};
}
void StyleSetDefaultFont(VantoEngine::Font*) {}
void OffsetInit(VantoEngine::RectOffset* self)
{
    self->m_Ptr = &s_GUIBenchOffsets.emplace_back();
}
void OffsetCleanup(VantoEngine::RectOffset*) {}
// The side is a template argument, which gives each property its own plain function whose address
// can be registered.
template <int32_t GUIBenchOffsets::*Member> int32_t OffsetGet(VantoEngine::RectOffset* self)
{
    return GUIBenchOffsetsOf(self).*Member;
}
template <int32_t GUIBenchOffsets::*Member> void OffsetSet(VantoEngine::RectOffset* self, int32_t value)
{
    GUIBenchOffsetsOf(self).*Member = value;
}
int32_t OffsetHorizontal(VantoEngine::RectOffset* self)
{
    return GUIBenchOffsetsOf(self).left + GUIBenchOffsetsOf(self).right;
}
int32_t OffsetVertical(VantoEngine::RectOffset* self)
{
    return GUIBenchOffsetsOf(self).top + GUIBenchOffsetsOf(self).bottom;
}
// Serves as width and height. The largest hand-placed grid, 1,000 labels, spans 600 by 1,800 and
// fits inside.
int32_t ScreenSize()
{
    return 4096;
}
} // namespace benchnatives

// Runs at the start of each benchmark call, so it must bear repeating: the natives are registered
// again, while the skin is made only once.
void GUIBenchInstall()
{
    scriptrt::Initialize();
    using namespace benchnatives;
    // The cast to void* drops the signature, so the compiler cannot catch a native whose
    // parameters differ from what its caller passes.
    const auto add = [](const char* name, auto function)
    { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
    add("VantoEngine.Event::Init", &EventInit);
    add("VantoEngine.Event::Cleanup", &EventNothing);
    add("VantoEngine.Event::set_displayIndex", &EventDisplay);
    add("VantoEngine.Event::Internal_SetNativeEvent", &EventSetNative);
    add("VantoEngine.Event::get_type", &EventType);
    add("VantoEngine.Event::get_rawType", &EventType);
    add("VantoEngine.GUIUtility::Internal_GetGUIDepth", &GUIDepth);
    add("VantoEngine.GUIUtility::Internal_GetDefaultSkin", &DefaultSkin);
    add("VantoEngine.GUIUtility::Internal_ExitGUI", &ExitGUI);
    add("VantoEngine.GUIUtility::Internal_GetPixelsPerPoint", &PixelsPerPoint);
    add("VantoEngine.GUI::set_changed", &SetChanged);
    add("VantoEngine.GUI::INTERNAL_CALL_DoLabel", &DoLabel);
    add("VantoEngine.GUIStyle::Init", &StyleInit);
    add("VantoEngine.GUIStyle::Cleanup", &StyleCleanup);
    add("VantoEngine.GUIStyle::get_stretchWidth", &StyleStretchWidth);
    add("VantoEngine.GUIStyle::set_stretchWidth", &StyleSetStretchWidth);
    add("VantoEngine.GUIStyle::get_stretchHeight", &StyleFalse);
    add("VantoEngine.GUIStyle::get_wordWrap", &StyleFalse);
    add("VantoEngine.GUIStyle::get_fixedWidth", &StyleZero);
    add("VantoEngine.GUIStyle::get_fixedHeight", &StyleZero);
    add("VantoEngine.GUIStyle::get_imagePosition", &StyleImagePosition);
    add("VantoEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr", &StyleOffsetPtr);
    add("VantoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints", &StyleCalcSize);
    add("VantoEngine.GUIStyle::SetDefaultFont", &StyleSetDefaultFont);
    add("VantoEngine.RectOffset::Init", &OffsetInit);
    add("VantoEngine.RectOffset::Cleanup", &OffsetCleanup);
    add("VantoEngine.RectOffset::get_left", &OffsetGet<&GUIBenchOffsets::left>);
    add("VantoEngine.RectOffset::get_right", &OffsetGet<&GUIBenchOffsets::right>);
    add("VantoEngine.RectOffset::get_top", &OffsetGet<&GUIBenchOffsets::top>);
    add("VantoEngine.RectOffset::get_bottom", &OffsetGet<&GUIBenchOffsets::bottom>);
    add("VantoEngine.RectOffset::set_left", &OffsetSet<&GUIBenchOffsets::left>);
    add("VantoEngine.RectOffset::set_right", &OffsetSet<&GUIBenchOffsets::right>);
    add("VantoEngine.RectOffset::set_top", &OffsetSet<&GUIBenchOffsets::top>);
    add("VantoEngine.RectOffset::set_bottom", &OffsetSet<&GUIBenchOffsets::bottom>);
    add("VantoEngine.RectOffset::get_horizontal", &OffsetHorizontal);
    add("VantoEngine.RectOffset::get_vertical", &OffsetVertical);
    add("VantoEngine.Screen::get_width", &ScreenSize);
    add("VantoEngine.Screen::get_height", &ScreenSize);
    if (s_GUIBenchSkin == nullptr)
    {
        // A handle the engine bound: its slots are never read here.
        s_GUIBenchSkin = static_cast<GUISkin*>(scriptrt::ObjectNew(GUISkin::StaticClass()));
        s_GUIBenchSkin->m_NativePtr = &s_GUIBenchSkinNative;
    }
    // Comes after the registrations, so the event natives are already in place when the master
    // event is set up.
    Event::Internal_MakeMasterEventCurrent(0);
}

// N labels: rows of ten side by side, the rows stacked in one column.
void LayoutLabels(int32_t count, GUIContent* content, GUIStyle* style)
{
    // Each Begin needs its End in the same order. A count of 25 gives rows starting at 0, 10 and
    // 20, the last with five labels.
    GUILayout::BeginVertical(nullptr);
    for (int32_t first = 0; first < count; first += kLabelsPerRow)
    {
        GUILayout::BeginHorizontal(nullptr);
        for (int32_t i = first; i < count && i < first + kLabelsPerRow; ++i)
            GUILayout::DoLabel(content, style, nullptr);
        GUILayout::EndHorizontal();
    }
    GUILayout::EndVertical();
}

// The same grid, each rectangle computed by the caller.
void PlaceLabels(int32_t count, GUIContent* content, GUIStyle* style)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // The row uses integer division before the cast. Label 23 is in column 3 of row 2, so it
        // lands at x 180, y 36.
        const Rect position{static_cast<float>(i % kLabelsPerRow) * kLabelWidth,
                            static_cast<float>(i / kLabelsPerRow) * kLabelHeight, kLabelWidth, kLabelHeight};
        GUI::Label(position, content, style);
    }
}

// Body and UseLayout are compile-time choices, so both cases share this loop. UseLayout goes to
// BeginGUI and EndGUI alike and must match the body: 1 for the one that calls GUILayout, 0 for
// fixed rectangles.
template <void (*Body)(int32_t, GUIContent*, GUIStyle*), int32_t UseLayout> void BM_GUILabels(benchmark::State& state)
{
    GUIBenchInstall();
    const auto count = static_cast<int32_t>(state.range(0));
    GUIContent* content = GUIContent::New(scriptrt::StringNew("Province"));
    GUIStyle* style = GUIStyle::New();
    const int64_t before = s_GUIBenchLabels;
    for (auto _ : state)
    {
        // Layout must come first: the repaint pass runs the same body again and takes the
        // rectangles worked out from the first pass.
        for (int32_t type : {Event::kLayout, Event::kRepaint})
        {
            s_GUIBenchEventType = type;
            GUIUtility::BeginGUI(0, 1, UseLayout);
            Body(count, content, style);
            GUIUtility::EndGUI(UseLayout);
        }
        // The frame's memory maintenance: the margins of the groups the last tree dropped are released.
        scriptrt::RunPendingFinalizers();
    }
    // Guards against timing a body that skipped labels. Each iteration has two events, so 50
    // iterations of 100 labels must add 10,000. The cast keeps the product in 64 bits.
    if (s_GUIBenchLabels - before != static_cast<int64_t>(state.iterations()) * 2 * count)
        state.SkipWithError("a label was not drawn in each event");
    // A label counts once per iteration, though it is handled in both events, so the rate is in
    // labels per full frame.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
// The arguments are label counts, giving 1, 10 and 100 rows; both cases use the same ones so that
// their results pair up.
BENCHMARK_TEMPLATE(BM_GUILabels, &LayoutLabels, 1)->Name("BM_GUILayoutLabels")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_TEMPLATE(BM_GUILabels, &PlaceLabels, 0)->Name("BM_GUIHandPlacedLabels")->Arg(10)->Arg(100)->Arg(1000);
} // namespace
