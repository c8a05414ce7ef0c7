#pragma once

// The node widget of an item tree page: the entry's name and icon on three images that take one of
// three sprite sets by the entry's state (open, done, other), tinted white while the player can start
// it and grey while not. A tap raises its selected listeners with the entry; the layout binds it to the
// player's entry of its key and refreshes it when the layout's changed event is raised. Main thread only.

#include <vector>

#include "Game/UI/Items/ItemEntryView.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ItemNode;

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

class ItemTreeNodeButton : public ItemEntryView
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
    bool treeNode = false;
    const ItemStateSprites* appliedSprites = nullptr;
    bool canStart = true;
    bool lastCanStart = true;
    bool forceTint = true;
    bool tinted = true;

    // Nothing for a null entry; else the view bound to it (following its changes, its earlier entry no
    // longer).
    void SetEntry(NationItemEntry* shown);
    // The item's key and icon before any nation's entry is bound.
    void BindDefinition(ItemNode* definition);
    // The module's entry-changed listener: a refresh when the changed entry is this one, or depends on
    // it, or is one it depends on.
    void OnEntryChanged(NationItemEntry* other);
    void ApplyDisplayType(int32_t type) override;
    // The selected listeners with the entry, when any is set.
    void OnClick() override;

    using SelectedHandler = void (*)(NationItemEntry* entry, void* context);
    void AddSelectedHandler(SelectedHandler handler, void* context);
    void RemoveSelectedHandler(SelectedHandler handler, void* context);
    bool HasSelectedHandler() const { return !selectedListeners.empty(); }

private:
    void Tint(VantoEngine::Color colour);

    struct SelectedListener
    {
        SelectedHandler handler = nullptr;
        void* context = nullptr;
    };
    std::vector<SelectedListener> selectedListeners;
};
} // namespace Game
