/*
 * Defines the shared array behind the three getters; Set overwrites all three values together.
 */
#include "Game/Modules/ModuleStatistics.h"

namespace Game
{
int32_t ModuleStatistics::s_Values[3] = {};

void ModuleStatistics::Set(int32_t first, int32_t second, int32_t third)
{
    s_Values[0] = first;
    s_Values[1] = second;
    s_Values[2] = third;
}
} // namespace Game
