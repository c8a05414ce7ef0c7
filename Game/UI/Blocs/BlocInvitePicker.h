#pragma once

// The window through which a bloc leader picks on the map the nations it invites as candidates: while
// it is open the clock stands (one of its holds; a clock paused before stays paused after), the time
// bar's buttons are off and the map shows the bloc-selection mode. Each province click toggles its owner
// in the leadership's selection; confirm turns the selection into candidates, cancel drops it. Both put
// the map mode found at the start back and show the window that began the picking again. Main thread
// only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine
{
class Component;
namespace UI
{
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class BlocLeadership;
class ProvinceView;

// also called IntegrationMapPicker
class BlocInvitePicker : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocInvitePicker)
public:
    // The map mode of the picking: the leadership's own, its picks and the others' attraction.
    static constexpr int32_t kPickingMapMode = 11;

    // Scene data.
    VantoEngine::UI::Text* countLabel = nullptr;
    VantoEngine::Component* confirmButton = nullptr;
    // State.
    int32_t savedMapMode = 2;
    BlocLeadership* leadership = nullptr;
    GameWindowBase* returnWindow = nullptr;

    void RegisterWithPanelManager() override;
    // Starts a picking over the leadership (nothing for none), the return window shown again when it ends.
    void Begin(BlocLeadership* picking, GameWindowBase* returnTo);
    // A province clicked (none for the sea or outside any province): its owner toggled in the selection;
    // the count, the map and the confirm button refreshed in every case.
    void OnProvinceClicked(ProvinceView* view);
    void RefreshCount();
    void Confirm();
    void Cancel();
    // Ends a picking without touching the selection: the clicks no longer heard, the clock, the time bar
    // and the map mode as they were.
    void End();
    // Hidden another way (a load closing the game's windows), the picking ends too.
    void OnHiding() override;
    // Destroyed while picking (its scene torn down): the map's clicks no longer reach it; the base gives
    // the clock back.
    void OnDestroy() override;

    BlocLeadership* GetLeadership() const { return leadership; }
    GameWindowBase* GetReturnWindow() const { return returnWindow; }

private:
    void Finish();
};
} // namespace Game
