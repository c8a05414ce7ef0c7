// The event trigger: every kind reaches the entries of its id through the real dispatch, in list order;
// an object with a trigger is what a pointer presses and drags; a listener that empties the list while
// the trigger walks it ends the walk.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/TouchControlTestSupport.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventTrigger.h"
#include "UILibrary/EventSystem/SystemEventData.h"
#include "UILibrary/Graphics/Image.h"

namespace eventtriggertests
{
using VantoEngine::GameObject;
using VantoEngine::UI::EventDataBase;
using VantoEngine::UI::EventDispatch;
using VantoEngine::UI::EventTrigger;
using VantoEngine::UI::EventTriggerEntry;
using VantoEngine::UI::EventTriggerId;

// The listeners are plain functions with nowhere to keep state, so they report by appending their
// name here. The order of the strings is the order in which the entries fired.
std::vector<std::string> s_TriggerHeard;
// TriggerEmptiesTheList reads this without a null check, so a test that uses that listener has to
// set it before it dispatches.
EventTrigger* s_TriggerToEmpty = nullptr;

void TriggerHeardFirst(EventDataBase*)
{
    s_TriggerHeard.push_back("first");
}
void TriggerHeardSecond(EventDataBase*)
{
    s_TriggerHeard.push_back("second");
}
void TriggerHeardOther(EventDataBase*)
{
    s_TriggerHeard.push_back("other");
}
// The fixture does not clear this list. The one test that reads it empties it before it sends each
// kind.
std::vector<int32_t> s_TriggerIdsHeard;
// The entry is bound when the listener is added, not supplied by the event. What gets recorded is
// therefore the id of the entry that fired, which the test can hold against the kind it sent.
void TriggerHeardEntry(EventTriggerEntry* entry, EventDataBase*)
{
    s_TriggerIdsHeard.push_back(static_cast<int32_t>(entry->eventId));
}
// It empties the very list that holds its own entry, from inside the dispatch that is calling it.
// The list object stays the same and only its contents go.
void TriggerEmptiesTheList(EventDataBase*)
{
    s_TriggerHeard.push_back("emptier");
    s_TriggerToEmpty->get_triggers()->Clear();
}

// Clears the recorded names around each test, so an expected sequence holds only what that test's
// own dispatch produced.
class EventTriggerTest : public controltests::TouchControlTest
{
protected:
    void SetUp() override
    {
        TouchControlTest::SetUp();
        s_TriggerHeard.clear();
    }
    void TearDown() override
    {
        s_TriggerHeard.clear();
        s_TriggerToEmpty = nullptr;
        TouchControlTest::TearDown();
    }
    // The listener is a template argument, so the function is fixed at compile time and the bound
    // action needs no target object. A new entry arrives with a callback already in place, which
    // is why AddListener can be called on it directly; its preset id is overwritten.
    template <auto Listener> static EventTriggerEntry* Entry(EventTriggerId id)
    {
        EventTriggerEntry* entry = EventTriggerEntry::New();
        entry->eventId = id;
        entry->callback->AddListener(VantoEngine::EventAction<EventDataBase*>::FromFunction<Listener>());
        return entry;
    }
};

TEST_F(EventTriggerTest, WithNoEntriesTheFirstEventMakesAnEmptyListAndInvokesNothing)
{
    auto* trigger = AddBehaviour<EventTrigger>(MakeRectObject("Trigger", m_Canvas));
    // The field is read directly, because get_triggers() hands back a usable list even on a new
    // trigger and would hide that none has been made yet.
    EXPECT_EQ(nullptr, trigger->m_Delegates);
    // Execute still answers true: the trigger counts as a handler of the click although it has no
    // entry to invoke.
    EXPECT_TRUE(EventDispatch::Execute(trigger->get_gameObject(), controltests::PointerAt(m_EventSystem, {}),
                                       EventDispatch::get_pointerClickCall()));
    ASSERT_NE(nullptr, trigger->m_Delegates);
    EXPECT_EQ(0, trigger->m_Delegates->Count());
}

TEST_F(EventTriggerTest, EntriesOfTheIdFireInListOrderAndANoneCallbackIsSkipped)
{
    auto* trigger = AddBehaviour<EventTrigger>(MakeRectObject("Trigger", m_Canvas));
    EventTriggerEntry* fresh = EventTriggerEntry::New();
    EXPECT_EQ(EventTriggerId::PointerClick, fresh->eventId) << "a new entry answers id 4";
    EXPECT_EQ(4, static_cast<int32_t>(fresh->eventId));
    // This entry keeps the matching click id but has no callback, and it sits between two entries
    // that must fire. A walk that ended at it, rather than stepping over it, would lose "second".
    fresh->callback = nullptr;
    scriptrt::List<EventTriggerEntry*>* triggers = trigger->get_triggers();
    triggers->Add(Entry<&TriggerHeardFirst>(EventTriggerId::PointerClick));
    triggers->Add(fresh);
    // An entry of another id in the middle of the list: its listener must stay silent while the
    // click entry behind it still fires.
    triggers->Add(Entry<&TriggerHeardOther>(EventTriggerId::PointerDown));
    triggers->Add(Entry<&TriggerHeardSecond>(EventTriggerId::PointerClick));
    EventDispatch::Execute(trigger->get_gameObject(), controltests::PointerAt(m_EventSystem, {}),
                           EventDispatch::get_pointerClickCall());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), s_TriggerHeard);
}

