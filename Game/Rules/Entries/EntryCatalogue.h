#pragma once

// Keyed catalogues of designer entries, each entry reached by its id through an index with one slot per
// module kind, and the holder that finds a catalogue's entries by key. The index is built when the scene
// wakes, where scene data is checked: an entry whose id has no slot is refused there, named, so that no
// later read runs past the index. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class CatalogueEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CatalogueEntry)
public:
    static CatalogueEntry* New(int32_t id, const char* textKey);

    int32_t id = 0;
    scriptrt::String* textKey = nullptr;
};

class EntryCatalogue : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EntryCatalogue)
public:
    int32_t key = 0;
    scriptrt::List<CatalogueEntry*>* entries = nullptr;

    void Awake();
    // One slot per module kind; each entry at the slot of its id, a later one of the same id in the
    // place of the earlier. An id without a slot is logged (catalogue, key and id) and left out.
    void BuildIndex();
    // None for an index outside the slots (or before the index is built), else the slot's entry.
    CatalogueEntry* Get(int32_t slot) const;
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_Index.size()); }

private:
    GameList<CatalogueEntry*> m_Index;
};

class EntryCatalogueSet : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EntryCatalogueSet)
public:
    static EntryCatalogueSet* New();

    scriptrt::List<EntryCatalogue*>* catalogues = nullptr;

    // A new list with the entries of the first catalogue of the key (empty when none has it): the
    // caller may change it without touching the catalogue.
    scriptrt::List<CatalogueEntry*>* FindEntries(int32_t key) const;
};
} // namespace Game
