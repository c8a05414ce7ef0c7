#pragma once

// The menu over a running game (F1): back to the game, save, load, options, the platform's
// achievement and leaderboard screens, and the way back to the title screen. Each showing notes the
// clock's speed for the save record, stops the clock and opens the backdrop once; each hiding closes it
// once and lets the clock run again as it ran before.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PickWindowClock.h"

namespace Game
{
class GameMenuWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(GameMenuWindow)
public:
    // Scene data.
    VantoEngine::Component* saveButton = nullptr;
    VantoEngine::Component* platformButton = nullptr; // shown on the Android player only

    void RegisterWithPanelManager() override;
    void OnShowing() override;
    void OnHiding() override;

    // Button handlers.
    void Resume() { Hide(); }
    void Save();
    void Load();
    void OpenOptions();
    void ShowLeaderboards();
    void ExitToMainMenu();

    void ApplyPlatformButton(int32_t platformCode);

private:
    PickWindowClock::PlayHold clockHold;
};
} // namespace Game
