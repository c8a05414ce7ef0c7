#pragma once

// The kind-26 module of a nation's state set: the nation's economic tier (0, 1 or 2) from the output
// ratio of its economy. The tier records live with the world cycle manager; the module keeps the index
// and hands the record's capability base to the capability module.

#include "Game/Modules/NationModule.h"

namespace Game
{
class EconomicTierRecord;

class EconomicTierModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(EconomicTierModule)
public:
    static constexpr int32_t kKind = 26;

    static EconomicTierModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static EconomicTierModule* Of(NationModule* module) { return NationModule::As<EconomicTierModule>(module); }

    int32_t tier = 0;

    int32_t GetTier() const { return tier; }
    // The world cycle manager's record at the tier; null without a manager or with fewer records.
    EconomicTierRecord* GetTierRecord() const;
    // The output ratio rounded to two decimals (halves to even) against the thresholds of records 2
    // and 1 (a missing record's threshold is never reached); the capability base and the stats follow.
    void RecalculateTier();

    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
};
} // namespace Game
