#pragma once

// The window over a nation's record. While the nation's stage period waits for its resolution, the
// window's module entry panels show the three choice modules, and a click on one of them confirms
// its kind: the clock runs again, the nation takes the choice, and the window closes. While the choice
// holds the clock the time bar's buttons are off, as under every window that stops the game.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class Nation;

class NationRecordWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationRecordWindow)
public:
    // State.
    Nation* recordNation = nullptr;
    // The period choice found the clock already stopped (by the player or another window): its confirm
    // leaves it stopped.
    bool clockKeptStopped = false;

    void RegisterWithPanelManager() override;
    void OnHiding() override;

    Nation* GetRecordNation() const { return recordNation; }
    // Shows the window over the nation, its panels refreshed for it.
    void ShowNation(Nation* nation);
    // The nation's period choice: the window over it, the clock stopped until a panel confirms a kind.
    void ShowPeriodChoice(Nation* nation);
    // With a live nation whose choice is pending: the clock resumes (unless the period choice found it
    // stopped) and the nation takes the kind. The window hides in every case.
    void ApplyAndClose(int32_t kind);
    // A period choice on screen goes without a choice and leaves the clock as it is (a loaded game's).
    void ClosePeriodChoice();
};
} // namespace Game
