#pragma once

// Three figures of the nation modules kept for the whole process (not per game, not saved), shown side
// by side by a display. No rule writes them yet: they stay 0 until one does. Main thread only.

#include <cstdint>

namespace Game
{
class ModuleStatistics
{
public:
    static int32_t GetFirst() { return s_Values[0]; }
    static int32_t GetSecond() { return s_Values[1]; }
    static int32_t GetThird() { return s_Values[2]; }
    static void Set(int32_t first, int32_t second, int32_t third);
    static void Reset() { Set(0, 0, 0); }

private:
    static int32_t s_Values[3];
};
} // namespace Game
