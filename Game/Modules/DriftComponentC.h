#pragma once

// The third drift component (kind 15): its target adds its base, the nation's two set-up flags, the
// second step table at the province growth's total rate and war. It publishes curve 8 (the stock
// growth), curve 7 (the price factor) and the relations term, and keeps a bonus count every stock
// record of the nation adds to its available bonus. Its scenario actions reach the nation's stock.

#include "Game/Modules/DriftComponent.h"

namespace Game
{
class UnitType;

class DriftComponentC : public DriftComponent
{
    SCRIPTRT_MANAGED_CLASS(DriftComponentC)
public:
    static constexpr int32_t kKind = 15;

    static DriftComponentC* New(int32_t kind, Nation* owner);
    static DriftComponentC* Of(NationModule* module) { return NationModule::As<DriftComponentC>(module); }

    float firstPublished = 0.0f;  // curve 8
    float secondPublished = 0.0f; // curve 7
    int32_t bonusCount = 0;
    float thirdPublished = 0.0f; // the relations term

    // The named nation's bonus count grows by the amount; nothing for a name without a nation.
    static void AddToBonusCount(const scriptrt::String* nationName, int32_t amount);
    // The scenario actions by name, beside the components' "PullToward": "AddToBonusCount" (key text:
    // the nation), "ChangeItemCount" (second text: the unit type), "AddToHostItem" (key text: the
    // stock's type, second text: the component's) and "AddHostBonus" (key text: the type); and the
    // conditions "IsItemAvailable" and "IsItemUnlocked" (the condition's argument names the type).
    const ModuleMemberTable& GetMemberTable() const override;
    // Units of the unit type named by the key: added, or for a negative amount removed, forced: first
    // from the nation's war sides that hold some, the rest from its stock.
    void ChangeItemCount(scriptrt::String* unitTypeKey, int32_t amount);
    // The stock record of the first type gains the amount of the second type as its component.
    void AddToHostItem(scriptrt::String* unitTypeKey, scriptrt::String* componentKey, int32_t amount);
    // The stock record of the type named by the key gains bonus units.
    void AddHostBonus(scriptrt::String* unitTypeKey, int32_t amount);
    // The owner may use the unit type under the key: false for a key naming no type; true for a type
    // that needs no item; else while its item is completed or running in the owner's item module, or the
    // item registry has it available for the owner.
    bool IsItemAvailable(const scriptrt::String* unitTypeKey) const;
    // The type exists and needs no item, or the owner's item module has its item completed.
    bool IsItemUnlocked(const UnitType* type) const;

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    std::span<const char* const> GetStatNamesType() const override;

protected:
    int32_t ComputeTarget(const NationStageTable* settings) override;
    void UpdateCurveStats(const NationStageTable& settings) override;
    void AfterValueSet(bool changed) override;

private:
    void StorePublished();
};
} // namespace Game
