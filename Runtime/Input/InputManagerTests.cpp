/*
 * These tests drive an input manager directly, without a platform layer, and check what scripts
 * would read back from it. The fixture builds a fresh manager for each test, so key and axis state
 * never carries over. Tests of smoothing update a single axis by hand, while the joystick test
 * runs the whole input pass so that row 0 gets filled. Two tests stream managers out and back in.
 * The controller names and the cursor settings live outside the manager, so the tests that use
 * them put them back themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Platform/JoystickNames.h"

namespace
{
// The axis tests expect 0.05 per step of this length, a rate of 3 units per second (3 / 60).
constexpr float kFrame = 1.0f / 60.0f;

class InputManagerTest : public ::testing::Test
{
protected:
    // The order matters: types first, then the class set-up, and only then the first manager.
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        InputManager::InitializeClass();
        input = std::make_unique<InputManager>(kMemTest);
    }

    // Finds an axis by name and type, because a name alone is ambiguous: "Horizontal" exists both
    // as a key axis and as a joystick axis. A miss records a failure but does not stop the test,
    // so some axis must still be returned; the first one serves, which needs a non-empty list.
    InputAxis& Axis(const char* name, int32_t type)
    {
        for (InputAxis& axis : input->GetAxes())
        {
            if (axis.GetName() == name && axis.type == type)
                return axis;
        }
        ADD_FAILURE() << name;
        return input->GetAxes().front();
    }

    // Updates this axis alone. Joystick rows are not combined and other axes keep their values, so
    // a test can count frames exactly.
    void Step(InputAxis& axis) { axis.Update(*input, kFrame); }

    std::unique_ptr<InputManager> input;
};

TEST_F(InputManagerTest, KeyNamesAndCodes)
{
    struct Case
    {
        int code;
        const char* name;
    };
    // Joystick button codes run in blocks of 20 from 350, joystick 1 first: joystick 11 button 19
    // is 350 + 10 * 20 + 19 = 569, the last code. The block from 330 names no joystick.
    const Case cases[] = {
        {8, "backspace"},
        {97, "a"},
        {49, "1"},
        {37, ""},
        {127, "delete"},
        {160, "world 0"},
        {255, "world 95"},
        {256, "[0]"},
        {272, "equals"},
        {296, "f15"},
        {322, "undo"},
        {326, "mouse 3"},
        {330, "joystick button 0"},
        {349, "joystick button 19"},
        {350, "joystick 1 button 0"},
        {569, "joystick 11 button 19"},
    };
    for (const Case& test : cases)
    {
        EXPECT_STREQ(test.name, KeyCodeToString(test.code)) << test.code;
        // Unused codes share the empty name, which maps back to 0 and not to the code, so they
        // cannot make the round trip.
        if (test.name[0] != '\0')
        {
            EXPECT_EQ(test.code, StringToKeyCode(test.name)) << test.name;
        }
    }
    // One past the last valid code.
    EXPECT_STREQ("", KeyCodeToString(570));
    EXPECT_EQ(0, StringToKeyCode(""));
    EXPECT_EQ(0, StringToKeyCode("no such key"));
    EXPECT_EQ(0, GetJoystickButtonKeyCode(12, 0));
    EXPECT_EQ(0, GetJoystickButtonKeyCode(1, 20));
    EXPECT_EQ(350 + 2 * 20 + 5, GetJoystickButtonKeyCode(3, 5));
}

TEST_F(InputManagerTest, HeldKeyRampsUpInTwentyFramesAndGravityBringsItBack)
{
    InputAxis& horizontal = Axis("Horizontal", kAxisKeyOrMouseButton);
    input->SetKeyState(StringToKeyCode("right"), true);
    Step(horizontal);
    EXPECT_NEAR(0.05f, horizontal.GetValue(), 1e-5);
    EXPECT_EQ(1.0f, horizontal.GetRawValue());
    // Starts at 1 because one step was already taken: 20 steps of 0.05 add up to 1.
    for (int frame = 1; frame < 20; ++frame)
        Step(horizontal);
    EXPECT_NEAR(1.0f, horizontal.GetValue(), 1e-5);
    // A further step must not pass 1; the comparison is exact because the value is clamped, not
    // accumulated.
    Step(horizontal);
    EXPECT_EQ(1.0f, horizontal.GetValue());

    input->SetKeyState(StringToKeyCode("right"), false);
    // A key pressed since the last clear still reads as held after its release, so without this
    // call the axis would go on seeing "right" as down.
    input->ClearFrameState();
    for (int frame = 0; frame < 20; ++frame)
        Step(horizontal);
    EXPECT_NEAR(0.0f, horizontal.GetValue(), 1e-5);
    EXPECT_EQ(0.0f, horizontal.GetRawValue());
}

TEST_F(InputManagerTest, SnapJumpsToZeroAndBothButtonsKeepTheValue)
{
    InputAxis& horizontal = Axis("Horizontal", kAxisKeyOrMouseButton);
    // The value starts on the positive side so that the opposite key triggers the snap. The first
    // step goes from 0.4 straight to 0, and only the second moves on to -0.05.
    horizontal.SetValue(0.4f);
    input->SetKeyState(StringToKeyCode("left"), true);
    Step(horizontal);
    EXPECT_EQ(0.0f, horizontal.GetValue());
    Step(horizontal);
    EXPECT_NEAR(-0.05f, horizontal.GetValue(), 1e-5);

    // With "left" still held, both directions are now down. The axis then neither moves nor falls
    // back to zero.
    input->SetKeyState(StringToKeyCode("d"), true); // alt positive
    const float before = horizontal.GetValue();
    Step(horizontal);
    EXPECT_EQ(before, horizontal.GetValue());
}

struct JoystickCase
{
    const char* name;
    int axis;
    float stick;
    float expected;
};

TEST_F(InputManagerTest, JoystickDeadZoneScaleAndInversion)
{
    // The dead zone is 0.19 and the rest of the travel is stretched to fill 0 to 1: 0.5 gives 0.31
    // / 0.81, about 0.383. A stick at 0.1 lies inside the zone and gives 0, and 3.0 is clamped to
    // 1. The vertical axis is inverted, so 1 becomes -1.
    const JoystickCase cases[] = {
        {"Horizontal", 0, 0.5f, (0.5f - 0.19f) / 0.81f},
        {"Horizontal", 0, 0.1f, 0.0f},
        {"Horizontal", 0, -0.5f, -(0.5f - 0.19f) / 0.81f},
        {"Horizontal", 0, 3.0f, 1.0f},
        {"Vertical", 1, 1.0f, -1.0f},
    };
    for (const JoystickCase& test : cases)
    {
        SCOPED_TRACE(std::string(test.name) + " " + std::to_string(test.stick));
        // Clears the stick and axis values of the previous case, which share the same manager.
        input->ResetInputState();
        input->SetJoystickAxis(3, test.axis, test.stick);
        input->ProcessInput(); // row 0 takes the stick of joystick 3
        InputAxis& axis = Axis(test.name, kAxisJoystick);
        EXPECT_NEAR(test.expected, axis.GetValue(), 1e-5);
    }
    // Rows end at 11 and axes at 27, so both reads are just out of range.
    EXPECT_EQ(0.0f, input->GetJoystickAxis(12, 0));
    EXPECT_EQ(0.0f, input->GetJoystickAxis(0, 28));
}

TEST_F(InputManagerTest, AxisOfGreatestMagnitudeWins)
{
    Axis("Horizontal", kAxisKeyOrMouseButton).SetValue(0.3f);
    Axis("Horizontal", kAxisJoystick).SetValue(-0.8f);
    // The magnitude decides but the sign is kept: -0.8 beats 0.3.
    EXPECT_EQ(-0.8f, input->GetAxis("Horizontal"));
    EXPECT_EQ(0.0f, input->GetAxis("Nothing"));
}

TEST_F(InputManagerTest, KeyPressedAndReleasedInOneFrameReadsHeldDownAndUp)
{
    const int space = StringToKeyCode("space");
    // Both changes arrive before the frame is cleared. The press must not be lost although the key
    // is already up again, so held, down and up are all true together.
    input->SetKeyState(space, true);
    input->SetKeyState(space, false);
    EXPECT_TRUE(input->GetKey(space));
    EXPECT_TRUE(input->GetKeyDown(space));
    EXPECT_TRUE(input->GetKeyUp(space));
    EXPECT_TRUE(input->GetButtonDown("Jump"));
    EXPECT_TRUE(input->GetButtonUp("Submit"));
    input->ClearFrameState();
    EXPECT_FALSE(input->GetKey(space));
    EXPECT_FALSE(input->GetButtonDown("Jump"));
    input->SetKeyState(kMouseButtonKeyCode + 1, true);
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    input->SetKeyState(kKeyCodeCount, true); // ignored
}

TEST_F(InputManagerTest, AxesRoundTripWithButtonsStoredByName)
{
    // Leaves one axis, so the size check after reading also shows that the reader's own axes were
    // replaced, not added to.
    input->GetAxes().resize(1);
    InputAxis& axis = input->GetAxes().front();
    axis.SetName("Throttle");
    axis.positiveButton = StringToKeyCode("joystick 2 button 3");
    axis.gravity = 7.0f;
    axis.invert = true;
    axis.type = kAxisJoystick;
    axis.joystickNumber = 4;

    // The same object is read along two paths, from plain bytes and through the safe reader, and
    // both results must pass the same checks.
    InputManager streamed(kMemTest);
    ReadObjectBytes(streamed, WriteObjectBytes(*input));
    InputManager checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(*input, checked));
    for (InputManager* read : {&streamed, &checked})
    {
        ASSERT_EQ(1u, read->GetAxes().size());
        const InputAxis& result = read->GetAxes().front();
        EXPECT_EQ("Throttle", result.GetName());
        // The hash has to agree with the name after reading, not just after SetName.
        EXPECT_EQ(HashString32("Throttle"), result.GetNameHash());
        EXPECT_EQ(StringToKeyCode("joystick 2 button 3"), result.positiveButton);
        EXPECT_EQ(7.0f, result.gravity);
        EXPECT_TRUE(result.invert);
        EXPECT_EQ(4, result.joystickNumber);
    }
}

// An input manager as version 1 stored it: the same axes, without the submit and cancel ones.
class VersionOneInputManager final : public GlobalGameManager
{
public:
    explicit VersionOneInputManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    // Reports the type of the real manager, so that its data is taken for an older InputManager
    // and not for a class of its own.
    const TypeRecord* GetType() const override { return &TypeOf::InputManager; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "InputManager", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    InputManager::Axes axes;

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version and the field name are what the reader has to go by; the version tells it
        // that the later axes are absent.
        transfer.SetVersion(1);
        transfer.TransferSTLStyleArray(axes, "m_Axes");
    }
};

TEST_F(InputManagerTest, VersionOneDataGainsTheSubmitAndCancelAxes)
{
    VersionOneInputManager old(kMemTest);
    old.axes.emplace_back("Steer");
    InputManager read(kMemTest);
    ASSERT_TRUE(SafeReadObject(old, read));
    std::vector<std::string> names;
    for (const InputAxis& axis : read.GetAxes())
        names.push_back(axis.GetName().c_str());
    // The stored axis comes first and the three added ones follow. "Submit" appears twice because
    // it is two axes with one name.
    EXPECT_EQ((std::vector<std::string>{"Steer", "Submit", "Submit", "Cancel"}), names);
}

// Plays the platform's part; the assignment replaces whatever the list held.
void TwoControllers(std::vector<EngineString>& names)
{
    names = {EngineString("Pad A"), EngineString("Pad B")};
}

TEST_F(InputManagerTest, JoystickIndicesCountThePlatformNamesFirst)
{
    // Registered names stay for the process: each run registers names of its own, after those of earlier runs.
    static int s_Run = 0;
    ++s_Run;
    const std::string wheel = "Wheel" + std::to_string(s_Run);
    const std::string stick = "Stick" + std::to_string(s_Run);
    SetJoystickNamesSource(&TwoControllers);
    EXPECT_EQ(-1, JoystickNames::GetJoystickIndex(wheel.c_str(), false));
    const int wheelIndex = JoystickNames::GetJoystickIndex(wheel.c_str(), true);
    // The two platform names take indices 0 and 1. Only a lower bound can be checked, as names
    // from earlier runs in the same process may come in between.
    EXPECT_LE(2, wheelIndex);
    EXPECT_EQ(wheelIndex, JoystickNames::GetJoystickIndex(wheel.c_str(), false));
    EXPECT_EQ(wheelIndex + 1, JoystickNames::GetJoystickIndex(stick.c_str(), true));
    // The source is set outside the fixture, so it has to be removed here or later tests would see
    // the two pads.
    SetJoystickNamesSource(nullptr);
}

TEST_F(InputManagerTest, DefaultCursorTakesTheTextureAndIgnoresNull)
{
    InputManager texture(kMemTest); // any object stands in for a texture
    SetDefaultCursor(nullptr, Vector2f(1.0f, 2.0f));
    // A null texture still leaves settings to read, with nothing marked as changed. The assertion
    // is fatal because the next line dereferences the pointer.
    ASSERT_NE(nullptr, GetCursorSettings());
    EXPECT_FALSE(GetCursorSettings()->changed);
    SetDefaultCursor(&texture, Vector2f(1.0f, 2.0f));
    EXPECT_TRUE(GetCursorSettings()->changed);
    EXPECT_EQ(2.0f, GetCursorSettings()->defaultCursor.hotspot.y);
    // The settings outlive the fixture, so the test destroys them itself.
    DestroyCursorSettings();
    EXPECT_EQ(nullptr, GetCursorSettings());
}
} // namespace
