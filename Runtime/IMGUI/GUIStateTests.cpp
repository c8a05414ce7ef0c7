// GUI state and control identifiers: identifiers stable from event to event, inserted controls, ids outside
// a GUI call and during used events, keyboard focus tracking, the event types controls see, the per-display
// states and the current-display stack, the GUI call bracket and named controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/GUIControlNames.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
// The hints only have to differ from one another, so that a list of records can tell which control
// was inserted, moved or repeated.
constexpr int32_t kGUIStateHintA = 101;
constexpr int32_t kGUIStateHintB = 202;
constexpr int32_t kGUIStateHintC = 303;
constexpr int32_t kGUIStateKeyboardFocus = 1; // odd: can take keyboard focus
constexpr int32_t kGUIStateNoFocus = 0;

// Kept at namespace scope because the clock is installed as a plain function pointer, which cannot
// carry a value of its own.
double s_GUIStateNow = 0.0;

class GUIStateTest : public ::testing::Test
{
protected:
    // Fresh states for every test; the process keeps the ones its start-up made, made again after.
    void SetUp() override
    {
        DestroyGUIStates();
        CreateGUIStates();
        // Fetched after the states are made again, since a pointer taken earlier would belong to a
        // destroyed state.
        m_State = GetGUIDisplayState(0);
        ASSERT_NE(nullptr, m_State);
    }
    void TearDown() override
    {
        DestroyGUIStates();
        CreateGUIStates();
    }

    // One GUI call over an event of `type` that declares `hints`; the identifiers it got.
    std::vector<int32_t> RunGUICall(ControlIdList& list, const std::vector<int32_t>& hints,
                                    int32_t type = kGUIEventLayout, int32_t focusType = kGUIStateNoFocus)
    {
        // The type has to be in place before the identifiers are asked for: they depend on it, as
        // a used event yields -1 and a key press also tracks focus.
        m_State->event->type = type;
        m_State->BeginGUICall(list);
        std::vector<int32_t> ids;
        // Identifiers are collected in declaration order, so ids[i] belongs to hints[i] and a hint
        // listed twice has two entries.
        for (const int32_t hint : hints)
            ids.push_back(m_State->GetControlID(hint, focusType, nullptr));
        m_State->EndGUICall();
        return ids;
    }

    // The innermost clip (10, 10, 50, 50) with the mouse inside or outside it.
    void PlaceGUIStateMouse(bool inside, int32_t type)
    {
        // The clip stays open on return so that the caller can query the event against it; each
        // caller ends it with Abandon before the next case.
        InputEvent& event = *m_State->event;
        event.type = kGUIEventMouseMove; // no repaint: the device is not asked
        // (20, 20) falls within the clip pushed below and (100, 100) beyond it.
        event.mousePosition = inside ? Vector2f(20.0f, 20.0f) : Vector2f(100.0f, 100.0f);
        m_State->clipStack.Begin(event);
        Vector2f scroll;
        m_State->clipStack.Push(event, Rectf(10.0f, 10.0f, 50.0f, 50.0f), scroll, Vector2f(), false);
        // The type under test is set only once the clip is in place, so the queries that follow
        // see this type and not the mouse move used for the setup.
        event.type = type;
    }

    // Display 0's state, owned by the GUI state module and valid from SetUp to TearDown.
    GUIDisplayState* m_State = nullptr;
};
} // namespace

TEST_F(GUIStateTest, TheSameHintsInTheSameOrderKeepTheirIdentifiers)
{
    ControlIdList list;
    const std::vector<int32_t> first = RunGUICall(list, {kGUIStateHintA, kGUIStateHintB, kGUIStateHintA});
    // The second pass is a repaint after a layout, so equal identifiers show that they carry over
    // from one event type to another.
    const std::vector<int32_t> second =
        RunGUICall(list, {kGUIStateHintA, kGUIStateHintB, kGUIStateHintA}, kGUIEventRepaint);
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[2]) << "a hint met twice names two controls";
    // Three records after two passes of three controls: the second pass found the records of the
    // first and added none.
    EXPECT_EQ(3u, list.records.size());
}

