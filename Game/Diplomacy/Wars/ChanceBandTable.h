#pragma once

// The words the war screens put to an operation's chance: bands of [lower, upper) with a text key, the
// last band also taking its upper bound, and a default band for a chance no band contains.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ChanceBand : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ChanceBand)
public:
    static ChanceBand* New(float lower, float upper, const char* textKey);

    float lower = 0.0f;
    float upper = 1.0f;
    scriptrt::String* textKey = nullptr;
};

class ChanceBandTable : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ChanceBandTable)
public:
    // Low, even and high thirds, and an unknown default.
    static ChanceBandTable* NewDefault();

    scriptrt::List<ChanceBand*>* bands = nullptr;
    ChanceBand* defaultBand = nullptr;

    // The first band with lower ≤ chance < upper (the last one up to and with its upper bound); the
    // default band when none.
    ChanceBand* Find(float chance) const;
};
} // namespace Game
