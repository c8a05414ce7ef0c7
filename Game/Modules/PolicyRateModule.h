#pragma once

// The policy rate of a nation's state set (kind 11): a level kept within bounds from the nation's
// first drift component (plus two offsets), turned into the monthly yield: the tier settings' level
// curve at the level, times the nation's economic value, times rate plus bonus.

#include "Game/Modules/NationModule.h"

namespace Game
{
class PolicyRateModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(PolicyRateModule)
public:
    static constexpr int32_t kKind = 11;

    static PolicyRateModule* New(int32_t kind, Nation* owner);
    static PolicyRateModule* Of(NationModule* module) { return NationModule::As<PolicyRateModule>(module); }

    float level = 0.0f;
    float rate = 1.0f;
    float bonus = 1.0f; // not saved
    float minOffset = 0.0f;
    float maxOffset = 0.0f;

    float GetLevel() const { return level; }
    // Stores the level; with a nation it is then clamped to the bounds.
    void SetLevel(float x);
    void SetLevelClamped(float x);
    void ClampLevel();
    // minOffset + the first drift component's lower bound (maxOffset + its upper bound); the offset
    // alone without that component.
    float GetMinimum() const;
    float GetMaximum() const;
    // floor(level curve at the level x economic value x (rate + bonus)); 0 without a session's tier
    // settings or the nation's economy.
    int32_t GetYield() const;
    // The state set's monthly balance adds the yield.
    int32_t GetMonthlyIncome() override { return GetYield(); }

    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;
};
} // namespace Game
