/*
 * Carries the record to bytes and back; Write and Read take the count, ids and last text in one
 * order and must change together.
 */
#include "Game/Rules/Notifications/ActiveTemplateIds.h"

#include "Game/Model/Base/BinaryStream.h"

namespace Game
{
ActiveTemplateIds* ActiveTemplateIds::New()
{
    auto* record = static_cast<ActiveTemplateIds*>(scriptrt::ObjectNew(StaticClass()));
    // Write counts this list without a null check, so a new record gets an empty one.
    record->ids = scriptrt::List<scriptrt::String*>::New();
    return record;
}

void ActiveTemplateIds::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(ids->Count());
    for (int32_t i = 0; i < ids->Count(); ++i)
        writer.WriteText((*ids)[i]);
    writer.WriteText(blocProjectAlert); // null writes the empty text
}

ActiveTemplateIds* ActiveTemplateIds::Read(BinaryReader& reader)
{
    const int32_t count = reader.ReadInt32();
    // With 10 bytes left a count of 11 is refused here, before the list is built.
    if (reader.Failed() || count < 0 || static_cast<size_t>(count) > reader.Remaining())
    {
        reader.MarkFailed();
        return nullptr;
    }
    ActiveTemplateIds* record = New();
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        record->ids->Add(reader.ReadText());
    record->blocProjectAlert = reader.ReadText();
    // A failure in the loop or on the last text discards the whole record.
    return reader.Failed() ? nullptr : record;
}

SCRIPTRT_CLASS(ActiveTemplateIds, "Game.dll", "Game", "ActiveTemplateIds", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("ids", &ActiveTemplateIds::ids);
    c.AddField("blocProjectAlert", &ActiveTemplateIds::blocProjectAlert);
}
} // namespace Game
