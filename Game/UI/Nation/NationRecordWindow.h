#pragma once

// The window over a nation's record, shown through the window queue (the backdrop dims behind it, the
// game stops while it is up and popups come up over it). Its module entry panels show the nation's three
// choice modules; while the nation's stage period waits for its answer, a click on a panel confirms the
// panel's kind: the nation takes the choice, and the window closes.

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

    Nation* GetRecordNation() const { return recordNation; }
    // Shows the window over the nation, its panels refreshed for it (queued once: a window already up or
    // waiting only takes the nation).
    void ShowNation(Nation* nation);
    // With a live nation whose choice is pending: the nation takes the kind, and the level decision that
    // asks for the same answer leaves the screen with its stop. The window hides in every case.
    void ApplyAndClose(int32_t kind);
};
} // namespace Game
