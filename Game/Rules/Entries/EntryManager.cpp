/*
 * Creates entries and sub-items with their lists ready, and keeps track of the selected entry.
 * Construct makes the manager's list, which Select then searches without a null test, so it has to
 * exist by that time. Select stores its result before raising the event, so a listener that calls
 * GetSelected already gets the new value.
 */
#include "Game/Rules/Entries/EntryManager.h"

namespace Game
{
ManagerSubItem* ManagerSubItem::New(const char* text, int32_t value)
{
    auto* item = static_cast<ManagerSubItem*>(scriptrt::ObjectNew(StaticClass()));
    item->text = scriptrt::StringNew(text);
    item->value = value;
    return item;
}

ManagerEntry* ManagerEntry::New(const char* name)
{
    auto* entry = static_cast<ManagerEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->name = scriptrt::StringNew(name);
    entry->arguments = scriptrt::List<scriptrt::ManagedObject*>::New();
    entry->subItems = scriptrt::List<ManagerSubItem*>::New();
    return entry;
}

void EntryManager::Construct()
{
    entries = scriptrt::List<ManagerEntry*>::New();
}

void EntryManager::Select(ManagerEntry* entry)
{
    bool listed = false;
    // Entries are matched by pointer, so another entry with the same name does not count as
    // listed. A null entry skips the loop.
    for (int32_t i = 0; entry != nullptr && i < entries->Count() && !listed; ++i)
        listed = (*entries)[i] == entry;
    // An unlisted entry clears the earlier selection instead of keeping it.
    selected = listed ? entry : nullptr;
    // Raised on every call, also with null or when the same entry is selected again.
    Selected.Raise(selected);
}

SCRIPTRT_CLASS(ManagerSubItem, "Game.dll", "Game", "ManagerSubItem", scriptrt::ManagedObject)
{
    c.AddField("text", &ManagerSubItem::text);
    c.AddField("value", &ManagerSubItem::value);
}

SCRIPTRT_CLASS(ManagerEntry, "Game.dll", "Game", "ManagerEntry", scriptrt::ManagedObject)
{
    using Self = ManagerEntry;
    c.AddField("name", &Self::name);
    c.AddField("descriptionFormat", &Self::descriptionFormat);
    c.AddField("arguments", &Self::arguments);
    c.AddField("first", &Self::first);
    c.AddField("second", &Self::second);
    c.AddField("count", &Self::count);
    c.AddField("fourth", &Self::fourth);
    c.AddField("fifth", &Self::fifth);
    c.AddField("flag", &Self::flag);
    c.AddField("subItems", &Self::subItems);
}

SCRIPTRT_CLASS(EntryManager, "Game.dll", "Game", "EntryManager", VantoEngine::NovaBehaviour)
{
    using Self = EntryManager;
    c.AddField("entries", &Self::entries);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
