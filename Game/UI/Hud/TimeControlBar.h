#pragma once

// The HUD's game-speed bar: three toggles (pause, normal, fast) whose clicks and the digit keys 1, 2
// and 3 select a speed index on the session's clock, the selected one shown on. The toggles follow
// every speed change, through the clock's speed listener. Windows that stop the game hold the buttons
// off while they are open: the buttons are on only with no hold left. The first bar to wake is the
// instance.

#include <array>
#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Events/EventCall.h"

namespace Game
{
class GameClock;
class GameWindowBase;
class PanelManager;
class StateToggle;

class TimeControlBar : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(TimeControlBar)
public:
    static constexpr int32_t kWatchedWindowCount = 11;
    static constexpr const char* kMissingWindowError = "TimeControlBar: a window the speed keys depend on is missing";

    // Scene data.
    StateToggle* pauseToggle = nullptr;
    StateToggle* normalToggle = nullptr;
    StateToggle* fastToggle = nullptr;

    static TimeControlBar* GetInstance();
    static GameClock* GetClock();
    StateToggle* GetPauseToggle() const { return pauseToggle; }

    // Engine messages.
    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    void OnSpeedButtonA() { SelectSpeed(0); }
    void OnSpeedButtonB() { SelectSpeed(1); }
    void OnSpeedButtonC() { SelectSpeed(2); }
    // The buttons' enabled flags only: the toggles' shown state and the keys stay as they are.
    void SetButtonsEnabled(bool enabled);
    // One holder's hold on the instance's buttons, kept in the holder's flag so that it gives back only
    // the hold it took: taking switches the buttons off, giving back the last hold switches them on.
    // Without a bar only the flag changes.
    static void TakeButtonsHold(bool& held);
    static void GiveButtonsHold(bool& held);
    void RefreshSpeedButtons();
    void OnRefreshMessage() { RefreshSpeedButtons(); }

    // The windows that keep the digit keys from the bar while shown, in their fixed order; false with
    // the error logged when one of them, the session, its clock or the panel manager is missing.
    static bool WatchedWindows(std::array<GameWindowBase*, kWatchedWindowCount>& windows);

private:
    void SelectSpeed(int32_t index);
    void HandleSpeedKeys();
    static void HeardSpeed(TimeControlBar* bar, int32_t index);

    GameClock* m_ListenedClock = nullptr;
    VantoEngine::EventAction<int32_t>* m_Listener = nullptr;
    bool m_RefreshPending = true;
    int32_t m_ButtonHolds = 0;
    static inline TimeControlBar* s_Instance = nullptr;
};
} // namespace Game
