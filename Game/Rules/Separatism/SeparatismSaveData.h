#pragma once

// The saved separatism records (body record 14): per record its province key, level id, countdown and
// conversion. Written from the live manager; read whole (so that the records after it stay aligned)
// into records that find their province and level again when applied.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class ProvinceSeparatism;
class SeparatismManager;

class SeparatismSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SeparatismSaveData)
public:
    static SeparatismSaveData* New();

    // The manager's records (a count of 0 without a manager).
    static void Write(BinaryWriter& writer, const SeparatismManager* manager);
    // The whole record; levels found through the manager (none without one). Null when it cannot be
    // read.
    static SeparatismSaveData* Read(BinaryReader& reader, SeparatismManager* manager);
    // Each record finds its province again.
    void ResolveRecords();

    GameList<ProvinceSeparatism*> records;
};
} // namespace Game
