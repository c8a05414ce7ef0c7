#pragma once

// One item slot of the category window: icon and name of the item it shows; green while selected.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
}

namespace Game
{
class CategoryItemEntry;
class CategoryWindow;

class CategoryItemButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(CategoryItemButton)
public:
    // Scene data.
    VantoEngine::UI::Image* background = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    // Given by the window.
    CategoryWindow* window = nullptr;
    scriptrt::String* itemTooltip = nullptr;
    int32_t index = 0;

    void Set(const CategoryItemEntry& entry);
    void OnClick();
    void RefreshSelection();
    bool FillTooltip() override;
};
} // namespace Game
