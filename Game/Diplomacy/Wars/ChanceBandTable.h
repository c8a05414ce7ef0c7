#pragma once

// The words the war screens put to an operation's chance: bands of [lower, upper) with a text key and
// the colour the words are written in, the last band also taking its upper bound, and a default band
// for a chance no band contains.

#include <cstdint>

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ChanceBand : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ChanceBand)
public:
    static ChanceBand* New(float lower, float upper, const char* textKey,
                           VantoEngine::Color colour = {1.0f, 1.0f, 1.0f, 1.0f});

    float lower = 0.0f;
    float upper = 1.0f;
    scriptrt::String* textKey = nullptr;
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};

// also called ChanceVerdictTable
class ChanceBandTable : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ChanceBandTable)
public:
    // Low (red), even (yellow) and high (green) thirds, and an unknown (white) default.
    static ChanceBandTable* NewDefault();

    scriptrt::List<ChanceBand*>* bands = nullptr;
    ChanceBand* defaultBand = nullptr;

    // The first band with lower ≤ chance < upper (the last one up to and with its upper bound); the
    // default band when none.
    ChanceBand* Find(float chance) const;
};
} // namespace Game
