#pragma once

#include <cstdint>

// The log mode flags a managed log type (VantoEngine.LogType) is reported with; unknown types,
// negative ones included, report as assertions.
int32_t LogModeForScriptingLogType(int32_t logType);
