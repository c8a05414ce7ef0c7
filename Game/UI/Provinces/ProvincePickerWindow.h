#pragma once

// The window through which another screen lets the player choose one or several nations by clicking
// their provinces on the map. The caller hides its own window and opens the picker with the nations
// that may not be chosen, a limit, a callback for the result and its window to come back to. While it
// is open the clock is stopped, the time bar's buttons are off and the map shows the picking colours
// (excluded, chosen, other); each click toggles the clicked province's owner in the chosen list. Every
// hide (after confirming or when dismissed) puts the map mode found at opening back and shows the
// caller's window again at the end of the next frame. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class GameSession;
class MapCameraController;
class MapModeController;
class Nation;
class ProvinceView;

// The caller's answer: called with the picker's own chosen list, which the picker empties as soon as
// the call returns. A caller that keeps the nations copies them inside the call.
struct ProvincePickerConfirm
{
    using Function = void (*)(scriptrt::ManagedObject* target, const GameList<Nation*>& chosen);
    scriptrt::ManagedObject* target = nullptr;
    Function function = nullptr;
    explicit operator bool() const { return function != nullptr; }
};

class ProvincePickerWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ProvincePickerWindow)
public:
    // Scene data.
    VantoEngine::GameObject* confirmButton = nullptr;
    // State.
    GameWindowBase* returnWindow = nullptr;
    ProvincePickerConfirm onConfirm;
    // A copy of the caller's list: callers pass lists of their own making that may end before the picker.
    GameList<Nation*> excluded;
    GameList<Nation*> chosen;
    // 0 no limit, 1 one nation (a new choice replaces it), n > 1 at most n nations.
    int32_t limit = 0;
    bool closed = true;
    int32_t savedMapMode = 2;

    void RegisterWithPanelManager() override;

    void Open(const GameList<Nation*>& excludedNations, ProvincePickerConfirm confirm, int32_t newLimit,
              GameWindowBase* callerWindow);
    void Open(const GameList<Nation*>& excludedNations, ProvincePickerConfirm confirm, GameWindowBase* callerWindow);
    // The clicked province's owner toggled in `chosen` (an excluded owner is ignored), the map recoloured.
    // The button flag is not read.
    void OnProvinceClicked(ProvinceView* view, bool rightButton);
    // The confirm button: `onConfirm` with the picker's own `chosen` list (emptied by Close right after
    // the call returns, so a caller keeping it copies it inside the call), then Close(true). Nothing once closed.
    void Confirm();
    // Any hide: Close(false), then the caller's window shown again a frame later.
    void OnHiding() override;
    // Destroyed while picking (its scene torn down): the map's clicks no longer reach it; the base gives
    // the clock back.
    void OnDestroy() override;
    // The map mode found at opening back, `chosen` emptied, the clicks no longer heard, the window hidden
    // when `hide`, the clock and the time bar as they were. A second close does nothing more.
    void Close(bool hide);
    void UpdateConfirmButton();

    GameWindowBase* GetReturnWindow() const { return returnWindow; }
    void SetReturnWindow(GameWindowBase* value) { returnWindow = value; }
    ProvincePickerConfirm GetOnConfirm() const { return onConfirm; }
    void SetOnConfirm(ProvincePickerConfirm value) { onConfirm = value; }
    int32_t GetLimit() const { return limit; }
    void SetLimit(int32_t value) { limit = value; }
    const GameList<Nation*>& GetChosen() const { return chosen; }

    static GameSession* GetSession();
    static MapModeController* GetMapModeController();
    static MapCameraController* GetCamera();

private:
    // Two end-of-frame waits, then the caller's window shown and forgotten.
    scriptrt::Enumerator PickerReturnRoutine();
};
} // namespace Game
