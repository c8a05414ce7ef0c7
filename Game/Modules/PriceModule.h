#pragma once

// The kind-18 module a nation's module host owns: its value is the running upkeep of the nation's
// stock; it gives the nation's own price of every unit type (base price plus a per-nation
// adjustment) and the periodic cash upkeep the treasury pays.

#include "Game/Model/Base/OrderedMap.h"
#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class NationModuleHost;
class UnitType;

class PriceModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(PriceModule)
public:
    static constexpr int32_t kKind = 18;
    using Adjustments = OrderedMap<UnitType*, int32_t>;

    // Adjustment 0 for every unit type of the session's definition database, in list order (none
    // without a session).
    static PriceModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static PriceModule* Of(NationModule* module) { return NationModule::As<PriceModule>(module); }

    float GetUpkeepRate() const { return upkeepRate; }
    void SetUpkeepRate(float rate);
    float GetExtraUpkeepRate() const { return extraUpkeepRate; }
    void SetExtraUpkeepRate(float rate);
    const Adjustments& GetPriceAdjustments() const { return priceAdjustments; }
    int32_t GetAdjustment(UnitType* type) const;
    void SetAdjustment(UnitType* type, int32_t adjustment) { priceAdjustments.Set(type, adjustment); }

    // clamp(base price + adjustment, 0, largest 32-bit integer).
    int32_t GetPrice(const UnitType& type) const;
    // The owner's component curve; 0 without an owner, 1 without a stage table.
    float GetFactor() const;
    // floor(factor x running upkeep x (both rates)).
    int32_t ComputeUpkeepCost() const;
    float upkeepRate = 1.0f;      // kept at least 0 by its setter
    float extraUpkeepRate = 0.0f; // kept at least 0 by its setter; not saved

    // Takes the template's value and adjustments (not its rate) and becomes the host's price module.
    void CopyFromTemplate(PriceModule& from, NationModuleHost& host);

    void OnValueChanged() override;
    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    // A stored negative rate reads as 0; adjustments of keys that no longer resolve are dropped.
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

private:
    Adjustments priceAdjustments;
};
} // namespace Game
