/*
 * Stores separatism records as a count followed by two texts and three integers per record, in an
 * order Write and Read must keep identical. Read checks the count and each conversion state, and
 * gives back either the full set or null. Its records start from a province key, so ResolveRecords
 * has to run before they can be used with their provinces.
 */
#include "Game/Rules/Separatism/SeparatismSaveData.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Two texts of at least one byte and three integers.
constexpr size_t kSeparatismSavedRecordBytes = 2 + 3 * 4;
} // namespace

SeparatismSaveData* SeparatismSaveData::New()
{
    return static_cast<SeparatismSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

void SeparatismSaveData::Write(BinaryWriter& writer, const SeparatismManager* manager)
{
    if (!VantoEngine::IsAlive(const_cast<SeparatismManager*>(manager)))
    {
        // The count is written even without a manager, because Read expects that integer first; a
        // 0 gives it an empty set.
        writer.WriteInt32(0);
        return;
    }
    const GameList<ProvinceSeparatism*>& records = manager->GetRecords();
    writer.WriteInt32(static_cast<int32_t>(records.size()));
    for (const ProvinceSeparatism* record : records)
    {
        const Province* province = record->GetProvince();
        // A record whose province was not found writes the key it was loaded with, so it survives
        // another save.
        writer.WriteText(province != nullptr ? province->GetKey() : record->provinceKey);
        writer.WriteText(record->GetLevel() != nullptr ? record->GetLevel()->id : nullptr);
        writer.WriteInt32(record->daysLeft);
        writer.WriteInt32(record->GetConversion()->GetState());
        writer.WriteInt32(record->GetConversion()->GetDaysLeft());
    }
}

SeparatismSaveData* SeparatismSaveData::Read(BinaryReader& reader, SeparatismManager* manager)
{
    SeparatismSaveData* data = New();
    const int32_t count = reader.ReadInt32();
    // The count is bounded by the bytes left before the loop trusts it. At a minimum of 14 bytes
    // per record, 140 remaining bytes allow a count of 10 and refuse 11.
    if (reader.Failed() || count < 0 || static_cast<size_t>(count) > reader.Remaining() / kSeparatismSavedRecordBytes)
    {
        reader.MarkFailed();
        return nullptr;
    }
    SeparatismManager* live = VantoEngine::IsAlive(manager) ? manager : nullptr;
    ScenarioEventManager* events = nullptr;
    if (const GameSession* session = GameSession::GetCurrent())
        events = session->GetEventManager();
    for (int32_t i = 0; i < count; ++i)
    {
        scriptrt::String* key = reader.ReadText();
        scriptrt::String* levelId = reader.ReadText();
        const int32_t daysLeft = reader.ReadInt32();
        const int32_t state = reader.ReadInt32();
        const int32_t conversionDays = reader.ReadInt32();
        // An unknown state is turned into a reader failure, so it leaves by the same exit as a
        // stream that ended early. Records read before it are not handed out.
        if (state < CultureConversion::kNotStarted || state > CultureConversion::kDone)
            reader.MarkFailed();
        if (reader.Failed())
            return nullptr;
        // Without a live manager the level stays null here, but the record is still read and kept.
        data->records.push_back(ProvinceSeparatism::NewLoaded(key, live != nullptr ? live->FindLevel(levelId) : nullptr,
                                                              daysLeft, live, events, state, conversionDays));
    }
    return data;
}

void SeparatismSaveData::ResolveRecords()
{
    for (ProvinceSeparatism* record : records)
        record->ResolveAfterLoad();
}

SCRIPTRT_CLASS(SeparatismSaveData, "Game.dll", "Game", "SeparatismSaveData", scriptrt::ManagedObject) {}
} // namespace Game
