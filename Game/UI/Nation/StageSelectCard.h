#pragma once

// A stage card that a card list makes with only an index: it binds the ladder's stage of its index
// itself when it starts, reports a tap with its stage instead of asking to start the level order, and
// shows its mode by three images' sprites (available, current or in progress, unavailable) and a marker
// while the level order runs; an available card is tinted grey while the player has no free job slot.
// Main thread only.

#include "Game/UI/Nation/StageCard.h"

namespace Game
{
class ItemStateSprites;

class StageSelectCard : public StageCard
{
    SCRIPTRT_MANAGED_CLASS(StageSelectCard)
public:
    // Scene data.
    bool bindByIndex = true;
    VantoEngine::GameObject* marker = nullptr;
    VantoEngine::UI::Image* firstImage = nullptr;
    VantoEngine::UI::Image* secondImage = nullptr;
    VantoEngine::UI::Image* thirdImage = nullptr;
    ItemStateSprites* availableSprites = nullptr;
    ItemStateSprites* runningSprites = nullptr; // current or in progress
    ItemStateSprites* unavailableSprites = nullptr;

    // The ladder's stage of the card's index, when binding by index and the ladder exists.
    void Start();
    // The clicked listeners with the stage, when a stage is bound.
    void OnClick() override;
    void AddClicked(SelectedHandler handler, void* context);
    void RemoveClicked(SelectedHandler handler, void* context);
    bool HasClickedListener() const { return !clicked.empty(); }

    void ShowCurrent() override;
    void ShowInProgress() override;
    void ShowAvailable() override;
    void ShowUnavailable() override;

private:
    void ApplySprites(const ItemStateSprites* sprites);
    struct ClickListener
    {
        SelectedHandler handler = nullptr;
        void* context = nullptr;
    };
    GameList<ClickListener> clicked;
};
} // namespace Game
