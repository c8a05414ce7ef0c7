#pragma once

// The province level records the session's province manager keeps: the scene's levels linked in their
// order into one chain (each level's name read from its text key), and one record per listed province
// the world knows, at the chain's first level. The map hears when the records are made, replaced or
// dropped (every label's level marker bound again) and when a chain is completed (its marker
// refreshed); headless, nobody listens. Saved as each record's province key and level index. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Province;
class ProvinceLevel;
class ProvinceLevelRecord;
class StateHash;
class WorldRegistry;

class ProvinceLevelRecords;

// What the map does when the records change.
struct ProvinceLevelScreens
{
    void (*bindAll)(ProvinceLevelRecords* records) = nullptr; // null: the records are gone
    void (*changed)(ProvinceLevelRecord* record) = nullptr;
};

// A saved record: its province key and the index of its level in the chain (-1: no level).
struct SavedProvinceLevel
{
    scriptrt::String* provinceKey = nullptr;
    int32_t level = -1;
};

class ProvinceLevelSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceLevelSaveData)
public:
    static ProvinceLevelSaveData* New();
    // Null when it cannot be read or a level index lies outside the chain of `levelCount` levels (any
    // index of 0 or more is taken with a count below 0: no chain to check against).
    static ProvinceLevelSaveData* Read(BinaryReader& reader, int32_t levelCount);

    GameList<SavedProvinceLevel> records;
};

class ProvinceLevelRecords : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceLevelRecords)
public:
    static ProvinceLevelScreens Screens;

    // The chain linked from the levels (null entries skipped) and a record for each key the registry
    // finds (AddRecord).
    static ProvinceLevelRecords* New(scriptrt::List<ProvinceLevel*>* levels, scriptrt::List<scriptrt::String*>* keys,
                                     const WorldRegistry* registry);
    // A record of the province at the chain's first level; the province's record it has one already,
    // null without a province or a level.
    ProvinceLevelRecord* AddRecord(Province* province);
    // The records' count, then per record its province key and level index; a count of 0 without
    // records.
    static void Write(BinaryWriter& writer, const ProvinceLevelRecords* records);

    ProvinceLevelRecord* Find(const Province* province) const;
    const GameList<ProvinceLevelRecord*>& GetRecords() const { return records; }
    int32_t GetLevelCount() const { return static_cast<int32_t>(levels.size()); }
    int32_t IndexOf(const ProvinceLevel* level) const;
    ProvinceLevel* LevelAt(int32_t index) const;

    // Each saved record's level given to the record of its province; saved provinces without a record
    // are left out, records the save does not name keep theirs. The map binds again.
    void Apply(const ProvinceLevelSaveData& saved);
    // The map binds every label again (after the records were made or loaded).
    void Announce();
    // The records dropped; the map lets go of them.
    void Clear();
    // A record's chain was completed.
    void OnLevelChanged(ProvinceLevelRecord* record);
    // The records in order: province key and level index.
    void AddToStateHash(StateHash& hash) const;

private:
    GameList<ProvinceLevel*> levels;
    GameList<ProvinceLevelRecord*> records;
};
} // namespace Game
