#pragma once

// The base of the game's kit buttons: a UI-library button shown and hidden through an optional kit
// tween (the object goes inactive only when the reverse play ends), and a look that follows whether it
// can be used now (the available flag and not the disabled flag): the disabled state when not, the
// hovered state while the pointer rests on it, the normal state otherwise, applied at once. It also has
// the map's say over a click: while the map picks provinces (a peace term's cession or release, a
// province pick of another screen) the screens have stepped aside for it, and a click on one of their
// buttons would act behind the pick's back. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitBoxCollider;
class KitHoverSource;
class KitTween;
} // namespace WidgetKit

namespace Game
{
class MapActionMenu;

class GameButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GameButton)
public:
    // The kit's widget states this button takes.
    static constexpr int32_t kStateNormal = 0;
    static constexpr int32_t kStateHovered = 1;
    static constexpr int32_t kStateDisabled = 3;

    // Scene data (the show tween's finished notification calls OnHidden).
    VantoEngine::UI::Button* button = nullptr;
    WidgetKit::KitTween* showTween = nullptr;
    WidgetKit::KitHoverSource* hover = nullptr; // the pointer resting on the button
    WidgetKit::KitBoxCollider* collider = nullptr;
    // State.
    bool hideAfterTween = false;
    MapActionMenu* ring = nullptr;
    bool shown = true;
    bool disabled = false;
    bool available = true;
    int32_t widgetState = kStateNormal;

    // Shown: the state refreshed and the tween forwards.
    void Show();
    // Hidden: at once without a tween, else when its reverse play ends.
    void Hide();
    void OnHidden();
    void RefreshState();
    bool IsActive() const { return available && !disabled; }
    void SetRing(MapActionMenu* value) { ring = value; }
    void SetDisabled(bool value) { disabled = value; }
    int32_t GetWidgetState() const { return widgetState; }

    // True unless the current map mode picks provinces (no map: true).
    bool IsClickAllowed() const;
    static bool IsPickMode(int32_t mode);
};
} // namespace Game
