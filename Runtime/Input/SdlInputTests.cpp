/*
 * Feeds hand-built SDL events to the touch, key and controller translators and checks what the
 * engine sees afterwards, with no window or device involved. Touch tests pass events to one
 * `SdlTouchInput`, close the frame with `EndTouchFrame`, then read records from the table.
 * Controller tests change the readings inside `SdlGameControllers`, and `Frame` hands those to
 * `GameControllers`, whose effect is read back as named joystick keys and axes of the
 * `InputManager`. The frame step has to come between sending events and checking, since records
 * and keys are read per frame.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <memory>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/SdlInput.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"

namespace
{
// `x` and `y` are fractions of the window, as SDL reports fingers, so 0.5 on a 200-point width
// means 100 points. The time is in milliseconds, while the table's `timeDelta` is in seconds.
SDL_Event Finger(uint32_t type, SDL_FingerID finger, float x, float y, uint32_t milliseconds)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.timestamp = milliseconds;
    return event;
}

// The default `which` of 0 stands for a real mouse; passing `SDL_TOUCH_MOUSEID` makes the event a
// copy of a touch. `clicks` stays 0 unless the test sets it.
SDL_Event MouseButton(uint32_t type, int x, int y, uint32_t which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// `sdl` keeps a pointer to `view`, so `view` is declared first and destroyed last. That pointer
// also lets `SetUp` give the size after `sdl` has been built.
class SdlTouchInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        view.size = Vector2f(200.0f, 100.0f);
        table.Reset();
    }
    TouchRecord Record(uint32_t index)
    {
        TouchRecord record;
        EXPECT_TRUE(table.GetTouchRecord(index, record));
        return record;
    }

    TouchView view;
    TouchTable table;
    SdlTouchInput sdl{&view};
};

TEST_F(SdlTouchInputTest, FingersBecomeTouchesInViewPoints)
{
    EXPECT_TRUE(sdl.HandleEvent(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f, 1000), table));
    EXPECT_TRUE(sdl.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, 1000), table));
    // Both presses become visible in one snapshot. Finger 4 lands at 0.5 * 200 = 100 and 0.25 *
    // 100 = 25 from the top, which is 100 - 25 = 75 from the bottom.
    table.EndTouchFrame();
    ASSERT_EQ(table.GetTouchCount(), 2u);
    EXPECT_FLOAT_EQ(Record(0).rawPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(Record(0).rawPosition.y, 25.0f);
    EXPECT_FLOAT_EQ(Record(0).position.y, 75.0f); // bottom-left origin

    // From 0.5 to 0.6 of 200 points is a delta of 20, and 1250 - 1000 ms is 0.25 s.
    EXPECT_TRUE(sdl.HandleEvent(Finger(SDL_FINGERMOTION, 4, 0.6f, 0.25f, 1250), table));
    EXPECT_TRUE(sdl.HandleEvent(Finger(SDL_FINGERUP, 9, 0.1f, 0.1f, 1250), table));
    table.EndTouchFrame();
    EXPECT_EQ(Record(0).phase, kTouchMoved);
    EXPECT_FLOAT_EQ(Record(0).positionDelta.x, 20.0f);
    EXPECT_FLOAT_EQ(Record(0).timeDelta, 0.25f);
    EXPECT_EQ(Record(1).phase, kTouchEnded);
    // An ended touch is reported for exactly one snapshot. This second one drops finger 9 and,
    // with no new event, turns finger 4 stationary.
    table.EndTouchFrame();
    EXPECT_EQ(table.GetTouchCount(), 1u);
    EXPECT_EQ(Record(0).phase, kTouchStationary);
}

TEST_F(SdlTouchInputTest, LeftMouseButtonIsOneFinger)
{
    EXPECT_TRUE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 40), table));
    SDL_Event drag{};
    drag.type = SDL_MOUSEMOTION;
    drag.motion.state = SDL_BUTTON_LMASK;
    drag.motion.x = 70;
    drag.motion.y = 40;
    EXPECT_TRUE(sdl.HandleEvent(drag, table));
    // Press and drag fall into the same frame: the record keeps the began phase, so the press
    // isn't lost, but already shows the dragged position.
    table.EndTouchFrame();
    ASSERT_EQ(table.GetTouchCount(), 1u);
    EXPECT_EQ(Record(0).phase, kTouchBegan);
    EXPECT_FLOAT_EQ(Record(0).rawPosition.x, 70.0f);

    // Hovering, and SDL's mouse copies of touches, are no touches.
    SDL_Event hover = drag;
    hover.motion.state = 0;
    EXPECT_FALSE(sdl.HandleEvent(hover, table));
    EXPECT_FALSE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 70, 40, SDL_TOUCH_MOUSEID), table));

    // The touch is still down here, which shows that the copied button-up above did not end it.
    EXPECT_TRUE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 70, 40), table));
    table.EndTouchFrame();
    EXPECT_EQ(Record(0).phase, kTouchEnded);
}

// SDL counts a double click in its clicks field; the mouse's touch carries it as the taps a phone counts.
TEST_F(SdlTouchInputTest, TheMouseTouchCarriesSdlsClickCountAsItsTapCount)
{
    struct Case
    {
        uint8_t clicks;
        int32_t tapCount;
    };
    // Zero clicks still count as one tap; higher counts pass through unchanged.
    for (const Case& test : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}})
    {
        SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 50, 40);
        down.button.clicks = test.clicks;
        ASSERT_TRUE(sdl.HandleEvent(down, table));
        table.EndTouchFrame();
        ASSERT_EQ(table.GetTouchCount(), 1u);
        EXPECT_EQ(Record(0).tapCount, test.tapCount) << int{test.clicks} << " clicks";
        SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 50, 40);
        up.button.clicks = test.clicks;
        ASSERT_TRUE(sdl.HandleEvent(up, table));
        table.EndTouchFrame();
        // The first snapshot reports the lift and the second removes the record, so the next case
        // finds its own touch at index 0.
        table.EndTouchFrame();
        EXPECT_EQ(table.GetTouchCount(), 0u);
    }
}

// The return value only says that the event was a touch event that was handed on, so it is true
// even though no record appears.
TEST_F(SdlTouchInputTest, LiftWithoutPressIsIgnored)
{
    EXPECT_TRUE(sdl.HandleEvent(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f, 10), table));
    table.EndTouchFrame();
    EXPECT_EQ(table.GetTouchCount(), 0u);
}

TEST(SdlKeys, KeyCodes)
{
    struct Case
    {
        int32_t sdl;
        const char* engineName;
    };
    const Case cases[] = {
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_BACKSPACE, "backspace"},
        {SDLK_DELETE, "delete"},
        {SDLK_UP, "up"},
        {SDLK_LEFT, "left"},
        {SDLK_F1, "f1"},
        {SDLK_F15, "f15"},
        {SDLK_KP_0, "[0]"},
        {SDLK_KP_9, "[9]"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RCTRL, "right ctrl"},
        {SDLK_LGUI, "left cmd"},
        {SDLK_PAGEDOWN, "page down"},
    };
    InputManager::InitializeClass();
    // Expected codes are looked up by engine key name, so the test holds no numeric codes of its
    // own.
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeFromSdlKey(c.sdl), StringToKeyCode(c.engineName)) << c.engineName;
    EXPECT_EQ(KeyCodeFromSdlKey(SDLK_AUDIOPLAY), 0);
}

// Joystick numbers follow the order of adding: instance 40 is joystick 1 and instance 41 is
// joystick 2. `TearDown` takes the manager out of the global table before the fixture destroys it,
// so no dangling pointer stays behind.
class SdlControllersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        InputManager::InitializeClass();
        input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        sdl.AddController(40, "Pad One", true);
        sdl.AddController(41, "Pad Two", false);
    }
    void TearDown() override { SetManagerByIndex(ManagerContext::kInputManager, nullptr); }

    void Button(int32_t which, uint8_t button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.which = which;
        event.cbutton.button = button;
        EXPECT_TRUE(sdl.HandleEvent(event, controllers));
    }
    void Axis(int32_t which, uint8_t axis, int16_t value)
    {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = which;
        event.caxis.axis = axis;
        event.caxis.value = value;
        EXPECT_TRUE(sdl.HandleEvent(event, controllers));
    }
    // Clearing comes first, so that key changes made by `Update` are still there when the test
    // checks them.
    void Frame()
    {
        input->ClearFrameState();
        controllers.Update(sdl.GetReadings());
    }
    bool Key(const std::string& name) { return input->GetKey(StringToKeyCode(name.c_str())); }

    std::unique_ptr<InputManager> input;
    GameControllers controllers;
    SdlGameControllers sdl;
};

// Each button is checked under its own joystick's name and under the name without a number. It is
// released again before the next case, so one case can't satisfy another.
TEST_F(SdlControllersTest, ButtonMappingTable)
{
    struct Case
    {
        uint8_t sdl;
        int number;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 4},      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 5},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 6},    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
        {SDL_CONTROLLER_BUTTON_Y, 12},           {SDL_CONTROLLER_BUTTON_B, 13},
        {SDL_CONTROLLER_BUTTON_A, 14},           {SDL_CONTROLLER_BUTTON_X, 15},
    };
    for (const Case& c : cases)
    {
        Button(41, c.sdl, true);
        Frame();
        EXPECT_TRUE(Key("joystick 2 button " + std::to_string(c.number))) << c.number;
        EXPECT_TRUE(Key("joystick button " + std::to_string(c.number))) << c.number;
        Button(41, c.sdl, false);
        Frame();
        EXPECT_FALSE(Key("joystick 2 button " + std::to_string(c.number))) << c.number;
    }
}

TEST_F(SdlControllersTest, AxesTriggersPauseAndRemoval)
{
    Axis(40, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Axis(40, SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed up
    // The full negative value must give -1; a plain division by 32767 would give about -1.00003
    // and fail. Half deflection, 16384, may come out as 0.5 or 0.500015 depending on the divisor,
    // hence the tolerance.
    Axis(40, SDL_CONTROLLER_AXIS_RIGHTY, 16384);
    Axis(40, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Button(40, SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 1), -1.0f);
    EXPECT_NEAR(input->GetJoystickAxis(1, 3), 0.5f, 1e-4f);
    // A fully pulled right trigger also counts as a button, number 11.
    EXPECT_TRUE(Key("joystick 1 button 11"));
    EXPECT_TRUE(Key("joystick 1 button 0"));
    // Start is a pulse on button 0: no release event was sent, yet the key is up one frame later.
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));

    std::vector<EngineString> names;
    sdl.GetNames(names);
    ASSERT_EQ(names.size(), 2u);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 40;
    EXPECT_TRUE(sdl.HandleEvent(removed, controllers));
    // The same vector is passed again and must end up with one name, so `GetNames` replaces old
    // content instead of appending.
    sdl.GetNames(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Pad Two");
    // Events of a controller that is gone change nothing.
    SDL_Event stale{};
    stale.type = SDL_CONTROLLERAXISMOTION;
    stale.caxis.which = 40;
    EXPECT_FALSE(sdl.HandleEvent(stale, controllers));
}
} // namespace
