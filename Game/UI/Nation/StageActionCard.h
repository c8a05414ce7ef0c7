#pragma once

// A stage card with its own button: start the level order toward the card's stage while it is
// available and startable, cancel it while it runs. Its three images take the sprites of its state:
// startable, running or current, unavailable. Main thread only.

#include "Game/UI/Nation/StageCard.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace Game
{
class ItemStateSprites;

class StageActionCard : public StageCard
{
    SCRIPTRT_MANAGED_CLASS(StageActionCard)
public:
    static constexpr const char* kStartKey = "stage.start";
    static constexpr const char* kCancelKey = "stage.cancel";
    static constexpr const char* kCancelQuestionKey = "stage.cancel.question";

    // Scene data.
    scriptrt::String* startKey = nullptr;  // kStartKey when unset
    scriptrt::String* cancelKey = nullptr; // kCancelKey when unset
    VantoEngine::UI::Text* buttonLabel = nullptr;
    VantoEngine::UI::Button* button = nullptr;
    VantoEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    VantoEngine::UI::Image* firstImage = nullptr;
    VantoEngine::UI::Image* secondImage = nullptr;
    VantoEngine::UI::Image* thirdImage = nullptr;
    ItemStateSprites* startableSprites = nullptr;
    ItemStateSprites* runningSprites = nullptr; // running or current
    ItemStateSprites* unavailableSprites = nullptr;
    // State: the display texts of the two keys.
    scriptrt::String* startText = nullptr;
    scriptrt::String* cancelText = nullptr;

    void OnEnable() override;
    void SetStage(KeyedEntry* value) override;
    void Refresh() override;
    // Available: asks to start the level order; running: asks to cancel it; otherwise nothing.
    void OnClick() override;
    // True without a level order; else the player's module may start it and has a slot free.
    bool CanStart() const;
    void CancelRunning();

private:
    void RefreshButton();
};
} // namespace Game
