// The per-frame OnGUI dispatch through the GUI module: which behaviours see an event and in what order, the
// keyboard focus and mouse use carried between events, Tab cycling, the queue the frame's GUI step drains, and
// behaviours that raise or destroy themselves in their own OnGUI.

#include <gtest/gtest.h>

#include <string>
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

constexpr int32_t kGUIDispatchKeyboardFocus = 1;

// "tag:type" for each OnGUI call, in order.
class GUIDispatcherTest : public imguitests::GUIWorldTest
{
protected:
    void SetUp() override
    {
        GUIWorldTest::SetUp();
        g_OnGUI = [this](NovaBehaviour& behaviour, int32_t tag) { OnGUI(behaviour, tag); };
    }

    virtual void OnGUI(NovaBehaviour&, int32_t tag)
    {
        const GUIDisplayState* state = GetCurrentGUIDisplayState();
        m_Calls.push_back(std::to_string(tag) + ":" + std::to_string(state->event->type));
    }

    std::vector<std::string> TakeCalls() { return std::exchange(m_Calls, {}); }

    std::vector<std::string> m_Calls;
};
} // namespace

TEST_F(GUIDispatcherTest, TheModuleTakesItsSlotsAndTheBehavioursWithOnGUI)
{
    EXPECT_EQ(IMGUIModule::Get(), GetIIMGUI());
    ASSERT_NE(nullptr, GetPlayerLoopSlots().frame[kIMGUIUpdate]);
    ASSERT_NE(nullptr, GetPlayerLoopSlots().imguiRenderDisplay);
    ASSERT_NE(nullptr, GetGUIDisplayState(kGUIDisplayCount - 1));

    NovaBehaviour& behaviour = MakeGUIBehaviour(1);
    EXPECT_EQ(1, behaviour.GetGUITargetDisplays());
    EXPECT_EQ(std::vector<std::string>{"target GUIProbeScript OnGUI"}, ScriptingCalls());
    GetPlayerLoopSlots().imguiRenderDisplay(0);
    EXPECT_EQ((std::vector<std::string>{"1:8", "1:7"}), TakeCalls());

    IMGUIModule::Cleanup();
    EXPECT_EQ(nullptr, GetIIMGUI());
    EXPECT_EQ(nullptr, GetPlayerLoopSlots().frame[kIMGUIUpdate]);
    EXPECT_EQ(nullptr, GetPlayerLoopSlots().imguiRenderDisplay);
    EXPECT_EQ(nullptr, GetGUIDisplayState(0));
    EXPECT_FALSE(behaviour.IsInGUIList());
}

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
