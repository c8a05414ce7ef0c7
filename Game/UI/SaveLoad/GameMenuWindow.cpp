#include "Game/UI/SaveLoad/GameMenuWindow.h"

#include "Game/Data/Platform/LeaderboardService.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Title/MenuPlatform.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
void SetButtonShown(VantoEngine::Component* button, bool shown)
{
    if (VantoEngine::IsAlive(button) && button->get_gameObject()->get_activeSelf() != shown)
        button->get_gameObject()->SetActive(shown);
}
} // namespace

void GameMenuWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetGameMenuWindow(this);
}

void GameMenuWindow::OnShowing()
{
    GameWindowBase::OnShowing();
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    // A save made from the menu records the speed that ran when it opened.
    Checked::Ref(session.GetClock(), "the clock").RememberSpeed();
    // Nothing happens behind the menu: the backdrop's dimming already holds Space and the speed keys off.
    clockHold.Take(*this);
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    // Shown again while shown (a second F1 path) opens nothing more: the backdrop stays balanced.
    if (VantoEngine::IsAlive(panels.GetModalBackdrop()) && !(VantoEngine::IsAlive(root) && root->get_activeSelf()))
        panels.GetModalBackdrop()->Open();
    SetButtonShown(saveButton, true);
    ApplyPlatformButton(MenuPlatform::RuntimePlatformCode());
}

void GameMenuWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    // Closed under the save window, which stays open: its own hold keeps the clock stopped.
    clockHold.Give(*this);
    // Hidden while hidden closes nothing.
    if (VantoEngine::IsAlive(root) && !root->get_activeSelf())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    if (panels != nullptr && VantoEngine::IsAlive(panels->GetModalBackdrop()))
        panels->GetModalBackdrop()->Close();
}

void GameMenuWindow::ApplyPlatformButton(int32_t platformCode)
{
    SetButtonShown(platformButton, platformCode == MenuPlatform::kAndroidPlayer);
}

void GameMenuWindow::Save()
{
    Hide();
    MenuPlatform::OpenSaveLoadWindow(true);
}

void GameMenuWindow::Load()
{
    Hide();
    MenuPlatform::OpenSaveLoadWindow(false);
}

void GameMenuWindow::OpenOptions()
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    Checked::Ref(panels.GetOptionsWindow(), "the options window").Show();
}

void GameMenuWindow::ShowLeaderboards()
{
    if (LeaderboardService* service = LeaderboardService::GetInstance())
        service->Show();
}

void GameMenuWindow::ExitToMainMenu()
{
    Hide();
    SceneFlow::ReturnToRememberedScene();
}

SCRIPTRT_CLASS(GameMenuWindow, "Game.dll", "Game", "GameMenuWindow", GameWindowBase)
{
    c.AddField("saveButton", &GameMenuWindow::saveButton);
    c.AddField("platformButton", &GameMenuWindow::platformButton);
    c.AddMethod<&GameMenuWindow::Resume>("Resume");
    c.AddMethod<&GameMenuWindow::Save>("Save");
    c.AddMethod<&GameMenuWindow::Load>("Load");
    c.AddMethod<&GameMenuWindow::OpenOptions>("OpenOptions");
    c.AddMethod<&GameMenuWindow::ShowLeaderboards>("ShowLeaderboards");
    c.AddMethod<&GameMenuWindow::ExitToMainMenu>("ExitToMainMenu");
}
} // namespace Game
