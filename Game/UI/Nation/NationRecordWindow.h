#pragma once

// The window over a nation's record, shown through the window queue (the backdrop dims behind it and
// popups come up over it). While the nation's stage period waits for its resolution, the window's
// module entry panels show the three choice modules, and a click on one of them confirms its kind: the
// window gives its hold on the clock back, the nation takes the choice, and the window closes. While the
// choice holds the clock the time bar's buttons are off, as under every window that stops the game.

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

    void RegisterWithPanelManager() override;
    // The panels refreshed for the record's nation as the queue brings the window up.
    void ShowWithCallback(WindowCloseCallback* callback) override;
    void OnHiding() override;

    Nation* GetRecordNation() const { return recordNation; }
    // Shows the window over the nation, its panels refreshed for it (queued once: a window already up or
    // waiting only takes the nation).
    void ShowNation(Nation* nation);
    // The nation's period choice: the window over it, one of the clock's holds taken until a panel
    // confirms a kind or the window hides. The clock stops at once, in the day step the period begins,
    // not when the queue shows the window.
    void ShowPeriodChoice(Nation* nation);
    // With a live nation whose choice is pending: the hold goes back (the clock runs again unless it stood
    // before the first hold) and the nation takes the kind. The window hides in every case.
    void ApplyAndClose(int32_t kind);
    // A period choice on screen or waiting in the queue goes without a choice, its hold given back.
    void ClosePeriodChoice();

private:
    // Shown, or waiting in the window queue to be.
    bool IsUp();
};
} // namespace Game
