/*
 * Builds the small objects a secession chain works with and turns the chain's state into bytes and
 * back. On saving, WriteAll lets a chain fill a fresh SecessionSaveData through SaveTo and streams
 * it with Write; on loading, ReadAll calls Read once per counted entry. Write and Read share one
 * byte layout without field labels, so their order must change together. Records come back without
 * province or chain pointers and hold the keys by which those links can be found again.
 */
#include "Game/Diplomacy/Wars/SecessionRecord.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A saved chain: a text of at least one byte, three booleans, two integers and a count.
constexpr size_t kSecessionSavedChainBytes = 1 + 3 + 2 * 4 + 4;
// A saved record: two texts of at least one byte, a float and two booleans.
constexpr size_t kSecessionSavedRecordBytes = 2 + 4 + 2;

// Falls back to the key at each step, so a text that cannot be looked up shows as its key instead
// of as nothing. If the table is live but holds an empty text for "a", the answer is "a".
scriptrt::String* SecessionTextOf(TextTable* table, scriptrt::String* key)
{
    if (!VantoEngine::IsAlive(table) || IsEmptyText(key))
        return key;
    scriptrt::String* text = table->Get(key);
    return IsEmptyText(text) ? key : text;
}
} // namespace

// Progress and decided keep their member defaults, 0 and false. Read passes null pointers here and
// fills in the saved values afterwards.
SecessionRecord* SecessionRecord::New(Province* province, bool warFlag, SecessionChain* chain,
                                      scriptrt::String* chainKey)
{
    auto* record = static_cast<SecessionRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->province = province;
    record->warFlag = warFlag;
    record->chain = chain;
    record->chainKey = chainKey;
    return record;
}

SecessionEventTemplate* SecessionEventTemplate::New()
{
    auto* eventTemplate = static_cast<SecessionEventTemplate*>(scriptrt::ObjectNew(StaticClass()));
    // The member default is null; a template made here gets an empty list instead.
    eventTemplate->actions = scriptrt::List<NationActionDefinition*>::New();
    return eventTemplate;
}

// The keys stay untouched, so a later call with another table replaces the three texts from the
// same keys.
void SecessionEventTemplate::LoadTexts(TextTable* table)
{
    titleText = SecessionTextOf(table, titleKey);
    descriptionText = SecessionTextOf(table, descriptionKey);
    optionText = SecessionTextOf(table, optionKey);
}

SecessionSaveData* SecessionSaveData::New()
{
    return static_cast<SecessionSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

void SecessionSaveData::Write(BinaryWriter& writer) const
{
    writer.WriteText(key);
    writer.WriteBool(active);
    writer.WriteInt32(unrestCounter);
    writer.WriteInt32(periodCounter);
    writer.WriteBool(offeredOnce);
    writer.WriteBool(offerPending);
    // The count goes before the records because nothing in the stream marks where they end.
    writer.WriteInt32(static_cast<int32_t>(records.size()));
    for (const SecessionRecord* record : records)
    {
        const Province* province = record->GetProvince();
        // A loaded record has no province pointer until it is linked again. Writing its saved key
        // in that state keeps the province findable through a second save.
        writer.WriteText(province != nullptr ? province->GetKey() : record->savedProvinceKey);
        writer.WriteFloat(record->progress);
        writer.WriteBool(record->decided);
        writer.WriteBool(record->warFlag);
        writer.WriteText(record->chainKey);
    }
}

SecessionSaveData* SecessionSaveData::Read(BinaryReader& reader)
{
    SecessionSaveData* data = New();
    data->key = reader.ReadText();
    data->active = reader.ReadBool();
    data->unrestCounter = reader.ReadInt32();
    data->periodCounter = reader.ReadInt32();
    data->offeredOnce = reader.ReadBool();
    data->offerPending = reader.ReadBool();
    // A record takes at least 2 + 4 + 2 = 8 bytes, so 40 bytes left can hold no more than 5
    // records. The minimum lets a corrupt count be refused before the loop allocates for it.
    const int32_t count = reader.ReadCount(kSecessionSavedRecordBytes);
    if (reader.Failed())
        return nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        SecessionRecord* record = SecessionRecord::New(nullptr, false, nullptr, nullptr);
        record->savedProvinceKey = reader.ReadText();
        record->progress = reader.ReadFloat();
        record->decided = reader.ReadBool();
        record->warFlag = reader.ReadBool();
        record->chainKey = reader.ReadText();
        // Checked before the push, so a half-read record does not enter the list and a broken
        // stream ends the loop early.
        if (reader.Failed())
            return nullptr;
        data->records.push_back(record);
    }
    return reader.Failed() ? nullptr : data;
}

void SecessionSaveData::WriteAll(BinaryWriter& writer, const GameList<SecessionChain*>& chains)
{
    writer.WriteInt32(static_cast<int32_t>(chains.size()));
    for (const SecessionChain* chain : chains)
    {
        SecessionSaveData* data = New();
        chain->SaveTo(*data);
        data->Write(writer);
    }
}

// Answers false on the first entry that fails. Entries read before it stay in `out`, so the caller
// must not take a filled list as a sign of success.
bool SecessionSaveData::ReadAll(BinaryReader& reader, GameList<SecessionSaveData*>& out)
{
    const int32_t count = reader.ReadCount(kSecessionSavedChainBytes);
    if (reader.Failed())
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        SecessionSaveData* data = Read(reader);
        if (data == nullptr)
            return false;
        out.push_back(data);
    }
    return true;
}

// Registered without fields: the state of a record travels through Write and Read above.
SCRIPTRT_CLASS(SecessionRecord, "Game.dll", "Game", "SecessionRecord", scriptrt::ManagedObject) {}

// The registered names are plain strings, so renaming a member does not rename its field here.
SCRIPTRT_CLASS(SecessionEventTemplate, "Game.dll", "Game", "SecessionEventTemplate", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("titleText", &SecessionEventTemplate::titleText);
    c.AddField("titleKey", &SecessionEventTemplate::titleKey);
    c.AddField("descriptionText", &SecessionEventTemplate::descriptionText);
    c.AddField("descriptionKey", &SecessionEventTemplate::descriptionKey);
    c.AddField("optionText", &SecessionEventTemplate::optionText);
    c.AddField("optionKey", &SecessionEventTemplate::optionKey);
    c.AddField("valueA", &SecessionEventTemplate::valueA);
    c.AddField("valueB", &SecessionEventTemplate::valueB);
    c.AddField("picture", &SecessionEventTemplate::picture);
    c.AddField("durationDays", &SecessionEventTemplate::durationDays);
    c.AddField("actions", &SecessionEventTemplate::actions);
}

SCRIPTRT_CLASS(SecessionStartingItem, "Game.dll", "Game", "SecessionStartingItem", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("itemKey", &SecessionStartingItem::itemKey);
    c.AddField("minimum", &SecessionStartingItem::minimum);
    c.AddField("maximum", &SecessionStartingItem::maximum);
}

SCRIPTRT_CLASS(SecessionSaveData, "Game.dll", "Game", "SecessionSaveData", scriptrt::ManagedObject) {}
} // namespace Game
