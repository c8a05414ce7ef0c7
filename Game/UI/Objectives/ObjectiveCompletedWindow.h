#pragma once

// Tells the player that an objective is completed: its title, its text filled with its arguments and its
// four rewards (a reward's line shown only when its amount is not 0, a positive one with a plus sign).
// Its confirm is the manager's ConfirmCompletion, which pays the rewards once and retires the objective;
// then the next request waiting shows. One objective for one nation at a time, further requests queued in
// arrival order. In front over the modal backdrop, holding the clock while up (CompletedNoticeWindow).
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/CompletedNoticeWindow.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Nation;
class ScenarioObjective;

class ObjectiveCompletedWindow : public CompletedNoticeWindow
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveCompletedWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* textLabel = nullptr;
    VantoEngine::UI::Text* rewardLabelA = nullptr;
    VantoEngine::UI::Text* rewardLabelB = nullptr;
    VantoEngine::UI::Text* rewardLabelC = nullptr;
    VantoEngine::UI::Text* rewardLabelD = nullptr;
    // State.
    ScenarioObjective* currentObjective = nullptr;
    Nation* objectiveNation = nullptr;

    void RegisterWithPanelManager() override;
    // Queued while an objective is shown and its nation lives; else shown at once.
    void ShowObjective(ScenarioObjective* objective, Nation* nation);
    // The rewards paid (the manager's one call), the window hidden, the next request shown.
    void Confirm();
    // Hidden other than by its confirm (a load closing the game's windows): the requests go with that game.
    void OnHiding() override;

    ScenarioObjective* GetCurrentObjective() const { return currentObjective; }
    Nation* GetObjectiveNation() const { return objectiveNation; }
    size_t GetPendingCount() const { return pending.size(); }

    static ObjectiveCompletedWindow* Registered();

private:
    struct Request
    {
        ScenarioObjective* objective;
        Nation* nation;
    };
    void Fill();
    GameList<Request> pending;
};
} // namespace Game
