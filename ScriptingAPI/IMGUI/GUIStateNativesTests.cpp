// The natives of GUI, GUIUtility, GUILayoutUtility and GUISettings against the engine: they act on the GUI state
// of the display being processed and refuse to run without one; the copy buffer and the fixed answers need none.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace guistatenativestests
{
// Runs the natives with display 4 as the current one. Shared GUI state is created only if the
// program has none yet, and m_MadeStates remembers this so that TearDown destroys nothing it did
// not make.
class GUIStateNativesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        m_MadeStates = GetGUISharedState() == nullptr;
        if (m_MadeStates)
            CreateGUIStates();
        // Display 4 rather than 0 lets a test tell the current display's state from that of
        // display 0.
        PushCurrentGUIDisplay(4);
    }
    void TearDown() override
    {
        PopCurrentGUIDisplay();
        if (m_MadeStates)
            DestroyGUIStates();
    }

    // Looks up a registered native by name and casts it to Signature. The cast is unchecked, so
    // Signature must match the native's real parameters and result. A missing name is recorded as
    // a failure with the name in the message.
    template <class Signature> static Signature* Native(const char* name)
    {
        void* native = scriptrt::FindInternalCall(name);
        EXPECT_NE(nullptr, native) << name;
        return reinterpret_cast<Signature*>(native);
    }

    bool m_MadeStates = false;
};

TEST_F(GUIStateNativesTest, TheGUIsColourFlagsAndControlsAreThoseOfTheCurrentDisplay)
{
    GUIDisplayState& display = *GetGUIDisplayState(4);
    const ColorRGBAf tint(0.5f, 0.25f, 1.0f, 0.75f);
    // Colours cross the boundary by address, both when set and when read, hence the pointer
    // parameter.
    Native<void(const ColorRGBAf*)>("VantoEngine.GUI::INTERNAL_set_color")(&tint);
    EXPECT_EQ(tint, display.color);
    ColorRGBAf read;
    Native<void(ColorRGBAf*)>("VantoEngine.GUI::INTERNAL_get_color")(&read);
    EXPECT_EQ(tint, read);
    // Display 0 still holds opaque white, which shows that the setter touched display 4 alone.
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), GetGUIDisplayState(0)->color);

    Native<void(bool)>("VantoEngine.GUI::set_enabled")(false);
    EXPECT_EQ(0, display.enabled);
    EXPECT_FALSE(Native<bool()>("VantoEngine.GUI::get_enabled")());
    Native<void(bool)>("VantoEngine.GUI::set_changed")(true);
    EXPECT_EQ(1, display.changed);

    Native<void(int32_t)>("VantoEngine.GUIUtility::Internal_SetHotControl")(42);
    // The hot control sits in the state shared between displays, whereas keyboardControl, depth
    // and pixelsPerPoint below are fields of the display itself.
    EXPECT_EQ(42, display.shared->hotControl);
    EXPECT_EQ(42, Native<int32_t()>("VantoEngine.GUIUtility::Internal_GetHotControl")());
    display.keyboardControl = 7;
    display.depth = 3;
    display.pixelsPerPoint = 2.0f;
    EXPECT_EQ(7, Native<int32_t()>("VantoEngine.GUIUtility::get_keyboardControl")());
    EXPECT_EQ(3, Native<int32_t()>("VantoEngine.GUIUtility::Internal_GetGUIDepth")());
    EXPECT_EQ(2.0f, Native<float()>("VantoEngine.GUIUtility::Internal_GetPixelsPerPoint")());

    // Outside a GUI call every request gets a fresh identifier.
    auto* controlID = Native<int32_t(int32_t, int32_t)>("VantoEngine.GUIUtility::GetControlID");
    // The arguments are identical in both calls, yet the second result is one higher, so the
    // identifier does not depend on them here.
    const int32_t first = controlID(5, 2);
    EXPECT_EQ(first + 1, controlID(5, 2));
}

TEST_F(GUIStateNativesTest, WithoutTheGUIRunningTheStateNativesRaise)
{
    // The test has to destroy the shared state, which it may do only if the fixture made it;
    // otherwise it would pull the state from under a running GUI module.
    if (!m_MadeStates)
        GTEST_SKIP() << "the GUI module runs in this program";
    DestroyGUIStates();
    const std::string notRunning = "System.InvalidOperationException: The immediate-mode GUI is not running.";
    EXPECT_EQ(notRunning, scriptingapitests::Raised([&] { Native<bool()>("VantoEngine.GUI::get_enabled")(); }));
    EXPECT_EQ(notRunning, scriptingapitests::Raised(
                              [&] { Native<int32_t()>("VantoEngine.GUIUtility::Internal_GetHotControl")(); }));
    EXPECT_EQ(notRunning,
              scriptingapitests::Raised(
                  [&] { Native<int32_t(int32_t, int32_t)>("VantoEngine.GUIUtility::GetControlID")(1, 2); }));
    // The state is made again because TearDown still pops the display and, with m_MadeStates true,
    // destroys the states.
    CreateGUIStates();
}

TEST_F(GUIStateNativesTest, TheCopyBufferKeepsExactlyWhatWasStoredAndTheFixedAnswersHold)
{
    auto* set = Native<void(scriptrt::String*)>("VantoEngine.GUIUtility::set_systemCopyBuffer");
    auto* get = Native<scriptrt::String*()>("VantoEngine.GUIUtility::get_systemCopyBuffer");
    // The samples cover text with a multi-byte UTF-8 character, the empty string after a non-empty
    // one, and a single character.
    for (const char* text : {"copied \xE2\x9C\x93 text", "", "x"})
    {
        set(scriptrt::StringNew(text));
        EXPECT_EQ(text, scriptrt::StringToUTF8(get()));
    }
    set(nullptr);
    // Storing null replaces the earlier "x", and reading it back gives empty text.
    EXPECT_EQ("", scriptrt::StringToUTF8(get()));
    EXPECT_EQ(2.0f, Native<float()>("VantoEngine.GUISettings::Internal_GetCursorFlashSpeed")());
    EXPECT_TRUE(Native<bool()>("VantoEngine.GUI::get_usePageScrollbars")());
}
} // namespace guistatenativestests
