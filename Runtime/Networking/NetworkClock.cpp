/*
 * One process-wide function pointer decides whether callers get std::time or a substitute clock.
 */
#include "Runtime/Networking/NetworkClock.h"

#include <ctime>

namespace
{
double (*s_Clock)() = nullptr;
} // namespace

double GetNetworkWallClock()
{
    return s_Clock != nullptr ? s_Clock() : static_cast<double>(std::time(nullptr));
}

void SetNetworkWallClock(double (*clock)())
{
    s_Clock = clock;
}
