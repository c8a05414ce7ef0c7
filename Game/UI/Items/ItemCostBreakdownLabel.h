#pragma once

// Beside one amount of an item: its tooltip splits that amount, for the player's nation, into the part
// that grows with the province count, the part that grows with the economy and the part that grows
// with the economy-type module, one line each for the parts that are not 0. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine
{
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ItemRegistryEntry;

class ItemCostBreakdownLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemCostBreakdownLabel)
public:
    static constexpr int32_t kModeEffectA = 0;
    static constexpr int32_t kModeEffectB = 1;
    static constexpr int32_t kModePool = 2;

    // Scene data (the keys and the format have defaults).
    scriptrt::String* economyPartKey = nullptr;
    scriptrt::String* modulePartKey = nullptr;
    scriptrt::String* provincePartKey = nullptr;
    scriptrt::String* lineFormat = nullptr;
    VantoEngine::Sprite* economyPartIcon = nullptr;
    VantoEngine::Sprite* modulePartIcon = nullptr;
    VantoEngine::Sprite* provincePartIcon = nullptr;
    int32_t mode = kModeEffectA;
    // State.
    scriptrt::String* economyPartText = nullptr;
    scriptrt::String* modulePartText = nullptr;
    scriptrt::String* provincePartText = nullptr;
    ItemRegistryEntry* entry = nullptr;

    void Construct();
    void SetUp() override;
    bool FillTooltip() override;
    float GetBase() const;
    // The ceiling of base × part; in the effect-B mode no more than the game data's action-point cap.
    scriptrt::String* FormatAmount(float base, float part) const;
    void SetEntry(ItemRegistryEntry* value) { entry = value; }
};
} // namespace Game
