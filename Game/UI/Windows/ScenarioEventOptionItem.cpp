/*
 * One option row of a scenario event popup: it shows its option's title and hands a click back to
 * the popup that owns it.
 */
#include "Game/UI/Windows/ScenarioEventOptionItem.h"

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/UI/Windows/ScenarioEventPopup.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"

namespace Game
{
void ScenarioEventOptionItem::Refresh()
{
    // A row without an option passes null as its text, so no earlier title stays behind.
    if (VantoEngine::IsAlive(label))
        label->set_text(option != nullptr ? option->stageTitle : nullptr);
    // The grid is only flagged here, once the label has its new text.
    if (VantoEngine::IsAlive(ownerWindow) && VantoEngine::IsAlive(ownerWindow->grid))
        ownerWindow->grid->repositionNow = true;
}

void ScenarioEventOptionItem::OnClick()
{
    // Refresh tolerates a missing window, but a click requires one.
    Checked::Ref(ownerWindow, "the option's window").ChooseOption(option);
}

SCRIPTRT_CLASS(ScenarioEventOptionItem, "Game.dll", "Game", "ScenarioEventOptionItem", VantoEngine::NovaBehaviour)
{
    c.AddField("label", &ScenarioEventOptionItem::label);
    c.AddField("ownerWindow", &ScenarioEventOptionItem::ownerWindow);
    c.AddMethod<&ScenarioEventOptionItem::OnClick>("OnClick");
}
} // namespace Game
