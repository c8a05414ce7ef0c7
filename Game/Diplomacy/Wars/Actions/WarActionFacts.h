#pragma once

// The facts about a nation in a war that both the condition lists and the actions' costs read.

#include <cstdint>

namespace Game
{
class Nation;
class War;

// The war's defender has the nation in its bloc member list; false without a war or a defender.
bool IsInDefenderBloc(const War* war, const Nation* nation);
// The value of the nation's kind-5 module as a float; 0 without the module.
float Kind5ValueOf(const Nation* nation);
// The day the nation's army was last struck; -1 when never or without an army.
int32_t LastActionDayOf(const Nation* nation);
// The game day; 0 without a clock.
int32_t WarActionToday();
} // namespace Game
