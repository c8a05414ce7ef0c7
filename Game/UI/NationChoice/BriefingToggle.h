#pragma once

// One toggle of the briefing panel: the icon and title of a nation's briefing entry (or of the scenario's
// own briefing); switching it reports to the panel, which shows the texts of the toggle that is on.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
class Text;
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class BriefingEntry;
class NationBriefingPanel;
class NationDefinition;
class ScenarioDefinition;

class BriefingToggle : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BriefingToggle)
public:
    // Scene data.
    VantoEngine::UI::Toggle* toggle = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* label = nullptr;
    // State.
    BriefingEntry* entry = nullptr;
    NationDefinition* definition = nullptr;
    NationBriefingPanel* panel = nullptr;
    ScenarioDefinition* scenario = nullptr;

    // Engine message: the toggle's changes go to the panel.
    void Awake();
    void Init(BriefingEntry* shown, NationDefinition* of, NationBriefingPanel* owner, ScenarioDefinition* in);
    // The scenario's own toggle: the ending's icon and standing title.
    void InitScenario(NationBriefingPanel* owner, ScenarioDefinition* in);
    void OnValueChanged(bool isOn);

    bool IsShown();
    bool IsOn();
    void SetShown(bool shown);
};
} // namespace Game
