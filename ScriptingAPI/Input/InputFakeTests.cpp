// Input, Screen and the on-screen keyboard over fake natives: what the scripting side adds (the touch
// array, key-code passing, defaults, the supported-platform table, the keyboard's option record).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Input/TouchScreenKeyboard.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using scriptrt::String;
using VantoEngine::Input;
using VantoEngine::KeyCode;
using VantoEngine::Screen;
using VantoEngine::Touch;
using VantoEngine::TouchScreenKeyboard;
using VantoEngine::TouchScreenKeyboardType;
using KeyboardOptions = VantoEngine::TouchScreenKeyboard_InternalConstructorHelperArguments;

struct InputFakeState
{
    std::vector<std::string> calls; // "<native>(<argument>)", in call order
    int32_t touchCount = 0;
    int32_t platform = 0;
    KeyboardOptions options;
    std::string keyboardText;
    std::string keyboardPlaceholder;
    int destroys = 0;
};
InputFakeState s_InputFake;

void InputFakeNote(const char* name, int64_t argument)
{
    s_InputFake.calls.push_back(std::string(name) + "(" + std::to_string(argument) + ")");
}

template <const char* kName> bool InputFakeKey(int32_t key)
{
    InputFakeNote(kName, key);
    return true;
}
constexpr char kInputFakeGetKey[] = "GetKeyInt";
constexpr char kInputFakeGetKeyUp[] = "GetKeyUpInt";
constexpr char kInputFakeGetKeyDown[] = "GetKeyDownInt";

int32_t InputFakeTouchCount()
{
    InputFakeNote("get_touchCount", 0);
    return s_InputFake.touchCount;
}

// Writes the record as the engine's table holds it: raw bytes at the contract's offsets.
void InputFakeGetTouch(int32_t index, Touch* out)
{
    InputFakeNote("GetTouch", index);
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    const int32_t fingerId = 10 + index, tapCount = 2 + index, phase = 3;
    const float pressure = 1.0f;
    std::memcpy(bytes + 0, &fingerId, 4);
    std::memcpy(bytes + 32, &tapCount, 4);
    std::memcpy(bytes + 36, &phase, 4);
    std::memcpy(bytes + 44, &pressure, 4);
}

void InputFakeSetResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate)
{
    s_InputFake.calls.push_back("SetResolution(" + std::to_string(width) + "," + std::to_string(height) + "," +
                                (fullScreen ? "true" : "false") + "," + std::to_string(refreshRate) + ")");
}

int32_t InputFakePlatform()
{
    return s_InputFake.platform;
}

void InputFakeKeyboardConstruct(TouchScreenKeyboard* self, const KeyboardOptions* options, String* text,
                                String* placeholder)
{
    s_InputFake.options = *options;
    s_InputFake.keyboardText = scriptrt::StringToUTF8(text);
    s_InputFake.keyboardPlaceholder = placeholder == nullptr ? "null" : "'" + scriptrt::StringToUTF8(placeholder) + "'";
    self->m_NativeKeyboard = &s_InputFake;
}

void InputFakeKeyboardDestroy(TouchScreenKeyboard* self)
{
    ++s_InputFake.destroys;
    self->m_NativeKeyboard = nullptr;
}

class InputFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Input::GetKeyInt", &InputFakeKey<kInputFakeGetKey>);
        add("VantoEngine.Input::GetKeyUpInt", &InputFakeKey<kInputFakeGetKeyUp>);
        add("VantoEngine.Input::GetKeyDownInt", &InputFakeKey<kInputFakeGetKeyDown>);
        add("VantoEngine.Input::get_touchCount", &InputFakeTouchCount);
        add("VantoEngine.Input::INTERNAL_CALL_GetTouch", &InputFakeGetTouch);
        add("VantoEngine.Screen::SetResolution", &InputFakeSetResolution);
        add("VantoEngine.Application::get_platform", &InputFakePlatform);
        add("VantoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
            &InputFakeKeyboardConstruct);
        add("VantoEngine.TouchScreenKeyboard::Destroy", &InputFakeKeyboardDestroy);
        s_InputFake = InputFakeState{};
    }
    void TearDown() override
    {
        s_InputFake = InputFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
};

TEST_F(InputFakeTest, NoTouchGivesAnEmptyArrayWithoutAskingForTouches)
{
    scriptrt::TypedArray<Touch>* touches = Input::get_touches();
    ASSERT_NE(nullptr, touches);
    EXPECT_EQ(0u, touches->Length());
    EXPECT_EQ(s_InputFake.calls, std::vector<std::string>{"get_touchCount(0)"});
    EXPECT_NE(touches, Input::get_touches()); // a fresh array each read
}

