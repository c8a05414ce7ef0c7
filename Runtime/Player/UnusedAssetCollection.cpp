/*
 * Forwards each unload request to the one installed collector; installing another replaces it,
 * null disables it.
 */
#include "Runtime/Player/UnusedAssetCollection.h"

namespace
{
UnusedAssetCollector s_Collector = nullptr;
}

void SetUnusedAssetCollector(UnusedAssetCollector collector)
{
    s_Collector = collector;
}

void UnloadUnusedAssets(uint8_t collectorFlag)
{
    if (s_Collector != nullptr)
        s_Collector(collectorFlag);
}
