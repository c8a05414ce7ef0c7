// The bloc manager's messages and questions as popups, the player's bloc proposal in its dialog, and the
// question about a new member at war with the player in the join dialog.

#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/UI/Blocs/BlocJoinDialog.h"
#include "Game/UI/Blocs/BlocProposalWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/ScreenHookFamilies.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game::ScreenHooks
{
namespace
{
void AcceptProposal(ProposalAnswer* answer)
{
    answer->Accept();
}
void DeclineProposal(ProposalAnswer* answer)
{
    answer->Decline();
}
} // namespace

void InstallBlocs()
{
    BlocManager::Screens.showMessage =
        [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t, VantoEngine::Object* image)
    {
        PopupWindow::ShowMessage(nullptr, title, text, style, kModelMessagesPause,
                                 dynamic_cast<VantoEngine::Sprite*>(image), nullptr);
    };
    BlocManager::Screens.showChoice =
        [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t, ProposalAnswer* answer)
    {
        PopupWindow::ShowChoice(Action<&AcceptProposal>(answer), Action<&DeclineProposal>(answer), title, text, style,
                                kModelMessagesPause, nullptr);
    };
    BlocManager::Screens.showProposalPanel = [](ProposalDetails* details)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* window =
            dynamic_cast<BlocProposalWindow*>(VantoEngine::IsAlive(panels) ? panels->GetBlocProposalScreen() : nullptr);
        if (VantoEngine::IsAlive(window))
            window->Show(details);
    };
    // The new member's question in the join dialog; the dialog's answers are the question's own.
    BlocManager::Screens.openWarChoice = [](WarChoice* choice, scriptrt::String* text, scriptrt::String* detail)
    {
        PanelManager* panels = PanelManager::GetInstance();
        auto* dialog =
            dynamic_cast<BlocJoinDialog*>(VantoEngine::IsAlive(panels) ? panels->GetBlocJoinDialog() : nullptr);
        if (VantoEngine::IsAlive(dialog))
            dialog->Show(choice, text, detail);
    };
}

void ClearBlocs()
{
    BlocManager::Screens.openWarChoice = nullptr;
    BlocManager::Screens.showMessage = nullptr;
    BlocManager::Screens.showChoice = nullptr;
    BlocManager::Screens.showProposalPanel = nullptr;
}
} // namespace Game::ScreenHooks