TEST_F(GUIStateTest, AnInsertedControlAndEveryLaterOneGetNewRecordsThatThenStay)
{
    ControlIdList list;
    const std::vector<int32_t> before = RunGUICall(list, {kGUIStateHintA, kGUIStateHintB});
    // The records go from A, B to A, B, C, B. A matches the first record, C matches nothing after
    // it and is appended at index 2, and B, looked for after C, no longer reaches the old record
    // at index 1 and is appended at index 3.
    const std::vector<int32_t> inserted = RunGUICall(list, {kGUIStateHintA, kGUIStateHintC, kGUIStateHintB});
    EXPECT_EQ(before[0], inserted[0]);
    EXPECT_NE(before[1], inserted[2]) << "B after the inserted C is a new control";
    ASSERT_EQ(4u, list.records.size());
    EXPECT_EQ(kGUIStateHintC, list.records[2].hint);
    EXPECT_EQ(kGUIStateHintB, list.records[3].hint);
    // The same order again finds A, C and the later B, passing over the old B at index 1, so
    // neither the identifiers nor the record count change.
    EXPECT_EQ(inserted, RunGUICall(list, {kGUIStateHintA, kGUIStateHintC, kGUIStateHintB}));
    EXPECT_EQ(4u, list.records.size());
}

TEST_F(GUIStateTest, IdentifiersOutsideAGUICallAreFreshAndUsedEventsGetNone)
{
    // No list is current between GUI calls, so the hint has nothing to be matched with: the same
    // hint twice gives two consecutive identifiers.
    const int32_t a = m_State->GetControlID(kGUIStateHintA, kGUIStateNoFocus, nullptr);
    const int32_t b = m_State->GetControlID(kGUIStateHintA, kGUIStateNoFocus, nullptr);
    EXPECT_EQ(a + 1, b);
    // The counter is shared by every display.
    EXPECT_EQ(b + 1, GetGUIDisplayState(1)->GetControlID(kGUIStateHintA, kGUIStateNoFocus, nullptr));

    ControlIdList list;
    // The extra parentheses keep the comma of the braced list from splitting the macro's
    // arguments. Both controls get -1, and the list stays empty because a used event declares
    // nothing to remember.
    EXPECT_EQ((std::vector<int32_t>{-1, -1}), RunGUICall(list, {kGUIStateHintA, kGUIStateHintB}, kGUIEventUsed));
    EXPECT_TRUE(list.records.empty());
}

TEST_F(GUIStateTest, KeyPressesTrackTheFocusableControlsAroundTheFocusedOne)
{
    ControlIdList list;
    const std::vector<int32_t> hints = {1, 2, 3, 4, 5};
    // This layout pass makes the records and gives the identifiers from which the table below is
    // built, so it has to come first.
    const std::vector<int32_t> ids = RunGUICall(list, hints, kGUIEventLayout, kGUIStateKeyboardFocus);
    const struct
    {
        int32_t focused; // index into ids, -1 for none
        // The identifiers the list should hold after the pass, -1 where there is no such control.
        // With index 2 of five focused, the previous one is index 1 and the next one index 3. With
        // nothing focused, every control counts as coming before the focus, so the previous one
        // ends up as the last, index 4, and there is no next.
        int32_t first, previous, next, last;
        bool found;
    } cases[] = {
        {2, ids[0], ids[1], ids[3], ids[4], true},
        {0, ids[0], -1, ids[1], ids[4], true},
        {4, ids[0], ids[3], -1, ids[4], true},
        {-1, ids[0], ids[4], -1, ids[4], false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.focused);
        // 0 stands for no keyboard control, as none of the five identifiers equals it.
        m_State->keyboardControl = c.focused >= 0 ? ids[size_t(c.focused)] : 0;
        // All cases share one list, so each pass also has to clear what the case before it
        // tracked, such as a next control left over when the last one is focused.
        EXPECT_EQ(ids, RunGUICall(list, hints, kGUIEventKeyDown, kGUIStateKeyboardFocus));
        EXPECT_EQ(c.first, list.firstFocusable);
        EXPECT_EQ(c.previous, list.previousFocusable);
        EXPECT_EQ(c.next, list.nextFocusable);
        EXPECT_EQ(c.last, list.lastFocusable);
        EXPECT_EQ(c.found, list.focusedFound);
    }
    // Controls that cannot take focus and events other than key presses track nothing.
    m_State->keyboardControl = ids[2];
    // The list still holds the results of the last case, so -1 here shows that a key press clears
    // them even when no control can take focus.
    RunGUICall(list, hints, kGUIEventKeyDown, kGUIFocusPassive);
    EXPECT_EQ(-1, list.firstFocusable);
    RunGUICall(list, hints, kGUIEventMouseDown, kGUIStateKeyboardFocus);
    EXPECT_EQ(-1, list.lastFocusable);
}

