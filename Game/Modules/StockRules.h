#pragma once

// The war-wide numbers that a nation's stock and its capacity read (the base capacity, how the
// economy raises it, how losses weigh and how long a temporary cut lasts), and the two a nation's
// peace and warmonger modules decay by. The war manager holds them once it exists; until then the
// session runs on these defaults (tests set their own and restore).

#include <cstdint>

namespace Game
{
struct StockRules
{
    int32_t baseCapacity = 100;
    int32_t economyDivisor = 100;   // economy per extra unit of capacity
    int32_t economyShareLimit = 50; // the most the economy adds
    float lossFactor = 1.0f;        // scales the loss share the kind-5 module gains
    int32_t temporaryCutDays = 30;
    float peaceRate = 1.0f;     // the peace module's decrement per step at peace
    int32_t warmongerDecay = 1; // the warmonger points lost per step

    static StockRules& Current();
};
} // namespace Game
