#pragma once

// The three stocks the diplomacy screens weigh against their costs: a nation's action points (its
// primary module's value), its money (its treasury's value) and its main-state value. 0 for a missing
// nation or module.

#include <cstdint>

namespace Game
{
class Nation;

namespace NationStock
{
int32_t ActionPoints(const Nation* nation);
int32_t Money(const Nation* nation);
int32_t MainState(const Nation* nation);
} // namespace NationStock
} // namespace Game
