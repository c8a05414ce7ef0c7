/*
 * Turns a catalogue's list of entries into an index by id and answers lookups from it. Awake
 * builds the index from the list; Get reads the index alone, so later changes to the list do not
 * show until BuildIndex runs again. FindEntries takes the other path and copies the list itself,
 * so it works on a catalogue that has not woken and also returns entries the index refused.
 */
#include "Game/Rules/Entries/EntryCatalogue.h"

#include <string>

#include "Game/Model/Base/GameLog.h"
#include "Game/Modules/ModuleKind.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
CatalogueEntry* CatalogueEntry::New(int32_t id, const char* textKey)
{
    auto* entry = static_cast<CatalogueEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->id = id;
    entry->textKey = scriptrt::StringNew(textKey);
    return entry;
}

void EntryCatalogue::Awake()
{
    BuildIndex();
}

void EntryCatalogue::BuildIndex()
{
    // Clearing every slot first makes a rebuild drop old entries and leaves null for kinds without
    // an entry. A null entries list ends here too, with all slots empty.
    m_Index.assign(kModuleKindCount, nullptr);
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
    {
        CatalogueEntry* entry = (*entries)[i];
        if (entry == nullptr)
            continue;
        // The test must come before the cast to size_t below, where an id of -3 would become a
        // huge index.
        if (!IsModuleKind(entry->id))
        {
            VantoEngine::GameObject* holder = get_gameObject();
            const std::string name = holder != nullptr ? scriptrt::StringToUTF8(holder->get_name()) : std::string();
            GameLog::Error("entry catalogue \"" + name + "\": key " + std::to_string(key) + ": entry id " +
                           std::to_string(entry->id) + " lies outside 0.." + std::to_string(kModuleKindCount - 1) +
                           "; the entry is refused");
            continue;
        }
        m_Index[static_cast<size_t>(entry->id)] = entry;
    }
}

CatalogueEntry* EntryCatalogue::Get(int32_t slot) const
{
    // Before BuildIndex the slot count is 0, so this turns away every slot, 0 included.
    if (slot < 0 || slot >= GetSlotCount())
        return nullptr;
    return m_Index[static_cast<size_t>(slot)];
}

EntryCatalogueSet* EntryCatalogueSet::New()
{
    auto* set = static_cast<EntryCatalogueSet*>(scriptrt::ObjectNew(StaticClass()));
    set->catalogues = scriptrt::List<EntryCatalogue*>::New();
    return set;
}

scriptrt::List<CatalogueEntry*>* EntryCatalogueSet::FindEntries(int32_t catalogueKey) const
{
    auto* found = scriptrt::List<CatalogueEntry*>::New();
    for (int32_t i = 0; catalogues != nullptr && i < catalogues->Count(); ++i)
    {
        EntryCatalogue* catalogue = (*catalogues)[i];
        if (!VantoEngine::IsAlive(catalogue) || catalogue->key != catalogueKey)
            continue;
        for (int32_t e = 0; catalogue->entries != nullptr && e < catalogue->entries->Count(); ++e)
            found->Add((*catalogue->entries)[e]);
        // The search ends at the first living catalogue of the key, even if its list is null or
        // empty; a later one with the same key is not consulted.
        break;
    }
    return found;
}

SCRIPTRT_CLASS(CatalogueEntry, "Game.dll", "Game", "CatalogueEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &CatalogueEntry::id);
    c.AddField("textKey", &CatalogueEntry::textKey);
}

SCRIPTRT_CLASS(EntryCatalogue, "Game.dll", "Game", "EntryCatalogue", VantoEngine::NovaBehaviour)
{
    c.AddField("key", &EntryCatalogue::key);
    c.AddField("entries", &EntryCatalogue::entries);
    c.AddMethod<&EntryCatalogue::Awake>("Awake");
}

SCRIPTRT_CLASS(EntryCatalogueSet, "Game.dll", "Game", "EntryCatalogueSet", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("catalogues", &EntryCatalogueSet::catalogues);
}
} // namespace Game
