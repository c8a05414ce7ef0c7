#pragma once

// The base of every button of a map action ring: it recomputes whether it shows and whether it may act
// every frame, looks white when usable and grey otherwise, plays the confirm or the denied sound on a
// click, and shows and hides itself through its tween when it has one (deactivated only once the
// reverse play has ended). A concrete button's click handler follows one order: PlayClickSound, return
// when locked, act only when its conditions hold, then HideAll on its ring. (also called ActionButton;
// its ring, MapActionMenu, is also called ActionPanel)

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Selectable;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitTween;
}

namespace Game
{
class FloatSettings;
class MapActionMenu;
class Nation;
class ProvinceView;

class MapActionButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(MapActionButton)
public:
    // Scene data.
    VantoEngine::UI::Selectable* target = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    // State.
    MapActionMenu* menu = nullptr;
    bool visible = true;
    FloatSettings* settings = nullptr;
    bool enabled = true;
    WidgetKit::KitTween* tween = nullptr;
    bool hiding = false;
    GameSession* session = nullptr;
    bool locked = false;

    Nation* GetFocusedNation() const;
    bool HasFocusedNation() const { return GetFocusedNation() != nullptr; }
    Nation* GetPlayerNation() const;
    ProvinceView* GetSelectedView() const;
    // The calendar date of a day of the clock's count, reckoned from today's date (null without a clock).
    scriptrt::String* FormatDay(int32_t day) const;

    // A shown score: 1 for any share of a point above 0 (nothing offered reads as 0 only when it is 0),
    // else rounded to the nearest whole number.
    static int32_t ShownScore(float score);

    bool IsUsable() const { return enabled && !locked; }
    void SetLocked(bool value) { locked = value; }
    bool IsLocked() const { return locked; }
    bool IsVisible() const { return visible; }
    bool IsEnabled() const { return enabled; }
    MapActionMenu* GetMenu() const { return menu; }

    // Condition lines of a refused action; the base adds none.
    virtual void AddTooltipLines() {}
    // The title line and the condition lines.
    bool FillTooltip() override;
    // A click plays the confirm or the denied sound (PlayClickSound).
    bool PlaysItsOwnClickSound() const override { return true; }
    void PlayClickSound();
    // The shown ring's HideAll (nothing outside a ring).
    void CloseMenu();

    void Show();
    void Hide();
    void OnHideFinished();
    void ApplyEnabledLook();

    void SetUp() override;
    void UpdateTooltipTimer() override;
    void OnEnable() { Refresh(); }
};
} // namespace Game
