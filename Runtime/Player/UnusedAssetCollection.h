#pragma once

#include <cstdint>

// Destroys every loaded asset that nothing references any more (mark from the roots, then sweep).
// Main thread only. The collector is installed by its module; without one nothing is collected.
using UnusedAssetCollector = void (*)(uint8_t collectorFlag);
void SetUnusedAssetCollector(UnusedAssetCollector collector);
void UnloadUnusedAssets(uint8_t collectorFlag);
