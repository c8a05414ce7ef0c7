// The per-frame OnGUI dispatch through the GUI module: which behaviours see an event and in what order, the
// keyboard focus and mouse use carried between events, Tab cycling, the queue the frame's GUI step drains, and
// behaviours that raise or destroy themselves in their own OnGUI.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIScriptingTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Testing/LogCapture.h"

namespace
{
using imguitests::g_OnGUI;
using imguitests::LayoutCaches;
using imguitests::ScriptingCalls;

// Given as the focus type, it makes an identifier one that Tab can stop at.
constexpr int32_t kGUIDispatchKeyboardFocus = 1;

// "tag:type" for each OnGUI call, in order.
class GUIDispatcherTest : public imguitests::GUIWorldTest
{
protected:
    void SetUp() override
    {
        GUIWorldTest::SetUp();
        // Goes through the virtual OnGUI, so a derived fixture changes what the behaviours do by
        // overriding it.
        g_OnGUI = [this](NovaBehaviour& behaviour, int32_t tag) { OnGUI(behaviour, tag); };
    }

    // Of the types in the expected strings, 8 is the layout pass, 7 a repaint, 0 a press, 1 a
    // release and 4 a key press.
    virtual void OnGUI(NovaBehaviour&, int32_t tag)
    {
        const GUIDisplayState* state = GetCurrentGUIDisplayState();
        m_GUICalls.push_back(std::to_string(tag) + ":" + std::to_string(state->event->type));
    }

    // Leaves the record empty, so each check sees just the calls made since the last one.
    std::vector<std::string> TakeCalls() { return std::exchange(m_GUICalls, {}); }

    std::vector<std::string> m_GUICalls;
};
} // namespace

// The module fills the player loop slots and takes in a behaviour made afterwards; its cleanup
// empties the slots again and drops the behaviour from the list, though the behaviour itself lives
// on.
TEST_F(GUIDispatcherTest, TheModuleTakesItsSlotsAndTheBehavioursWithOnGUI)
{
    EXPECT_EQ(IMGUIModule::Get(), GetIIMGUI());
    ASSERT_NE(nullptr, GetPlayerLoopSlots().frame[kIMGUIUpdate]);
    ASSERT_NE(nullptr, GetPlayerLoopSlots().imguiRenderDisplay);
    // The last display's state exists as well, not just the first.
    ASSERT_NE(nullptr, GetGUIDisplayState(kGUIDisplayCount - 1));

    NovaBehaviour& behaviour = MakeGUIBehaviour(1);
    EXPECT_EQ(1, behaviour.GetGUITargetDisplays());
    EXPECT_EQ(std::vector<std::string>{"target GUIProbeScript OnGUI"}, ScriptingCalls());
    GetPlayerLoopSlots().imguiRenderDisplay(0);
    // One repaint makes two calls: the layout pass, then the repaint itself.
    EXPECT_EQ((std::vector<std::string>{"1:8", "1:7"}), TakeCalls());

    IMGUIModule::Cleanup();
    EXPECT_EQ(nullptr, GetIIMGUI());
    EXPECT_EQ(nullptr, GetPlayerLoopSlots().frame[kIMGUIUpdate]);
    EXPECT_EQ(nullptr, GetPlayerLoopSlots().imguiRenderDisplay);
    EXPECT_EQ(nullptr, GetGUIDisplayState(0));
    EXPECT_FALSE(behaviour.IsInGUIList());
}

// Masks 1, 2 and 3 mean the first display, the second, and both. In each event all layout passes
// come before the first key call, so the expected calls are two of type 8 followed by two of type
// 4.
TEST_F(GUIDispatcherTest, ABehaviourSeesOnlyTheDisplaysOfItsMask)
{
    MakeGUIBehaviour(1);          // no attribute: the first display
    MakeGUIBehaviour(2, true, 2); // the second display
    MakeGUIBehaviour(3, true, 3); // both
    Dispatch(kGUIEventKeyDown, Vector2f(), 0);
    EXPECT_EQ((std::vector<std::string>{"1:8", "3:8", "1:4", "3:4"}), TakeCalls());
    Dispatch(kGUIEventKeyDown, Vector2f(), 1);
    EXPECT_EQ((std::vector<std::string>{"2:8", "3:8", "2:4", "3:4"}), TakeCalls());
}

