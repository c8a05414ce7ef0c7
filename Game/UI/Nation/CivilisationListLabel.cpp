/*
 * Writes the civilisation names found through a nation's shared traits into one label. Refresh
 * gathers the distinct names first and joins them afterwards, so the label is set once, with the
 * whole text.
 */
#include "Game/UI/Nation/CivilisationListLabel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void CivilisationListLabel::Refresh()
{
    if (!ShowsNation(usePlayerNation) || !VantoEngine::IsAlive(label))
        return;
    const NationDefinition* definition = GetNation()->GetDefinition();
    std::vector<std::u16string> names;
    if (definition != nullptr)
        for (const NamedDefinition* trait : definition->GetSharedTraitList())
        {
            // A null trait, or one without a civilisation, adds no line.
            const Civilisation* civilisation = trait != nullptr ? trait->GetCivilisation() : nullptr;
            if (civilisation == nullptr)
                continue;
            std::u16string name(ScreenText::Chars(civilisation->displayName));
            // Duplicates are judged by the shown name, not by the object: two civilisations with
            // the same display name share one line.
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
    std::u16string text;
    for (const std::u16string& name : names)
    {
        // The break goes before a name, so the text never ends in an empty line: A and B give
        // "A\nB".
        if (!text.empty())
            text.push_back(u'\n');
        text += name;
    }
    label->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
}

SCRIPTRT_CLASS(CivilisationListLabel, "Game.dll", "Game", "CivilisationListLabel", ShownNationWidget) {}
} // namespace Game
