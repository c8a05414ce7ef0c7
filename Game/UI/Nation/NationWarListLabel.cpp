/*
 * Builds one line of text per war of the shown nation and shows or hides the label with it.
 * Refresh decides on visibility, ListText walks the wars and EnemyName picks the name.
 */
#include "Game/UI/Nation/NationWarListLabel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The bloc goes before the nation's own definition; with neither, the name is empty.
std::u16string_view EnemyName(const Nation& enemy)
{
    if (const Bloc* bloc = enemy.GetBloc())
        return ScreenText::Chars(bloc->GetName());
    const NationDefinition* definition = enemy.GetDefinition();
    return definition != nullptr ? ScreenText::Chars(definition->displayName) : std::u16string_view();
}
} // namespace

std::u16string NationWarListLabel::ListText(Nation& nation, std::u16string_view lineText)
{
    std::u16string list;
    for (const War* war : nation.GetWars())
    {
        if (war == nullptr)
            continue;
        // The side that is not this nation. With the line text "War" and enemies A and B, the list
        // reads "War: A", then "War: B".
        const Nation* enemy = war->GetAttacker() == &nation ? war->GetDefender() : war->GetAttacker();
        list += lineText;
        list += kSeparator;
        if (enemy != nullptr)
            list += EnemyName(*enemy);
        list.push_back(u'\n');
    }
    return list;
}

void NationWarListLabel::Refresh()
{
    // This check is what allows GetNation to be used below without a null test.
    if (!ShowsNation(usePlayerNation) || !VantoEngine::IsAlive(label))
        return;
    Nation* nation = GetNation();
    if (!nation->IsAtWar())
    {
        label->get_gameObject()->SetActive(false);
        return;
    }
    const std::u16string text = ListText(*nation, ScreenText::Chars(TextTable::LookUp(kLineKey)));
    label->set_text(scriptrt::StringNewUTF16(text.data(), text.size()));
    // Activated last, so the label never reappears with its old text.
    label->get_gameObject()->SetActive(true);
}

SCRIPTRT_CLASS(NationWarListLabel, "Game.dll", "Game", "NationWarListLabel", ShownNationWidget) {}
} // namespace Game