namespace
{
// Behaviours whose OnGUI sets a GUI depth of their own (by tag) or uses the events a test names.
class GUIDispatcherOrderTest : public GUIDispatcherTest
{
protected:
    void OnGUI(NovaBehaviour& behaviour, int32_t tag) override
    {
        // Recorded first, so the string shows the type the behaviour was given and not the one it
        // leaves behind.
        GUIDispatcherTest::OnGUI(behaviour, tag);
        GUIDisplayState& state = *GetCurrentGUIDisplayState();
        // Set in every pass, but the dispatcher reads it after the layout pass only.
        if (const auto depth = m_Depths.find(tag); depth != m_Depths.end())
            state.depth = depth->second;
        // The type must match, so a listed behaviour does not use up its layout pass.
        if (m_Users.count(tag) != 0 && state.event->type == m_UsedType)
            state.event->type = kGUIEventUsed;
    }

    std::map<int32_t, int32_t> m_Depths;
    std::set<int32_t> m_Users;
    int32_t m_UsedType = kGUIEventMouseDown;
};
} // namespace

// The layout passes run in registration order 1, 2, 3, 4. The depths 1, 1, 5, 0 then sort to 4, 1,
// 2, 3, which is the order for input, and the repaint takes the same list backwards.
TEST_F(GUIDispatcherOrderTest, InputGoesFrontToBackInRegistrationOrderAtEqualDepthsAndRepaintsBackToFront)
{
    for (int32_t tag = 1; tag <= 4; ++tag)
        MakeGUIBehaviour(tag);
    m_Depths = {{3, 5}, {4, 0}}; // 1 and 2 keep depth 1
    Dispatch(kGUIEventKeyDown);
    EXPECT_EQ((std::vector<std::string>{"1:8", "2:8", "3:8", "4:8", "4:4", "1:4", "2:4", "3:4"}), TakeCalls());
    GetPlayerLoopSlots().imguiRenderDisplay(0);
    EXPECT_EQ((std::vector<std::string>{"1:8", "2:8", "3:8", "4:8", "3:7", "2:7", "1:7", "4:7"}), TakeCalls());
}

// Behaviour 3 uses the press, so 4 never hears of it although it has no layout either.
TEST_F(GUIDispatcherOrderTest, TheFirstBehaviourWithoutLayoutThatUsesAnEventEndsIt)
{
    MakeGUIBehaviour(1, false);
    MakeGUIBehaviour(2, true);
    MakeGUIBehaviour(3, false);
    MakeGUIBehaviour(4, false);
    m_Users = {3};
    EXPECT_EQ(kGUIEventUsed, Dispatch(kGUIEventMouseDown, Vector2f(5.0f, 5.0f)));
    // Only the layout pass reaches the behaviour with layout; the press counts as a used one.
    EXPECT_EQ((std::vector<std::string>{"1:0", "3:0", "2:8"}), TakeCalls());
    // The walk over the layout behaviours was skipped, yet the used press is still noted.
    EXPECT_TRUE(Dispatcher().GetMouseUsed());

    // An event nobody uses goes on to the layout behaviours.
    EXPECT_EQ(kGUIEventMouseUp, Dispatch(kGUIEventMouseUp, Vector2f(5.0f, 5.0f)));
    // Behaviour 3 uses presses only, so the release passes 1, 3 and 4 and then reaches 2 after its
    // layout pass.
    EXPECT_EQ((std::vector<std::string>{"1:1", "3:1", "4:1", "2:8", "2:1"}), TakeCalls());
}

// Every behaviour gets its layout pass, as that comes before the press is offered. Behaviour 3
// gets nothing more once 2 has used it.
TEST_F(GUIDispatcherOrderTest, TheFirstLayoutBehaviourThatUsesAnEventEndsTheWalk)
{
    MakeGUIBehaviour(1);
    MakeGUIBehaviour(2);
    MakeGUIBehaviour(3);
    m_Users = {2};
    EXPECT_EQ(kGUIEventUsed, Dispatch(kGUIEventMouseDown));
    EXPECT_EQ((std::vector<std::string>{"1:8", "2:8", "3:8", "1:0", "2:0"}), TakeCalls());
}

