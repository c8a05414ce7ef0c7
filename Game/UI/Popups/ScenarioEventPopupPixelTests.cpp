// The scenario event popup over the played sample with two options, drawn by the engine on OpenGL ES
// (Mesa headless; the test skips without a context): with a mouse both option buttons are drawn in their
// disabled tint until the half second after the showing is over, then in their normal tint, and the one
// held down under the pointer in its pressed tint beside the other's normal one. Expected colours are the
// theme's button colour times the button's state colour, a half-transparent one blended over the panel.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/TweenedWindow.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace scenarioeventpopuppixeltests
{
namespace Theme = Game::Authoring::Theme;
using Game::Testing::ScreenDriver;
using uilibrarytests::OpaquePixel;

class ScenarioEventPopupPixelTest : public Game::Testing::SamplePixelTest
{
protected:
    // The button's colour under a state colour, drawn over the panel.
    static uilibrarytests::PixelRGB Tinted(VantoEngine::Color state)
    {
        const VantoEngine::Color button = Theme::kButtonColour;
        const VantoEngine::Color back = Theme::kWindowColour;
        auto mix = [&](float channel, float behind) { return channel * state.a + behind * (1.0f - state.a); };
        return OpaquePixel(
            {mix(button.r * state.r, back.r), mix(button.g * state.g, back.g), mix(button.b * state.b, back.b), 1.0f});
    }
    void ExpectOption(Game::ScenarioEventOptionItem* item, VantoEngine::Color state, const std::string& what)
    {
        const VantoEngine::Vector2 centre = ScreenDriver::ScreenCentre(item->get_gameObject());
        ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y), Tinted(state), 3, what);
    }
};

TEST_F(ScenarioEventPopupPixelTest, TheOptionButtonsAreDrawnInTheirWaitingNormalAndPressedTints)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartSample());
    Game::GameSession* session = m_Game.GetSession();
    session->GetClock()->SetSpeed(0);
    session->SetMouseInput(true);
    m_Hud = Game::Authoring::HudBuilder::Build();
    m_Hud.Activate();
    m_Driver->Frames(2);

    // Short captions at the buttons' left: their middles stay clear of glyphs.
    Game::ScenarioEventDefinition* event = Game::ScenarioEventDefinition::New();
    event->eventKey = scriptrt::StringNew("pixels");
    event->title = scriptrt::StringNew("Pixels");
    event->body = scriptrt::StringNew("");
    for (const char* caption : {"A", "B"})
    {
        Game::EventStage* stage = Game::EventStage::New();
        stage->stageTitle = scriptrt::StringNew(caption);
        event->AddStage(stage);
    }
    session->GetEventManager()->ShowEvent(event, session->GetPlayerNation());
    Game::ScenarioEventPopup* popup = Game::ScenarioEventPopupHolder::GetCurrent()->popup;
    ASSERT_TRUE(m_Driver->RunUntil([popup] { return popup->GetState() == Game::TweenedWindow::kOpen; }, 60,
                                   "the popup faded in"));
    m_Driver->Frames(6);
    ASSERT_FALSE(popup->AreOptionsReady()) << "the fade and the state fades end within the half second";
    Game::ScenarioEventOptionItem* first = (*popup->optionItems)[0];
    Game::ScenarioEventOptionItem* second = (*popup->optionItems)[1];
    const VantoEngine::UI::StateColors colours = first->GetButton()->get_colors();
    Draw();
    ExpectOption(first, colours.m_DisabledColor, "the first option waiting");
    ExpectOption(second, colours.m_DisabledColor, "the second option waiting");

    ASSERT_TRUE(m_Driver->RunUntil([popup] { return popup->AreOptionsReady(); }, 60, "the options ready"));
    m_Driver->Frames(8);
    Draw();
    ExpectOption(first, colours.m_NormalColor, "the first option ready");
    ExpectOption(second, colours.m_NormalColor, "the second option ready");

    // Held down, not let go: nothing is chosen.
    m_Driver->PressAt(ScreenDriver::ScreenCentre(second->get_gameObject()));
    m_Driver->Frames(8);
    Draw();
    ExpectOption(first, colours.m_NormalColor, "the first option beside the pressed one");
    ExpectOption(second, colours.m_PressedColor, "the pressed option");
    EXPECT_EQ(event, session->GetEventManager()->GetCurrentEvent());
}
} // namespace scenarioeventpopuppixeltests
