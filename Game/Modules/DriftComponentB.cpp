/*
 * Computes the target of kind 14 and its single curve stat. The base class calls ComputeTarget
 * from OnDay, with an owner present, and UpdateCurveStats when the value is set; nothing here
 * reacts further to a new value.
 */
#include "Game/Modules/DriftComponentB.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Indices into the stats list: the curve comes first, then the target's terms in the order they
// are added.
enum DriftBStat : int32_t
{
    kDriftBStatCurve6 = 0,
    kDriftBStatBases,
    kDriftBStatTier,
    kDriftBStatFlag1,
    kDriftBStatFlag2,
    kDriftBStatWar,
};
} // namespace

DriftComponentB* DriftComponentB::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<DriftComponentB*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructComponent(moduleKind, moduleOwner);
    return module;
}

int32_t DriftComponentB::ComputeTarget(const NationStageTable* settings)
{
    const int32_t bases = TrackInt(StatAt(kDriftBStatBases), firstBase + secondBase);
    // Every other term takes its addition from the stage table, so without one the bases alone
    // form the target.
    if (settings == nullptr)
        return bases;
    const int32_t tier = TrackInt(StatAt(kDriftBStatTier), TierTerm(settings->tierAdditionB0, settings->tierAdditionB1,
                                                                    settings->tierAdditionB2));
    const int32_t flag1 = TrackInt(StatAt(kDriftBStatFlag1), owner->GetSetupFlag() ? settings->flagAdditionB1 : 0);
    const int32_t flag2 =
        TrackInt(StatAt(kDriftBStatFlag2), owner->GetSecondSetupFlag() ? settings->flagAdditionB2 : 0);
    const int32_t war = TrackInt(StatAt(kDriftBStatWar), WarTerm(settings->warAdditionB));
    // The sum is stored raw. Bases of 18 with a war addition of 5 and no other terms give 23,
    // which GetTarget reads as 20.
    return bases + tier + flag1 + flag2 + war;
}

void DriftComponentB::UpdateCurveStats(const NationStageTable& settings)
{
    TrackFloat(StatAt(kDriftBStatCurve6), CurveAtValue(settings, 6));
}

std::span<const char* const> DriftComponentB::GetStatNamesType() const
{
    return Keys::kDriftComponentBStatNames;
}

SCRIPTRT_CLASS(DriftComponentB, "Game.dll", "Game", "DriftComponentB", DriftComponent)
{
    c.Serializable();
}
} // namespace Game
