/*
 * Turns the task cycle's save record into bytes and back. Write and Read go through the same
 * fields in the same order, with nothing in the bytes to name them, so a change to one needs the
 * same change to the other. Lists of texts share one pair of helpers. Failures gather in the
 * reader, and Read gives out either a whole record or null.
 */
#include "Game/Rules/Programs/ProgramTaskSaveData.h"

#include "Game/Model/Base/BinaryStream.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The least entry: an empty key, state, progress, day and no done tasks.
constexpr size_t kLeastEntryBytes = 1 + 4 + 4 + 4 + 4;

void WriteTexts(BinaryWriter& writer, const GameList<scriptrt::String*>& texts)
{
    writer.WriteInt32(static_cast<int32_t>(texts.size()));
    for (const scriptrt::String* text : texts)
        writer.WriteText(text);
}

void ReadTexts(BinaryReader& reader, GameList<scriptrt::String*>& texts)
{
    // Even an empty text takes its length byte, hence the least size of 1 per text.
    const int32_t count = reader.ReadCount(1);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        texts.push_back(reader.ReadText());
}
} // namespace

ProgramTaskSaveEntry* ProgramTaskSaveEntry::New()
{
    return static_cast<ProgramTaskSaveEntry*>(scriptrt::ObjectNew(StaticClass()));
}

ProgramTaskSaveData* ProgramTaskSaveData::New()
{
    return static_cast<ProgramTaskSaveData*>(scriptrt::ObjectNew(StaticClass()));
}

void ProgramTaskSaveData::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(static_cast<int32_t>(programs.size()));
    for (const ProgramTaskSaveEntry* entry : programs)
    {
        writer.WriteText(entry->key);
        writer.WriteInt32(entry->state);
        writer.WriteFloat(entry->progress);
        writer.WriteInt32(entry->nextTaskDay);
        WriteTexts(writer, entry->doneTasks);
    }
    WriteTexts(writer, assignments);
    WriteTexts(writer, waiting);
    writer.WriteText(dropProgram);
    writer.WriteInt32(dropAskedDay);
}

ProgramTaskSaveData* ProgramTaskSaveData::Read(BinaryReader& reader)
{
    ProgramTaskSaveData* data = New();
    // The least entry is 17 bytes, so with 100 bytes left no more than 5 programs can follow.
    const int32_t count = reader.ReadCount(kLeastEntryBytes);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        ProgramTaskSaveEntry* entry = ProgramTaskSaveEntry::New();
        entry->key = reader.ReadText();
        entry->state = reader.ReadInt32();
        // The accepted range is that of ProgramStateModule: not started, running, ended.
        if (entry->state < 0 || entry->state > 2)
            reader.MarkFailed();
        entry->progress = reader.ReadFloat();
        entry->nextTaskDay = reader.ReadInt32();
        ReadTexts(reader, entry->doneTasks);
        data->programs.push_back(entry);
    }
    ReadTexts(reader, data->assignments);
    // Pairs: a key without its task id is a record cut wrong.
    if (data->assignments.size() % 2 != 0)
        reader.MarkFailed();
    ReadTexts(reader, data->waiting);
    data->dropProgram = reader.ReadText();
    data->dropAskedDay = reader.ReadInt32();
    // Checked once for all reads above, so a partly filled record never reaches the caller.
    return reader.Failed() ? nullptr : data;
}

SCRIPTRT_CLASS(ProgramTaskSaveEntry, "Game.dll", "Game", "ProgramTaskSaveEntry", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ProgramTaskSaveData, "Game.dll", "Game", "ProgramTaskSaveData", scriptrt::ManagedObject) {}
} // namespace Game
