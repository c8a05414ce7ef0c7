#pragma once

// What follows the player's switch of the programs feature: the options row that shows the switch and
// toggles it (the choice kept in the preferences, 1 off and 0 on), the pulsing marker on the button that
// opens the programs window, which draws attention to the pack's changes the player has not looked at
// (opening the window acknowledges them, so a change made while it is open starts nothing), and the
// hider of objects that have no use while the feature is off or the pack is not applied. Main thread only.

#include <cstdint>

#include "Game/UI/Notifications/BlinkingGraphic.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ProgramsAttentionBlinker : public BlinkingGraphic
{
    SCRIPTRT_MANAGED_CLASS(ProgramsAttentionBlinker)
public:
    // The pack applied, there, and not switched off.
    static bool IsFeatureAvailable();

    void Start();
    void Update();
    // The base's stop, then the pack's changed flag cleared.
    void StopBlinking() override;
};

class UnavailableHider : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(UnavailableHider)
public:
    void Start();
};

class ContentPackSwitchRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ContentPackSwitchRow)
public:
    static constexpr int32_t kProgramsBit = 1;

    // Scene data.
    int32_t featureBit = kProgramsBit;
    scriptrt::String* offKey = nullptr;
    scriptrt::String* onKey = nullptr;
    // Active while the feature is switched off.
    VantoEngine::GameObject* indicator = nullptr;
    VantoEngine::UI::Text* label = nullptr;

    void Awake();
    void OnEnable() { Refresh(); }
    void Refresh();
    // The preference read (0 written, the feature on, when there is none).
    void LoadPreference();
    void ShowIndicator(bool switchedOff);
    void UpdateLabel();
    void Toggle();
};
} // namespace Game