TEST_F(InputFakeTest, TouchesReadTheCountOnceAndCopyEachRecord)
{
    s_InputFake.touchCount = 2;
    scriptrt::TypedArray<Touch>* touches = Input::get_touches();
    ASSERT_EQ(2u, touches->Length());
    EXPECT_EQ(s_InputFake.calls, (std::vector<std::string>{"get_touchCount(0)", "GetTouch(0)", "GetTouch(1)"}));
    EXPECT_EQ(11, (*touches)[1].get_fingerId());
    EXPECT_EQ(3, (*touches)[1].get_tapCount());
    EXPECT_EQ(VantoEngine::TouchPhase{3}, (*touches)[1].get_phase());
    EXPECT_EQ(1.0f, (*touches)[1].m_Pressure);
    EXPECT_EQ(2, Input::GetTouch(0).get_tapCount());
}

TEST_F(InputFakeTest, KeyTestsReachTheirOwnNativesWithTheSameCode)
{
    const KeyCode key{27};
    Input::GetKey(key);
    Input::GetKeyDown(key);
    Input::GetKeyUp(key);
    EXPECT_EQ(s_InputFake.calls, (std::vector<std::string>{"GetKeyInt(27)", "GetKeyDownInt(27)", "GetKeyUpInt(27)"}));
}

TEST_F(InputFakeTest, SetResolutionWithoutRefreshRateAsksForNone)
{
    Screen::SetResolution(1024, 768, true);
    EXPECT_EQ(s_InputFake.calls, std::vector<std::string>{"SetResolution(1024,768,true,0)"});
    VantoEngine::Resolution resolution;
    resolution.set_width(1024);
    resolution.set_height(768);
    resolution.set_refreshRate(60);
    EXPECT_EQ("1024 x 768 @ 60Hz", scriptrt::StringToUTF8(resolution.ToString()));
}

TEST_F(InputFakeTest, OnScreenKeyboardIsSupportedOnItsPlatformsOnly)
{
    for (int32_t platform : {8, 11, 23, 26, 30, 31})
    {
        s_InputFake.platform = platform;
        EXPECT_TRUE(TouchScreenKeyboard::get_isSupported()) << platform;
    }
    for (int32_t platform : {-1, 0, 7, 9, 18, 19, 20, 22, 29, 32, 1000})
    {
        s_InputFake.platform = platform;
        EXPECT_FALSE(TouchScreenKeyboard::get_isSupported()) << platform;
    }
}

TEST_F(InputFakeTest, OpenFillsTheOptionsAndTheDefaults)
{
    TouchScreenKeyboard* keyboard =
        TouchScreenKeyboard::Open(scriptrt::StringNew("name"), TouchScreenKeyboardType{4}, false, false);
    EXPECT_EQ(4u, s_InputFake.options.keyboardType);
    EXPECT_EQ(0u, s_InputFake.options.autocorrection);
    EXPECT_EQ(0u, s_InputFake.options.multiline);
    EXPECT_EQ(0u, s_InputFake.options.secure);
    EXPECT_EQ(0u, s_InputFake.options.alert);
    EXPECT_EQ("name", s_InputFake.keyboardText);
    EXPECT_EQ("''", s_InputFake.keyboardPlaceholder);
    EXPECT_EQ(&s_InputFake, keyboard->m_NativeKeyboard);

    TouchScreenKeyboard::Open(scriptrt::StringNew("pin"), TouchScreenKeyboardType{2}, true, true, true);
    EXPECT_EQ(1u, s_InputFake.options.autocorrection);
    EXPECT_EQ(1u, s_InputFake.options.multiline);
    EXPECT_EQ(1u, s_InputFake.options.secure);
    EXPECT_EQ(0u, s_InputFake.options.alert);
    EXPECT_EQ("''", s_InputFake.keyboardPlaceholder);

    TouchScreenKeyboard::Open(scriptrt::StringNew(""), TouchScreenKeyboardType{0}, false, false, false, true,
                              scriptrt::StringNew("hint"));
    EXPECT_EQ(1u, s_InputFake.options.alert);
    EXPECT_EQ("'hint'", s_InputFake.keyboardPlaceholder);

    keyboard->Finalize(); // the collector's call: the native keyboard is released
    scriptrt::GCSuppressFinalize(keyboard);
    EXPECT_EQ(1, s_InputFake.destroys);
    EXPECT_EQ(nullptr, keyboard->m_NativeKeyboard);
}
} // namespace
