/*
 * Drives the touch-to-mouse simulation through whole frames and checks both of its outputs, the
 * `InputManager` state and the queued GUI events. `Frame` runs the steps in the order the
 * simulation relies on: touch events, table snapshot, then simulation. Touch table, event queue
 * and simulation state are global, so the fixture resets them around each test. The last test
 * exercises the event queue alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchMouseSimulation.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Platform/TouchTable.h"

namespace
{
// Touches on a 100x200-point view of a 100x200-pixel screen: pixels equal points, y flipped.
class TouchMouseSimulationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        InputManager::InitializeClass();
        input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        screen.SetScreenSize(100, 200);
        SetScreenManager(&screen);
        view.size = Vector2f(100.0f, 200.0f);
        ResetTouchTable();
        // The remembered average must be zero here, or the first delta in a test would depend on
        // where the previous test ended.
        ResetTouchMouseSimulation();
        ASSERT_NE(GetGUIEventManager(), nullptr);
        GetGUIEventManager()->Clear();
    }
    // The screen and input manager belong to the fixture, so the global pointers to them are
    // cleared before the members are destroyed.
    void TearDown() override
    {
        ResetTouchTable();
        GetGUIEventManager()->Clear();
        SetScreenManager(nullptr);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }

    // Both locations start out equal, meaning no movement; a test that moves the touch sets
    // `previousLocation` itself.
    PlatformTouch Touch(uint64_t id, int32_t phase, float x, float y)
    {
        PlatformTouch touch;
        touch.id = id;
        touch.view = &view;
        touch.phase = phase;
        touch.location = Vector2f(x, y);
        touch.previousLocation = touch.location;
        touch.tapCount = 1;
        return touch;
    }

    // One frame: the events, the table's snapshot, the simulation; returns the queued events.
    std::vector<InputEvent> Frame(const std::vector<PlatformTouch>& changed, const std::vector<PlatformTouch>& all)
    {
        input->ClearFrameState();
        GetGUIEventManager()->Clear();
        // With nothing changed the table receives no events, but the snapshot and simulation still
        // run, as in a frame where fingers rest. `all` is unused in that case.
        if (!changed.empty())
            GetTouchTable().ProcessTouches(changed, all);
        GetTouchTable().EndTouchFrame();
        SimulateMouseWithTouches(0);
        std::vector<InputEvent> events;
        InputEvent event(0);
        // Popping empties the queue, so each returned list holds one frame's events, oldest first.
        while (GetGUIEventManager()->PopFront(event))
            events.push_back(event);
        return events;
    }

    std::unique_ptr<InputManager> input;
    ShellScreenManager screen;
    TouchView view;
};

TEST_F(TouchMouseSimulationTest, TapQueuesMoveDownThenUpAndTheOffScreenRecord)
{
    const PlatformTouch down = Touch(1, kTouchBegan, 30.0f, 50.0f);
    const std::vector<InputEvent> first = Frame({down}, {down});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].type, InputEvent::kMouseMove);
    // The first touch of a run moves the pointer by its full position.
    EXPECT_FLOAT_EQ(first[0].delta.x, 30.0f);
    // The view's y of 50 is 200 - 50 = 150 from the bottom, and the remembered average was zero.
    EXPECT_FLOAT_EQ(first[0].delta.y, 150.0f);
    EXPECT_EQ(first[1].type, InputEvent::kMouseDown);
    EXPECT_EQ(first[1].button, 0);
    // The GUI's y runs downwards again.
    EXPECT_FLOAT_EQ(first[1].mousePosition.x, 30.0f);
    EXPECT_FLOAT_EQ(first[1].mousePosition.y, 50.0f);
    EXPECT_FLOAT_EQ(first[1].pressure, 1.0f);
    EXPECT_EQ(first[1].clickCount, 1);
    EXPECT_TRUE(input->GetMouseButtonDown(0));

    PlatformTouch up = down;
    up.phase = kTouchEnded;
    const std::vector<InputEvent> second = Frame({up}, {});
    // No move event comes first: the ended touch is still in the snapshot at the same place, so
    // the delta is zero. The two events are the release at the finger and the one far off the
    // screen.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].type, InputEvent::kMouseUp);
    EXPECT_EQ(second[0].button, 0);
    EXPECT_EQ(second[1].type, InputEvent::kMouseUp);
    EXPECT_EQ(second[1].mousePosition.x, std::numeric_limits<float>::max());
    EXPECT_EQ(second[1].mousePosition.y, std::numeric_limits<float>::max());
    EXPECT_TRUE(input->GetMouseButtonUp(0));
    EXPECT_FALSE(input->GetMouseButton(0));
}

// x averages to (10 + 50) / 2 = 30. The flipped heights are 200 - 100 = 100 and 200 - 140 = 60,
// which average to 80. The first of the three events is the move, and the presses follow in button
// order.
TEST_F(TouchMouseSimulationTest, TwoFingersHoldTwoButtonsAtTheirAverage)
{
    const std::vector<PlatformTouch> both = {Touch(1, kTouchBegan, 10.0f, 100.0f),
                                             Touch(2, kTouchBegan, 50.0f, 140.0f)};
    const std::vector<InputEvent> events = Frame(both, both);
    EXPECT_TRUE(input->GetMouseButton(0));
    EXPECT_TRUE(input->GetMouseButton(1));
    EXPECT_FALSE(input->GetMouseButton(2));
    EXPECT_FLOAT_EQ(input->mousePosition.x, 30.0f);
    EXPECT_FLOAT_EQ(input->mousePosition.y, 80.0f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].type, InputEvent::kMouseDown);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_EQ(events[2].type, InputEvent::kMouseDown);
    EXPECT_EQ(events[2].button, 1);
}

TEST_F(TouchMouseSimulationTest, MoveWithTheButtonHeldIsADrag)
{
    PlatformTouch touch = Touch(1, kTouchBegan, 10.0f, 10.0f);
    Frame({touch}, {touch});
    touch.phase = kTouchMoved;
    touch.previousLocation = touch.location;
    touch.location = Vector2f(20.0f, 10.0f);
    // The button was already down in the frame before, so the 10-point move is a drag. No button
    // changed, which leaves it as the only event.
    const std::vector<InputEvent> events = Frame({touch}, {touch});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::kMouseDrag);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_FLOAT_EQ(events[0].delta.x, 10.0f);

    // Held still: no pointer movement, nothing queued.
    EXPECT_TRUE(Frame({}, {touch}).empty());
}

// The flag governs only the mouse button keys. Pointer position and GUI events are produced either
// way.
TEST_F(TouchMouseSimulationTest, WithoutSimulationKeysStayButEventsFlow)
{
    input->simulateMouseWithTouches = false;
    const PlatformTouch down = Touch(1, kTouchBegan, 30.0f, 50.0f);
    const std::vector<InputEvent> events = Frame({down}, {down});
    EXPECT_FALSE(input->GetMouseButton(0));
    EXPECT_FLOAT_EQ(input->mousePosition.x, 30.0f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, InputEvent::kMouseDown);
}

// Index 1 is the press; the move queued before it comes from the same helper.
TEST_F(TouchMouseSimulationTest, ClickCountFollowsTheTapCount)
{
    PlatformTouch down = Touch(1, kTouchBegan, 30.0f, 50.0f);
    down.tapCount = 2;
    const std::vector<InputEvent> events = Frame({down}, {down});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].clickCount, 2);
}

TEST(GUIEventManagerTest, QueueOrderAndDisplayLookup)
{
    GUIEventManager queue;
    InputEvent event(0);
    EXPECT_FALSE(queue.PopFront(event));
    for (int32_t display : {0, 1, 0, 2})
    {
        InputEvent pushed(display);
        // `button` serves as a label for the queue position, so the four events are 0 to 3 for
        // displays 0, 1, 0 and 2.
        pushed.button = static_cast<int32_t>(queue.Count());
        pushed.SetCommandName("Copy");
        queue.PushBack(pushed);
    }
    ASSERT_NE(queue.FindLastForDisplay(0), nullptr);
    // Display 0 was pushed at positions 0 and 2, and the later one is found.
    EXPECT_EQ(queue.FindLastForDisplay(0)->button, 2);
    EXPECT_EQ(queue.FindLastForDisplay(3), nullptr);
    // Removes the event for display 1; the others keep their order, so the pops give 0 and then 2,
    // and `Clear` drops the last.
    queue.EraseAt(1);
    ASSERT_TRUE(queue.PopFront(event));
    EXPECT_EQ(event.button, 0);
    EXPECT_STREQ(event.commandName, "Copy");
    ASSERT_TRUE(queue.PopFront(event));
    EXPECT_EQ(event.button, 2);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
}
} // namespace
