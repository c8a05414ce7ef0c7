#pragma once

// The war-wide numbers that a nation's stock and its capacity read (the base capacity, how the
// economy raises it, how losses weigh and how long a temporary cut lasts), and the two a nation's
// peace and warmonger modules decay by. The decay numbers are the session's war manager's when it has
// one; without one (tools, tests) these defaults stand (tests set their own and restore).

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
    // The war manager's decay numbers, else the defaults above.
    static float PeaceRate();
    static int32_t WarmongerDecay();
};
} // namespace Game
