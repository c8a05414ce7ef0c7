#pragma once

// The bloc income a screen shows for a nation: what its bloc leadership brings into its treasury's
// income (the leadership's total and its members' bonuses), for a nation that leads its bloc; 0 for a
// nation in no bloc and for a member that does not lead it.

#include <cstdint>

namespace Game
{
class Nation;

// With forPlayer, the income of the player's nation (the nation given); otherwise that of the nation the
// map camera focuses, or of the nation given when none is focused.
int32_t GetBlocIncome(Nation* player, bool forPlayer);
// The income of this nation.
int32_t GetBlocIncomeOf(const Nation* nation);
} // namespace Game
