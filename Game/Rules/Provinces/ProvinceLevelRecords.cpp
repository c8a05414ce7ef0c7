/*
 * Builds the chain of levels and one record per province, and carries the records' levels through
 * saves, hashes and screens. New links the levels before it adds records, because each record
 * starts at the first level. A level is saved as its position in the list, and a province by its
 * key. Loading has two steps: Read checks the bytes into plain data without touching any record,
 * then Apply sets the levels and announces them once.
 */
#include "Game/Rules/Provinces/ProvinceLevelRecords.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Provinces/ProvinceLevel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A text of at least one byte and an integer.
constexpr size_t kSavedProvinceLevelBytes = 1 + 4;

// Without a text key the name given in code stays. With a key but no live text table, the key
// itself is shown.
scriptrt::String* ProvinceLevelName(const ProvinceLevel* level)
{
    if (level->textKey == nullptr)
        return level->name;
    TextTable* texts = TextTable::GetInstance();
    return VantoEngine::IsAlive(texts) ? texts->Get(level->textKey) : level->textKey;
}
} // namespace

// Shared by all instances; either hook may be unset, so each use tests it first.
ProvinceLevelScreens ProvinceLevelRecords::Screens;

ProvinceLevelSaveData* ProvinceLevelSaveData::New()
{
    return static_cast<ProvinceLevelSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

// Returns null and leaves the reader failed on bad input, so no partly read data gets out. A
// negative levelCount lifts the upper limit on levels.
ProvinceLevelSaveData* ProvinceLevelSaveData::Read(BinaryReader& reader, int32_t levelCount)
{
    ProvinceLevelSaveData* data = New();
    const int32_t count = reader.ReadInt32();
    // Bounds the count before the loop by the smallest size a record can have: 50 bytes left allow
    // at most 10 records. The sign is tested before the cast, which would turn a negative count
    // into a huge one.
    if (reader.Failed() || count < 0 || static_cast<size_t>(count) > reader.Remaining() / kSavedProvinceLevelBytes)
    {
        reader.MarkFailed();
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        SavedProvinceLevel saved;
        saved.provinceKey = reader.ReadText();
        saved.level = reader.ReadInt32();
        // -1 is accepted because Write stores it for a level that is not in the list. With 4
        // levels the valid values run from -1 to 3.
        if (saved.level < -1 || (levelCount >= 0 && saved.level >= levelCount))
            reader.MarkFailed();
        if (reader.Failed())
            return nullptr;
        data->records.push_back(saved);
    }
    return data;
}

ProvinceLevelRecords* ProvinceLevelRecords::New(scriptrt::List<ProvinceLevel*>* levels,
                                                scriptrt::List<scriptrt::String*>* keys, const WorldRegistry* registry)
{
    auto* made = static_cast<ProvinceLevelRecords*>(scriptrt::ObjectNew(StaticClass()));
    ProvinceLevel* preceding = nullptr;
    for (int32_t i = 0; levels != nullptr && i < levels->Count(); ++i)
    {
        ProvinceLevel* level = (*levels)[i];
        // Skipped entries take no position, so saved indexes count only the levels kept: in a list
        // of A, null, B, the index of B is 1.
        if (level == nullptr)
            continue;
        level->name = ProvinceLevelName(level);
        // Clears a link left from an earlier build, so the last level truly ends the chain.
        level->next = nullptr;
        if (preceding != nullptr)
            preceding->next = level;
        preceding = level;
        made->levels.push_back(level);
    }
    for (int32_t i = 0; registry != nullptr && keys != nullptr && i < keys->Count(); ++i)
        made->AddRecord(registry->FindProvince((*keys)[i]));
    return made;
}

// Asking again for the same province returns its present record with its level untouched, so
// repeated keys make no second record. Without levels there is nothing to start from, and none is
// made.
ProvinceLevelRecord* ProvinceLevelRecords::AddRecord(Province* province)
{
    if (province == nullptr || levels.empty())
        return nullptr;
    if (ProvinceLevelRecord* existing = Find(province))
        return existing;
    ProvinceLevelRecord* record = ProvinceLevelRecord::New(province, levels.front());
    record->keeper = this;
    records.push_back(record);
    return record;
}

void ProvinceLevelRecords::Write(BinaryWriter& writer, const ProvinceLevelRecords* records)
{
    if (records == nullptr)
    {
        // No records are written as a count of zero, which Read takes as an empty list.
        writer.WriteInt32(0);
        return;
    }
    writer.WriteInt32(static_cast<int32_t>(records->records.size()));
    for (const ProvinceLevelRecord* record : records->records)
    {
        // The key is read without a null test because AddRecord turns away a null province.
        writer.WriteText(record->GetProvince()->GetKey());
        writer.WriteInt32(records->IndexOf(record->GetLevel()));
    }
}

ProvinceLevelRecord* ProvinceLevelRecords::Find(const Province* province) const
{
    for (ProvinceLevelRecord* record : records)
        if (record->GetProvince() == province)
            return record;
    return nullptr;
}

int32_t ProvinceLevelRecords::IndexOf(const ProvinceLevel* level) const
{
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == level)
            return static_cast<int32_t>(i);
    return -1;
}

ProvinceLevel* ProvinceLevelRecords::LevelAt(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < levels.size() ? levels[static_cast<size_t>(index)] : nullptr;
}

// Entries are matched by province key, so their order need not be that of the records. A record
// without an entry, or whose entry has no level at its index (such as -1), keeps the level it has;
// if a key occurs twice, the last usable entry wins.
void ProvinceLevelRecords::Apply(const ProvinceLevelSaveData& saved)
{
    for (const SavedProvinceLevel& entry : saved.records)
        for (ProvinceLevelRecord* record : records)
            if (ProvinceLevel* level = LevelAt(entry.level);
                level != nullptr && scriptrt::StringEquals(record->GetProvince()->GetKey(), entry.provinceKey))
                record->level = level;
    Announce();
}

void ProvinceLevelRecords::Announce()
{
    if (Screens.bindAll != nullptr)
        Screens.bindAll(this);
}

// Records may still be held elsewhere, so each is cut from this keeper first; completing such a
// chain later reports to no one. The levels stay, and the screens are bound to nothing.
void ProvinceLevelRecords::Clear()
{
    for (ProvinceLevelRecord* record : records)
        record->keeper = nullptr;
    records.clear();
    if (Screens.bindAll != nullptr)
        Screens.bindAll(nullptr);
}

// Reached from a completed chain, after the record has moved, so the hook sees the new level.
void ProvinceLevelRecords::OnLevelChanged(ProvinceLevelRecord* record)
{
    if (Screens.changed != nullptr)
        Screens.changed(record);
}

// Uses the same keys, indexes and order as Write. Positions stand in for the level pointers, which
// would differ from run to run.
void ProvinceLevelRecords::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(static_cast<int64_t>(records.size()));
    for (const ProvinceLevelRecord* record : records)
    {
        hash.AddText(record->GetProvince()->GetKey());
        hash.AddInt(IndexOf(record->GetLevel()));
    }
}

SCRIPTRT_CLASS(ProvinceLevelSaveData, "Game.dll", "Game", "ProvinceLevelSaveData", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ProvinceLevelRecords, "Game.dll", "Game", "ProvinceLevelRecords", scriptrt::ManagedObject) {}
} // namespace Game
