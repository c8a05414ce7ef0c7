#pragma once

// The icon of an item that another item's view relates to: a prerequisite (marked while it is not
// completed) or a linked item (with the link mark). Its tooltip names the item; a tap opens the item
// tree on it. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class ItemRegistryEntry;

class ItemRelationIcon : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemRelationIcon)
public:
    static constexpr const char* kLinkedFormatKey = "item.relation.linked";

    // Scene data (every object optional).
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::GameObject* notCompletedMark = nullptr;
    VantoEngine::GameObject* linkMark = nullptr;
    scriptrt::String* tooltipFormatKey = nullptr;
    // State.
    ItemRegistryEntry* entry = nullptr;
    scriptrt::String* name = nullptr;

    void Construct();
    void Bind(ItemRegistryEntry* shown);
    void SetNotCompleted(bool flag);
    void SetLinkMark(bool flag);
    void OnClick();
    // The item's name (a linked item's in the link format).
    bool FillTooltip() override;
};
} // namespace Game
