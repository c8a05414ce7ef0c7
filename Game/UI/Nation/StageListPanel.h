#pragma once

// One card per stage of the whole ladder, made from the card template when the panel starts, side by
// side under the card parent. The panel binds each card (it follows the player's jobs and shows its
// rate tooltips) and refreshes them with the window. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class StageCard;

class StageListPanel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StageListPanel)
public:
    // Scene data.
    VantoEngine::GameObject* cardPrefab = nullptr;
    VantoEngine::GameObject* cardParent = nullptr;
    float cardSpacing = 0.0f; // from one card's left edge to the next one's
    // State.
    scriptrt::List<StageCard*>* cards = nullptr;

    // Nothing without a session and its ladder.
    void Start();
    void Refresh() override;
    // Each card follows the jobs of the player's item module as it is now (another player nation, or a
    // loaded game's module), then refreshes.
    void FollowPlayer();
    StageCard* GetCard(int32_t index) const;
};
} // namespace Game
