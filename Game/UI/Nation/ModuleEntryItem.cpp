/*
 * Puts either a stat line or an effect's text into a single label and answers whether there is
 * something to show. Both show methods store their argument and clear the field of the other kind,
 * even when they answer false, so at most one of the two fields is set. On false the label keeps
 * its old text, so the caller has to hide the item.
 */
#include "Game/UI/Nation/ModuleEntryItem.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModuleEffect.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ShowText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label) && !scriptrt::StringEquals(label->get_text(), text))
        label->set_text(text);
}
} // namespace

bool ModuleEntryItem::ShowEntry(ModuleStat* value)
{
    entry = value;
    effect = nullptr;
    if (value == nullptr || value->hidden)
        return false;
    // A line without a display name of its own is named by its key's text.
    scriptrt::String* name = value->displayName != nullptr && value->displayName->Length() != 0
                                 ? value->displayName
                                 : TextTable::LookUp(value->nameKey);
    // Name and value are joined by one space: the name "A" with the value text "1" reads "A 1".
    ShowText(label, scriptrt::StringConcat(scriptrt::StringConcat(name, scriptrt::StringNew(" ")), value->valueText));
    return true;
}

bool ModuleEntryItem::ShowEffect(NationModuleEffect* value, Nation* focused, Province* selected)
{
    static_cast<void>(focused);
    static_cast<void>(selected);
    effect = value;
    entry = nullptr;
    if (value == nullptr || value->text == nullptr || value->text->Length() == 0)
        return false;
    ShowText(label, value->text);
    return true;
}

SCRIPTRT_CLASS(ModuleEntryItem, "Game.dll", "Game", "ModuleEntryItem", NationComponent) {}
} // namespace Game
