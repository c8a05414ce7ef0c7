#pragma once

// An item entry view as a card of its own: besides the view's rows, the item's description line and a
// main button that starts the item (or revokes a completed, revocable one), enabled and tinted by the
// item's state and by whether the player can do it now.

#include "Game/UI/Items/ItemEntryView.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace Game
{
class ItemEntryCard : public ItemEntryView
{
    SCRIPTRT_MANAGED_CLASS(ItemEntryCard)
public:
    static constexpr const char* kPrimaryCaptionKey = "item.card.start";
    static constexpr const char* kSecondaryCaptionKey = "item.card.revoke";

    // Scene data (every object optional).
    scriptrt::String* primaryCaptionKey = nullptr;
    scriptrt::String* secondaryCaptionKey = nullptr;
    VantoEngine::Color enabledColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color disabledColour{0.5f, 0.5f, 0.5f, 1.0f};
    VantoEngine::UI::Button* mainButton = nullptr;
    VantoEngine::UI::Text* mainButtonCaption = nullptr;
    VantoEngine::GameObject* descriptionObject = nullptr;
    VantoEngine::UI::Text* descriptionText = nullptr;
    // State.
    scriptrt::String* primaryCaption = nullptr;
    scriptrt::String* secondaryCaption = nullptr;

    void Construct();
    // The two captions (resolved once), the view's bind, then the description line (hidden when empty).
    void Bind(NationItemEntry* shown) override;
    // The view's, then the main button: enabled to start (type 0) or to revoke a revocable completed
    // item (type 2), white exactly when the player can do that now, grey otherwise.
    void ApplyDisplayType(int32_t type) override;
};
} // namespace Game
