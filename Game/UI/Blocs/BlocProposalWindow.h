#pragma once

// The dialog before a bloc step the player starts: founding, inviting or joining (the terms met in
// white, unmet in red, accept enabled only for an acceptable step) or leaving and expelling (the
// changes with their sign, always acceptable). It shows the bloc manager's one proposal record; accept
// carries the step out through the manager.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Selectable;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ProposalDetails;

class BlocProposalWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocProposalWindow)
public:
    // Scene data.
    VantoEngine::UI::Selectable* acceptButton = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    VantoEngine::UI::Text* relationLabel = nullptr;
    VantoEngine::UI::Text* influenceLabel = nullptr;
    VantoEngine::GameObject* newMemberObject = nullptr;
    VantoEngine::UI::Text* feeBLabel = nullptr;
    VantoEngine::UI::Text* feeALabel = nullptr;
    VantoEngine::UI::Text* secondAmountLabel = nullptr;
    VantoEngine::UI::Text* contributionLabel = nullptr;
    VantoEngine::UI::Text* waitDateLabel = nullptr;
    VantoEngine::UI::Text* acceptCaption = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* joiningObjects = nullptr;
    // State.
    ProposalDetails* proposal = nullptr;

    void RegisterWithPanelManager() override;
    // The window's plain Show stays callable beside this one.
    using GameWindowBase::Show;
    void Show(ProposalDetails* shown);
    void OnClickAccept();
    bool IsAcceptEnabled() const;

private:
    void ShowJoining();
    void ShowLeaving();
    void SetJoining(bool joining);
    void SetAcceptEnabled(bool flag);
};
} // namespace Game
