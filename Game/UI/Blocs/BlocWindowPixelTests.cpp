// The bloc window drawn by the engine on OpenGL ES (Mesa headless) at the reference size, over a player
// leading a bloc of two with two policies: the selected policy row shows the theme's selected colour at
// its centre, the other row the free colour; a policy in force and a blocked one show the completed and
// the blocked colours. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/UI/Blocs/BlocPolicyRow.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace blocwindowpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class BlocWindowPixelTest : public Game::Testing::HudPixelTest
{
protected:
    // The player leading a bloc of two, the bloc manager with the given policies, the HUD built and the
    // bloc window shown on the bloc.
    Game::BlocWindow* ShowWindow(std::initializer_list<const char*> ids)
    {
        Game::Nation* player = StartSessionWithPlayer();
        VantoEngine::GameObject* memberObject = Keep("Member");
        auto* member = memberObject->AddComponent<Game::Nation>();
        memberObject->SetActive(true);
        VantoEngine::GameObject* managerObject = Keep("Blocs");
        blocs = managerObject->AddComponent<Game::BlocManager>();
        managerObject->SetActive(true);
        blocs->projectDurationDays = 20;
        for (const char* id : ids)
        {
            Game::BlocProject* policy = Game::BlocProject::New();
            policy->id = scriptrt::StringNew(id);
            policy->title = scriptrt::StringNew(id);
            blocs->projectCatalogue->Add(policy);
        }
        Game::GameSession::GetCurrent()->SetBlocManager(blocs);
        Game::Bloc* bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(player);
        bloc->AddMember(member, true);
        BuildHud();
        auto* window = static_cast<Game::BlocWindow*>(m_Hud.panels->GetBlocWindow());
        window->SetBloc(bloc);
        window->Show();
        m_Driver->Frames(3);
        return window;
    }
    void ExpectRowCentre(Game::BlocWindow* window, int32_t row, VantoEngine::Color colour, const char* what)
    {
        const VantoEngine::Vector2 centre =
            Game::Testing::ScreenDriver::ScreenCentre((*window->policyRows)[row]->get_gameObject());
        ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y), OpaquePixel(colour), 3, what);
    }

    Game::BlocManager* blocs = nullptr;
};

TEST_F(BlocWindowPixelTest, APolicyInForceShowsTheCompletedColourAndABlockedOneTheBlockedColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::BlocWindow* window = ShowWindow({"roads", "ports", "mills"});
    ASSERT_TRUE(window->IsShown());
    ASSERT_EQ(3, window->policyRows->Count());
    Game::BlocProject* roads = (*blocs->projectCatalogue)[0];
    Game::BlocProject* mills = (*blocs->projectCatalogue)[2];
    roads->state = Game::BlocProject::kStateCompleted;
    mills->available = false;
    window->SelectRow((*window->policyRows)[1]);
    window->RefreshItems();
    m_Driver->Frames(1);
    Draw();
    ExpectRowCentre(window, 0, Theme::kBlocPolicyCompletedColour, "the policy in force");
    ExpectRowCentre(window, 2, Theme::kBlocPolicyBusyColour, "the blocked policy");
}

TEST_F(BlocWindowPixelTest, TheSelectedPolicyRowIsGreenAndTheOtherWhiteAtTheirCentres)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::BlocWindow* window = ShowWindow({"roads", "ports"});
    ASSERT_TRUE(window->IsShown());
    ASSERT_EQ(2, window->policyRows->Count());
    ASSERT_EQ((*window->policyRows)[0], window->GetSelectedRow());
    Draw();

    const struct
    {
        int32_t row;
        VantoEngine::Color colour;
        const char* what;
    } cases[] = {
        {0, Theme::kBlocPolicySelectedColour, "the selected row"},
        {1, Theme::kBlocPolicyFreeColour, "a row not selected while no policy is being established"},
    };
    for (const auto& c : cases)
        ExpectRowCentre(window, c.row, c.colour, c.what);
}
} // namespace blocwindowpixeltests
