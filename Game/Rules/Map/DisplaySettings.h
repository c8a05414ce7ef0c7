#pragma once

// The screen-dependent display values the map view, the HUD and the settings screen read: the province
// overlay's alpha per map mode, a UI scale from a reference resolution, the small-screen test, the
// touch scale, the saved tooltips option and the plain-map switch. One per scene. Main thread only.

#include <cstdint>

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Rect.h"

namespace Game
{
// A map mode's factor of the overlay alpha.
class ModeAlphaFactor : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ModeAlphaFactor)
public:
    int32_t mode = 0;
    float factor = 0.4f;
};

// also called TouchLayoutSettings
class DisplaySettings : public VantoEngine::NovaBehaviour, public SceneSingleton<DisplaySettings>
{
    SCRIPTRT_MANAGED_CLASS(DisplaySettings)
public:
    // The player preference of the tooltips option (1 shown, 0 hidden).
    static constexpr const char* kShowTooltipsKey = "display.showTooltips";

    // Scene data.
    float baseAlpha = 0.4f;
    float plainModeAlpha = 0.4f;
    float touchAlphaBonus = 0.25f;
    scriptrt::List<ModeAlphaFactor*>* modeAlphaFactors = nullptr;
    float touchScale = 1.0f;
    float secondScale = 1.0f;
    float smallScreenInches = 7.0f;
    float referenceWidth = 800.0f;
    float referenceHeight = 600.0f;
    float thirdReference = 600.0f; // the touch layout's maximum height (GetTouchMaxHeight)
    VantoEngine::Rect designRect;
    VantoEngine::Object* designObject = nullptr;
    // The sea's water detail (0 basic, 1 standard, 2 full) the map is built with.
    int32_t waterDetail = 2;
    // State.
    bool plainMapMode = false;
    bool showTooltips = true;
    int32_t cachedMode = 0;
    float cachedAlpha = 1.0f;
    bool cachedPlainMode = true;
    bool smallScreen = false;
    float uiScale = 1.0f;

    // Touch input of the current session (none without one).
    static bool SessionUsesTouchInput();
    // Whether a display settings object exists and is in the plain-map mode, which the map's graphics
    // options ask before they apply a value.
    static bool InPlainMapMode();

    void Awake();

    float GetOverlayAlpha(int32_t mode);
    float GetUiScale() const { return uiScale; }
    bool IsSmallScreen() const { return smallScreen; }
    // TouchScale with touch input, else 1.
    float GetTouchScale() const;
    float GetSecondScale() const { return secondScale; }
    // Each at least 1.
    float GetReferenceWidth() const;
    float GetReferenceHeight() const;
    // The tallest a scenario event's popup grows with touch input.
    float GetTouchMaxHeight() const { return thirdReference; }
    VantoEngine::Rect GetDesignRect() const { return designRect; }
    VantoEngine::Object* GetDesignObject() const { return designObject; }
    void SetDesignObject(VantoEngine::Object* value) { designObject = value; }
    float GetBaseAlpha() const { return plainMapMode ? plainModeAlpha : baseAlpha; }
    bool IsPlainMapMode() const { return plainMapMode; }
    void SetPlainMapMode(bool on);
    void TogglePlainMapMode() { SetPlainMapMode(!plainMapMode); }
    // The map's graphic extras off (not saved), camera control taken away from the mouse, the effects'
    // world object hidden; leaving applies the saved options again and undoes the rest.
    void EnterPlainMapMode();
    void LeavePlainMapMode();

    // The touch layout's names for the tooltips option.
    bool GetShowTooltips() const { return showTooltips; }
    bool GetTouchTooltips() const { return showTooltips; }
    // Turning it off hides the shown tooltip panel.
    void SetShowTooltips(bool on);
    void SetTouchTooltips(bool on) { SetShowTooltips(on); }
    void SaveOptions();
};
} // namespace Game
