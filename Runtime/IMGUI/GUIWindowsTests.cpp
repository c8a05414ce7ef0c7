// GUI windows on a list the test makes (nothing in this system declares one): the rectangle queries, the order
// a press changes, the focused and the modal window, the windows a layout pass did not declare, window
// functions that raise, and the windows woven in among the behaviours by the dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIScriptingTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Testing/LogCapture.h"

namespace
{
using imguitests::g_WindowFunction;
using imguitests::ScriptingCalls;
using imguitests::WindowFunctionStandIn;

class GUIWindowsTest : public imguitests::GUIWorldTest
{
protected:
    void SetUp() override
    {
        GUIWorldTest::SetUp();
        m_List = VANTO_NEW(GUIWindowList, kMemGUI)();
        // What each window function saw: "id:type:hover".
        g_WindowFunction = [this](int32_t id)
        {
            const GUIDisplayState& state = State();
            m_Seen.push_back(std::to_string(id) + ":" + std::to_string(state.event->type) + ":" +
                             (state.shared->hoverAllowed ? "h" : "-"));
        };
    }
    void TearDown() override
    {
        State().windows = nullptr;
        if (m_List != nullptr)
            VantoDelete(m_List, kMemGUI);
        GUIWorldTest::TearDown();
    }

    // What declaring a window in a GUI function does to it: touched in this pass, its function given again
    // (the references go after every event but layout).
    static void Declare(GUIWindow& window)
    {
        window.touched = true;
        if (window.function == kScriptingGCHandleNone)
            window.function = ScriptingGCHandleNew(scriptrt::ObjectNew(WindowFunctionStandIn::StaticClass()));
    }
    static void DeclareAll(GUIWindowList& list)
    {
        for (GUIWindow* window : list.windows)
            Declare(*window);
        if (list.modalWindow != nullptr)
            Declare(*list.modalWindow);
    }

    // A window at `rect`, behind the ones made before.
    GUIWindow& AddWindow(int32_t id, const Rectf& rect)
    {
        GUIWindow* window = VANTO_NEW(GUIWindow, kMemGUI)();
        window->id = id;
        window->rect = rect;
        window->order = int32_t(m_List->windows.size());
        Declare(*window);
        m_List->windows.push_back(window);
        return *window;
    }
    GUIWindow& SetModal(int32_t id, const Rectf& rect)
    {
        GUIWindow& window = AddWindow(id, rect);
        m_List->windows.pop_back();
        m_List->modalWindow = &window;
        return window;
    }

    // One event through the windows alone, as a pass of the dispatcher brackets it.
    int32_t WindowPass(int32_t type, Vector2f mouse, bool noModal = true)
    {
        GUIDisplayState& state = State();
        DeclareAll(*m_List);
        state.windows = m_List;
        *state.event = GUIEvent(type, mouse);
        BeginWindows(state, true, noModal);
        state.clipStack.Begin(*state.event);
        EndWindows(state, noModal);
        state.clipStack.End(*state.event);
        return state.event->type;
    }

    std::vector<int32_t> Order() const
    {
        std::vector<int32_t> ids;
        for (const GUIWindow* window : m_List->windows)
            ids.push_back(window->id);
        return ids;
    }
    std::vector<std::string> TakeSeen() { return std::exchange(m_Seen, {}); }

    GUIWindowList* m_List = nullptr;
    std::vector<std::string> m_Seen;
};
} // namespace

TEST_F(GUIWindowsTest, RectangleQueriesAnswerForTheCurrentDisplaysWindowsOnly)
{
    GUIDisplayState& state = State();
    EXPECT_EQ(Rectf(0.0f, 0.0f, 0.0f, 0.0f), GetWindowRect(5)); // no list at all
    MoveWindow(5, Rectf(1.0f, 2.0f, 3.0f, 4.0f));
    BeginWindows(state, true, false);
    EndWindows(state, false);
    RepaintModalWindow(state);
    EXPECT_EQ(nullptr, GetFocusedWindow(state));

    GUIWindow& window = AddWindow(5, Rectf(10.0f, 10.0f, 50.0f, 40.0f));
    state.windows = m_List;
    EXPECT_EQ(Rectf(0.0f, 0.0f, 0.0f, 0.0f), GetWindowRect(6));
    EXPECT_EQ(Rectf(10.0f, 10.0f, 50.0f, 40.0f), GetWindowRect(5));
    MoveWindow(5, Rectf(10.0f, 10.0f, 50.0f, 40.0f));
    EXPECT_FALSE(window.moved);
    MoveWindow(5, Rectf(20.0f, 10.0f, 50.0f, 40.0f));
    EXPECT_TRUE(window.moved);
    EXPECT_EQ(Rectf(20.0f, 10.0f, 50.0f, 40.0f), GetWindowRect(5));
}

