/*
 * Creates, copies and localizes the lines listed with an objective. A new line starts with empty
 * texts, designer data or a copy fills the registered fields, and Localize then derives the
 * display text and, for a linked line, replaces the number too. Localize can run again, since it
 * starts from the text key each time.
 */
#include "Game/Rules/Objectives/ObjectiveEntry.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ObjectiveEntry* ObjectiveEntry::New()
{
    auto* entry = static_cast<ObjectiveEntry*>(scriptrt::ObjectNew(StaticClass()));
    // One empty string object serves all four texts, so none of them is null after creation.
    entry->textKey = scriptrt::StringNew("");
    entry->displayText = entry->textKey;
    entry->secondText = entry->textKey;
    entry->registryKey = entry->textKey;
    return entry;
}

ObjectiveEntry* ObjectiveEntry::Copy(const ObjectiveEntry& other)
{
    // Starting from New leaves linkedEntry null. The texts are copied as pointers, so both entries
    // refer to the same string objects.
    ObjectiveEntry* entry = New();
    entry->flag1 = other.flag1;
    entry->number = other.number;
    entry->flag2 = other.flag2;
    entry->textKey = other.textKey;
    entry->displayText = other.displayText;
    entry->flag3 = other.flag3;
    entry->secondText = other.secondText;
    entry->linked = other.linked;
    entry->registryKey = other.registryKey;
    entry->flag4 = other.flag4;
    entry->amount = other.amount;
    return entry;
}

void ObjectiveEntry::Localize(const ItemRegistry* registry)
{
    // Set before the link is tried, so each early return below still leaves a display text. A null
    // key is looked up as an empty one.
    displayText = TextTable::LookUp(textKey != nullptr ? textKey : scriptrt::StringNew(""));
    if (!linked || registryKey == nullptr || registryKey->Length() == 0 || registry == nullptr)
        return;
    NationItemEntry* mirrored = registry->AddEntry(registryKey);
    if (mirrored == nullptr)
        return;
    linkedEntry = mirrored;
    // Overwrites the designer's number: a line with number 5 linked to an entry with identifier 12
    // ends with 12, and a later Copy carries the 12.
    number = mirrored->GetIdentifier();
    displayText = mirrored->GetDisplayName();
}

SCRIPTRT_CLASS(ObjectiveEntry, "Game.dll", "Game", "ObjectiveEntry", scriptrt::ManagedObject)
{
    // displayText and linkedEntry are not registered, as Localize works them out.
    c.Serializable();
    c.AddField("flag1", &ObjectiveEntry::flag1);
    c.AddField("number", &ObjectiveEntry::number);
    c.AddField("flag2", &ObjectiveEntry::flag2);
    c.AddField("textKey", &ObjectiveEntry::textKey);
    c.AddField("flag3", &ObjectiveEntry::flag3);
    c.AddField("secondText", &ObjectiveEntry::secondText);
    c.AddField("linked", &ObjectiveEntry::linked);
    c.AddField("registryKey", &ObjectiveEntry::registryKey);
    c.AddField("flag4", &ObjectiveEntry::flag4);
    c.AddField("amount", &ObjectiveEntry::amount);
}
} // namespace Game
