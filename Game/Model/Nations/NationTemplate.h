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
class ArmyModule;
class BinaryReader;
class BinaryWriter;
class BlocLeadership;
class BudgetModule;
class CapabilityModule;
class DebtModule;
class DriftComponent;
class DriftTotalModule;
class EconomicTierModule;
class EconomyModule;
class MainStateModule;
class NationDefinition;
class NationItemModule;
class NationModule;
class NationModuleHost;
class NationRateModule;
class NationScriptModule;
class NationStateSet;
class PeaceDecayModule;
class PolicyRateModule;
class PriceModule;
class PrimaryModule;
class Province;
class ProvinceAggregateModule;
class ProvinceGrowthModule;
class ScoreModule;
class TreasuryModule;
class WarmongerModule;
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

    // The saved modules by their class; null when the saved module is of another class.
    ScoreModule* GetScoreModule() const;              // kind 1
    PrimaryModule* GetPrimaryModule() const;          // kind 2
    ProvinceGrowthModule* GetProvinceGrowth() const;  // kind 3
    DriftComponent* GetDriftComponentA() const;       // kind 13
    DriftComponent* GetDriftComponentB() const;       // kind 14
    DriftComponent* GetDriftComponentC() const;       // kind 15
    NationScriptModule* GetScriptModule() const;      // kind 22
    ArmyModule* GetArmy() const;                      // kind 24
    DriftTotalModule* GetDriftTotal() const;          // kind 16
    WarmongerModule* GetKind4Module() const;          // kind 4
    PeaceDecayModule* GetKind5Module() const;         // kind 5
    ProvinceAggregateModule* GetKind20Module() const; // kind 20
    MainStateModule* GetHostMainState() const;        // kind 17
    PriceModule* GetHostPrice() const;                // kind 18
    NationItemModule* GetItemModule() const;          // kind 25
    TreasuryModule* GetStateTreasury() const;         // kind 6
    DebtModule* GetStateDebt() const;                 // kind 7
    EconomyModule* GetStateEconomy() const;           // kind 8
    BudgetModule* GetStateBudget() const;             // kind 9
    NationRateModule* GetStateKind10Module() const;   // kind 10
    PolicyRateModule* GetStatePolicyRate() const;     // kind 11
    EconomicTierModule* GetStateEconomicTier() const; // kind 26
    CapabilityModule* GetStateCapability() const;     // kind 12
    BlocLeadership* GetStateBlocLeadership() const;   // kind 23

    // The live module takes the saved one's values through their common binary form, its two display
    // texts as saved; nothing for a missing module or one of another kind.
    static void RestoreModule(NationModule* live, NationModule* saved);

    void WriteTo(BinaryWriter& writer) const;
    // Fills this default snapshot in place; every count is bounded by the bytes left. The last flag is
    // optional: a stream that ends before it logs an error and leaves it false. Any other failure is
    // the reader's (sticky) failure.
    void ReadFrom(BinaryReader& reader, const WorldIndex* index);

    // The saved nation's fields under the names the save layout's description gives them, checked
    // against Nation::SaveToTemplate:
    //   scoreModule .. driftTotal, kind4/5/20Module   modules[] of kinds 1, 2, 3, 13, 14, 15, 22, 24, 16,
    //                                                 4, 5, 20 (the typed getters above)
    //   hostMainState, hostPrice, itemModule          modules[] of kinds 17, 18, 25
    //   stateTreasury .. stateBlocLeadership          modules[] of the set's kinds 6, 7, 8, 9, 10, 11, 26,
    //                                                 12, 23 (kind 21 is never stored)
    //   componentType                                 tierIndex (the key of Nation::GetIndexedRecord)
    //   nationIntC                                    blocReadyDay
    //   nationIntD                                    tierPeriodEndMonth
    //   nationFlagB, nationFlagC                      setupFlag, secondSetupFlag
    //   nationIntE                                    rebellionCooldown
    //   nationFlagD, nationFlagE                      tierPeriodStarted, periodEventFired
    //   nationFloatA                                  storedRate
    //   componentRecordType                           tierRecordIndex (the stage's index when saved)
    //   nationFlagF                                   gameOver
    //   otherNationIndexA, otherNationIndexB          originNationIndex, formerOwnerIndex
    //   scenarioSetupKey                              flagName
    //   nationFlagA                                   createdByOrigin (the optional last flag)
    // activeOptionIndex has no name there either: the chosen option follows the last flag, and a stream
    // that ends before the flag has none.
    // economicRatio has no name there: it is written before rebellionCooldown, where the nation's output
    // ratio travels with the snapshot.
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
    // The nation's active option by its place among the options it holds (the session's templates, in
    // their order); -1 without one.
    int32_t activeOptionIndex = -1;
    // The set-up key the nation was switched to; empty for none. Follows the chosen option.
    scriptrt::String* setupKey = nullptr;
};
} // namespace Game