TEST_F(GUIWindowsTest, APressBringsTheWindowUnderTheMouseToTheFrontAndFocusesIt)
{
    AddWindow(1, Rectf(0.0f, 0.0f, 50.0f, 50.0f));
    AddWindow(2, Rectf(25.0f, 25.0f, 50.0f, 50.0f));
    ScriptingCalls().clear();
    WindowPass(kGUIEventMouseDown, Vector2f(60.0f, 60.0f));
    EXPECT_EQ((std::vector<int32_t>{2, 1}), Order());
    EXPECT_EQ(2, m_List->focusedWindowId);
    EXPECT_EQ(m_List->windows[0], GetFocusedWindow(State()));
    EXPECT_EQ((std::vector<std::string>{"2:0:h"}), TakeSeen());
    EXPECT_EQ(std::vector<std::string>{"window 2 0 50x50"}, ScriptingCalls());

    // Where both overlap the front one takes it; outside every window nothing is focused.
    WindowPass(kGUIEventMouseDown, Vector2f(30.0f, 30.0f));
    EXPECT_EQ((std::vector<std::string>{"2:0:h"}), TakeSeen());
    WindowPass(kGUIEventMouseDown, Vector2f(200.0f, 200.0f));
    EXPECT_EQ(-1, m_List->focusedWindowId);
    EXPECT_TRUE(TakeSeen().empty());

    // While a control is hot, releases go to the focused window wherever the mouse is.
    WindowPass(kGUIEventMouseDown, Vector2f(5.0f, 5.0f));
    EXPECT_EQ((std::vector<int32_t>{1, 2}), Order());
    TakeSeen();
    State().shared->hotControl = 77;
    WindowPass(kGUIEventMouseUp, Vector2f(70.0f, 70.0f));
    State().shared->hotControl = 0;
    WindowPass(kGUIEventMouseUp, Vector2f(70.0f, 70.0f));
    EXPECT_EQ((std::vector<std::string>{"1:1:h", "2:1:h"}), TakeSeen());
}

TEST_F(GUIWindowsTest, ARepaintDrawsBackToFrontWithTheHoverLookOnlyUnderTheMouse)
{
    AddWindow(1, Rectf(0.0f, 0.0f, 50.0f, 50.0f));
    AddWindow(2, Rectf(100.0f, 0.0f, 50.0f, 50.0f));
    AddWindow(3, Rectf(200.0f, 0.0f, 50.0f, 50.0f));
    GUIDisplayState& state = State();
    state.windows = m_List;
    *state.event = GUIEvent(kGUIEventRepaint, Vector2f(110.0f, 10.0f));
    BeginWindows(state, true, true);
    // Behaviours under a window do not look hovered.
    EXPECT_FALSE(state.shared->hoverAllowed);
    state.clipStack.Begin(*state.event);
    EndWindows(state, true);
    state.clipStack.End(*state.event);
    EXPECT_EQ((std::vector<std::string>{"3:7:-", "2:7:h", "1:7:-"}), TakeSeen());
    EXPECT_TRUE(state.shared->hoverAllowed);
    EXPECT_EQ(1, state.mouseUsed);

    *state.event = GUIEvent(kGUIEventRepaint, Vector2f(400.0f, 10.0f));
    BeginWindows(state, true, true);
    EXPECT_TRUE(state.shared->hoverAllowed);
}