// Each kind, sent through the dispatch, reaches the entry of its own id only (ids follow the kinds' order,
// 0 to 16), and every search for a handler up the parents finds the trigger.
TEST_F(EventTriggerTest, EachKindReachesTheEntryOfItsOwnIdAndEverySearchFindsTheTrigger)
{
    using namespace VantoEngine::UI;
    GameObject* object = MakeRectObject("Trigger", m_Canvas);
    // The child gets no handler of its own, so a search that starts from it has to climb to the
    // parent to find the trigger.
    GameObject* child = MakeRectObject("Child", object);
    auto* trigger = AddBehaviour<EventTrigger>(object);
    // The seventeen entries go into one list before anything is sent, so each dispatch has sixteen
    // wrong entries that it could reach by mistake.
    for (int32_t id = 0; id < 17; ++id)
    {
        EventTriggerEntry* entry = EventTriggerEntry::New();
        entry->eventId = static_cast<EventTriggerId>(id);
        entry->callback->AddListener(VantoEngine::EventAction<EventDataBase*>::FromFunction<&TriggerHeardEntry>(entry));
        trigger->get_triggers()->Add(entry);
    }
    // Three payloads serve the whole table: pointer data for the eleven pointer and scroll kinds,
    // axis data for the move, and plain event data for the remaining five.
    EventDataBase* pointer = controltests::PointerAt(m_EventSystem, {});
    EventDataBase* axis = controltests::MoveTowards(m_EventSystem, MoveDirection::Up);
    EventDataBase* plain = SystemEventData::New(m_EventSystem);
    // One line of the table: the name shown when a check fails, the dispatch of that kind, and the
    // search for its handler starting at the child.
    struct Row
    {
        const char* kind;
        std::function<void()> send;
        std::function<GameObject*()> find;
    };
// The lambdas capture by reference, so the rows are usable only while object, child and the
// payloads are in scope. The call argument is a bare getter name that the macro completes to
// EventDispatch::call().
#define VANTO_TRIGGER_ROW(Interface, call, data)                                                                       \
    Row                                                                                                                \
    {                                                                                                                  \
#Interface, [&] { EventDispatch::Execute(object, data, EventDispatch::call()); }, [&]                          \
        { return EventDispatch::GetEventHandler<Interface>(child); }                                                   \
    }
    // A row's position is the id it is checked against, so the order matters: the click row is at
    // index 4, the id a new entry starts with. Moving a row would pair a kind with the wrong
    // entry.
    const Row rows[] = {
        VANTO_TRIGGER_ROW(IPointerEnterReceiver, get_pointerEnterCall, pointer),
        VANTO_TRIGGER_ROW(IPointerExitReceiver, get_pointerExitCall, pointer),
        VANTO_TRIGGER_ROW(IPointerDownReceiver, get_pointerDownCall, pointer),
        VANTO_TRIGGER_ROW(IPointerUpReceiver, get_pointerUpCall, pointer),
        VANTO_TRIGGER_ROW(IPointerClickReceiver, get_pointerClickCall, pointer),
        VANTO_TRIGGER_ROW(IPotentialDragReceiver, get_potentialDragCall, pointer),
        VANTO_TRIGGER_ROW(IBeginDragReceiver, get_beginDragCall, pointer),
        VANTO_TRIGGER_ROW(IDragReceiver, get_dragCall, pointer),
        VANTO_TRIGGER_ROW(IEndDragReceiver, get_endDragCall, pointer),
        VANTO_TRIGGER_ROW(IDropReceiver, get_dropCall, pointer),
        VANTO_TRIGGER_ROW(IScrollReceiver, get_scrollCall, pointer),
        VANTO_TRIGGER_ROW(ISelectedUpdateReceiver, get_selectedUpdateCall, plain),
        VANTO_TRIGGER_ROW(ISelectReceiver, get_selectCall, plain),
        VANTO_TRIGGER_ROW(IDeselectReceiver, get_deselectCall, plain),
        VANTO_TRIGGER_ROW(IMoveReceiver, get_moveCall, axis),
        VANTO_TRIGGER_ROW(ISubmitReceiver, get_submitCall, plain),
        VANTO_TRIGGER_ROW(ICancelReceiver, get_cancelCall, plain),
    };
#undef VANTO_TRIGGER_ROW
    for (int32_t id = 0; id < 17; ++id)
    {
        s_TriggerIdsHeard.clear();
        rows[id].send();
        // The braces make a list of one element, not a vector of that length, so for id 0 the
        // expected value is {0} and not an empty vector. A second entry firing would fail the
        // comparison as well.
        EXPECT_EQ(std::vector<int32_t>{id}, s_TriggerIdsHeard) << rows[id].kind;
        EXPECT_EQ(object, rows[id].find()) << rows[id].kind;
    }
}

