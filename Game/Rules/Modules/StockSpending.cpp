/*
 * Pays one amount out of two of a nation's integer modules, looked up afresh on each call, with no
 * state kept here.
 */
#include "Game/Rules/Modules/StockSpending.h"

#include <algorithm>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"

namespace Game
{
IntValueModule& StockSpending::GetStock(const Nation& nation)
{
    return Checked::Ref(IntValueModule::Of(nation.GetPrimaryModule()), "the nation's points module");
}

IntValueModule& StockSpending::GetPartner(const Nation& nation)
{
    const NationStateSet& set = Checked::Ref(nation.GetStateSet(), "the nation's state set");
    return Checked::Ref(IntValueModule::Of(set.GetTreasury()), "the nation's treasury");
}

int32_t StockSpending::GetMaxSpend(const Nation& nation)
{
    // With 30 points and 20 in the treasury this gives 20; a value at or below 0 gives an amount
    // Spend refuses.
    return std::min(GetStock(nation).GetValue(), GetPartner(nation).GetValue());
}

bool StockSpending::Spend(const Nation& nation, int32_t amount)
{
    IntValueModule& stock = GetStock(nation);
    IntValueModule& partner = GetPartner(nation);
    // Both balances are tested before the first write; past this line neither subtraction can go
    // below 0.
    if (amount <= 0 || stock.GetValue() < amount || partner.GetValue() < amount)
        return false;
    stock.SetValue(stock.GetValue() - amount);
    partner.SetValue(partner.GetValue() - amount);
    return true;
}
} // namespace Game