// Other events serve as tools here: a key release sets the focus to 42, and a scroll reports the
// focus it finds.
TEST_F(GUIDispatcherOrderTest, PressesClearTheKeyboardFocusUnlessUsedAndUsedOnesMarkTheMouseUntilTheNextRepaint)
{
    std::vector<int32_t> focusSeen;
    g_OnGUI = [&](NovaBehaviour& behaviour, int32_t tag)
    {
        GUIDisplayState& state = *GetCurrentGUIDisplayState();
        OnGUI(behaviour, tag);
        // The dispatcher does not touch the focus on a key release, so the value is saved with the
        // display for the next event.
        if (state.event->type == kGUIEventKeyUp)
            state.keyboardControl = 42;
        if (state.event->type == kGUIEventScrollWheel)
            focusSeen.push_back(state.keyboardControl);
    };
    MakeGUIBehaviour(1);
    const auto focus = [&]
    {
        focusSeen.clear();
        Dispatch(kGUIEventScrollWheel);
        // -1 says that no scroll reached the behaviour, which differs from 0, the value for no
        // focus.
        return focusSeen.empty() ? -1 : focusSeen.back();
    };

    Dispatch(kGUIEventKeyUp);
    EXPECT_EQ(42, focus());
    Dispatch(kGUIEventMouseDown); // nobody uses it
    EXPECT_EQ(0, focus());
    EXPECT_FALSE(Dispatcher().GetMouseUsed());

    // The focus is set once more, so that 42 after the used press shows it was kept and not just
    // never cleared.
    Dispatch(kGUIEventKeyUp);
    m_Users = {1};
    // Leaves only the calls made by the press to be counted.
    ScriptingCalls().clear();
    EXPECT_EQ(kGUIEventUsed, Dispatch(kGUIEventMouseDown));
    EXPECT_TRUE(Dispatcher().GetMouseUsed());
    EXPECT_EQ(1, std::count(ScriptingCalls().begin(), ScriptingCalls().end(), "SetMouseMoved"));
    // Nobody uses the events from here on, so a mouse still marked as used can only come from the
    // earlier press.
    m_Users.clear();
    EXPECT_EQ(42, focus());
    // Carried through the events that follow, up to the next repaint.
    Dispatch(kGUIEventKeyDown);
    EXPECT_TRUE(Dispatcher().GetMouseUsed());
    GetPlayerLoopSlots().imguiRenderDisplay(0);
    EXPECT_FALSE(Dispatcher().GetMouseUsed());
}

// The focus runs a1, a2, b1, b2 over two behaviours, and Tab goes round at both ends.
TEST_F(GUIDispatcherTest, TabMovesTheFocusThroughEveryBehavioursControlsAndShiftTabBack)
{
    // Two focusable controls each; the hints are the same, the identifiers their own.
    std::map<int32_t, std::vector<int32_t>> ids;
    bool useKeys = false;
    int32_t seenFocus = -1;
    g_OnGUI = [&](NovaBehaviour&, int32_t tag)
    {
        GUIDisplayState& state = *GetCurrentGUIDisplayState();
        // Read at the start of the pass, so it is the focus this event began with.
        seenFocus = state.keyboardControl;
        std::vector<int32_t>& mine = ids[tag];
        // Filled anew in each pass, so it holds the identifiers of the latest one.
        mine.clear();
        mine.push_back(state.GetControlID(100, kGUIDispatchKeyboardFocus, nullptr));
        mine.push_back(state.GetControlID(100, kGUIDispatchKeyboardFocus, nullptr));
        if (useKeys && state.event->type == kGUIEventKeyDown)
            state.event->type = kGUIEventUsed; // a text field takes the Tab
    };
    MakeGUIBehaviour(1);
    MakeGUIBehaviour(2);
    // The focus the next event finds after the key.
    const auto press = [&](uint16_t character, int32_t modifiers)
    {
        InputEvent tab = GUIEvent(kGUIEventKeyDown, Vector2f());
        tab.character = character;
        tab.modifiers = modifiers;
        Dispatcher().DispatchEvent(tab, true);
        // The focus moves after the behaviours have run on the Tab, so they can see it only in a
        // following event. The key release is there to show it.
        Dispatch(kGUIEventKeyUp);
        return seenFocus;
    };
    // An event without Tab gives the identifiers before anything is focused.
    Dispatch(kGUIEventKeyUp);
    const int32_t a1 = ids[1][0], a2 = ids[1][1], b1 = ids[2][0], b2 = ids[2][1];
    // Nothing has the focus yet, so the first control of the first list takes it.
    EXPECT_EQ(a1, press(9, 0));
    EXPECT_EQ(a2, press(9, 0));
    EXPECT_EQ(b1, press(9, 0));
    EXPECT_EQ(b2, press(25, 0)); // the back-tab character moves forward too without shift
    // b2 has no control after it, so the search goes on from list (1 + 1) % 2 = 0 and finds a1.
    EXPECT_EQ(a1, press(9, 0));  // round to the first
    // a1 has none before it. The search starts at list 0 + 2 - 1 = 1 and takes its last control,
    // b2.
    EXPECT_EQ(b2, press(9, 1));  // shift: back past the start to the last
    EXPECT_EQ(b1, press(9, 1));
    useKeys = true;
    EXPECT_EQ(b1, press(9, 0)); // used by a control: the focus stays
    // Without a focusable control the focus goes to none.
    useKeys = false;
    // These passes ask for no identifiers, so neither list has a control that can take the focus.
    g_OnGUI = [&](NovaBehaviour&, int32_t) { seenFocus = GetCurrentGUIDisplayState()->keyboardControl; };
    EXPECT_EQ(0, press(9, 0));
}

