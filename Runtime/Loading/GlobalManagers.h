#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/EngineString.h"

// The error told when the manager of a slot cannot be taken: missing, of another class, or stored damaged.
EngineString FailedToLoadMessage(int slot);

// Loads the managers that start-up needs before anything else (player settings, input, build,
// graphics and quality settings, the runtime-initialize-on-load manager) from the global managers
// file into their slots. Empty on success; otherwise the "Failed to load" text of the first slot
// that is missing or holds an object of another class.
[[nodiscard]] EngineString LoadEarlyGlobalManagers(const std::string& managersPath);

// Loads every registered global manager whose bit is set in slotMask (missing ones stay null), then the
// preload data of the global assets file, what it lists, and the rest of that file. Empty on success.
[[nodiscard]] EngineString LoadGlobalManagersAndPreloadData(const std::string& managersPath,
                                                            const std::string& assetsPath, uint32_t slotMask);
