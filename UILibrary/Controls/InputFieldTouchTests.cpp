// The input field through the engine as the player runs it: fingers fed to the engine's touch table, the
// standalone module and the canvas's graphic raycaster sending the events, the shell's keyboard typing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/InputFieldTestSupport.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/StandaloneInputModule.h"

namespace inputfieldtests
{
using VantoEngine::UI::InputField;

constexpr double kInputFieldTouchStep = 0.05;

class InputFieldTouchTest : public InputFieldEngineTest
{
protected:
    void SetUp() override
    {
        InputFieldEngineTest::SetUp();
        ResetTouchTable();
        m_View.size = Vector2f(800.0f, 600.0f);
        GetTouchTable().SetEngineView(&m_View);
        // The player's module in place of the tests' touch module.
        m_Module->set_enabled(false);
        AddBehaviour<VantoEngine::UI::StandaloneInputModule>(m_EventSystem->get_gameObject())
            ->set_forceModuleActive(true);
        AddBehaviour<VantoEngine::UI::GraphicRaycaster>(m_Canvas);
    }
    void TearDown() override
    {
        GetTouchTable().SetEngineView(nullptr);
        ResetTouchTable();
        InputFieldEngineTest::TearDown();
    }
    // One player frame: the touches, the behaviours' update (the event system), the coroutines, the late
    // update, the keyboard shown, the canvas rebuild.
    void Step(InputField* field)
    {
        EndTouchFrame();
        m_Input->BeginFrame();
        EventFrame();
        Frame(kInputFieldTouchStep);
        static_cast<::NovaBehaviour*>(field->GetNativePtr())->LateUpdate();
        ShowPendingKeyboard();
        DrawCanvases(); // the raycaster hits what was batched
        m_Input->EndFrame();
    }
    // A tap of one finger at the screen point (y up), as the window reports it (y down).
    void Tap(InputField* field, float x, float y)
    {
        m_Touch.id = 3;
        m_Touch.view = &m_View;
        m_Touch.location = Vector2f(x, 600.0f - y);
        m_Touch.previousLocation = m_Touch.location;
        m_Touch.phase = kTouchBegan;
        m_Touch.timestamp += kInputFieldTouchStep;
        OnTouchesBegan({m_Touch}, {m_Touch});
        Step(field);
        m_Touch.phase = kTouchEnded;
        m_Touch.timestamp += kInputFieldTouchStep;
        OnTouchesEnded({m_Touch}, {m_Touch});
        Step(field);
    }

    TouchView m_View;
    PlatformTouch m_Touch;
};

TEST_F(InputFieldTouchTest, ATapFocusesTheKeyboardTypesAndATapElsewhereEndsTheEdit)
{
    InputField* field = MakeField("Field", {0.0f, 100.0f}, {300.0f, 40.0f}); // screen 250..550 x 380..420
    field->set_text(Str("go"));
    for (int i = 0; i < 3; ++i)
        Step(field); // the module activates
    Tap(field, 400.0f, 400.0f);
    Step(field);
    ASSERT_TRUE(field->get_isFocused());
    EXPECT_EQ(field->get_gameObject(), m_EventSystem->get_selectedObject());
    EXPECT_EQ(1, s_ShellKeyboard.opened) << "one keyboard for the tap";
    EXPECT_TRUE(s_ShellKeyboard.active);

    s_ShellKeyboard.text = "gone";
    Step(field);
    EXPECT_EQ("gone", Utf8(field->get_text()));
    EXPECT_EQ("gone", Utf8(field->get_textComponent()->get_text()));

    TextEventProbe::s_Heard.clear();
    Tap(field, 400.0f, 100.0f); // on nothing
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(nullptr, m_EventSystem->get_selectedObject());
    EXPECT_FALSE(s_ShellKeyboard.active);
    EXPECT_EQ((std::vector<std::string>{"end:gone"}), TextEventProbe::s_Heard);
}
} // namespace inputfieldtests