// Five events are queued, a to e, with c a mouse move. Behaviour 1 uses b and d, and these two
// must go while the others keep their order.
TEST_F(GUIDispatcherTest, TheFrameStepDispatchesTheQueueAndRemovesExactlyTheUsedEvents)
{
    std::vector<uint16_t> seen;
    g_OnGUI = [&](NovaBehaviour&, int32_t)
    {
        InputEvent& event = *GetCurrentGUIDisplayState()->event;
        // Skipping the layout pass leaves one entry for each dispatched event.
        if (event.type == kGUIEventLayout)
            return;
        seen.push_back(event.character);
        if (event.character == 'b' || event.character == 'd')
            event.type = kGUIEventUsed;
    };
    MakeGUIBehaviour(1);
    GUIEventManager& queue = *GetGUIEventManager();
    const int32_t types[] = {kGUIEventKeyDown, kGUIEventKeyDown, kGUIEventMouseMove, kGUIEventKeyDown, kGUIEventKeyUp};
    for (uint16_t i = 0; i < 5; ++i)
    {
        InputEvent event = GUIEvent(types[i], Vector2f(float(i), 0.0f));
        // The mouse x is the event's place in the queue, so a later 4 can only come from the last
        // event.
        event.character = uint16_t('a' + i);
        queue.PushBack(event);
    }
    GetPlayerLoopSlots().frame[kIMGUIUpdate]();
    // The mouse move is not dispatched and stays for the scripts.
    EXPECT_EQ((std::vector<uint16_t>{'a', 'b', 'd', 'e'}), seen);
    // Indices 1 and 3 are gone, which leaves a, the mouse move and e.
    ASSERT_EQ(3u, queue.Count());
    EXPECT_EQ('a', queue.At(0).character);
    EXPECT_EQ(kGUIEventMouseMove, queue.At(1).type);
    EXPECT_EQ('e', queue.At(2).character);
    // A repaint is made from the display's last queued event.
    EXPECT_EQ('e', Dispatcher().GetLastEvent(0).character);
    EXPECT_EQ(4.0f, Dispatcher().GetLastEvent(0).mousePosition.x);
    // Starts at a position no event has, so a repaint that never came would show.
    Vector2f repaintMouse(-1.0f, -1.0f);
    g_OnGUI = [&](NovaBehaviour&, int32_t) { repaintMouse = GetCurrentGUIDisplayState()->event->mousePosition; };
    GetPlayerLoopSlots().imguiRenderDisplay(0);
    EXPECT_EQ(Vector2f(4.0f, 0.0f), repaintMouse);
}

// Both kinds of destruction happen in the layout pass, before the behaviour gets a depth entry. It
// must therefore miss the press and the later repaint, while behaviour 2 gets both.
TEST_F(GUIDispatcherTest, ABehaviourDestroyedInItsOwnOnGUIGetsNoFurtherCallAndLosesItsLayoutCache)
{
    for (const bool immediately : {false, true})
    {
        SCOPED_TRACE(immediately ? "DestroyImmediate" : "Destroy");
        NovaBehaviour& doomed = MakeGUIBehaviour(1);
        MakeGUIBehaviour(2);
        // Kept as a number, because the behaviour is gone when it is looked up below.
        const int32_t doomedID = doomed.GetInstanceID();
        g_OnGUI = [&](NovaBehaviour& behaviour, int32_t tag)
        {
            GUIDispatcherTest::OnGUI(behaviour, tag);
            if (tag == 1 && GetCurrentGUIDisplayState()->event->type == kGUIEventLayout)
            {
                if (immediately)
                    DestroyImmediateFromScripting(&behaviour, false);
                else
                    DestroyObjectFromScripting(behaviour.GetInstanceID(), 0.0f);
            }
        };
        Dispatch(kGUIEventMouseDown);
        EXPECT_EQ((std::vector<std::string>{"1:8", "2:8", "2:0"}), TakeCalls());
        GetPlayerLoopSlots().imguiRenderDisplay(0);
        EXPECT_EQ((std::vector<std::string>{"2:8", "2:7"}), TakeCalls());
        m_Calls.Update(kRunDynamicFrameRate); // the delayed destruction
        // After the update both rounds must end alike, with the object and its layout cache gone.
        EXPECT_EQ(nullptr, FindObjectInRegistry(doomedID));
        EXPECT_EQ(0u, LayoutCaches().count(doomedID));
        // Clears behaviour 2 away, so the second round starts with no behaviours left from the
        // first.
        DestroyGameObjects();
        LayoutCaches().clear();
    }
}

