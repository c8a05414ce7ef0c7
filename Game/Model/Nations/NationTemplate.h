#pragma once

// The saved form of one nation: a copy of the nation's scalar state and references to its modules,
// its stock host, its state set's modules, its definition and its provinces. Saving fills a snapshot
// from the live nation and writes it; loading reads a fresh snapshot, which then owns what it read,
// and the nation restores itself from it later. Reading touches no live nation.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class NationDefinition;
class NationModule;
class NationModuleHost;
class NationStateSet;
class Province;
class WorldIndex;

class NationTemplate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationTemplate)
public:
    // The module kinds the snapshot carries, in the order of its binary form: the nation's own modules
    // (1, 2, 3, then 13, 14, 15, 22, 24, 16, then 4, 5, 20), the stock host's two (17, 18), the item
    // module (25), then the state set's slots (6, 7, 8, 9, then 10, 11, then 26, 12, 23). Kinds 19 and
    // 27 and the set's kind-21 slot are not saved.
    static constexpr int32_t kSavedKinds[] = {1,  2,  3,  13, 14, 15, 22, 24, 16, 4,  5,  20,
                                              17, 18, 25, 6,  7,  8,  9,  10, 11, 26, 12, 23};
    static constexpr int32_t kSavedKindCount = static_cast<int32_t>(sizeof(kSavedKinds) / sizeof(kSavedKinds[0]));

    // One default, unbound module of every saved kind, a default stock host, state set and definition,
    // an empty province list; numbers 0 (the indices -1), flags false, texts empty.
    static NationTemplate* New();

    // The module saved for the kind; null for a kind the snapshot does not carry.
    NationModule* GetModule(int32_t kind) const;
    void SetModule(int32_t kind, NationModule* module);

    // The live module takes the saved one's values through their common binary form, its two display
    // texts as saved; nothing for a missing module or one of another kind.
    static void RestoreModule(NationModule* live, NationModule* saved);

    void WriteTo(BinaryWriter& writer) const;
    // Fills this default snapshot in place; every count is bounded by the bytes left. The last flag is
    // optional: a stream that ends before it logs an error and leaves it false. Any other failure is
    // the reader's (sticky) failure.
    void ReadFrom(BinaryReader& reader, const WorldIndex* index);

    NationModule* modules[kSavedKindCount] = {};
    NationModuleHost* moduleHost = nullptr;
    // The nation's set when saving; a set without owner that read the saved block when loading.
    NationStateSet* stateSet = nullptr;
    NationDefinition* definition = nullptr;
    GameList<Province*> provinces;

    int32_t nationIndex = 0;
    int32_t tierIndex = 0;
    int32_t blocReadyDay = 0;
    int32_t tierPeriodEndMonth = 0;
    bool setupFlag = false;
    bool secondSetupFlag = false;
    int32_t rebellionCooldown = 0;
    bool isPlayer = false;
    bool isRebel = false;
    bool isSpawned = false;
    bool tierPeriodStarted = false;
    bool periodEventFired = false;
    float storedRate = 0.0f;
    int32_t tierRecordIndex = 0;
    bool isRemoved = false;
    int32_t selectionIndex = -1;
    bool gameOver = false;
    // The nation's economic / second ratio of its last territory sum.
    float economicRatio = 0.0f;
    bool stateAffordsCurrentEntry = false;
    bool stateMeetsCurrentEntry = false;
    int32_t spareIntA = 0;
    int32_t spareIntB = 0;
    float stateShownValue = 0.0f;
    float stateLastRatio = 0.0f;
    int32_t stateLevel = 0;
    int32_t originNationIndex = -1;
    int32_t formerOwnerIndex = -1;
    scriptrt::String* flagName = nullptr;
    int32_t rebelNationIndex = -1;
    bool createdByOrigin = false;
};
} // namespace Game
