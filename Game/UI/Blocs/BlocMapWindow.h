#pragma once

// The bloc map window, in its first form: a window that holds its panel registry slot, so that the
// screens which ask whether it is shown find it. Its content comes with its own screen.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class BlocMapWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocMapWindow)
public:
    void RegisterWithPanelManager() override;
};
} // namespace Game
