#pragma once

// A small record attached to a running operation on a front (a war operation): three saved values and
// the units both sides reserve for the operation, the acting side's first and its opponent's second.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class OperationAssignment;
class WarFront;
class WarOperation;

class BoundRecordEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BoundRecordEntry)
public:
    static constexpr int32_t kVersion = 1;

    // Version only.
    static BoundRecordEntry* New();
    // The holder stored and both lists built from it (Refresh).
    static BoundRecordEntry* New(WarOperation* holder);
    // The saved form (flags, then the two values): a record without a holder, or null with the reader
    // failed when the bytes end early or a value is not finite.
    static BoundRecordEntry* Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;

    // The holder's launching side (its acting record) and that side's opponent (the record's parent)
    // each list the units they reserve for the holder. The holder, its sides and their forces are the
    // caller's to provide.
    void Refresh();

    int32_t GetVersion() const { return version; }
    int32_t GetFlags() const { return flags; }
    void SetFlags(int32_t value) { flags = value; }
    float GetFirstValue() const { return firstValue; }
    void SetFirstValue(float value) { firstValue = value; }
    float GetSecondValue() const { return secondValue; }
    void SetSecondValue(float value) { secondValue = value; }
    WarOperation* GetHolder() const { return holder; }
    void SetHolder(WarOperation* value) { holder = value; }
    // The holder's front; null without a holder.
    WarFront* GetLink() const;
    const GameList<OperationAssignment*>& GetFirstList() const { return firstList; }
    const GameList<OperationAssignment*>& GetSecondList() const { return secondList; }

private:
    int32_t version = kVersion;
    int32_t flags = 0;
    float firstValue = 0.0f;
    float secondValue = 0.0f;
    WarOperation* holder = nullptr;
    GameList<OperationAssignment*> firstList;
    GameList<OperationAssignment*> secondList;
};
} // namespace Game