// The first key press records the identifiers without a destruction. The second destroys the
// behaviour between its first and second control and must still get the same three.
TEST_F(GUIDispatcherTest, ABehaviourDestroyedImmediatelyInItsOwnOnGUIKeepsItsControlIdentifiersToTheEndOfTheCall)
{
    for (const bool useLayout : {false, true})
    {
        SCOPED_TRACE(useLayout ? "with layout" : "without layout");
        std::vector<int32_t> ids;
        bool destroy = false;
        g_OnGUI = [&](NovaBehaviour& behaviour, int32_t tag)
        {
            GUIDispatcherTest::OnGUI(behaviour, tag);
            if (tag != 1)
                return;
            // The controls after the destruction still come from the behaviour's own records.
            GUIDisplayState& state = *GetCurrentGUIDisplayState();
            // One control comes before the destruction and two after it; those two share a hint,
            // so the behaviour's own record has to tell them apart.
            ids.push_back(state.GetControlID(7, kGUIDispatchKeyboardFocus, nullptr));
            if (destroy)
                DestroyImmediateFromScripting(&behaviour, false);
            ids.push_back(state.GetControlID(8, kGUIDispatchKeyboardFocus, nullptr));
            ids.push_back(state.GetControlID(8, kGUIDispatchKeyboardFocus, nullptr));
        };
        MakeGUIBehaviour(1, useLayout);
        MakeGUIBehaviour(2, useLayout);
        Dispatch(kGUIEventKeyDown);
        // With layout the first press makes two passes and so six identifiers; the first three are
        // the layout pass's. In the second press the behaviour dies in that pass and leaves just
        // three to compare.
        const std::vector<int32_t> first(ids.begin(), ids.begin() + 3);
        ids.clear();
        TakeCalls();
        destroy = true;
        Dispatch(kGUIEventKeyDown);
        EXPECT_EQ(first, ids);
        // No further call for it; the other behaviour goes on.
        const std::vector<std::string> expected =
            useLayout ? std::vector<std::string>{"1:8", "2:8", "2:4"} : std::vector<std::string>{"1:4", "2:4"};
        EXPECT_EQ(expected, TakeCalls());
        // The state must not go on pointing at the identifiers of a behaviour that is gone.
        EXPECT_EQ(nullptr, State().idList);
        DestroyGameObjects();
        TakeCalls();
    }
}

