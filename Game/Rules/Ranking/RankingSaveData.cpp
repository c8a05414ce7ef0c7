/*
 * Turns the ranking state into bytes and back without field tags, so Write and Read must handle
 * the same fields in the same order. Loading goes through FromReader, which fills a new record
 * with Read and drops it if the reader has failed. The file-local helpers handle one optional set,
 * a list of set names and the check for repeated holders. Sets come back as name-only references
 * that still have to be matched to the designer sets.
 */
#include "Game/Rules/Ranking/RankingSaveData.h"

#include <algorithm>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Ranking/RankingRewardSet.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A name takes at least its length byte.
constexpr size_t kSavedNameLeastBytes = 1;
// Nation index and position, four bytes each. A further saved holder field must raise this, since
// Read bounds the holder count with it.
constexpr size_t kSavedHolderBytes = 8;

void RankingWriteSet(BinaryWriter& writer, const RankingRewardSet* set)
{
    writer.WriteBool(set != nullptr);
    if (set == nullptr)
        return;
    writer.WriteText(set->GetName());
    writer.WriteInt32(set->GetDaysLeft());
}

RankingRewardSet* RankingReadSet(BinaryReader& reader)
{
    if (!reader.ReadBool())
        return nullptr;
    // Read into locals first: C++ does not fix the order in which call arguments are evaluated,
    // and the name precedes the days.
    scriptrt::String* name = reader.ReadText();
    const int32_t daysLeft = reader.ReadInt32();
    return RankingRewardSet::Reference(name, daysLeft);
}

void RankingWriteNames(BinaryWriter& writer, const GameList<RankingRewardSet*>& sets)
{
    writer.WriteInt32(static_cast<int32_t>(sets.size()));
    // A null set still writes a text, so the number of texts matches the count.
    for (const RankingRewardSet* set : sets)
        writer.WriteText(set != nullptr ? set->GetName() : nullptr);
}

void RankingReadNames(BinaryReader& reader, GameList<RankingRewardSet*>& sets)
{
    sets.clear();
    const int32_t count = reader.ReadCount(kSavedNameLeastBytes);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        sets.push_back(RankingRewardSet::Reference(reader.ReadText(), 0));
}
// Each ranking position goes to one nation and each nation holds one position: a record naming either
// twice was not written by the game, and applying it would leave a reward that nothing removes.
bool NamesAHolderTwice(const GameList<RankingHolderEntry>& holders)
{
    // Holders with nations 3 and 5 but both at position 0 pass the first round and are caught in
    // the second.
    for (int32_t RankingHolderEntry::*field : {&RankingHolderEntry::nationIndex, &RankingHolderEntry::position})
    {
        std::vector<int32_t> values;
        values.reserve(holders.size());
        for (const RankingHolderEntry& entry : holders)
            values.push_back(entry.*field);
        std::ranges::sort(values);
        if (std::ranges::adjacent_find(values) != values.end())
            return true;
    }
    return false;
}
} // namespace

RankingSaveData* RankingSaveData::New()
{
    return static_cast<RankingSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

RankingSaveData* RankingSaveData::FromReader(BinaryReader& reader)
{
    RankingSaveData* data = New();
    data->Read(reader);
    return reader.Failed() ? nullptr : data;
}

void RankingSaveData::Read(BinaryReader& reader)
{
    daysToPeriodEnd = reader.ReadInt32();
    reserved = reader.ReadInt32();
    nextSet = RankingReadSet(reader);
    currentSet = RankingReadSet(reader);
    holders.clear();
    if (currentSet != nullptr)
    {
        const int32_t count = reader.ReadCount(kSavedHolderBytes);
        for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            RankingHolderEntry entry;
            entry.nationIndex = reader.ReadInt32();
            entry.position = reader.ReadInt32();
            holders.push_back(entry);
        }
        // Marking the reader makes FromReader return null even though the bytes themselves could
        // be read.
        if (NamesAHolderTwice(holders))
            reader.MarkFailed();
    }
    RankingReadNames(reader, remaining);
    RankingReadNames(reader, used);
}

void RankingSaveData::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(daysToPeriodEnd);
    // Fills the place of `reserved`, whose read value is not written back.
    writer.WriteInt32(0);
    RankingWriteSet(writer, nextSet);
    RankingWriteSet(writer, currentSet);
    // Read tests the same condition through the set's presence flag, so the holders need no flag
    // of their own.
    if (currentSet != nullptr)
    {
        writer.WriteInt32(static_cast<int32_t>(holders.size()));
        for (const RankingHolderEntry& entry : holders)
        {
            writer.WriteInt32(entry.nationIndex);
            writer.WriteInt32(entry.position);
        }
    }
    RankingWriteNames(writer, remaining);
    RankingWriteNames(writer, used);
}

void RankingSaveData::WriteEmpty(BinaryWriter& writer)
{
    New()->Write(writer);
}

SCRIPTRT_CLASS(RankingSaveData, "Game.dll", "Game", "RankingSaveData", scriptrt::ManagedObject) {}
} // namespace Game
