/*
 * Fills both directory lists once at the window's start, rebuilds the nation rows when the window
 * is shown and dims the screen while it is up. The flag holdsBackdrop pairs each opening of the
 * shared backdrop with one closing, whether the window is hidden or destroyed. The button reaches
 * the window through the panel manager.
 */
#include "Game/UI/Nation/NationDirectoryWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Nation/NationTableList.h"

namespace Game
{
namespace
{
// Null when the manager or its backdrop is no longer alive, so callers need only a plain null
// test.
ModalBackdrop* NationDirectoryBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = VantoEngine::IsAlive(panels) ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}
} // namespace

void NationDirectoryWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationDirectoryWindow(this);
}

void NationDirectoryWindow::OnStart()
{
    if (VantoEngine::IsAlive(nationList))
        nationList->Fill();
    if (VantoEngine::IsAlive(itemList))
        itemList->Fill();
}

void NationDirectoryWindow::OnShowing()
{
    if (VantoEngine::IsAlive(nationList) && nationList->get_isActiveAndEnabled())
    {
        // The rebuild runs while the list is disabled. The test above also keeps a list that was
        // already switched off from being enabled here.
        nationList->set_enabled(false);
        nationList->Rebuild();
        nationList->set_enabled(true);
    }
    // A second show of a shown window keeps its one opening.
    if (!holdsBackdrop)
        if (ModalBackdrop* backdrop = NationDirectoryBackdrop())
        {
            backdrop->Open();
            holdsBackdrop = true;
        }
}

void NationDirectoryWindow::OnHiding()
{
    if (!holdsBackdrop)
        return;
    // Cleared before the backdrop is looked up, so a second call, such as the one from OnDestroy,
    // cannot close an opening that belongs to another window.
    holdsBackdrop = false;
    if (ModalBackdrop* backdrop = NationDirectoryBackdrop())
        backdrop->Close();
}

void NationDirectoryWindow::OnDestroy()
{
    // A window destroyed while shown gives its opening back here; one already hidden returns at
    // once.
    OnHiding();
    GameWindowBase::OnDestroy();
}

void NationDirectoryButton::OnClick()
{
    if (!IsClickAllowed())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetNationDirectoryWindow() : nullptr;
    if (!VantoEngine::IsAlive(window))
        return;
    GameWindowBase::HideWindowHolding(*this, window);
    if (!window->IsShown())
        window->Show();
}

SCRIPTRT_CLASS(NationDirectoryWindow, "Game.dll", "Game", "NationDirectoryWindow", GameWindowBase)
{
    using Self = NationDirectoryWindow;
    c.AddField("nationList", &Self::nationList);
    c.AddField("itemList", &Self::itemList);
    c.AddMethod<&Self::Hide>("Hide");
}
SCRIPTRT_CLASS(NationDirectoryButton, "Game.dll", "Game", "NationDirectoryButton", GameButton)
{
    c.AddMethod<&NationDirectoryButton::OnClick>("OnClick");
}
} // namespace Game
