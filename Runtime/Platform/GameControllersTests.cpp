#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/GameControllers.h"
#include "Runtime/Platform/SensorInput.h"
#include "Runtime/Platform/TouchTable.h"

namespace
{
class GameControllersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        InputManager::InitializeClass();
        input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
    }
    void TearDown() override { SetManagerByIndex(ManagerContext::kInputManager, nullptr); }

    void Frame(const std::vector<GameControllerReading>& readings)
    {
        input->ClearFrameState();
        controllers.Update(readings);
    }
    bool Key(const char* name) { return input->GetKey(StringToKeyCode(name)); }

    std::unique_ptr<InputManager> input;
    GameControllers controllers;
};

TEST_F(GameControllersTest, ExtendedGamepadMapping)
{
    struct Case
    {
        ControllerButton GameControllerReading::*button;
        int number;
    };
    const Case cases[] = {
        {&GameControllerReading::up, 4},           {&GameControllerReading::right, 5},
        {&GameControllerReading::down, 6},         {&GameControllerReading::left, 7},
        {&GameControllerReading::leftShoulder, 8}, {&GameControllerReading::rightShoulder, 9},
        {&GameControllerReading::leftTrigger, 10}, {&GameControllerReading::rightTrigger, 11},
        {&GameControllerReading::buttonY, 12},     {&GameControllerReading::buttonB, 13},
        {&GameControllerReading::buttonA, 14},     {&GameControllerReading::buttonX, 15},
    };
    for (const Case& c : cases)
    {
        std::vector<GameControllerReading> readings(2);
        readings[1].*c.button = ControllerButton{true, 0.75f};
        Frame(readings);
        const std::string own = "joystick 2 button " + std::to_string(c.number);
        const std::string any = "joystick button " + std::to_string(c.number);
        EXPECT_TRUE(Key(own.c_str())) << own;
        EXPECT_TRUE(Key(any.c_str())) << any;
        EXPECT_FALSE(Key(("joystick 1 button " + std::to_string(c.number)).c_str()));
        EXPECT_FLOAT_EQ(input->GetJoystickAxis(2, c.number), 1.0f) << c.number;

        Frame(std::vector<GameControllerReading>(2));
        EXPECT_FALSE(Key(own.c_str())) << own;
        EXPECT_FALSE(Key(any.c_str())) << any;
        EXPECT_FLOAT_EQ(input->GetJoystickAxis(2, c.number), 0.0f);
    }
}

TEST_F(GameControllersTest, SticksPadsAndMotionAxes)
{
    GameControllerReading extended;
    extended.leftStick = Vector2f(0.5f, 0.25f);
    extended.rightStick = Vector2f(-0.5f, -1.0f);
    extended.hasMotion = true;
    extended.gravity = Vector3f(0.0f, -1.0f, 0.0f);
    extended.attitude = Quaternionf(0.1f, 0.2f, 0.3f, 0.9f);
    GameControllerReading basic;
    basic.profile = GameControllerReading::kBasicGamepad;
    basic.dpad = Vector2f(-1.0f, 1.0f);
    basic.leftStick = Vector2f(0.9f, 0.9f); // a basic pad has no stick to read
    basic.leftTrigger = ControllerButton{true, 1.0f};
    Frame({extended, basic});

    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 1), -0.25f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 2), -0.5f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 3), 1.0f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 16), -1.0f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 27), 0.9f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(2, 0), -1.0f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(2, 1), -1.0f);
    EXPECT_FALSE(Key("joystick 2 button 10"));
}

TEST_F(GameControllersTest, PausePressesToggleAndLastOneFrame)
{
    const std::vector<GameControllerReading> one(1);
    controllers.OnPausePressed(0);
    controllers.OnPausePressed(0);
    Frame(one);
    EXPECT_FALSE(Key("joystick 1 button 0"));

    controllers.OnPausePressed(0);
    Frame(one);
    EXPECT_TRUE(Key("joystick 1 button 0"));
    EXPECT_TRUE(Key("joystick button 0"));
    Frame(one);
    EXPECT_FALSE(Key("joystick 1 button 0"));
    EXPECT_FALSE(Key("joystick button 0"));
}

TEST_F(GameControllersTest, WithoutControllersTheCombinedKeysAreStillReleased)
{
    input->SetKeyState(StringToKeyCode("joystick button 3"), true);
    Frame({});
    EXPECT_FALSE(Key("joystick button 3"));
}

TEST_F(GameControllersTest, ButtonsOfAControllerBeyondTheEleventhHaveNoKeyAndAreIgnored)
{
    // "joystick 12 button N" names no key: its presses must not reach key 0, which stands for the
    // unset buttons of every axis.
    std::vector<GameControllerReading> twelve(12);
    for (ControllerButton GameControllerReading::*button :
         {&GameControllerReading::up, &GameControllerReading::leftShoulder, &GameControllerReading::buttonA,
          &GameControllerReading::buttonX})
        twelve[11].*button = ControllerButton{true, 1.0f};
    controllers.OnPausePressed(11); // no pause flag either
    Frame(twelve);
    EXPECT_FALSE(input->GetKey(0));
    EXPECT_FALSE(input->GetKeyDown(0));
    EXPECT_FALSE(input->GetButtonDown("Fire1"));
    EXPECT_FALSE(input->GetButtonDown("Jump"));
    EXPECT_FALSE(input->GetButtonDown("Horizontal"));
    // The combined key of any joystick still shows the press.
    EXPECT_TRUE(Key("joystick button 14"));

    Frame(std::vector<GameControllerReading>(12));
    EXPECT_FALSE(input->GetKeyUp(0));
    EXPECT_FALSE(input->GetButtonUp("Fire1"));
    EXPECT_FALSE(Key("joystick button 14"));
}

TEST(GameControllerNames, FormattedAndCutToTheBuffer)
{
    struct Case
    {
        int32_t profile;
        bool attached;
        const char* vendor;
        const char* expected;
    };
    const Case cases[] = {
        {GameControllerReading::kExtendedGamepad, true, "Acme", "[extended,wired] joystick 3 by Acme"},
        {GameControllerReading::kBasicGamepad, false, "Acme", "[basic,wireless] joystick 3 by Acme"},
        {GameControllerReading::kExtendedGamepad, true, "Forwarded Pad",
         "[extended,unknown] joystick 3 by Forwarded Pad"},
    };
    for (const Case& c : cases)
    {
        GameControllerReading reading;
        reading.profile = c.profile;
        reading.attached = c.attached;
        reading.vendorName = c.vendor;
        char buffer[128] = {};
        GameControllers::FormatName(&reading, 2, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.expected);
    }
    GameControllerReading reading;
    reading.vendorName = "Acme";
    char small[10];
    std::memset(small, 'x', sizeof(small));
    GameControllers::FormatName(&reading, 0, small, sizeof(small));
    EXPECT_STREQ(small, "[extended");
    char unknown[128] = {};
    GameControllers::FormatName(nullptr, 0, unknown, sizeof(unknown));
    EXPECT_STREQ(unknown, "unknown");
}
} // namespace
