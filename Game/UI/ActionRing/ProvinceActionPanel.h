#pragma once

// The HUD's action panel of the focused nation: the tweened panel's four states around the nation ring, a
// war button shown only while the player is at war with the focused nation, a bloc button hidden once the
// focused nation is in the player's bloc, and the six shortcuts that open an item request of the player
// toward the focused nation. The panel follows the ring it holds: the ring's opening opens it, the ring's
// close closes it, and a close asked for while a reopen is pending keeps the content. In the HUD the ring
// is the panel's content (faded in and out), the war button its war-window button and the bloc button the
// join face of its bloc button: a member is offered no join, but the button stays to offer the leave or the
// expulsion; the ring's item buttons of the six entries request through the shortcuts. While the ring is
// open the panel refreshes its buttons after the ring's own have refreshed. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/TweenedPanel.h"

namespace Game
{
class MapActionMenu;
class Nation;
class War;

class ProvinceActionPanel : public TweenedPanel
{
    SCRIPTRT_MANAGED_CLASS(ProvinceActionPanel)
public:
    // The item entries the six shortcuts request, in the order of their handlers.
    static constexpr int32_t kRequestEntries[6] = {13, 14, 16, 17, 15, 18};

    // Scene data.
    VantoEngine::GameObject* warButton = nullptr;
    VantoEngine::GameObject* blocButton = nullptr;
    MapActionMenu* ring = nullptr;
    // State.
    bool pending = false;

    // Closing with a pending reopen keeps the content (and clears the flag) and opens again while the ring is
    // open; otherwise as the base (at the end of the reverse fade the ring and the panel go inactive).
    void OnTweenFinished() override;
    // The held ring opened: the panel opens from hidden; while it still closes, the reopen is pending.
    void OnRingOpened();
    // The held ring closed: the panel closes once open (an opening panel closes when its opening ends).
    void OnRingClosed();
    void CloseRing();
    void RefreshButtons();
    // After the ring's buttons refreshed this frame: the panel's rules, only while the ring is open.
    void LateUpdate();
    // The war between the player's nation and the focused one, or none (and whether there is one).
    War* GetWarWithFocused() const;
    bool IsAtWarWithFocused() const { return GetWarWithFocused() != nullptr; }

    // The handlers of the six shortcuts; the ring's item buttons of those entries call them.
    void RequestFirst() { RequestEntry(0); }
    void RequestSecond() { RequestEntry(1); }
    void RequestThird() { RequestEntry(2); }
    void RequestFourth() { RequestEntry(3); }
    void RequestFifth() { RequestEntry(4); }
    void RequestSixth() { RequestEntry(5); }
    // The registry's request of the shortcut's entry, from the player's nation toward the focused one, as
    // the ring's item button makes it; whether a window opened.
    bool RequestEntry(int32_t shortcut);
    // The shortcut requesting the entry, or -1.
    static int32_t ShortcutOf(int32_t entry);

    static Nation* FocusedNation();
    static Nation* PlayerNation();

protected:
    // Opened while the ring has closed meanwhile: the close follows.
    void OnOpened() override;
};
} // namespace Game
