#pragma once

// The base of every nation-bound piece of the screens: the nation it shows, a start-up step that
// registers it with its enclosing window and gives its texts the session's fonts, a tooltip trigger
// over the shared tooltip panel (a hide delay for the pointer, a tap toggle for touch input), the hooks
// the window and the subclasses use, and small conveniences shared by the screens. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class GameObject;
class Object;
class Transform;
namespace UI
{
class PointerEventData;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class FloatSettings;
class GameSession;
class MapModeFilter;
class ShownNationInfo;
class Nation;
class TooltipPanel;

class NationComponent : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationComponent)
public:
    // Text between two lines of a tooltip text.
    static constexpr const char* kLineSeparator = "\n";
    // The percentage form of FormatPercent.
    static constexpr const char* kPercentFormat = "{0}%";
    // The log line of a failed tooltip refresh; the component is its one argument.
    static constexpr const char* kRefreshFailedFormat = "The tooltip of {0} could not be refreshed.";

    // Scene data.
    bool usePlayerNation = true;
    VantoEngine::UI::Text* label = nullptr;
    scriptrt::String* tooltipKey = nullptr;
    float tooltipHideDelay = 0.1f;
    // State.
    float hideCountdown = -1.0f;
    bool hideCountdownRunning = false;
    scriptrt::String* tooltipText = nullptr;
    bool keepTooltipOnDisable = false;
    MapModeFilter* mapModeFilter = nullptr;
    // A finger's landing toggled the tooltip: the click of the same tap (at its lift, before the finger's
    // exit) is that tap, not a second one, and leaves the tooltip as the landing set it.
    bool tapToggledOnEnter = false;

    // Engine messages.
    void Awake() { SetUp(); }
    void Update() { UpdateTooltipTimer(); }
    void OnDisable() { HandleDisable(); }
    void OnPointerEnter(VantoEngine::UI::PointerEventData* data);
    void OnPointerExit(VantoEngine::UI::PointerEventData*);
    void OnPointerClick(VantoEngine::UI::PointerEventData*);

    // Overridable, in slot order; an override of the first two and of UpdateTooltipTimer calls the base.
    virtual void DetachFromWindow();
    virtual void SetUp();
    virtual void Refresh() {}
    virtual void Prepare() {}
    // True when the subclass filled the tooltip panel itself (the base text is then skipped).
    virtual bool FillTooltip() { return false; }
    // Whether the component plays its control's click sound itself: then the settings give the control
    // no click of theirs (it would sound twice).
    virtual bool PlaysItsOwnClickSound() const { return false; }
    virtual VantoEngine::Vector3 GetTooltipPosition();
    virtual void HandlePointerEnter();
    virtual void UpdateTooltipTimer();

    void HandlePointerExit();
    void HandleClick() { HandleTap(); }
    void HandleTap();
    void HandleDisable();

    // The shown nation: the player's, or the focused one (the player's when none is); needs a session.
    Nation* GetNation();

    void ShowTooltip();
    void HideTooltip();
    void ToggleTooltip();
    // Shows again when this component owns the panel; a failure is logged, never raised.
    void RefreshTooltip();

    VantoEngine::UI::Text* GetLabel() const { return label; }
    void SetLabel(VantoEngine::UI::Text* value) { label = value; }
    scriptrt::String* GetTooltipText() const { return tooltipText; }
    void SetTooltipText(scriptrt::String* value) { tooltipText = value; }
    bool GetKeepTooltipOnDisable() const { return keepTooltipOnDisable; }
    void SetKeepTooltipOnDisable(bool value) { keepTooltipOnDisable = value; }
    MapModeFilter* GetMapModeFilter() const { return mapModeFilter; }
    void SetMapModeFilter(MapModeFilter* value) { mapModeFilter = value; }

    // Session shortcuts; each needs a current session.
    // The session's shown-nation reader.
    static ShownNationInfo* GetSelectedNation();
    static TooltipPanel* GetTooltipPanel();
    // The session's sound settings; none without a session or settings.
    static FloatSettings* GetSettings();
    // With the session's settings, the buttons, sliders and toggles below the object get their sounds.
    static void EquipSoundControls(VantoEngine::GameObject* root);
    // True without touch input; with it, the touch-tooltip option of the display settings.
    static bool AreTooltipsEnabled();
    // The session's fonts for every text of the subtree (UI texts unless meshTextOnly, then mesh texts);
    // nothing without a session.
    static void ApplySessionFont(VantoEngine::Transform* transform, bool meshTextOnly);
    // The session's UI font and material for the UI texts of this one object, in component order.
    static void ApplyUiFontToObject(VantoEngine::GameObject* gameObject, const GameSession& session);
    // Split at every line separator, empty pieces kept.
    static scriptrt::TypedArray<scriptrt::String*>* SplitLines(scriptrt::String* text);
    // value × 100 in the numeric format, in the percentage form.
    static scriptrt::String* FormatPercent(scriptrt::String* numericFormat, float value);
    // Sets the object's own active flag only when it differs; nothing for a missing object.
    static void SetActiveIfChanged(VantoEngine::GameObject* gameObject, bool active);
    // An instance of the prefab under the parent at its origin, unrotated, at unit scale, on the parent's
    // layer.
    static VantoEngine::GameObject* InstantiateChild(VantoEngine::Transform* parent, VantoEngine::GameObject* prefab);

private:
    static void ApplySessionFont(VantoEngine::Transform* transform, bool meshTextOnly, GameSession& session);
};
} // namespace Game
