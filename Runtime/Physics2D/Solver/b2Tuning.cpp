/*
 * Keeps the tuning record; references handed out see later writes.
 */
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
b2Tuning s_Tuning;
}

const b2Tuning& b2GetTuning()
{
    return s_Tuning;
}

void b2SetTuning(const b2Tuning& tuning)
{
    s_Tuning = tuning;
}
