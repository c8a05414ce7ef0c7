/*
 * Computes the target of kind 13 from its bases and the nation's situation, and links the value to
 * the policy rate. ComputeTarget records each term in its stat and returns the raw sum, which
 * GetTarget later clamps. When the value is set, AfterValueSet has the policy module clamp its
 * level, for which the two bound getters evaluate curves at the current raw value.
 */
#include "Game/Modules/DriftComponentA.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Indices into the stats list. Curves 1 to 5 fill slots 0 to 4, which is why the bases start at 5.
enum DriftAStat : int32_t
{
    kDriftAStatCurve1 = 0,
    kDriftAStatBases = 5,
    kDriftAStatWorld,
    kDriftAStatTier,
    kDriftAStatTable,
    kDriftAStatWar,
};
} // namespace

DriftComponentA* DriftComponentA::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<DriftComponentA*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructComponent(moduleKind, moduleOwner);
    return module;
}

// Evaluated afresh from Value instead of being read from the stats; the bound is 0 without a stage
// table or curve.
float DriftComponentA::GetLowerPolicyBound() const
{
    const NationStageTable* settings = GetSettings();
    return settings != nullptr ? CurveAtValue(*settings, 2) : 0.0f;
}

float DriftComponentA::GetUpperPolicyBound() const
{
    const NationStageTable* settings = GetSettings();
    return settings != nullptr ? CurveAtValue(*settings, 3) : 0.0f;
}

int32_t DriftComponentA::ComputeTarget(const NationStageTable* settings)
{
    const int32_t bases = TrackInt(StatAt(kDriftAStatBases), firstBase + secondBase);
    int32_t world = 0;
    int32_t table = 0;
    if (settings != nullptr)
    {
        const WorldCycleManager* tierSettings = GetSessionTierSettings();
        const float g = tierSettings != nullptr ? tierSettings->GetCycleValue() : 0.0f;
        // Both comparisons are strict, so a value exactly on a threshold adds 0. The upper one is
        // tested first and wins if both hold.
        world = g > settings->worldUpperThreshold   ? settings->worldUpperAddition
                : g < settings->worldLowerThreshold ? settings->worldLowerAddition
                                                    : 0;
        const NationStateSet* set = owner->GetStateSet();
        FloatValueModule* rate = set != nullptr ? FloatValueModule::Of(set->GetKind10Module()) : nullptr;
        // A missing module is looked up as 0, so the table can still contribute a term.
        table = settings->LookupFirstThreshold(rate != nullptr ? rate->GetValue() : 0.0f);
    }
    // Tracked outside the block so that the stat drops to 0 when there is no stage table.
    TrackInt(StatAt(kDriftAStatWorld), world);
    const int32_t tier = TrackInt(
        StatAt(kDriftAStatTier),
        settings != nullptr ? TierTerm(settings->tierAdditionA0, settings->tierAdditionA1, settings->tierAdditionA2)
                            : 0);
    TrackInt(StatAt(kDriftAStatTable), table);
    const int32_t war = TrackInt(StatAt(kDriftAStatWar), settings != nullptr ? WarTerm(settings->warAdditionA) : 0);
    return bases + world + tier + table + war;
}

void DriftComponentA::UpdateCurveStats(const NationStageTable& settings)
{
    for (int32_t curve = 1; curve <= 5; ++curve)
        TrackFloat(StatAt(kDriftAStatCurve1 + curve - 1), CurveAtValue(settings, curve));
}

// The flag is ignored: the level is clamped even after a set that left the value as it was. Owner
// is tested here because SetValue also runs without one.
void DriftComponentA::AfterValueSet(bool)
{
    NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    if (PolicyRateModule* policy = set != nullptr ? PolicyRateModule::Of(set->GetPolicyRate()) : nullptr)
        policy->ClampLevel();
}

std::span<const char* const> DriftComponentA::GetStatNamesType() const
{
    return Keys::kDriftComponentAStatNames;
}

SCRIPTRT_CLASS(DriftComponentA, "Game.dll", "Game", "DriftComponentA", DriftComponent)
{
    c.Serializable();
}
} // namespace Game
