#pragma once

// One effect line a nation module lists for the screens (an entry list shows it): what it is, whose it
// is, its text and value with the decimals and format it is written with. Modules that have effects
// build them in their refresh; the screens only read them.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;

class NationModuleEffect : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationModuleEffect)
public:
    // The format that writes the value as a percentage.
    static constexpr int32_t kPercentFormat = 1;

    scriptrt::String* key = nullptr;
    scriptrt::String* identifier = nullptr;
    bool hidden = false;
    Nation* nation = nullptr;
    scriptrt::String* text = nullptr;
    float value = 0.0f;
    int32_t decimals = 0;
    int32_t format = 0;

    static NationModuleEffect* New(scriptrt::String* key, scriptrt::String* identifier);
    // True when the value would be written as zero with the effect's decimals (two more for a
    // percentage): |10^n × value| < 0.5.
    bool IsNegligible() const;
};
} // namespace Game
