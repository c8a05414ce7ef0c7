#pragma once

// What a finished building does for its province: one value raised (or lowered) by an amount, and the
// catalogue's display record of each effect kind.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class Province;

class BuildingEffect : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BuildingEffect)
public:
    static constexpr int32_t kEconomy = 0;
    static constexpr int32_t kPopulation = 10;
    static constexpr int32_t kCounter = 20;
    static constexpr int32_t kIncome = 30;

    static BuildingEffect* New(int32_t kind, int32_t amount);
    // A copy of kind and amount; an empty effect for null.
    static BuildingEffect* Copy(const BuildingEffect* other);

    int32_t kind = 0;
    int32_t amount = 0;

    // The province's value of the kind changes by the amount, within the range its setter keeps (the
    // economy and population values stop at 1000000, the income value at 0); an unknown kind or no
    // province changes nothing.
    void Apply(Province* province) const;
};

class BuildingEffectKindInfo : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BuildingEffectKindInfo)
public:
    int32_t kind = 0;
    scriptrt::String* nameKey = nullptr;
    VantoEngine::Sprite* icon = nullptr;
    VantoEngine::Sprite* buttonIcon = nullptr;
    scriptrt::String* displayText = nullptr; // the last FormatEffect

    // The kind's name followed by the signed amount ("Economy +20"); kept as the display text. A null
    // effect is the caller's error: the name is set first.
    scriptrt::String* FormatEffect(const BuildingEffect* effect);
};
} // namespace Game