TEST_F(GUIStateTest, FocusableControlsKeepTheirRectangleOutsideLayoutEvents)
{
    ControlIdList list;
    const Rectf rect(1.0f, 2.0f, 3.0f, 4.0f);
    // Layout goes first and makes both records; the repaint then finds the same two, so index 0
    // remains A and index 1 remains B.
    for (const int32_t type : {kGUIEventLayout, kGUIEventRepaint})
    {
        m_State->event->type = type;
        m_State->BeginGUICall(list);
        m_State->GetControlID(kGUIStateHintA, kGUIStateKeyboardFocus, &rect);
        m_State->GetControlID(kGUIStateHintB, kGUIStateNoFocus, &rect);
        m_State->EndGUICall();
        // A record starts with -1 as its x. The layout pass leaves it there although a rectangle
        // is given, and the repaint stores the 1 of that rectangle.
        EXPECT_EQ(type == kGUIEventRepaint ? 1.0f : -1.0f, list.records[0].rect.x);
        // B is given the same rectangle but cannot take keyboard focus, so its record keeps -1
        // after the repaint too.
        EXPECT_EQ(-1.0f, list.records[1].rect.x);
    }
}

TEST_F(GUIStateTest, WithoutAHotControlPressesOutsideTheClipAndEverythingOfADisabledGUIAreIgnored)
{
    const struct
    {
        int32_t type;
        bool inside;
        bool enabled;
        // The type that should be reported. Outside the clip, presses and releases turn into
        // ignore while drags and key presses pass; in a disabled GUI, only the repaint, layout and
        // used events of this table keep their type.
        int32_t seen;
    } cases[] = {
        {kGUIEventMouseDown, false, true, kGUIEventIgnore},    {kGUIEventMouseDown, true, true, kGUIEventMouseDown},
        {kGUIEventMouseUp, false, true, kGUIEventIgnore},      {10, false, true, kGUIEventIgnore},
        {kGUIEventMouseDrag, false, true, kGUIEventMouseDrag}, {kGUIEventKeyDown, false, true, kGUIEventKeyDown},
        {kGUIEventKeyDown, true, false, kGUIEventIgnore},      {kGUIEventMouseDown, true, false, kGUIEventIgnore},
        {kGUIEventRepaint, true, false, kGUIEventRepaint},     {kGUIEventLayout, false, false, kGUIEventLayout},
        {kGUIEventUsed, true, false, kGUIEventUsed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.type << (c.inside ? " inside" : " outside") << (c.enabled ? "" : " disabled"));
        PlaceGUIStateMouse(c.inside, c.type);
        m_State->enabled = c.enabled ? 1 : 0;
        EXPECT_EQ(c.seen, m_State->GetFilteredEventType(*m_State->event));
        // 77 is neither the hot nor the keyboard control, and no control is hot, so asking for a
        // particular control gives the same answer as the general filter.
        EXPECT_EQ(c.seen, m_State->GetTypeForControl(*m_State->event, 77));
        // Ends the clip opened by PlaceGUIStateMouse, so the next case starts its own clip stack.
        m_State->clipStack.Abandon(*m_State->event);
    }
}

TEST_F(GUIStateTest, AHotControlKeepsGettingMouseEventsOutsideTheClipWhichOthersDoNotSee)
{
    constexpr int32_t hot = 40;
    constexpr int32_t focused = 41;
    constexpr int32_t other = 42;
    // The hot control lives in the record shared between displays, while the keyboard control
    // belongs to one display's state.
    m_State->shared->hotControl = hot;
    m_State->keyboardControl = focused;
    const struct
    {
        int32_t type;
        bool inside;
        bool enabled;
        // What each of the three controls is told. A drag outside the clip reaches only the hot
        // control, whereas without a hot control it passes for anyone. A key press outside reaches
        // the hot and the focused control but not the third. A release inside reaches all three,
        // and disabling the GUI hides a drag even from the hot control.
        int32_t hotSees, focusedSees, otherSees;
    } cases[] = {
        {kGUIEventMouseDrag, false, true, kGUIEventMouseDrag, kGUIEventIgnore, kGUIEventIgnore},
        {kGUIEventMouseUp, false, true, kGUIEventMouseUp, kGUIEventIgnore, kGUIEventIgnore},
        {kGUIEventMouseUp, true, true, kGUIEventMouseUp, kGUIEventMouseUp, kGUIEventMouseUp},
        {kGUIEventKeyDown, false, true, kGUIEventKeyDown, kGUIEventKeyDown, kGUIEventIgnore},
        {kGUIEventScrollWheel, false, true, kGUIEventScrollWheel, kGUIEventScrollWheel, kGUIEventIgnore},
        {kGUIEventMouseDrag, true, false, kGUIEventIgnore, kGUIEventIgnore, kGUIEventIgnore},
        {kGUIEventRepaint, false, false, kGUIEventRepaint, kGUIEventRepaint, kGUIEventRepaint},
        {16, false, true, 16, 16, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << c.type << (c.inside ? " inside" : " outside") << (c.enabled ? "" : " disabled"));
        PlaceGUIStateMouse(c.inside, c.type);
        m_State->enabled = c.enabled ? 1 : 0;
        EXPECT_EQ(c.hotSees, m_State->GetTypeForControl(*m_State->event, hot));
        EXPECT_EQ(c.focusedSees, m_State->GetTypeForControl(*m_State->event, focused));
        EXPECT_EQ(c.otherSees, m_State->GetTypeForControl(*m_State->event, other));
        m_State->clipStack.Abandon(*m_State->event);
    }
}

