// The quick-access window's buttons over the built HUD: the manager list and the list item detail
// windows shown through their slots, and the bloc window opened on the player's bloc, or not at all
// while the player has none.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Nation/ManagerEntryRow.h"
#include "Game/UI/Nation/QuickAccessWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"

namespace quickaccesswindowtests
{
using Game::QuickAccessWindow;
using VantoEngine::GameObject;

class QuickAccessWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Player")));
        m_Nation = holder->AddComponent<Game::Nation>();
        m_Session->SetPlayerNation(m_Nation);
        m_Window = Keep(GameObject::New(scriptrt::StringNew("QuickAccess")))->AddComponent<QuickAccessWindow>();
    }

    // A window of the class with a hidden root of its own.
    template <class Window> Window* HiddenWindow(const char* name)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew(name)));
        auto* window = holder->AddComponent<Window>();
        GameObject* root = GameObject::New(scriptrt::StringNew("Root"));
        root->get_transform()->SetParent(holder->get_transform(), false);
        root->SetActive(false);
        window->root = root;
        return window;
    }

    Game::BlocWindow* Blocs() const { return VantoEngine::CheckedCast<Game::BlocWindow>(Panels()->GetBlocWindow()); }

    Game::Nation* m_Nation = nullptr;
    QuickAccessWindow* m_Window = nullptr;
};

TEST_F(QuickAccessWindowTest, TheBlocWindowOpensOnThePlayersBlocAndNotAtAllWithoutOne)
{
    ASSERT_NE(nullptr, Blocs()) << "the HUD builds the bloc window";
    m_Window->OpenBlocWindow();
    EXPECT_FALSE(Blocs()->IsShown());
    EXPECT_EQ(nullptr, Blocs()->GetBloc());

    Game::Bloc* bloc = Game::Bloc::New();
    m_Nation->SetBloc(bloc);
    m_Window->OpenBlocWindow();
    EXPECT_TRUE(Blocs()->IsShown());
    EXPECT_EQ(bloc, Blocs()->GetBloc());
}

TEST_F(QuickAccessWindowTest, TheListButtonsShowTheWindowsInTheirSlots)
{
    auto* managers = HiddenWindow<Game::ManagerListWindow>("Managers");
    ASSERT_EQ(managers, Panels()->GetManagerListWindow());
    auto* detail = HiddenWindow<Game::GameWindowBase>("Detail");
    Panels()->SetListItemDetailWindow(detail);
    m_Window->OpenManagerListWindow();
    EXPECT_TRUE(managers->IsShown());
    EXPECT_FALSE(detail->IsShown());
    m_Window->OpenListItemDetailWindow();
    EXPECT_TRUE(detail->IsShown());
}
} // namespace quickaccesswindowtests
