#pragma once

// The nation ring's bloc button: founding a bloc with an unaligned nation or inviting one (the join
// icon, the membership score, the days the player still waits), or leaving the bloc or expelling a
// member (the leave icon, always enabled). Hidden where the player has no step to take. The score
// shows only while the step may be taken; while the player waits, the tooltip also gives the date of
// its next bloc step (the ring button is too small for a date). The click opens the proposal dialog
// through the bloc manager; the dialog decides. (also called BlocActionButton)

#include "Game/UI/ActionRing/MapActionButton.h"

namespace VantoEngine
{
class Sprite;
}

namespace Game
{
class BlocProposalAction : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(BlocProposalAction)
public:
    // Scene data.
    VantoEngine::GameObject* joinIcon = nullptr;
    VantoEngine::GameObject* leaveIcon = nullptr;
    VantoEngine::UI::Text* scoreLabel = nullptr;
    VantoEngine::UI::Text* waitLabel = nullptr;
    scriptrt::String* relationLineKey = nullptr;
    scriptrt::String* pointsLineKey = nullptr;
    scriptrt::String* influenceLineKey = nullptr;
    VantoEngine::Sprite* relationIcon = nullptr;
    VantoEngine::Sprite* pointsIcon = nullptr;
    VantoEngine::Sprite* influenceIcon = nullptr;
    scriptrt::String* joinTitleKey = nullptr;
    scriptrt::String* leaveTitleKey = nullptr;
    // State.
    int32_t kind = 0; // a ProposalKind
    scriptrt::String* daysText = nullptr;
    scriptrt::String* description = nullptr;
    // The date of the player's next bloc step while it lies ahead, else null.
    scriptrt::String* readyDate = nullptr;

    void Refresh() override;
    bool FillTooltip() override;
    void OnClick();
    scriptrt::String* GetDescription() const { return description; }
    scriptrt::String* GetReadyDate() const { return readyDate; }

private:
    void ShowScore(Nation* player, Nation* target);
};
} // namespace Game
