#pragma once

// The breakdown tooltips of two figures of the shown nation: its cash (the treasury's month: income
// parts in lines 0-2, costs in lines 4-8, as the treasury computes them) and its free budget (the total's
// parts and the four commitments, adding up to the free amount the label shows).

#include <cstdint>

#include "Game/UI/Foundation/ValueBreakdownTooltip.h"
#include "ScriptingAPI/Math/Color.h"

namespace Game
{
class BudgetModule;
class TreasuryModule;

class ResourceBreakdownTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(ResourceBreakdownTooltip)
public:
    // Text keys of the label's two forms: "cash (net)" for a negative net and for any other.
    static constexpr const char* kNegativeNetKey = "breakdown.net.negative";
    static constexpr const char* kNetKey = "breakdown.net";

    static scriptrt::String* FormatValueAndNet(int32_t value, int32_t net);
    TreasuryModule& GetModule();
    bool FillTooltip() override;
    void RefreshLabel() override;
};

class BudgetBreakdownTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(BudgetBreakdownTooltip)
public:
    static constexpr VantoEngine::Color kNegativeColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr VantoEngine::Color kColour{1.0f, 1.0f, 1.0f, 1.0f};

    BudgetModule& GetModule();
    // The module's parts into the entries: the base amount's floor (0), the fixed amount (2), the four
    // commitments negated (3, 4, 5, 8), the members' contributions (6) and the leader's share (7).
    void WriteEntries(const BudgetModule& module);
    bool FillTooltip() override;
    void RefreshLabel() override;
};
} // namespace Game