TEST_F(GUIStateTest, AGUICallStartsWhiteAndEnabledAndItsEndDropsTheNameAndTooltips)
{
    ControlIdList list;
    // The cursor and the fields below get values that differ from the expected starting ones, so
    // each check after BeginGUICall proves a reset.
    list.cursor = 3;
    m_State->color = ColorRGBAf(0.5f, 0.0f, 0.0f, 1.0f);
    m_State->contentColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    m_State->enabled = 0;
    m_State->changed = 1;
    m_State->BeginGUICall(list);
    EXPECT_EQ(&list, m_State->idList);
    EXPECT_EQ(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), m_State->color);
    EXPECT_EQ(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), m_State->contentColor);
    EXPECT_EQ(1, m_State->enabled);
    EXPECT_EQ(0, m_State->changed);
    EXPECT_EQ(1, m_State->depth);
    // Matching restarts at the first record; a cursor left at 3 would pass over the controls of
    // the earlier event.
    EXPECT_EQ(0u, list.cursor);
    EXPECT_EQ(1, m_State->callDepth);

    const UTF16String tip(u"tip", 3, kMemTest);
    m_State->SetMouseTooltip(&tip);
    m_State->SetKeyboardTooltip(&tip);
    ASSERT_NE(nullptr, m_State->mouseTooltip);
    // The length is passed explicitly, so the comparison does not depend on a terminator after the
    // text.
    EXPECT_EQ(std::u16string(u"tip"), std::u16string(m_State->mouseTooltip->GetText(), 3));
    // The state must not keep the caller's buffer, because callers such as the SetMouseTooltip
    // binding pass a string that ends with their own call.
    EXPECT_NE(tip.GetText(), m_State->mouseTooltip->GetText()) << "a copy";
    // No control is declared after this, so the name is still pending when the call ends and has
    // to be dropped there.
    m_State->SetNextControlName("unused");
    m_State->EndGUICall();
    EXPECT_EQ(nullptr, m_State->idList);
    EXPECT_EQ(nullptr, m_State->mouseTooltip);
    EXPECT_EQ(nullptr, m_State->keyboardTooltip);
    EXPECT_EQ(nullptr, m_State->nextControlName);
    EXPECT_EQ(0, m_State->callDepth);
}

TEST_F(GUIStateTest, TheNextControlNameGoesToTheNextControlThatIsNotPassive)
{
    ControlIdList list;
    m_State->event->type = kGUIEventRepaint;
    m_State->BeginGUICall(list);
    m_State->SetNextControlName("field");
    // A passive control neither takes nor discards the pending name, and the table of names does
    // not exist until a name is first stored.
    m_State->GetControlID(kGUIStateHintA, kGUIFocusPassive, nullptr);
    EXPECT_EQ(nullptr, m_State->namedControls);
    const int32_t id = m_State->GetControlID(kGUIStateHintB, kGUIStateKeyboardFocus, nullptr);
    ASSERT_NE(nullptr, m_State->namedControls);
    const GUIControlNames::Entry* entry = m_State->namedControls->Find("field");
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(id, entry->controlID);
    // No window is being drawn, which the entry records as -1.
    EXPECT_EQ(-1, entry->windowID);
    EXPECT_EQ(nullptr, m_State->nextControlName);
    m_State->EndGUICall();
}

