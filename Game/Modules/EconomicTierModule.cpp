/*
 * Derives a tier index from the economy's output ratio and spreads the matching record's figures
 * to the capability module and three stat lines. RecalculateTier does all of this in one pass; the
 * records themselves stay with the world cycle manager and are looked up by index when needed.
 * This class adds only the index to the save data and the state hash, and loading restores it
 * without recalculating.
 */
#include "Game/Modules/EconomicTierModule.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Only the upper end is checked, so callers must pass an index of 0 or more.
ModuleStat* EconomicTierStat(const NationModule& module, int32_t index)
{
    return module.stats != nullptr && index < module.stats->Count() ? (*module.stats)[index] : nullptr;
}

// The threshold is inclusive: a ratio equal to it reaches the tier.
bool EconomicTierReached(const WorldCycleManager* cycle, int32_t index, float ratio)
{
    const EconomicTierRecord* record = cycle != nullptr ? cycle->GetTierRecord(index) : nullptr;
    return record != nullptr && record->threshold <= ratio;
}
} // namespace

EconomicTierModule* EconomicTierModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<EconomicTierModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    return module;
}

EconomicTierRecord* EconomicTierModule::GetTierRecord() const
{
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    return cycle != nullptr ? cycle->GetTierRecord(tier) : nullptr;
}

// Without an owner, state set or economy the ratio counts as 0, and the tier is still decided from
// that.
void EconomicTierModule::RecalculateTier()
{
    NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    const EconomyModule* economy = set != nullptr ? EconomyModule::Of(set->GetEconomyModule()) : nullptr;
    const float ratio = economy != nullptr ? economy->GetOutputRatio() : 0.0f;
    // Rounded on the single-precision product, halves to even: 0.125 gives 0.12.
    const float rounded = static_cast<float>(VantoEngine::Mathf::RoundToInt(ratio * 100.0f)) / 100.0f;
    // Rounding can lift a ratio onto a threshold: 0.996 becomes 1.00 and reaches a threshold of
    // 1.0.
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    // The higher tier is tested first, because a ratio that reaches both thresholds would
    // otherwise stop at 1. Tier 0 is the fallback and its record's threshold is not consulted.
    if (EconomicTierReached(cycle, 2, rounded))
        tier = 2;
    else if (EconomicTierReached(cycle, 1, rounded))
        tier = 1;
    else
        tier = 0;
    // GetTierRecord reads the tier field, so this has to come after the choice above.
    const EconomicTierRecord* record = GetTierRecord();
    const int32_t capabilityBase = record != nullptr ? record->capabilityBase : 0;
    // The base is handed over even when no record exists; the 0 then replaces the base of the
    // earlier tier.
    if (CapabilityModule* capability = set != nullptr ? CapabilityModule::Of(set->GetCapability()) : nullptr)
        capability->SetBase(capabilityBase);
    TrackFloat(EconomicTierStat(*this, 0), record != nullptr ? record->growth : 0.0f);
    TrackFloat(EconomicTierStat(*this, 1), record != nullptr ? record->secondValue : 0.0f);
    TrackFloat(EconomicTierStat(*this, 2), static_cast<float>(capabilityBase));
}

std::span<const char* const> EconomicTierModule::GetStatNamesType() const
{
    return Keys::kEconomicTierStatNames;
}

void EconomicTierModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteInt32(tier);
}

void EconomicTierModule::ReadBinary(BinaryReader& reader)
{
    // Reads in the order WriteBinary writes, base class data first; swapping either side alone
    // would misread the stream.
    NationModule::ReadBinary(reader);
    tier = reader.ReadInt32();
}

void EconomicTierModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    // Two game states that differ only in tier must not feed the hash the same data.
    hash.AddInt(tier);
}

SCRIPTRT_CLASS(EconomicTierModule, "Game.dll", "Game", "EconomicTierModule", NationModule)
{
    c.Serializable();
    c.AddField("tier", &EconomicTierModule::tier);
}
} // namespace Game
