#pragma once

// The node widget of an item tree page: an entry button whose three images take one of three sprite
// sets by the entry's state (open, done, other), tinted white while the player can start it and grey
// while not. The layout binds it to the player's entry of its key and refreshes it when the layout's
// changed event is raised. Main thread only.

#include "Game/UI/Items/ItemEntryButton.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
// Three sprites applied in order to three images.
class ItemStateSprites : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemStateSprites)
public:
    static ItemStateSprites* New();

    VantoEngine::Sprite* first = nullptr;
    VantoEngine::Sprite* second = nullptr;
    VantoEngine::Sprite* third = nullptr;

    void ApplyTo(VantoEngine::UI::Image* a, VantoEngine::UI::Image* b, VantoEngine::UI::Image* c) const;
};

class ItemTreeNodeButton : public ItemEntryButton
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeNodeButton)
public:
    // Scene data.
    ItemStateSprites* openSprites = nullptr;
    ItemStateSprites* doneSprites = nullptr;
    ItemStateSprites* otherSprites = nullptr;
    VantoEngine::UI::Image* firstImage = nullptr;
    VantoEngine::UI::Image* secondImage = nullptr;
    VantoEngine::UI::Image* thirdImage = nullptr;
    VantoEngine::Color disabledTint{0.5f, 0.5f, 0.5f, 1.0f};
    // State.
    const ItemStateSprites* appliedSprites = nullptr;
    bool canStart = true;
    bool lastCanStart = true;
    bool forceTint = true;
    bool tinted = true;

    // Replaces the button's colours: the sprite set by state and the tint by whether it can start.
    void ApplyDisplayType(int32_t type) override;

private:
    void Tint(VantoEngine::Color colour);
};
} // namespace Game
