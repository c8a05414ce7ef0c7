// The bloc window drawn by the engine on OpenGL ES (Mesa headless) at the reference size, over a player
// leading a bloc of two with two policies: the selected policy row shows the theme's selected colour at
// its centre, the other row the free colour. The test skips without an OpenGL ES context.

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
};

TEST_F(BlocWindowPixelTest, TheSelectedPolicyRowIsGreenAndTheOtherWhiteAtTheirCentres)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = StartSessionWithPlayer();
    VantoEngine::GameObject* memberObject = Keep("Member");
    auto* member = memberObject->AddComponent<Game::Nation>();
    memberObject->SetActive(true);
    VantoEngine::GameObject* managerObject = Keep("Blocs");
    auto* blocs = managerObject->AddComponent<Game::BlocManager>();
    managerObject->SetActive(true);
    blocs->projectDurationDays = 20;
    for (const char* id : {"roads", "ports"})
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
    {
        const VantoEngine::Vector2 centre =
            Game::Testing::ScreenDriver::ScreenCentre((*window->policyRows)[c.row]->get_gameObject());
        ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y), OpaquePixel(c.colour), 3, c.what);
    }
}
} // namespace blocwindowpixeltests
