#pragma once

// One count of every write the map's daily passes read back: a province view's colours, its twin,
// marker, province or removal, a marker's shown owner or staleness, a province's owner, view or
// definition, and the views the map's mode controller lists. A pass that finds the count where it left
// it knows none of those changed since, and need not walk every view to find out. A writer that
// changes nothing need not count. Main thread only.

#include <cstdint>

namespace Game
{
class MapPaintWrites
{
public:
    static uint64_t Count() { return s_Count; }
    static void Note() { ++s_Count; }

private:
    static inline uint64_t s_Count = 0;
};
} // namespace Game
