#pragma once

// The concrete war actions: losses of the target's front units, losses of its economy, and an item
// effect placed on it by the actor's item module. Each adds its designer settings to the base's.

#include <cstdint>

#include "Game/Diplomacy/Wars/Actions/WarAction.h"

namespace Game
{
class UnitLossAction : public WarAction
{
    SCRIPTRT_MANAGED_CLASS(UnitLossAction)
public:
    static UnitLossAction* New();

    // round(strength of the target's front side x amount factor), within 1..the int32 maximum; 0 when
    // the war has no front or the target no side on it.
    int32_t GetAmount() const override;
    // clamp(maximum share x chance, minimum share, maximum share) of every unit entry of the target's
    // side is lost; the text of the negative count lost.
    void ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance) override;
    // The format with the minimum and maximum shares as percentages.
    scriptrt::String* GetDescription() override;

    float minimumShare = 0.2f;
    float maximumShare = 0.5f;

protected:
    void CopySettingsTo(WarAction& copy) const override;
};

class EconomicLossAction : public WarAction
{
    SCRIPTRT_MANAGED_CLASS(EconomicLossAction)
public:
    static EconomicLossAction* New();

    // round(kind-3 value x amount factor) + round(provinces x province factor), within 1..the int32
    // maximum.
    int32_t GetAmount() const override;
    // A chance-scaled share of the kind-3 value, then of the economic value, taken from the target;
    // the texts of both negative amounts.
    void ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance) override;
    // The format with the economic minimum and maximum, then the kind-3 minimum and maximum, as
    // percentages.
    scriptrt::String* GetDescription() override;

    float economicMaximumShare = 0.3f;
    float economicMinimumShare = 0.1f;
    float kind3MaximumShare = 0.2f;
    float kind3MinimumShare = 0.1f;
    float provinceFactor = 0.0f;

protected:
    void CopySettingsTo(WarAction& copy) const override;
};

class ItemEffectAction : public WarAction
{
    SCRIPTRT_MANAGED_CLASS(ItemEffectAction)
public:
    static ItemEffectAction* New();

    // As the unit losses.
    int32_t GetAmount() const override;
    // The first registry entry of the item kind is placed by the actor against the target, free and
    // at once, for round(duration x chance) days; the text of its first action's negative amount.
    void ApplyEffects(scriptrt::List<scriptrt::String*>* texts, float chance) override;
    // The format with the first action's amount (0 without one) and the duration.
    scriptrt::String* GetDescription() override;

    int32_t itemKind = 0;
    int32_t duration = 30; // days

protected:
    void CopySettingsTo(WarAction& copy) const override;
};
} // namespace Game
