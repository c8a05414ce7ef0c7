// A tinted button on a 64 x 64 overlay canvas drawn by the engine on OpenGL ES (Mesa headless), pressed
// and released by a finger fed to the engine's touch table, the event system ticking at a fixed frame
// step: its centre pixel shows the colour block's tint at each point of the fades. The tests skip
// without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/EventSystem/StandaloneInputModule.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace buttonpixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Color;

constexpr double kButtonPixelStep = 0.025; // seconds per frame: four frames to a fade of 0.1 s
constexpr int kButtonPixelCentre = 32;

class ButtonPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    ButtonPixelTest() : UIPixelTest("ButtonPixelTests.dll", 64, 64) {}
    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<eventsystemtests::EngineInputScope>();
        ResetTouchTable();
        m_View.size = Vector2f(64.0f, 64.0f);
        GetTouchTable().SetEngineView(&m_View);
        m_Time.SetMaximumTimestep(1.0f);
    }
    void TearDown() override
    {
        m_Updated.clear(); // the event system goes with the test's objects
        GetTouchTable().SetEngineView(nullptr);
        ResetTouchTable();
        UIPixelTest::TearDown();
        VantoEngine::UI::EventSystem::set_current(nullptr);
        m_Input.reset();
    }
    // The event system with the standalone module, and the canvas's raycaster.
    void StartInput()
    {
        VantoEngine::GameObject* holder = MakeRectObject("EventSystem");
        m_EventSystem = AddBehaviour<VantoEngine::UI::EventSystem>(holder);
        AddBehaviour<VantoEngine::UI::StandaloneInputModule>(holder)->set_forceModuleActive(true);
        AddBehaviour<VantoEngine::UI::GraphicRaycaster>(m_Canvas->get_gameObject());
        m_Updated.push_back(static_cast<::NovaBehaviour*>(m_EventSystem->GetNativePtr()));
    }
    void Step()
    {
        EndTouchFrame();
        m_Input->BeginFrame();
        Frame(kButtonPixelStep);
        m_Input->EndFrame();
    }
    // The finger at the screen pixel (y up), as the window reports it (y down).
    void Finger(int32_t phase, float x, float y)
    {
        m_Touch.id = 5;
        m_Touch.view = &m_View;
        m_Touch.phase = phase;
        m_Touch.previousLocation = m_Touch.location;
        m_Touch.location = Vector2f(x, 64.0f - y);
        m_Touch.timestamp += kButtonPixelStep;
        if (phase == kTouchBegan)
            OnTouchesBegan({m_Touch}, {m_Touch});
        else
            OnTouchesEnded({m_Touch}, {m_Touch});
    }
    // What a flat white image tinted `color` puts on the opaque frame.
    static PixelRGB Tinted(Color color)
    {
        return {static_cast<int>(std::lround(color.r * 255.0f)), static_cast<int>(std::lround(color.g * 255.0f)),
                static_cast<int>(std::lround(color.b * 255.0f))};
    }
    void ExpectCentre(Color color, const char* what)
    {
        Draw();
        ExpectPixel(kButtonPixelCentre, kButtonPixelCentre, Tinted(color), 1, what);
    }

    TouchView m_View;
    PlatformTouch m_Touch;
    VantoEngine::UI::EventSystem* m_EventSystem = nullptr;
    std::unique_ptr<eventsystemtests::EngineInputScope> m_Input; // the module reads the engine's input
};

TEST_F(ButtonPixelTest, ATappedButtonShowsThePressedTintWhileDownThenTheHighlightedTintOnceReleased)
{
    VANTO_START_UI_PIXEL_DEVICE();
    StartInput();
    VantoEngine::UI::Image* image =
        MakeImage("Button", m_Canvas->get_gameObject(), 16, 16, 32, 32, Flat(PixelRGB{255, 255, 255}));
    auto* button = AddBehaviour<VantoEngine::UI::Button>(image->get_gameObject());
    VantoEngine::UI::StateColors colors = button->get_colors();
    colors.m_NormalColor = Color{0.9f, 0.9f, 0.9f, 1.0f};
    colors.m_HighlightedColor = Color{0.3f, 0.7f, 0.5f, 1.0f};
    colors.m_PressedColor = Color{0.8f, 0.2f, 0.4f, 1.0f};
    colors.m_FadeDuration = 0.1f;
    button->set_colors(colors);
    // Each fade's first step takes one frame step of unscaled time, a quarter of the fade, in the frame
    // that starts it; a fade that starts over begins where the one before it stopped.
    const float quarter = static_cast<float>(kButtonPixelStep) / colors.m_FadeDuration;
    const auto towards = [quarter](Color from, Color to) { return Color::Lerp(from, to, quarter); };
    for (int i = 0; i < 6; ++i)
        Step(); // the module activates, the normal tint is shown
    ExpectCentre(colors.m_NormalColor, "normal before the finger");

    // The press frame: the finger enters (highlighted), selects (highlighted, a fresh fade) and presses.
    Finger(kTouchBegan, 32.0f, 32.0f);
    Step();
    const Color entered = towards(colors.m_NormalColor, colors.m_HighlightedColor);
    const Color selected = towards(entered, colors.m_HighlightedColor);
    ExpectCentre(towards(selected, colors.m_PressedColor), "a quarter of the way to pressed");
    for (int i = 0; i < 4; ++i)
        Step();
    ExpectCentre(colors.m_PressedColor, "pressed once the fade ends");

    // The release frame: up (highlighted, still selected), then the finger's exit (highlighted afresh).
    Finger(kTouchEnded, 32.0f, 32.0f);
    Step();
    EXPECT_EQ(image->get_gameObject(), m_EventSystem->get_selectedObject()) << "a tapped button stays selected";
    const Color released = towards(colors.m_PressedColor, colors.m_HighlightedColor);
    ExpectCentre(towards(released, colors.m_HighlightedColor), "a quarter of the way back to highlighted");
    for (int i = 0; i < 4; ++i)
        Step();
    ExpectCentre(colors.m_HighlightedColor, "highlighted once the fade ends");
}
} // namespace buttonpixeltests
