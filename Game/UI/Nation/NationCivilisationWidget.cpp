/*
 * Writes the primary civilisation's display name of the shown nation into the label, comparing it
 * with the present text first.
 */
#include "Game/UI/Nation/NationCivilisationWidget.h"

#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NationCivilisationWidget::Refresh()
{
    if (!ShowsNation(usePlayerNation) || !VantoEngine::IsAlive(label))
        return;
    // The nation is used unchecked here because ShowsNation has already returned true. A missing
    // civilisation or name becomes an empty string, so the label never receives null.
    const Civilisation* civilisation = GetNation()->GetPrimaryCivilisation();
    scriptrt::String* name = civilisation != nullptr && civilisation->displayName != nullptr ? civilisation->displayName
                                                                                             : scriptrt::StringNew("");
    if (!scriptrt::StringEquals(name, label->get_text()))
        label->set_text(name);
}

SCRIPTRT_CLASS(NationCivilisationWidget, "Game.dll", "Game", "NationCivilisationWidget", ShownNationWidget) {}
} // namespace Game
