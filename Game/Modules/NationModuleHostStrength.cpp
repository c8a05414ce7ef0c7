/*
 * Counts a nation's units at hand or at its war fronts by walking from the host's nation to its
 * bloc members or its wars. Sums run in 64 bits and are clamped to int32 at the end.
 * GetTotalStrength asks a per-type query for each record of this host, so units of a type without
 * a record here are left out; GetWarStrength takes each side's own total instead.
 */
#include "Game/Modules/NationModuleHost.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"

namespace Game
{
namespace
{
// The side the nation (or its bloc) holds on the war's front; none without a front.
const SideForces* ForcesOf(const War* war, const Nation* nation)
{
    // A missing war, front or side ends the chain with null, and the callers then skip that war.
    const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
    const FrontSide* side = front != nullptr ? front->GetSideOf(nation) : nullptr;
    return side != nullptr ? side->GetForces() : nullptr;
}
} // namespace

int32_t NationModuleHost::GetItemCount(UnitType* type) const
{
    if (nation == nullptr || type == nullptr)
        return 0;
    const Bloc* bloc = nation->GetBloc();
    if (bloc == nullptr)
        return GetTotal(type);
    // Members that are not alive or have no host add nothing, so two members with 20 infantry each
    // give 40.
    int64_t sum = 0;
    for (const Nation* member : bloc->GetMembers())
        if (const NationModuleHost* host = Nation::IsAlive(member) ? member->GetModuleHost() : nullptr)
            sum += host->GetTotal(type);
    return ClampToInt32(sum);
}

int32_t NationModuleHost::GetWarStackCount(UnitType* type) const
{
    if (nation == nullptr || type == nullptr)
        return 0;
    int64_t sum = 0;
    for (const War* war : nation->GetWars())
        if (const SideForces* forces = ForcesOf(war, nation))
            if (const ForceEntry* entry = forces->FindEntry(type))
                sum += entry->count;
    return ClampToInt32(sum);
}

int32_t NationModuleHost::GetTotalStrength(bool atHand) const
{
    int64_t sum = 0;
    for (StockRecord* record : recordList)
        if (record != nullptr)
            sum += atHand ? GetItemCount(record->definition) : GetWarStackCount(record->definition);
    return ClampToInt32(sum);
}

int32_t NationModuleHost::GetWarStrength() const
{
    if (nation == nullptr)
        return 0;
    int64_t sum = 0;
    for (const War* war : nation->GetWars())
        if (const SideForces* forces = ForcesOf(war, nation))
            sum += forces->total;
    return ClampToInt32(sum);
}
} // namespace Game
