#pragma once

// One line of the tooltip panel: the base's label is its text, and an icon shown before it.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class TooltipLine : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(TooltipLine)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;

    VantoEngine::UI::Image* GetIcon() const { return icon; }
};
} // namespace Game