// A finger down on a plain image under a trigger with no entries: the trigger is what it presses, and,
// once it moves past the threshold, what it drags.
TEST_F(EventTriggerTest, AnObjectWithATriggerIsThePressAndDragTargetEvenWithNoEntries)
{
    GameObject* object = Placed("Trigger", m_Canvas, {0.0f, 0.0f}, {200.0f, 200.0f});
    // The placed object comes with a recorder component. It is removed at once, so that the
    // trigger alone accounts for the object being chosen as a target.
    VantoEngine::Object::DestroyImmediate(object->GetComponent<eventsystemtests::EventRecorder>());
    AddBehaviour<EventTrigger>(object);
    GameObject* face = MakeRectObject("Face", object);
    RectOf(face)->set_sizeDelta({100.0f, 100.0f});
    // The image that the finger lands on belongs to the child, so the press target is found by
    // going up from the face to the object with the trigger.
    AddBehaviour<VantoEngine::UI::Image>(face);
    Settle();
    Finger(kTouchBegan, {400.0f, 300.0f});
    TouchFrame();
    // The same data object is read again after the move, so the drag checks below follow the
    // finger that made the press.
    VantoEngine::UI::PointerEventData* data = m_Standalone->LastPointerData(0);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(object, data->get_pressTarget());
    // The finger moves 40 to the right of where it went down, which is enough to start a drag.
    Finger(kTouchMoved, {440.0f, 300.0f});
    TouchFrame();
    EXPECT_EQ(object, data->get_dragTarget());
    EXPECT_TRUE(data->get_isDragging());
    // The finger is lifted and further frames are run, so the press and drag are brought to an end
    // before the fixture is torn down.
    Finger(kTouchEnded, {440.0f, 300.0f});
    TouchFrame();
    TouchFrame();
}

// A listener that empties the list while the trigger walks it: the walk stops at the list's new end
// instead of reading past it, and the entries after it are not invoked.
TEST_F(EventTriggerTest, AListenerThatEmptiesTheListEndsTheWalk)
{
    auto* trigger = AddBehaviour<EventTrigger>(MakeRectObject("Trigger", m_Canvas));
    s_TriggerToEmpty = trigger;
    // This pointer stays good after the listener runs, because Clear empties the list in place.
    // That lets the last check read a count of 0 through it.
    scriptrt::List<EventTriggerEntry*>* triggers = trigger->get_triggers();
    triggers->Add(Entry<&TriggerHeardFirst>(EventTriggerId::Submit));
    triggers->Add(Entry<&TriggerEmptiesTheList>(EventTriggerId::Submit));
    triggers->Add(Entry<&TriggerHeardSecond>(EventTriggerId::Submit));
    triggers->Add(Entry<&TriggerHeardOther>(EventTriggerId::Submit));
    // The capture has to exist before the dispatch, or an error logged during the walk would not
    // be counted.
    LogCapture log;
    EventDispatch::Execute(trigger->get_gameObject(), VantoEngine::UI::SystemEventData::New(m_EventSystem),
                           EventDispatch::get_submitCall());
    EXPECT_EQ(0u, log.Count()) << "nothing was raised";
    // Two of the four entries have run when the count drops from 4 to 0, so "second" and "other"
    // are never reached.
    EXPECT_EQ((std::vector<std::string>{"first", "emptier"}), s_TriggerHeard);
    EXPECT_EQ(0, triggers->Count());
}

// No scene is needed here: the test reads only the metadata registered for the class, so it does
// without the fixture.
TEST(EventTriggerTexts, TheObsoleteListTellsCallersToUseTriggers)
{
    for (const char* name : {"get_delegates", "set_delegates"})
    {
        // The method is looked up by name and parameter count. The first letter gives the count: 0
        // for the getter, 1 for the setter.
        const scriptrt::Method* method =
            scriptrt::ClassGetMethodFromName(EventTrigger::StaticClass(), name, name[0] == 'g' ? 0 : 1);
        ASSERT_NE(nullptr, method) << name;
        // This has to stop the test on failure, since the next line takes the first attribute by
        // index and casts it without a check.
        ASSERT_EQ(1u, method->attributes.size()) << name;
        auto* obsolete = static_cast<scriptrt::ObsoleteAttribute*>(method->attributes[0].factory());
        EXPECT_EQ("Please use triggers instead (VantoUpgradable) -> triggers",
                  scriptrt::StringToUTF8(obsolete->GetMessage()))
            << name;
    }
}
} // namespace eventtriggertests
