/*
 * Connects the overview window to the panel manager and the HUD button to the window. The window
 * registers itself, the button finds it there on a click, and showing it refreshes the entry list.
 */
#include "Game/UI/Nation/ModuleOverviewWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/ModuleEntryList.h"

namespace Game
{
void ModuleOverviewWindow::RegisterWithPanelManager()
{
    // A missing manager is a failure here, while the button's click below just does nothing
    // without one.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetModuleOverviewWindow(this);
}

void ModuleOverviewWindow::OnShowing()
{
    if (VantoEngine::IsAlive(entries))
        entries->Refresh();
}

void ModuleWindowButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    // Stays null without a live manager, so the one test below covers both a missing manager and a
    // missing window.
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetModuleOverviewWindow() : nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(ModuleOverviewWindow, "Game.dll", "Game", "ModuleOverviewWindow", GameWindowBase)
{
    using Self = ModuleOverviewWindow;
    c.AddField("entries", &Self::entries);
    c.AddMethod<&Self::Hide>("Hide");
}

SCRIPTRT_CLASS(ModuleWindowButton, "Game.dll", "Game", "ModuleWindowButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ModuleWindowButton::OnClick>("OnClick");
}
} // namespace Game
