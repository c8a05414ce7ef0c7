#pragma once

// The separatism of one province of the player's nation whose culture the nation does not share: its
// level, its culture conversion, and the two stability terms the province reads from it. The province
// links back to its record.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class CultureConversion;
class Province;
class SeparatismLevel;
class SeparatismManager;

class ProvinceSeparatism : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ProvinceSeparatism)
public:
    // At the level with its whole countdown, a conversion not started, and linked to the province.
    static ProvinceSeparatism* New(Province* province, SeparatismLevel* level, SeparatismManager* manager);

    SeparatismManager* manager = nullptr;
    Province* province = nullptr;
    SeparatismLevel* level = nullptr;
    int32_t daysLeft = 0;
    CultureConversion* conversion = nullptr;

    // The level's province modifier (0 without a level).
    float GetLevelModifier() const;
    // The manager's conversion modifier while the conversion runs, else 0.
    float GetConversionModifier() const;
    Province* GetProvince() const { return province; }
    SeparatismLevel* GetLevel() const { return level; }
    CultureConversion* GetConversion() const { return conversion; }
    // Back to the first level of its chain with that level's whole countdown (nothing without a level).
    void ResetToFirstLevel();
};
} // namespace Game
