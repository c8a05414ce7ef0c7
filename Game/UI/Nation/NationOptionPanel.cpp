/*
 * Turns a click on an entry into a choice number by the entry's position in the list, and sends
 * each choice through Apply, which checks the nation before it acts.
 */
#include "Game/UI/Nation/NationOptionPanel.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Nation/OptionEntry.h"

namespace Game
{
void NationOptionPanel::SetOptions(Nation* shown, scriptrt::List<OptionEntry*>* options)
{
    nation = shown;
    entries = options;
}

OptionEntry* NationOptionPanel::EntryAt(int32_t index) const
{
    return entries != nullptr && index >= 0 && index < entries->Count() ? (*entries)[index] : nullptr;
}

void NationOptionPanel::OnOptionClicked(OptionEntry* entry)
{
    // EntryAt gives null for a missing slot, so without this return a null entry would match an
    // empty slot 0 and apply choice 0.
    if (entry == nullptr)
        return;
    if (entry == EntryAt(0))
        OnFirstChoice();
    else if (entry == EntryAt(kEntryCount - 1))
        OnSecondChoice();
    else if (entry == EntryAt(1) || entry == EntryAt(2) || entry == EntryAt(3))
        OnNumberedChoice(entry->choiceId);
}

void NationOptionPanel::OnFirstChoice()
{
    Apply(0, false);
}

void NationOptionPanel::OnSecondChoice()
{
    Apply(1, true);
}

void NationOptionPanel::OnNumberedChoice(int32_t choice)
{
    Apply(choice, true);
}

void NationOptionPanel::Apply(int32_t choice, bool resumeClock)
{
    // Returning first leaves the clock's hold and the panel as they are.
    if (!Nation::IsAlive(nation) || !nation->HasPendingChoice())
        return;
    if (resumeClock)
        ReleaseClock();
    nation->ApplyPendingChoice(choice);
    Hide();
}

SCRIPTRT_CLASS(NationOptionPanel, "Game.dll", "Game", "NationOptionPanel", GameWindowBase) {}
} // namespace Game
