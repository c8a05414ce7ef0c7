#pragma once

// The saved state of the ranking manager: the sets still to be drawn and those used in the current
// cycle, the next and the current set, the period countdown and who holds which reward of the current
// set. Sets are saved by name and found again among the designer sets when the save is applied.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class RankingRewardSet;

// A holder of the current set's rewards as saved.
struct RankingHolderEntry
{
    int32_t nationIndex = 0;
    int32_t position = 0;
};

class RankingSaveData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RankingSaveData)
public:
    // Empty lists, no sets.
    static RankingSaveData* New();
    // A new record read from the save; null when the reader failed. Each count is bounded by the bytes
    // left.
    static RankingSaveData* FromReader(BinaryReader& reader);

    void Read(BinaryReader& reader);
    // The holders only when there is a current set.
    void Write(BinaryWriter& writer) const;
    // The record of a game without a ranking manager.
    static void WriteEmpty(BinaryWriter& writer);

    GameList<RankingRewardSet*> remaining;
    GameList<RankingRewardSet*> used;
    GameList<RankingHolderEntry> holders;
    int32_t daysToPeriodEnd = 0;
    int32_t reserved = 0;
    RankingRewardSet* nextSet = nullptr;
    RankingRewardSet* currentSet = nullptr;
};
} // namespace Game
