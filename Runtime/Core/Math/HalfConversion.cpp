#include "Runtime/Core/Math/HalfConversion.h"

#include "Runtime/Core/Init/InitCleanup.h"

uint16_t g_FloatToHalfBase[256];
uint8_t g_FloatToHalfShift[256];

void InitFloatToHalfTables()
{
    for (int index = 0; index < 256; ++index)
    {
        const int e = index - 127;
        if (e < -24)
        {
            // Too small even for a half denormal: flushes to a signed zero.
            g_FloatToHalfBase[index] = 0;
            g_FloatToHalfShift[index] = 24;
        }
        else if (e < -14)
        {
            // Half denormals: the implicit leading one becomes a mantissa bit.
            g_FloatToHalfBase[index] = static_cast<uint16_t>(0x0400 >> (-e - 14));
            g_FloatToHalfShift[index] = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            g_FloatToHalfBase[index] = static_cast<uint16_t>((e + 15) << 10);
            g_FloatToHalfShift[index] = 13;
        }
        else if (e < 128)
        {
            // Overflow: infinity, mantissa dropped.
            g_FloatToHalfBase[index] = 0x7C00;
            g_FloatToHalfShift[index] = 24;
        }
        else
        {
            // Infinity and NaN keep the top mantissa bits.
            g_FloatToHalfBase[index] = 0x7C00;
            g_FloatToHalfShift[index] = 13;
        }
    }
}

namespace
{
const InitCleanupRegistrar s_HalfTablesRegistrar([](void*) { InitFloatToHalfTables(); }, nullptr, 0);
}
