// The player's road to a war through the screens, in the war tests' world with the HUD built over it:
// the map's open-action-menu operation opens the nation ring at the pointer over a foreign nation, the
// war button shows enabled because the declaration rules hold, a tap on it opens the declaration
// window over the war manager's preview, and a tap on confirm starts the war once and closes both.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Diplomacy/DeclareWarAction.h"
#include "Game/UI/Diplomacy/MapActionMenu.h"
#include "Game/UI/Diplomacy/NationStock.h"
#include "Game/UI/Diplomacy/WarDeclarationWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace declarewarroadtests
{
class DeclareWarRoadTest : public warhudtestsupport::WarHudTest
{
protected:
    // The HUD over the war world with a map camera focused on the first nation, the second the player's.
    void StartWithFocus()
    {
        MakeWarWorld(2);
        StartHudOnWorld();
        session = Game::GameSession::GetCurrent();
        session->SetWarManager(wars);
        m_Camera = static_cast<Game::MapCameraController*>(
            MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
        // The first nation's province is the one the player clicked.
        m_Camera->selectedView = N(0)->GetProvinceViews()[0];
        m_Camera->focusedNation = N(0);
        session->SetMapCamera(m_Camera);
        m_Driver->Frames(2);
    }

    Game::MapActionMenu* NationRing() const { return m_Hud.panels->GetNationRing(); }
    Game::DeclareWarAction* WarButton() const
    {
        return static_cast<Game::DeclareWarAction*>(m_Hud.panels->GetDeclareWarButton());
    }
    Game::WarDeclarationWindow* Window() const
    {
        return static_cast<Game::WarDeclarationWindow*>(m_Hud.panels->GetWarDeclarationWindow());
    }
    static std::string Text(VantoEngine::UI::Text* text)
    {
        return scriptrt::StringToUTF8(text->get_text());
    }

    Game::GameSession* session = nullptr;
    Game::MapCameraController* m_Camera = nullptr;
};

TEST_F(DeclareWarRoadTest, TheRingsWarButtonOpensTheWindowAndConfirmStartsTheWarOnceAndClosesBoth)
{
    StartWithFocus();
    if (Game::IntValueModule* points = Game::IntValueModule::Of(N(1)->GetPrimaryModule()))
        points->SetValue(50);
    ASSERT_NE(nullptr, Game::MapModeController::GetCurrent()) << "the world's map modes";
    ASSERT_NE(nullptr, NationRing());
    ASSERT_NE(nullptr, WarButton());
    ASSERT_TRUE(wars->CanDeclareWar(N(1), N(0), false));

    m_Input->mousePosition = Vector2f(300.0f, 400.0f);
    m_Hud.panels->ShowNationContextMenu(true);
    ASSERT_TRUE(NationRing()->IsOpen());
    EXPECT_EQ(300.0f, NationRing()->GetCentre().x);
    EXPECT_EQ(400.0f, NationRing()->GetCentre().y);
    m_Driver->Frames(20);
    ASSERT_TRUE(WarButton()->get_gameObject()->get_activeInHierarchy());
    EXPECT_TRUE(WarButton()->IsUsable()) << "the declaration rules hold";

    const int32_t warmonger = Warmonger(N(1));
    const int32_t cost = wars->GetDeclarationCost(N(1), N(0));
    m_Driver->Tap(WarButton()->get_gameObject());
    Game::WarDeclarationWindow* window = Window();
    ASSERT_TRUE(window->IsShown()) << "the war button opens the declaration";
    EXPECT_FALSE(NationRing()->IsOpen()) << "the click closes the ring";
    ASSERT_EQ(1, window->attackerRows->Count());
    ASSERT_EQ(1, window->defenderRows->Count());
    EXPECT_TRUE((*window->attackerRows)[0]->get_activeSelf());
    EXPECT_EQ(scriptrt::StringToUTF8(N(1)->GetDisplayName()),
              Text((*window->attackerRows)[0]->GetComponentInChildren<VantoEngine::UI::Text>(true)));
    EXPECT_EQ(scriptrt::StringToUTF8(N(0)->GetDisplayName()),
              Text((*window->defenderRows)[0]->GetComponentInChildren<VantoEngine::UI::Text>(true)));
    const int32_t need = wars->GetActionPointCost(window->GetWar());
    if (need > 0)
    {
        EXPECT_EQ(std::to_string(std::min(need, Game::NationStock::ActionPoints(N(1)))) + "/" + std::to_string(need),
                  Text(window->actionPointCostText));
    }
    ASSERT_TRUE(window->IsConfirmEnabled());
    EXPECT_TRUE(wars->GetWars().empty()) << "the preview is never registered";

    m_Driver->Tap(window->confirmButton->get_gameObject());
    ASSERT_EQ(1u, wars->GetWars().size()) << "one war started";
    Game::War* war = wars->GetWars()[0];
    EXPECT_EQ(N(1), war->GetAttacker());
    EXPECT_EQ(N(0), war->GetDefender());
    EXPECT_EQ(warmonger + cost, Warmonger(N(1))) << "the declaration paid once";
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(NationRing()->IsOpen());
    // A second confirm (a double tap reaching the handler) declares nothing more.
    window->OnConfirm();
    EXPECT_EQ(1u, wars->GetWars().size());
    EXPECT_EQ(warmonger + cost, Warmonger(N(1)));
}
} // namespace declarewarroadtests
