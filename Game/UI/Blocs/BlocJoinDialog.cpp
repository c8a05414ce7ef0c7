/*
 * Puts a WarChoice to the player and carries out the answer. Show stores the question and takes
 * one hold on the modal backdrop, which OnHiding gives back however the dialog is closed. Both
 * answers act on the choice first, then drop it and hide, so the dialog closes even when there is
 * no question or nation.
 */
#include "Game/UI/Blocs/BlocJoinDialog.h"

#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/WarChoice.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Null when the panel manager or the backdrop is gone, so callers need just a null test.
ModalBackdrop* JoinDialogBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = VantoEngine::IsAlive(panels) ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}
} // namespace

void BlocJoinDialog::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocJoinDialog(this);
}

void BlocJoinDialog::Show(WarChoice* question, scriptrt::String* title, scriptrt::String* text)
{
    choice = question;
    manager = question != nullptr ? question->manager : nullptr;
    nation = question != nullptr ? question->nation : nullptr;
    bloc = question != nullptr ? question->bloc : nullptr;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(title);
    if (VantoEngine::IsAlive(textLabel))
        textLabel->set_text(text);
    GameWindowBase::Show();
    // A second question shown over the first finds the flag set and does not open the backdrop
    // again; two opens against the single Close in OnHiding would leave it up.
    if (ModalBackdrop* backdrop = JoinDialogBackdrop(); backdrop != nullptr && !backdropHeld)
    {
        backdrop->Open();
        backdropHeld = true;
    }
}

void BlocJoinDialog::OnHiding()
{
    if (!backdropHeld)
        return;
    backdropHeld = false;
    if (ModalBackdrop* backdrop = JoinDialogBackdrop())
        backdrop->Close();
}

void BlocJoinDialog::OnClickAccept()
{
    // Kept in a local so that the walk below stays with the nation that was answered for, whatever
    // happens to the field during the reset or the hiding.
    Nation* joining = nation;
    if (Nation::IsAlive(joining) && choice != nullptr)
        choice->ResetWars();
    choice = nullptr;
    Hide();
    if (!Nation::IsAlive(joining))
        return;
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<WarWindow>(panels->GetWarWindow()) : nullptr;
    if (!VantoEngine::IsAlive(window))
        return;
    // A copy: showing a front may change nothing of the list, but the walk must not depend on it.
    const GameList<War*> wars = joining->GetWars();
    // A war without a front, or one whose front is not in the Fighting state, is passed over, as
    // is a war between the nation and a third party.
    for (War* war : wars)
        if (war != nullptr && war->IsPlayerInvolved() && war->GetLink() != nullptr &&
            war->GetLink()->GetState() == FrontState::Fighting)
            window->ShowLink(war->GetLink());
}

// Unlike accept, this also needs a bloc: without one the wars go on, but the dialog still closes.
void BlocJoinDialog::OnClickDecline()
{
    // The question's second answer walks the nation's wars from the last to the first.
    if (Nation::IsAlive(nation) && bloc != nullptr && choice != nullptr)
        choice->EndWars();
    choice = nullptr;
    Hide();
}

SCRIPTRT_CLASS(BlocJoinDialog, "Game.dll", "Game", "BlocJoinDialog", GameWindowBase)
{
    using Self = BlocJoinDialog;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("textLabel", &Self::textLabel);
    // The accept and decline buttons are bound to these names as strings.
    c.AddMethod<&Self::OnClickAccept>("OnClickAccept");
    c.AddMethod<&Self::OnClickDecline>("OnClickDecline");
}
} // namespace Game
