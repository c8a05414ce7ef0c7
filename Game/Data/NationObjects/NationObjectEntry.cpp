/*
 * Makes configuration entries and registers their two key lists as serialized fields.
 */
#include "Game/Data/NationObjects/NationObjectEntry.h"

namespace Game
{
// Entries made here start with empty lists, not null ones; the manager's key copying accepts both.
NationObjectEntry* NationObjectEntry::New()
{
    auto* entry = static_cast<NationObjectEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->firstKeys = scriptrt::List<scriptrt::String*>::New();
    entry->secondKeys = scriptrt::List<scriptrt::String*>::New();
    return entry;
}

SCRIPTRT_CLASS(NationObjectEntry, "Game.dll", "Game", "NationObjectEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("firstKeys", &NationObjectEntry::firstKeys);
    c.AddField("secondKeys", &NationObjectEntry::secondKeys);
}
} // namespace Game
