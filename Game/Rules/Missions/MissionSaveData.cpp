/*
 * Writes the mission slots as a count followed by one record per slot, and reads them back into a
 * data object that is checked against the game's slot list while nothing is assigned to the slots.
 * Reading must take the fields in exactly the order they were written, since nothing in the stream
 * names them. A null result has two forms: a mismatch with the slot list or a repeated key leaves
 * a message in the error text, while unreadable bytes leave the reader failed and the error empty.
 */
#include "Game/Rules/Missions/MissionSaveData.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Missions/ActiveMissionTracker.h"
#include "Game/Rules/Missions/MissionSlot.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A record: its slot key's length, five 4-byte values, the chosen key's length, the removed count.
constexpr size_t kSavedSlotLeast = 1 + 5 * 4 + 1 + 4;
// An empty removed key still takes its length byte.
constexpr size_t kSavedKeyLeast = 1;

// Null becomes empty text, so a message can be built from a null key.
std::string SavedMissionUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

bool SavedMissionKeyEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}

// An empty place in the scene's slot list is no slot: neither saved nor expected.
int32_t SavedMissionSlotCount(scriptrt::List<MissionSlot*>* slots)
{
    int32_t count = 0;
    for (int32_t i = 0; slots != nullptr && i < slots->Count(); ++i)
        count += (*slots)[i] != nullptr ? 1 : 0;
    return count;
}
} // namespace

MissionSaveRecord* MissionSaveRecord::New()
{
    auto* record = static_cast<MissionSaveRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->chosenMissionKey = scriptrt::StringNew("");
    return record;
}

// The slot key written first is taken by MissionSaveData::Read; MissionSaveRecord::Read starts at
// the value after it.
void MissionSaveRecord::Write(BinaryWriter& writer, const MissionSlot& slot, ScenarioObjective* chosen)
{
    writer.WriteText(slot.key);
    writer.WriteInt32(slot.value);
    writer.WriteFloat(slot.progress);
    writer.WriteInt32(slot.completedDay);
    writer.WriteInt32(slot.deadlineDay);
    writer.WriteInt32(slot.state);
    // A chosen mission without a key could not be found again: saved as none.
    const bool withMission = chosen != nullptr && !SavedMissionKeyEmpty(chosen->identifier);
    // The empty key doubles as the mark that no mission state follows.
    writer.WriteText(withMission ? chosen->identifier : scriptrt::StringNew(""));
    if (withMission)
        chosen->WriteState(writer);
    writer.WriteInt32(static_cast<int32_t>(slot.removedMissions.size()));
    for (const scriptrt::String* removed : slot.removedMissions)
        writer.WriteText(removed);
}

MissionSaveRecord* MissionSaveRecord::Read(BinaryReader& reader)
{
    MissionSaveRecord* record = New();
    record->value = reader.ReadInt32();
    record->progress = reader.ReadFloat();
    record->completedDay = reader.ReadInt32();
    record->deadlineDay = reader.ReadInt32();
    record->state = reader.ReadInt32();
    record->chosenMissionKey = reader.ReadText();
    // After an empty key the next bytes are already the removed count; reading a mission state
    // here would consume them.
    if (!reader.Failed() && !SavedMissionKeyEmpty(record->chosenMissionKey))
    {
        record->chosenMission = ScenarioObjective::ReadState(reader, nullptr);
        if (record->chosenMission == nullptr)
            return nullptr;
    }
    const int32_t removed = reader.ReadCount(kSavedKeyLeast);
    for (int32_t i = 0; i < removed && !reader.Failed(); ++i)
        record->removedMissions.push_back(reader.ReadText());
    // The plain field reads above are not checked one by one; a failure among them is caught here.
    return reader.Failed() ? nullptr : record;
}

MissionSaveData* MissionSaveData::New()
{
    return static_cast<MissionSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

// The two lists are parallel: the key at an index belongs to the record at the same index.
MissionSaveRecord* MissionSaveData::Find(const scriptrt::String* slotKey) const
{
    for (size_t i = 0; i < slotKeys.size(); ++i)
        if (scriptrt::StringEquals(slotKeys[i], slotKey))
            return records[i];
    return nullptr;
}

void MissionSaveData::WriteSave(BinaryWriter& writer, scriptrt::List<MissionSlot*>* slots,
                                const ActiveMissionTracker* tracker)
{
    // The count must skip null places just as the loop does: a list of a, b, null, c writes 3 and
    // then three records.
    writer.WriteInt32(SavedMissionSlotCount(slots));
    for (int32_t i = 0; slots != nullptr && i < slots->Count(); ++i)
        if (const MissionSlot* slot = (*slots)[i])
            MissionSaveRecord::Write(writer, *slot, tracker != nullptr ? tracker->GetChosen(slot) : nullptr);
}

// With a null slot list the count, key and offered-mission checks are skipped, but a repeated key
// is still refused.
MissionSaveData* MissionSaveData::Read(BinaryReader& reader, scriptrt::List<MissionSlot*>* slots, std::string& error)
{
    MissionSaveData* data = New();
    const int32_t count = reader.ReadCount(kSavedSlotLeast);
    // Together with the repeated-key and unknown-key checks below, equal counts give every slot
    // one record, provided the list's keys are distinct.
    if (slots != nullptr && !reader.Failed() && count != SavedMissionSlotCount(slots))
    {
        error = "it holds " + std::to_string(count) + " mission slots and the game's slot list has " +
                std::to_string(SavedMissionSlotCount(slots));
        return nullptr;
    }
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        scriptrt::String* slotKey = reader.ReadText();
        MissionSaveRecord* record = MissionSaveRecord::Read(reader);
        // Leaving the loop keeps the records short of the count, which the check after it catches:
        // with 3 expected and the second unreadable, 1 differs from 3.
        if (record == nullptr)
            break;
        // This has to come before the key is added, or each record would find itself.
        if (data->Find(slotKey) != nullptr)
        {
            error = "mission slot \"" + SavedMissionUtf8(slotKey) + "\" is saved twice";
            return nullptr;
        }
        MissionSlot* slot = nullptr;
        for (int32_t s = 0; slots != nullptr && s < slots->Count() && slot == nullptr; ++s)
            if (MissionSlot* candidate = (*slots)[s];
                candidate != nullptr && scriptrt::StringEquals(candidate->key, slotKey))
                slot = candidate;
        if (slots != nullptr && slot == nullptr)
        {
            error = "mission slot \"" + SavedMissionUtf8(slotKey) + "\" is not in the game's slot list";
            return nullptr;
        }
        if (slot != nullptr && record->chosenMission != nullptr && !slot->Offers(record->chosenMissionKey))
        {
            error = "mission slot \"" + SavedMissionUtf8(slotKey) + "\" offers no mission \"" +
                    SavedMissionUtf8(record->chosenMissionKey) + "\"";
            return nullptr;
        }
        data->slotKeys.push_back(slotKey);
        data->records.push_back(record);
    }
    if (reader.Failed() || data->records.size() != static_cast<size_t>(count))
    {
        // A mission state can come back null, so the reader is marked explicitly to report every
        // such case alike.
        reader.MarkFailed();
        error.clear();
        return nullptr;
    }
    return data;
}

SCRIPTRT_CLASS(MissionSaveRecord, "Game.dll", "Game", "MissionSaveRecord", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(MissionSaveData, "Game.dll", "Game", "MissionSaveData", scriptrt::ManagedObject) {}
} // namespace Game
