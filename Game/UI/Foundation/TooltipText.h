#pragma once

// One fixed text shown as the only line of the shared tooltip (no heading); nothing for an empty text.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class TooltipText : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(TooltipText)
public:
    scriptrt::String* text = nullptr;

    bool FillTooltip() override;
};
} // namespace Game
