#pragma once

// The wall clock the legacy networking's slow timers read (host registration, host updates, connection
// tests), in whole seconds. Tests put their own clock in its place; null restores the system's.
double GetNetworkWallClock();
void SetNetworkWallClock(double (*clock)());
