#pragma once

// The engine's monotonic clock: seconds since its first call. Never runs backwards and ignores
// changes of the wall clock.
double GetTimeSinceStartup();

// Replaces the clock, for tests that drive time by hand; null restores the platform clock.
using TimeSinceStartupSource = double (*)();
void SetTimeSinceStartupSource(TimeSinceStartupSource source);
