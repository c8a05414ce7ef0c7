#pragma once

// The notice shown while the game is being written; the save manager's screen hooks show and hide it.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class SavingNoticeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(SavingNoticeWindow)
public:
    void RegisterWithPanelManager() override;
};
} // namespace Game
