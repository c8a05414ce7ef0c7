#pragma once

// A notice that opens until the player dismisses it for good (kept in the preferences, never cleared
// here), with a button that ends the application.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class DismissibleNoticeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(DismissibleNoticeWindow)
public:
    static bool IsDismissed();
    void ShowUnlessDismissed();
    void Dismiss();
    void QuitApplication();
};
} // namespace Game
