/*
 * Turns one action definition into a row of two texts, or hides the row and answers false when the
 * definition is null or a hidden action.
 */
#include "Game/UI/Projects/ActionEffectRow.h"

#include <string>

#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
bool ActionEffectRow::IsListed(const NationActionDefinition* definition)
{
    return definition != nullptr && !ActionMessageItem::IsHiddenAction(definition);
}

bool ActionEffectRow::Show(NationActionDefinition* definition, Nation* /*nation*/, bool numberDisplay, int32_t number,
                           int32_t /*value*/)
{
    if (!IsListed(definition))
    {
        // Only hiding happens here: the true path leaves the active state as it was, so a row
        // hidden earlier has to be activated by its caller.
        get_gameObject()->SetActive(false);
        return false;
    }
    // The number needs both the display flag and a value above zero: "Trade" with 3 reads "Trade
    // (3)", with 0 just "Trade".
    if (VantoEngine::IsAlive(nameText))
        nameText->set_text(numberDisplay && number > 0
                               ? ScreenText::Fill(kNumberFormat, ScreenText::Chars(definition->name),
                                                  ScreenText::Utf16(std::to_string(number)))
                               : definition->name);
    if (VantoEngine::IsAlive(valueText))
        valueText->set_text(definition->FormatValueText());
    return true;
}

SCRIPTRT_CLASS(ActionEffectRow, "Game.dll", "Game", "ActionEffectRow", VantoEngine::NovaBehaviour)
{
    using Self = ActionEffectRow;
    c.AddField("nameText", &Self::nameText);
    c.AddField("valueText", &Self::valueText);
}
} // namespace Game
