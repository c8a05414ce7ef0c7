#pragma once

// The base of the small widgets over the shown nation (the player's, or the focused-or-player nation
// when usePlayerNation is off). Their holder (a HUD widget, a window) refreshes them while a session
// shows a nation. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class ShownNationWidget : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ShownNationWidget)
public:
    // A session with a shown nation.
    static bool ShowsNation(bool usePlayer);
    // Refresh when the session shows a nation and the widget is on screen.
    void RefreshIfShown();
    // Every active widget below the holder refreshed, when the session shows a nation for the holder's flag.
    static void RefreshAllBelow(NationComponent& holder);
};
} // namespace Game