TEST_F(GUIWindowsTest, AModalWindowTakesEveryPressAndNothingBehindItDoes)
{
    AddWindow(1, Rectf(0.0f, 0.0f, 50.0f, 50.0f));
    SetModal(9, Rectf(100.0f, 100.0f, 20.0f, 20.0f));
    // A press on the other window reaches the modal one, and nothing after it.
    EXPECT_EQ(kGUIEventIgnore, WindowPass(kGUIEventMouseDown, Vector2f(10.0f, 10.0f), false));
    EXPECT_EQ(9, m_List->focusedWindowId);
    EXPECT_EQ((std::vector<std::string>{"9:0:h"}), TakeSeen());
    EXPECT_EQ(kGUIEventIgnore, WindowPass(kGUIEventMouseDrag, Vector2f(10.0f, 10.0f), false));
    EXPECT_EQ(kGUIEventKeyDown, WindowPass(kGUIEventKeyDown, Vector2f(10.0f, 10.0f), false));
    TakeSeen();
    // Drawn above everything, last, with the hover look of its own.
    GUIDisplayState& state = State();
    DeclareAll(*m_List);
    *state.event = GUIEvent(kGUIEventRepaint, Vector2f(10.0f, 10.0f));
    BeginWindows(state, true, false);
    EXPECT_FALSE(state.shared->hoverAllowed);
    state.clipStack.Begin(*state.event);
    EndWindows(state, false);
    RepaintModalWindow(state);
    state.clipStack.End(*state.event);
    EXPECT_EQ((std::vector<std::string>{"1:7:-", "9:7:h"}), TakeSeen());
    // Ignoring the modal window, the press goes to the window under the mouse.
    EXPECT_EQ(kGUIEventMouseDown, WindowPass(kGUIEventMouseDown, Vector2f(10.0f, 10.0f), true));
    EXPECT_EQ((std::vector<std::string>{"1:0:h"}), TakeSeen());
}

TEST_F(GUIWindowsTest, ALayoutPassDestroysTheWindowsItDidNotDeclareAndDropsTheirFocus)
{
    GUIWindow& kept = AddWindow(1, Rectf(0.0f, 0.0f, 50.0f, 50.0f));
    AddWindow(2, Rectf(60.0f, 0.0f, 50.0f, 50.0f));
    GUIWindow& other = AddWindow(3, Rectf(120.0f, 0.0f, 50.0f, 50.0f));
    SetModal(9, Rectf(0.0f, 100.0f, 20.0f, 20.0f));
    m_List->focusedWindowId = 2;
    // The windows this pass declares (only 1 and 3) are touched while it runs.
    g_WindowFunction = nullptr;
    GUIDisplayState& state = State();
    state.windows = m_List;
    *state.event = GUIEvent(kGUIEventLayout, Vector2f());
    BeginWindows(state, true, true);
    EXPECT_FALSE(kept.touched);
    kept.touched = other.touched = true;
    ScriptingCalls().clear();
    state.clipStack.Begin(*state.event);
    EndWindows(state, true);
    state.clipStack.End(*state.event);
    EXPECT_EQ((std::vector<int32_t>{1, 3}), Order());
    EXPECT_EQ(0, kept.order);
    EXPECT_EQ(1, other.order);
    EXPECT_EQ(-1, m_List->focusedWindowId);
    // Ignoring the modal window keeps it, untouched; the kept windows lay out front to back.
    ASSERT_NE(nullptr, m_List->modalWindow);
    EXPECT_EQ((std::vector<std::string>{"window 1 0 50x50", "window 3 0 50x50"}), ScriptingCalls());
    // The references stay through a layout pass, for the events that follow.
    EXPECT_NE(kScriptingGCHandleNone, kept.function);

    // Taking the modal window into account, an undeclared one goes too.
    DeclareAll(*m_List);
    *state.event = GUIEvent(kGUIEventLayout, Vector2f());
    BeginWindows(state, true, false);
    kept.touched = other.touched = true;
    state.clipStack.Begin(*state.event);
    EndWindows(state, false);
    state.clipStack.End(*state.event);
    EXPECT_EQ(nullptr, m_List->modalWindow);
    EXPECT_EQ((std::vector<int32_t>{1, 3}), Order());

    // Other events release them.
    WindowPass(kGUIEventKeyDown, Vector2f());
    EXPECT_EQ(kScriptingGCHandleNone, kept.function);
}

