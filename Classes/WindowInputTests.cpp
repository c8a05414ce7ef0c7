/*
 * Feeds hand-built SDL events to HandleWindowInputEvent and checks where each one ends up: in the
 * on-screen keyboard's editor, in the touch table or in the input manager's scroll delta. The
 * fixture resets the process-wide view, keyboard and touch state around each test, since the event
 * hook works on that shared state. Touch tests send events, close the frame with EndTouchFrame and
 * only then read the table. Strip tests first show the keyboard, then work out click positions
 * from the frames of its views. Together they fix one rule: where a press begins decides whether
 * the strip or the engine gets it, up to its release.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <cstring>
#include <string>

#include "Classes/UI/Keyboard.h"
#include "Classes/WindowInput.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/TouchTable.h"
#include "Shims/OS/TextInput.h"
#include "Shims/OS/Views.h"

namespace
{
SDL_Event WindowInputText(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event was zeroed and the copy stops one byte short of the buffer, so the text stays
    // terminated; a string longer than that would be cut.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// Leaves scan code, modifiers and repeat at zero, so a handler sees a plain first press identified
// by its key code alone.
SDL_Event WindowInputKey(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

class WindowInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        osshim::ResetViewEnvironment();
        osshim::ResetKeyboard();
        KeyboardDelegate::Destroy();
        ResetTouchTable();
        // The size fixes the scale for finger events, whose coordinates run from 0 to 1: x is
        // multiplied by 400 and y by 300.
        ConnectWindowInput(400, 300);
    }
    void TearDown() override
    {
        DisconnectWindowInput();
        KeyboardDelegate::Destroy();
        ResetTouchTable();
    }
};

TEST_F(WindowInputTest, TextInputReachesTheKeyboardsEditorWithoutEmoji)
{
    HandleWindowInputEvent(WindowInputText("lost")); // no editor up: nowhere to go
    SetKeyboardParams(0, 1, 0, 0, 0, "", "");
    ShowKeyboard();
    // One letter plus a two-byte character, so the edit holds two characters in three bytes.
    HandleWindowInputEvent(WindowInputText("h\xC3\xA9"));
    HandleWindowInputEvent(WindowInputText("\xF0\x9F\x98\x80")); // U+1F600, refused
    HandleWindowInputEvent(WindowInputText("y"));
    // Removes the "y". Had the emoji been accepted it would still be in the text here, so the
    // comparison below also proves the refusal, as well as the loss of "lost".
    HandleWindowInputEvent(WindowInputKey(SDLK_BACKSPACE));
    EXPECT_EQ(GetKeyboardText(), "h\xC3\xA9");
    HandleWindowInputEvent(WindowInputKey(SDLK_RETURN));
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(WasKeyboardCanceled());

    SetKeyboardParams(0, 1, 0, 0, 0, "keep", "");
    ShowKeyboard();
    HandleWindowInputEvent(WindowInputText("!"));
    // The editor held "keep!" at this point; cancelling gives back the text the keyboard was
    // opened with.
    HandleWindowInputEvent(WindowInputKey(SDLK_ESCAPE));
    EXPECT_TRUE(WasKeyboardCanceled());
    EXPECT_EQ(GetKeyboardText(), "keep");
}

TEST_F(WindowInputTest, AnUnterminatedTextBufferIsReadOnlyToItsEnd)
{
    SetKeyboardParams(0, 1, 0, 0, 0, "", "");
    ShowKeyboard();
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Fills the buffer to its last byte, leaving no terminator. The handler has to stop at the
    // array's size, and the expected string is exactly that long.
    std::memset(event.text.text, 'a', sizeof(event.text.text));
    HandleWindowInputEvent(event);
    EXPECT_EQ(GetKeyboardText(), std::string(sizeof(event.text.text), 'a'));
}

TEST_F(WindowInputTest, FingersBecomeTouchesOfTheWindowView)
{
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    HandleWindowInputEvent(finger);
    EndTouchFrame();
    ASSERT_EQ(GetTouchCount(), 1u);
    TouchRecord record;
    ASSERT_TRUE(GetTouchRecord(0, record));
    // 0.5 of 400 points is 200, and 0.5 of 300 points is 150.
    EXPECT_FLOAT_EQ(record.rawPosition.x, 200.0f);
    EXPECT_FLOAT_EQ(record.rawPosition.y, 150.0f);
}

TEST_F(WindowInputTest, WheelStepsAddUpInTheInputManagersScrollDelta)
{
    InputManager input(kMemTest);
    SetManagerByIndex(ManagerContext::kInputManager, &input);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    HandleWindowInputEvent(wheel);
    wheel.wheel.y = -1;
    wheel.wheel.x = 3;
    // The same event is sent again with both axes set, so y becomes 2 - 1 = 1 and x becomes 0 + 3
    // = 3.
    HandleWindowInputEvent(wheel);
    EXPECT_EQ(1.0f, input.mouseScrollDelta.y);
    EXPECT_EQ(3.0f, input.mouseScrollDelta.x);
    // The table holds the address of a local object, so the entry is cleared before that object
    // goes out of scope. The checks above are EXPECTs, which don't return early, so a failure
    // still gets here.
    SetManagerByIndex(ManagerContext::kInputManager, nullptr);
}
} // namespace

namespace
{
SDL_Event WindowInputClick(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The centre of a view of the strip, in the main view's points.
void StripPoint(const osshim::View& button, int& x, int& y)
{
    // The button's frame is relative to the strip and the strip's to the main view, so both
    // origins are added. With a strip at y 250 and a button at y 5 that is 30 high, y is 250 + 5 +
    // 15 = 270. The delegate must already exist, so call this after ShowKeyboard.
    const osshim::View& strip = KeyboardDelegate::Existing()->GetFieldToolbar();
    x = int(strip.frame.x + button.frame.x + button.frame.width / 2.0);
    y = int(strip.frame.y + button.frame.y + button.frame.height / 2.0);
}

TEST_F(WindowInputTest, ClicksOnTheStripPressDoneAndCancelAndReachNoEngineTouch)
{
    // Screen, main view and window share one size at scale 1, so a point computed from view frames
    // can be used directly as a mouse position.
    osshim::SetMainScreen({{0.0, 0.0, 400.0, 300.0}, 1.0});
    osshim::View main({0.0, 0.0, 400.0, 300.0});
    KeyboardDelegate::SetMainView(&main);
    SetKeyboardParams(0, 1, 0, 0, 0, "start", "");
    ShowKeyboard();
    KeyboardDelegate& keyboard = *KeyboardDelegate::Existing();
    // StripPoint's sums are main-view points only while the strip hangs directly on the main view.
    ASSERT_EQ(keyboard.GetFieldToolbar().GetSuperview(), &main);
    HandleWindowInputEvent(WindowInputText("ed"));
    int x = 0;
    int y = 0;

    // A click on the field itself stays on the strip: no touch, the edit goes on.
    StripPoint(keyboard.GetTextField(), x, y);
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONDOWN, x, y));
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONUP, x, y));
    EndTouchFrame();
    EXPECT_EQ(GetTouchCount(), 0u);
    EXPECT_FALSE(IsKeyboardDone());

    StripPoint(keyboard.GetDoneButton(), x, y);
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONDOWN, x, y));
    EXPECT_FALSE(IsKeyboardDone()) << "a button acts when released";
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONUP, x, y));
    EndTouchFrame();
    EXPECT_EQ(GetTouchCount(), 0u);
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(WasKeyboardCanceled());
    EXPECT_EQ(GetKeyboardText(), "started");

    SetKeyboardParams(0, 1, 0, 0, 0, "keep", "");
    ShowKeyboard();
    HandleWindowInputEvent(WindowInputText("!"));
    StripPoint(keyboard.GetCancelButton(), x, y);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // Divides by the window size because finger events carry fractions; the handler's scaling
    // brings the point back to the centre of Cancel.
    finger.tfinger.x = float(x) / 400.0f;
    finger.tfinger.y = float(y) / 300.0f;
    HandleWindowInputEvent(finger);
    finger.type = SDL_FINGERUP;
    HandleWindowInputEvent(finger);
    EndTouchFrame();
    EXPECT_EQ(GetTouchCount(), 0u);
    EXPECT_TRUE(WasKeyboardCanceled());
    EXPECT_EQ(GetKeyboardText(), "keep");
    KeyboardDelegate::SetMainView(nullptr);
}

TEST_F(WindowInputTest, APressOnTheStripAfterItClosedIsTheEngineTouchAndChangesNoResult)
{
    osshim::SetMainScreen({{0.0, 0.0, 400.0, 300.0}, 1.0});
    osshim::View main({0.0, 0.0, 400.0, 300.0});
    KeyboardDelegate::SetMainView(&main);
    SetKeyboardParams(0, 1, 0, 0, 0, "text", "");
    ShowKeyboard();
    KeyboardDelegate& keyboard = *KeyboardDelegate::Existing();
    int doneX = 0;
    int doneY = 0;
    int cancelX = 0;
    int cancelY = 0;
    // Both points are taken while the strip is up, because the later clicks aim at these places
    // after it has closed.
    StripPoint(keyboard.GetDoneButton(), doneX, doneY);
    StripPoint(keyboard.GetCancelButton(), cancelX, cancelY);

    // A finger holds Cancel while a click on Done closes the strip: the finger's release cancels nothing.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = float(cancelX) / 400.0f;
    finger.tfinger.y = float(cancelY) / 300.0f;
    HandleWindowInputEvent(finger);
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONDOWN, doneX, doneY));
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONUP, doneX, doneY));
    finger.type = SDL_FINGERUP;
    HandleWindowInputEvent(finger);
    EndTouchFrame();
    // Both presses began on the strip, so neither counts as a touch, not even the finger whose
    // release came after the strip had closed.
    EXPECT_EQ(GetTouchCount(), 0u);
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(WasKeyboardCanceled());

    // The second click of a double click on Done lands where the strip was: the game's touch.
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONDOWN, doneX, doneY));
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONUP, doneX, doneY));
    EndTouchFrame();
    // Press and release fall within one frame, yet the touch is still reported.
    EXPECT_EQ(GetTouchCount(), 1u);
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_FALSE(WasKeyboardCanceled());
    EXPECT_EQ(GetKeyboardText(), "text");
    KeyboardDelegate::SetMainView(nullptr);
}

TEST_F(WindowInputTest, APressStartedOffTheStripEndsAsAnEngineTouch)
{
    osshim::SetMainScreen({{0.0, 0.0, 400.0, 300.0}, 1.0});
    osshim::View main({0.0, 0.0, 400.0, 300.0});
    KeyboardDelegate::SetMainView(&main);
    SetKeyboardParams(0, 1, 0, 0, 0, "", "");
    ShowKeyboard();
    const osshim::View& strip = KeyboardDelegate::Existing()->GetFieldToolbar();
    // Makes sure that the press at (10, 10) below lands above the strip.
    ASSERT_GT(strip.frame.y, 20.0);
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONDOWN, 10, 10));
    EndTouchFrame();
    EXPECT_EQ(GetTouchCount(), 1u);
    int x = 0;
    int y = 0;
    StripPoint(KeyboardDelegate::Existing()->GetDoneButton(), x, y);
    // Released over Done: the touch ends for the engine, and Done is not pressed.
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONUP, x, y));
    EndTouchFrame();
    EXPECT_FALSE(IsKeyboardDone());
    TouchRecord record;
    ASSERT_TRUE(GetTouchRecord(0, record));
    EXPECT_EQ(record.phase, kTouchEnded);

    // Once the edit ends the strip takes no clicks.
    HideKeyboard();
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONDOWN, x, y));
    EndTouchFrame();
    ASSERT_TRUE(GetTouchRecord(0, record));
    // Record 0 has gone from ended to began: the same spot over Done now starts a fresh touch.
    EXPECT_EQ(record.phase, kTouchBegan);
    // Releases the button so that no press is left open when the fixture disconnects.
    HandleWindowInputEvent(WindowInputClick(SDL_MOUSEBUTTONUP, x, y));
    KeyboardDelegate::SetMainView(nullptr);
}
} // namespace
