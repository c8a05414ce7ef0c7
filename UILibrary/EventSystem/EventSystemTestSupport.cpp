/*
 * Supplies the fixture and helper components for event system tests: a component that receives
 * every event kind and writes it to a shared trace, an input module that turns touches into
 * pointer events, and helpers that build objects and drive frames. Events reach the recorder
 * through the real dispatch, and tests read the shared trace afterwards. SetUp empties the trace
 * and swaps in a test screen; TearDown puts the global state back.
 */
#include "UILibrary/EventSystem/EventSystemTestSupport.h"

#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasManager.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Physics2D/BoxCollider2D.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/InputSource.h"

namespace eventsystemtests
{
using VantoEngine::UI::EventDataBase;
using VantoEngine::UI::EventDispatch;
using VantoEngine::UI::PointerEventData;

// Shared by all recorders, so the entries show the order of calls across objects. SetUp clears
// both lists.
EventTrace s_EventTrace;
std::vector<VantoEngine::Vector2> s_EventPositions;

// The order matters to tests: the entry is written first, so a failing call is still traced, and
// the hook comes last, so it does not run for an event that fails.
void EventRecorder::Record(const char* kind, EventDataBase* data)
{
    s_EventTrace.push_back(scriptrt::StringToUTF8(get_gameObject()->get_name()) + " " + kind);
    // Only pointer data adds a position, so the two lists can differ in length: a pointer down
    // followed by a submit with plain data gives two trace entries and one position.
    if (auto* pointer = VantoEngine::TryCast<PointerEventData>(data))
        s_EventPositions.push_back(pointer->get_position());
    if (failOn != nullptr && std::string(failOn) == kind)
        scriptrt::RaiseCoreException("InvalidOperationException", "%s failed on purpose", kind);
    if (hook != nullptr)
        hook(this, data);
}

// Defines one member per event kind, each passing its own name on to Record, so OnDrop is traced
// as "OnDrop". The table gives unqualified data class names, hence the namespace written in front.
#define VANTO_RECORDED_EVENT(Kind, Member, Data)                                                                       \
    void EventRecorder::Member(VantoEngine::UI::Data* data)                                                            \
    {                                                                                                                  \
        Record(#Member, data);                                                                                         \
    }
VANTO_EVENT_RECEIVER_KINDS(VANTO_RECORDED_EVENT)
#undef VANTO_RECORDED_EVENT

SCRIPTRT_CLASS(EventRecorder, kEventSystemTestAssembly, "UITests", "EventRecorder", VantoEngine::UI::WidgetBehaviour)
{
    using Self = EventRecorder;
    namespace ui = VantoEngine::UI;
// The same table is expanded again, now to implement each interface and register the member under
// the name by which the dispatch's call sites look it up.
#define VANTO_RECORDED_EVENT(Kind, Member, Data)                                                                       \
    c.Interface(ui::Kind::StaticClass());                                                                              \
    c.AddMethod<&Self::Member>(#Member);
    VANTO_EVENT_RECEIVER_KINDS(VANTO_RECORDED_EVENT)
#undef VANTO_RECORDED_EVENT
}

void TouchTestModule::Process()
{
    VantoEngine::UI::InputSource* source = get_input();
    for (int32_t i = 0; i < source->get_touchCount(); ++i)
    {
        bool pressed = false;
        bool released = false;
        PointerEventData* data = PrepareTouchPointerData(source->GetTouch(i), &pressed, &released);
        VantoEngine::GameObject* hit = data->get_pointerCurrentRaycast().m_GameObject;
        if (pressed)
        {
            // The press position and raycast are stored before the pointer down goes out, so its
            // receivers can already read them.
            data->set_pressPosition(data->get_position());
            data->set_pointerPressRaycast(data->get_pointerCurrentRaycast());
            ProcessPointerMove(data);
            // The press target is the object that took the event, which may be a parent of the one
            // hit; the raw target is the hit itself. For a touch on a child whose parent alone has
            // the receiver, these are the parent and the child.
            data->set_pressTarget(EventDispatch::ExecuteHierarchy(hit, data, EventDispatch::get_pointerDownCall()));
            data->set_rawPressTarget(hit);
            // Only looks up who would receive a drag; nothing is sent here.
            data->set_dragTarget(EventDispatch::GetEventHandler<VantoEngine::UI::IDragReceiver>(hit));
        }
        // A touch that began in this frame also comes through here unless it ended in the same
        // frame, in which case it goes straight to the pointer up with no drag step.
        if (!released)
        {
            ProcessPointerMove(data);
            ProcessPointerDrag(data);
            continue;
        }
        // The pointer up goes to the object that took the press, even if the touch has since moved
        // off it.
        EventDispatch::Execute(data->get_pressTarget(), data, EventDispatch::get_pointerUpCall());
        UpdateHover(data, nullptr);
        // This comes last because both calls above still use the data.
        ForgetPointerData(data);
    }
}

SCRIPTRT_CLASS(TouchTestModule, kEventSystemTestAssembly, "UITests", "TouchTestModule",
               VantoEngine::UI::PointerInputModuleBase)
{
}

void EventSystemEngineTest::SetUp()
{
    UICanvasEngineTest::SetUp();
    s_EventTrace.clear();
    s_EventPositions.clear();
    m_Screen.SetScreenSize(800, 600);
    // Saved before it is replaced, so that TearDown can put it back.
    m_SavedScreen = GetScreenManagerPtr();
    SetScreenManager(&m_Screen);
    VantoEngine::GameObject* holder = MakeRectObject("EventSystem");
    m_EventSystem = AddBehaviour<VantoEngine::UI::EventSystem>(holder);
    m_Module = AddBehaviour<TouchTestModule>(holder);
    ASSERT_NE(nullptr, m_EventSystem);
    ASSERT_NE(nullptr, m_Module);
    // Being enabled makes the new system current only if no live one is, so this also catches a
    // system left over from an earlier test.
    ASSERT_EQ(m_EventSystem, VantoEngine::UI::EventSystem::get_current());
}

void EventSystemEngineTest::TearDown()
{
    for (uint32_t handle : m_StandIns)
        scriptrt::GCHandleFree(handle);
    m_StandIns.clear();
    UICanvasEngineTest::TearDown();
    VantoEngine::UI::EventSystem::set_current(nullptr);
    // m_Screen belongs to the fixture, so the global pointer must not go on pointing at it once
    // the test ends.
    SetScreenManager(m_SavedScreen);
}

VantoEngine::Collider2D* EventSystemEngineTest::StandInCollider2D(VantoEngine::Component* collider)
{
    auto* standIn =
        static_cast<VantoEngine::Collider2D*>(scriptrt::ObjectNew(VantoEngine::BoxCollider2D::StaticClass()));
    standIn->m_NativePtr = collider->GetNativePtr();
    m_StandIns.push_back(scriptrt::GCHandleNew(standIn));
    return standIn;
}

EventRecorder* EventSystemEngineTest::Recorder(const char* name, VantoEngine::GameObject* parent)
{
    return AddBehaviour<EventRecorder>(MakeRectObject(name, parent));
}

SCRIPTRT_CLASS(CountingGraphic, kEventSystemTestAssembly, "UITests", "CountingGraphic", VantoEngine::UI::Graphic) {}

// The centre is an anchored position, so it is measured from the anchors within the parent and not
// in screen coordinates. The object also gets a recorder, so it can receive every event kind.
VantoEngine::GameObject* EventSystemEngineTest::Placed(const char* name, VantoEngine::GameObject* parent,
                                                       VantoEngine::Vector2 centre, VantoEngine::Vector2 size)
{
    VantoEngine::GameObject* object = MakeRectObject(name, parent);
    auto* rect = static_cast<VantoEngine::RectTransform*>(object->get_transform());
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(centre);
    AddBehaviour<EventRecorder>(object);
    return object;
}

namespace
{
// Waits for this canvas first and then, by recursion, for the canvases nested in it at any depth.
void EventSystemTestWaitForBatches(::UI::Canvas& canvas)
{
    ::UI::WaitForBatches(canvas.GetBatchData());
    for (::UI::Canvas* child : canvas.GetChildCanvases())
        EventSystemTestWaitForBatches(*child);
}
} // namespace

void EventSystemEngineTest::DrawCanvases()
{
    // The rebuild comes first so that the batches made afterwards contain the current layout and
    // graphics. Waiting at the end means that they are finished when a test goes on.
    RunCanvasRebuild();
    ::UI::GetCanvasManagerPtr()->WillRenderCanvases();
    for (::UI::Canvas* canvas : ::UI::GetCanvasManagerPtr()->GetCanvases())
        EventSystemTestWaitForBatches(*canvas);
}

void EventSystemEngineTest::EventFrame()
{
    // Calls the update directly, without the engine's player loop. The frame that activates the
    // module processes no touches, so a test needs one frame before the one whose events it
    // checks.
    m_EventSystem->Update();
}
} // namespace eventsystemtests