TEST_F(GUIWindowsTest, AWindowFunctionThatRaisesIsEndedAndLeavesTheGUIAsItFoundIt)
{
    AddWindow(1, Rectf(0.0f, 0.0f, 50.0f, 50.0f));
    GUIDisplayState& state = State();
    g_WindowFunction = [&](int32_t)
    {
        EXPECT_EQ(1, state.runningWindowID);
        EXPECT_EQ(1, state.depth);
        Vector2f scroll;
        state.clipStack.Push(*state.event, Rectf(5.0f, 5.0f, 10.0f, 10.0f), scroll, Vector2f(), false);
        imguitests::RaiseGUIFailure("window broke");
    };
    state.windows = m_List;
    *state.event = GUIEvent(kGUIEventMouseDown, Vector2f(20.0f, 30.0f));
    state.clipStack.Begin(*state.event);
    const ColorRGBAf tint(0.5f, 0.25f, 1.0f, 1.0f);
    state.color = tint;
    state.callDepth = 1;
    ControlIdList outer;
    state.idList = &outer;
    {
        LogCapture log;
        BeginWindows(state, false, true);
        ASSERT_EQ(1u, log.Count());
        EXPECT_NE(std::string::npos, log.Messages()[0].text.find("window broke"));
    }
    EXPECT_EQ(1u, state.clipStack.GetClipCount());
    EXPECT_EQ(Vector2f(20.0f, 30.0f), state.event->mousePosition);
    EXPECT_EQ(tint, state.color);
    EXPECT_EQ(1, state.callDepth);
    EXPECT_EQ(&outer, state.idList);
    EXPECT_EQ(-1, state.runningWindowID);
    EXPECT_EQ(nullptr, m_List->currentWindow);
    state.idList = nullptr;
    state.callDepth = 0;
    state.clipStack.End(*state.event);
}

namespace
{
// The dispatcher with a window list of display 0 and behaviours at depths 0 and 2.
class GUIWindowsDispatchTest : public GUIWindowsTest
{
protected:
    void SetUp() override
    {
        GUIWindowsTest::SetUp();
        imguitests::g_OnGUI = [this](NovaBehaviour&, int32_t tag)
        {
            GUIDisplayState& state = State();
            state.depth = tag;
            if (state.event->type == kGUIEventLayout)
                DeclareAll(*state.windows);
            else
                m_Seen.push_back("behaviour " + std::to_string(tag) + ":" + std::to_string(state.event->type));
        };
        MakeGUIBehaviour(2);
        MakeGUIBehaviour(0);
        AddWindow(1, Rectf(0.0f, 0.0f, 50.0f, 50.0f));
        Dispatcher().SetSavedWindows(0, m_List);
        m_List = nullptr; // the dispatcher's now
    }
};
} // namespace

TEST_F(GUIWindowsDispatchTest, WindowsComeBetweenTheBehavioursInFrontOfThemAndTheOnesBehind)
{
    // Every event starts with the layout pass, which lays out the windows the behaviours declared.
    GetPlayerLoopSlots().imguiRenderDisplay(0);
    EXPECT_EQ((std::vector<std::string>{"1:8:h", "behaviour 2:7", "1:7:h", "behaviour 0:7"}), TakeSeen());
    // Input goes the other way, the windows just before the first behaviour at depth 1 or more.
    Dispatch(kGUIEventMouseDown, Vector2f(100.0f, 100.0f));
    EXPECT_EQ((std::vector<std::string>{"1:8:h", "behaviour 0:0", "behaviour 2:0"}), TakeSeen());
    Dispatch(kGUIEventMouseDown, Vector2f(10.0f, 10.0f));
    EXPECT_EQ((std::vector<std::string>{"1:8:h", "behaviour 0:0", "1:0:h", "behaviour 2:0"}), TakeSeen());
    EXPECT_EQ(1, Dispatcher().GetSavedWindows(0)->focusedWindowId);
}