TEST_F(GUIStateTest, EachDisplayHasItsOwnStateAndTheCurrentOneIsTheTopOfTheStack)
{
    GUIDisplayState* second = GetGUIDisplayState(1);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(m_State, second);
    EXPECT_EQ(m_State->shared, second->shared);
    EXPECT_EQ(1, second->displayIndex);
    EXPECT_EQ(1, second->event->displayIndex);
    EXPECT_EQ(kGUIEventIgnore, second->event->type);
    // The count is one past the last valid index, so it is refused just like -1.
    EXPECT_EQ(nullptr, GetGUIDisplayState(kGUIDisplayCount));
    EXPECT_EQ(nullptr, GetGUIDisplayState(-1));

    // With nothing pushed, display 0 is the current one.
    EXPECT_EQ(0, GetCurrentGUIDisplay());
    EXPECT_EQ(m_State, GetCurrentGUIDisplayState());
    // A scale of 2 lets the lookup through the current display be told apart from one through
    // display 0.
    second->pixelsPerPoint = 2.0f;
    PushCurrentGUIDisplay(1);
    EXPECT_EQ(second, GetCurrentGUIDisplayState());
    EXPECT_EQ(2.0f, GetCurrentGUIPixelsPerPoint());
    PushCurrentGUIDisplay(0);
    EXPECT_EQ(0, GetCurrentGUIDisplay());
    PopCurrentGUIDisplay();
    EXPECT_EQ(1, GetCurrentGUIDisplay());
    PopCurrentGUIDisplay();
    PopCurrentGUIDisplay(); // one too many leaves the stack empty
    EXPECT_EQ(0, GetCurrentGUIDisplay());

    // Nesting deeper than the stack stores keeps pushes and pops paired.
    for (int i = 0; i < 40; ++i)
        PushCurrentGUIDisplay(i % 2);
    // The pushes alternate between 0 and 1, starting with 0. After 39 of the 40 are undone only
    // the first is left, which is display 0.
    for (int i = 0; i < 39; ++i)
        PopCurrentGUIDisplay();
    EXPECT_EQ(0, GetCurrentGUIDisplay());
    // Pairs the very first push, so the stack is empty again for whatever runs next.
    PopCurrentGUIDisplay();
}

TEST_F(GUIStateTest, ASetEventReplacesTheOwnedEventOnce)
{
    InputEvent scripted(0);
    scripted.type = kGUIEventMouseDown;
    // Replacing the event with itself must not free it, or the state would be left holding a dead
    // record.
    m_State->SetEvent(m_State->event); // the same record: nothing changes
    EXPECT_TRUE(m_State->ownsEvent);
    // From here on the event is the caller's local, so the state must give up ownership along with
    // its own record.
    m_State->SetEvent(&scripted);
    EXPECT_FALSE(m_State->ownsEvent);
    EXPECT_EQ(&scripted, m_State->event);
    InputEvent other(0);
    m_State->SetEvent(&other); // the scripted record is not the state's to free
    EXPECT_EQ(&other, m_State->event);
}

// A free function without parameters, the form the time source is installed in; tests move time by
// writing s_GUIStateNow.
double GUIStateClock()
{
    return s_GUIStateNow;
}

TEST_F(GUIStateTest, PressesReleasesAndKeyPressesRecordTheirDisplaysInputTime)
{
    s_GUIStateNow = 10.0;
    // Installed before the time manager is constructed, so the manager never reads the real clock.
    SetTimeSinceStartupSource(&GUIStateClock);
    TimeManager time(kMemTest);
    // Kept so that the process's own time manager can be put back at the end.
    Object* previous = GetManagerByIndex(ManagerContext::kTimeManager);
    SetManagerByIndex(ManagerContext::kTimeManager, &time);
    const float start = GetLastGUIInputTime(1);

    s_GUIStateNow = 12.5;
    InputEvent event(1);
    // The clock has moved from 10 to 12.5, so a time recorded for any of these four types would
    // show as a change from the starting value.
    for (const int32_t type : {kGUIEventMouseMove, kGUIEventMouseDrag, kGUIEventRepaint, kGUIEventKeyUp})
    {
        event.type = type;
        RecordGUIInputTime(event);
    }
    EXPECT_EQ(start, GetLastGUIInputTime(1));
    for (const int32_t type : {kGUIEventMouseDown, kGUIEventMouseUp, kGUIEventKeyDown})
    {
        // Time moves on before each type, to 13.5, 14.5 and 15.5, so each one has to record for
        // itself and cannot pass on the value left by the one before.
        s_GUIStateNow += 1.0;
        event.type = type;
        RecordGUIInputTime(event);
        EXPECT_FLOAT_EQ(float(time.GetRealtimeSinceStartup()), GetLastGUIInputTime(1));
    }
    event.displayIndex = kGUIDisplayCount; // no such display: ignored
    RecordGUIInputTime(event);
    // Asking for a display that does not exist gives 0 instead of reading past the stored times.
    EXPECT_EQ(0.0f, GetLastGUIInputTime(kGUIDisplayCount));

    // The manager installed above is a local, so the table must stop pointing at it before the
    // test returns; the test clock is taken out as well.
    SetManagerByIndex(ManagerContext::kTimeManager, previous);
    SetTimeSinceStartupSource(nullptr);
}
