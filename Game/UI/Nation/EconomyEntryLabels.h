#pragma once

// Four labels of one figure of the shown nation's economy (the player's, or the focused-or-player
// nation with usePlayerNation off), each into the component's label: the tier entry's category number
// with a suffix, the economy's growth rate as a percentage with `decimals` places or in one fixed form,
// and the tier entry's growth as a percentage. The tier entry is the world cycle manager's record the
// nation's kind-26 module points at, the one the panels read for it. Each stops silently without a
// nation, the module it reads or a label. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class EconomicTierRecord;
class EconomyModule;

// The number format of `decimals` places ("F2"; a negative count reads as 0).
scriptrt::String* FixedPointFormat(int32_t decimals);
// value × 100 in the format, then the suffix.
scriptrt::String* PercentText(float fraction, scriptrt::String* format, const char* suffix);

class EntryCountLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(EntryCountLabel)
public:
    static constexpr const char* kSuffixKey = "nation.tierEntry.suffix";

    // The shown nation's tier entry; none without a nation, its state set, module or manager.
    static EconomicTierRecord* FindEntry(Nation* nation);
    void Refresh() override;
};

class RatePercentLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(RatePercentLabel)
public:
    static constexpr const char* kSuffix = "%";

    // Scene data.
    int32_t decimals = 2;

    // The nation's economy module; none without a nation or its state set.
    static EconomyModule* FindEconomy(Nation* nation);
    void Refresh() override;
};

class FixedRateLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(FixedRateLabel)
public:
    static constexpr const char* kFormat = "F1";

    void Refresh() override;
};

class EntryPercentLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(EntryPercentLabel)
public:
    // Scene data.
    int32_t decimals = 2;

    void Refresh() override;
};
} // namespace Game
