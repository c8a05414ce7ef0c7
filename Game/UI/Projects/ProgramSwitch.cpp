/*
 * Connects the content pack's state to the interface. ContentPack holds both the switch and the
 * changed flag; the components here read them and keep no copy. The blinker polls the changed flag
 * each frame and clears it when it stops, the hider tests availability once at its start, and the
 * switch row flips the switch and then redraws its indicator and label from the new state.
 */
#include "Game/UI/Projects/ProgramSwitch.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
bool ProgramsAttentionBlinker::IsFeatureAvailable()
{
    return ContentPack::IsFeatureAvailable();
}

void ProgramsAttentionBlinker::Start()
{
    // Calls the base version by name because the override would also clear the pack's changed
    // flag, and a change made before this start would then never blink.
    BlinkingGraphic::StopBlinking();
    if (!IsFeatureAvailable())
        get_gameObject()->SetActive(false);
}

void ProgramsAttentionBlinker::Update()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = panels != nullptr ? panels->GetProgramsWindow() : nullptr;
    // Only a window that exists and is closed lets the marker blink. Otherwise a pending change is
    // acknowledged through the override, which clears the flag, so that branch runs once per
    // change.
    if (VantoEngine::IsAlive(window) && !window->IsShown())
    {
        if (ContentPack::HasChanged())
            StartBlinking();
    }
    else if (ContentPack::HasChanged())
        StopBlinking();
    // Unscaled time keeps the pulse running while game time is slowed or stopped.
    UpdateBlink(VantoEngine::Time::get_unscaledDeltaTime());
}

void ProgramsAttentionBlinker::StopBlinking()
{
    BlinkingGraphic::StopBlinking();
    ContentPack::SetChanged(false);
}

void UnavailableHider::Start()
{
    // Tested in Start alone, so a later toggle of the switch does not change this object.
    if (!ProgramsAttentionBlinker::IsFeatureAvailable())
        get_gameObject()->SetActive(false);
}

void ContentPackSwitchRow::Awake()
{
    offKey = TextKeyOr(offKey, Keys::kProgramsSwitchOffKey);
    onKey = TextKeyOr(onKey, Keys::kProgramsSwitchOnKey);
}

void ContentPackSwitchRow::Refresh()
{
    if (featureBit != kProgramsBit)
        return;
    // The preference has to be loaded before the indicator and the label, since both read the
    // switch state it sets.
    LoadPreference();
    ShowIndicator(ContentPack::IsSwitchedOff());
    UpdateLabel();
}

void ContentPackSwitchRow::LoadPreference()
{
    ContentPack::LoadSwitchPreference();
}

void ContentPackSwitchRow::ShowIndicator(bool switchedOff)
{
    NationComponent::SetActiveIfChanged(indicator, switchedOff);
}

void ContentPackSwitchRow::UpdateLabel()
{
    // The fallback keys are applied here again, so the label does not depend on Awake having run.
    if (VantoEngine::IsAlive(label))
        label->set_text(TextTable::LookUp(ContentPack::IsSwitchedOff() ? TextKeyOr(offKey, Keys::kProgramsSwitchOffKey)
                                                                       : TextKeyOr(onKey, Keys::kProgramsSwitchOnKey)));
}

void ContentPackSwitchRow::Toggle()
{
    ContentPack::ToggleSwitch();
    ShowIndicator(ContentPack::IsSwitchedOff());
    UpdateLabel();
}

SCRIPTRT_CLASS(ProgramsAttentionBlinker, "Game.dll", "Game", "ProgramsAttentionBlinker", BlinkingGraphic)
{
    c.AddMethod<&ProgramsAttentionBlinker::Start>("Start");
    c.AddMethod<&ProgramsAttentionBlinker::Update>("Update");
}

SCRIPTRT_CLASS(UnavailableHider, "Game.dll", "Game", "UnavailableHider", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&UnavailableHider::Start>("Start");
}

SCRIPTRT_CLASS(ContentPackSwitchRow, "Game.dll", "Game", "ContentPackSwitchRow", VantoEngine::NovaBehaviour)
{
    c.AddField("featureBit", &ContentPackSwitchRow::featureBit);
    c.AddField("offKey", &ContentPackSwitchRow::offKey);
    c.AddField("onKey", &ContentPackSwitchRow::onKey);
    c.AddField("indicator", &ContentPackSwitchRow::indicator);
    c.AddField("label", &ContentPackSwitchRow::label);
    c.AddMethod<&ContentPackSwitchRow::Awake>("Awake");
    c.AddMethod<&ContentPackSwitchRow::OnEnable>("OnEnable");
    c.AddMethod<&ContentPackSwitchRow::Toggle>("Toggle");
}
} // namespace Game
