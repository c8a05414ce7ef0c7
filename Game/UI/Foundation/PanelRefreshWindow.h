#pragma once

// A window whose refresh, while it is shown, also refreshes the panel manager's item list window (the
// list it stands over shows the same items). Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class PanelRefreshWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(PanelRefreshWindow)
public:
    void RefreshContent() override;
};
} // namespace Game
