#pragma once

#include <cstdint>

// The legacy networking's log, gated by the manager's debug level: errors show from level 0 up, information
// from level 1 and the full trace from level 2. NetLogErrorFor names an object as the message's context.
void NetLogError(int32_t debugLevel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetLogErrorFor(int32_t debugLevel, int32_t instanceID, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void NetLogInfo(int32_t debugLevel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetLogFull(int32_t debugLevel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The debug level of the network manager in the manager table; 0 when there is none.
int32_t CurrentNetworkDebugLevel();