// Behaviour 1 leaves a clip group open and then raises. The dispatcher must go on to behaviour 2,
// with the group undone and the mouse back in place.
TEST_F(GUIDispatcherTest, ARaisingOnGUIEndsItsPassAndTheNextBehaviourSeesTheMouseWhereItIs)
{
    std::vector<Vector2f> mice;
    bool exitSignal = false;
    g_OnGUI = [&](NovaBehaviour&, int32_t tag)
    {
        GUIDisplayState& state = *GetCurrentGUIDisplayState();
        // The layout passes end here without raising, so both behaviours get a depth entry and are
        // offered the press.
        if (state.event->type == kGUIEventLayout)
            return;
        mice.push_back(state.event->mousePosition);
        if (tag != 1)
            return;
        Vector2f scroll;
        // Never popped here. If it stayed, behaviour 2 would read its mouse position inside this
        // group and not as (50, 40).
        state.clipStack.Push(*state.event, Rectf(10.0f, 20.0f, 100.0f, 100.0f), scroll, Vector2f(), false);
        if (exitSignal)
            imguitests::RaiseGUIExit();
        imguitests::RaiseGUIFailure("the control broke");
    };
    MakeGUIBehaviour(1);
    MakeGUIBehaviour(2);
    {
        LogCapture log;
        Dispatch(kGUIEventMouseDown, Vector2f(50.0f, 40.0f));
        ASSERT_EQ(1u, log.Count());
        EXPECT_NE(std::string::npos, log.Messages()[0].text.find("the control broke")) << log.Messages()[0].text;
    }
    EXPECT_EQ((std::vector<Vector2f>{Vector2f(50.0f, 40.0f), Vector2f(50.0f, 40.0f)}), mice);
    // A pass cut short must still leave the call depth at 0 and no identifier list in place.
    EXPECT_EQ(0, State().callDepth);
    EXPECT_EQ(nullptr, State().idList);
    // A real failure is also passed on to the scripting side, once for the one pass that raised.
    EXPECT_EQ(1u, std::count(ScriptingCalls().begin(), ScriptingCalls().end(), "EndGUIFromException other"));

    // The GUI's own exit signal ends the pass without a word.
    exitSignal = true;
    mice.clear();
    LogCapture quiet;
    Dispatch(kGUIEventMouseDown, Vector2f(50.0f, 40.0f));
    // The same unwinding is expected, this time with nothing logged.
    EXPECT_EQ(0u, quiet.Count());
    EXPECT_EQ((std::vector<Vector2f>{Vector2f(50.0f, 40.0f), Vector2f(50.0f, 40.0f)}), mice);
}

// Behaviour 2 has no layout, so it runs before behaviour 1 although it was registered later: one
// pass with layout type 0, then two with type 1 for the layout pass and the release.
TEST_F(GUIDispatcherTest, EachPassRunsBetweenTheScriptingBeginAndEndWithItsOwnControlIdentifiers)
{
    std::vector<int32_t> ids;
    g_OnGUI = [&](NovaBehaviour& behaviour, int32_t)
    {
        GUIDisplayState& state = *GetCurrentGUIDisplayState();
        EXPECT_EQ(&behaviour.GetOrCreateControlIdList(), state.idList);
        EXPECT_EQ(1, state.callDepth);
        // Both behaviours use the same hint, so any difference between their identifiers comes
        // from the list each one owns.
        ids.push_back(state.GetControlID(7, 0, nullptr));
    };
    NovaBehaviour& layout = MakeGUIBehaviour(1);
    NovaBehaviour& plain = MakeGUIBehaviour(2, false);
    ScriptingCalls().clear();
    Dispatch(kGUIEventMouseUp, Vector2f(), 0);
    const std::string layoutID = std::to_string(layout.GetInstanceID());
    const std::string plainID = std::to_string(plain.GetInstanceID());
    EXPECT_EQ((std::vector<std::string>{"master 0", "BeginGUI 0 " + plainID + " 0", "EndGUI 0",
                                        "BeginGUI 0 " + layoutID + " 1", "EndGUI 1", "BeginGUI 0 " + layoutID + " 1",
                                        "EndGUI 1"}),
              ScriptingCalls());
    // Each behaviour keeps its identifiers from pass to pass.
    ASSERT_EQ(3u, ids.size());
    // The second and third are the layout and release passes of behaviour 1 and must agree; the
    // first belongs to behaviour 2.
    EXPECT_EQ(ids[1], ids[2]);
    EXPECT_NE(ids[0], ids[1]);
    ids.clear();
    Dispatch(kGUIEventMouseUp, Vector2f(), 0);
    EXPECT_EQ((std::vector<int32_t>{ids[0], ids[1], ids[1]}), ids);
}

// The new behaviour joins the list while the walk goes over the links it set aside at the start,
// so its first call comes with the second key press, after behaviour 1.
TEST_F(GUIDispatcherTest, ABehaviourAddedDuringAnEventWaitsForTheNext)
{
    NovaBehaviour* added = nullptr;
    g_OnGUI = [&](NovaBehaviour& behaviour, int32_t tag)
    {
        GUIDispatcherTest::OnGUI(behaviour, tag);
        // Adds one behaviour only, however many calls follow.
        if (added == nullptr)
            added = &MakeGUIBehaviour(9, false);
    };
    MakeGUIBehaviour(1, false);
    Dispatch(kGUIEventKeyDown);
    EXPECT_EQ((std::vector<std::string>{"1:4"}), TakeCalls());
    Dispatch(kGUIEventKeyDown);
    EXPECT_EQ((std::vector<std::string>{"1:4", "9:4"}), TakeCalls());
}
