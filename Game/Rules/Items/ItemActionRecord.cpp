/*
 * Reads every figure from the wrapped entry at the moment of the call, with 0 when there is no
 * entry; the count is also 0 when the entry gives no effect list.
 */
#include "Game/Rules/Items/ItemActionRecord.h"

#include "Game/Rules/Items/ItemRegistryEntry.h"

namespace Game
{
int32_t ItemActionRecord::GetCount() const
{
    const scriptrt::List<NationActionDefinition*>* effects = entry != nullptr ? entry->GetEffects() : nullptr;
    return effects != nullptr ? effects->Count() : 0;
}

int32_t ItemActionRecord::GetStoredPercent() const
{
    return entry != nullptr ? entry->GetRiskPercent() : 0;
}

int32_t ItemActionRecord::GetCost(Nation* source, Nation* target) const
{
    return entry != nullptr ? entry->GetPrimaryCost(source, target) : 0;
}
} // namespace Game
