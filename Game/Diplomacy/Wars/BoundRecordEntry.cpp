/*
 * Builds, saves and reloads the record that lists the units two sides of a front have reserved for
 * one operation. The flags and the two floats make up the whole saved form, so a record from Read
 * needs SetHolder and then Refresh before its lists say anything. Refresh walks from the holder to
 * its launching side and on to that side's opponent, and fills one list from each.
 */
#include "Game/Diplomacy/Wars/BoundRecordEntry.h"

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
BoundRecordEntry* BoundRecordEntry::New()
{
    return static_cast<BoundRecordEntry*>(scriptrt::ObjectNew(StaticClass()));
}

BoundRecordEntry* BoundRecordEntry::New(WarOperation* holder)
{
    BoundRecordEntry* entry = New();
    entry->holder = holder;
    entry->Refresh();
    return entry;
}

BoundRecordEntry* BoundRecordEntry::Read(BinaryReader& reader)
{
    const int32_t flags = reader.ReadInt32();
    const float first = reader.ReadFloat();
    const float second = reader.ReadFloat();
    // The reads follow the order in Write, and the object is created after this check, so a bad
    // stream leaves no half-filled record behind.
    if (reader.Failed())
        return nullptr;
    BoundRecordEntry* entry = New();
    entry->flags = flags;
    entry->firstValue = first;
    entry->secondValue = second;
    return entry;
}

void BoundRecordEntry::Write(BinaryWriter& writer) const
{
    writer.WriteInt32(flags);
    writer.WriteFloat(firstValue);
    writer.WriteFloat(secondValue);
}

void BoundRecordEntry::Refresh()
{
    const WarOperation& order = Checked::Ref(holder, "the entry's operation");
    const FrontSide& acting = Checked::Ref(order.GetLauncher(), "the operation's launching side");
    const FrontSide& parent = Checked::Ref(acting.GetOpponent(), "the launching side's opponent");
    // Assignment replaces the whole list, so units released since the last call drop out.
    firstList = Checked::Ref(acting.GetForces(), "the launching side's forces").CollectAssignments(holder);
    secondList = Checked::Ref(parent.GetForces(), "the opponent's forces").CollectAssignments(holder);
}

WarFront* BoundRecordEntry::GetLink() const
{
    return holder != nullptr ? holder->GetFront() : nullptr;
}

SCRIPTRT_CLASS(BoundRecordEntry, "Game.dll", "Game", "BoundRecordEntry", scriptrt::ManagedObject) {}
} // namespace Game
