#pragma once

// The item window, in its first form: a window that holds its panel registry slot, so that the
// screens which ask whether it is shown find it. Its content comes with its own screen.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class ItemWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemWindow)
public:
    void RegisterWithPanelManager() override;
};
} // namespace Game
