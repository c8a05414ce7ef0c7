/*
 * Ties one row's toggle to one option of a nation: a change to on writes the option to the nation,
 * and a hover shows the stored name. The option and nation fields must be filled from outside;
 * this code only reads them.
 */
#include "Game/UI/Nation/NationOptionToggle.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationOption.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void NationOptionToggle::SetUp()
{
    // The chooser gave the row its option's name before the row first woke; the base would put the
    // (absent) tooltip key's text in its place.
    scriptrt::String* name = tooltipText;
    NationComponent::SetUp();
    if (ScreenText::IsNullOrEmpty(tooltipText))
        tooltipText = name;
    toggle = GetComponent<VantoEngine::UI::Toggle>();
}

bool NationOptionToggle::FillTooltip()
{
    if (ScreenText::IsNullOrEmpty(tooltipText))
        return false;
    // Fetched after the text check, so a row without a name does not need a tooltip panel.
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(tooltipText, nullptr, false);
    return true;
}

void NationOptionToggle::OnToggleChanged()
{
    // A change to off is ignored, since another row or the chooser decides what follows; an option
    // already active is not set again.
    if (VantoEngine::IsAlive(toggle) && toggle->get_isOn() && Nation::IsAlive(nation) &&
        nation->GetActiveOption() != option)
        nation->SetActiveOption(option);
}

SCRIPTRT_CLASS(NationOptionToggle, "Game.dll", "Game", "NationOptionToggle", NationComponent)
{
    c.AddField("icon", &NationOptionToggle::icon);
    c.AddField("toggle", &NationOptionToggle::toggle);
    c.AddField("option", &NationOptionToggle::option);
    c.AddField("nation", &NationOptionToggle::nation);
    c.AddMethod<&NationOptionToggle::OnToggleChanged>("OnToggleChanged");
}
} // namespace Game
