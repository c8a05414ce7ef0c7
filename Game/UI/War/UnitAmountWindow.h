#pragma once

// The slider window of the deployment panel: one unit type's committed amount between its locked
// minimum and the possible maximum, the war notice's presets as shortcuts, and one of the clock's holds
// taken while it is up when the panel asks for that. One window in the scene serves every type. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Slider;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class AllocationPreset;
class UnitDeploymentPanel;
class UnitType;

class UnitAmountWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(UnitAmountWindow)
public:
    // Scene data.
    VantoEngine::UI::Slider* slider = nullptr;
    VantoEngine::UI::Text* valueText = nullptr;
    VantoEngine::UI::Text* lockedText = nullptr;
    // The preset button's caption: the name of the preset its next press applies.
    VantoEngine::UI::Text* presetLabel = nullptr;
    scriptrt::String* titleKey = nullptr;
    // State.
    UnitType* unitType = nullptr;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t current = 0;
    int32_t initial = 0;
    int32_t delta = 0;
    UnitDeploymentPanel* panel = nullptr;
    scriptrt::String* title = nullptr;
    int32_t presetIndex = 1;
    scriptrt::List<AllocationPreset*>* presets = nullptr;

    void Open(UnitType* type, int32_t initialAmount, int32_t minimumAmount, int32_t maximumAmount, int32_t locked,
              bool pauses);
    void OnSliderChanged();
    void SetFraction(float fraction);
    void ApplyPreset();
    // The panel applies the change, then the window hides.
    void Confirm();
    void OnHiding() override;
    bool CanSlide() const { return minimum != maximum; }
    // The war notice's presets, taken on first use only.
    void LoadPresets();
    UnitDeploymentPanel* GetPanel() const { return panel; }
    void SetPanel(UnitDeploymentPanel* value) { panel = value; }

    // minimum + the slider's share of the range, rounded half to even.
    static int32_t AmountAt(float fraction, int32_t low, int32_t high);

private:
    void UpdateTexts();
    void AdvancePreset();
    void ShowCurrentPreset();
};
} // namespace Game
