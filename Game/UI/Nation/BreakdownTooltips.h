#pragma once

// The breakdown tooltips of the shown nation's figures: its cash (the treasury's month: income parts in
// lines 0-2, costs in lines 4-8, as the treasury computes them), its free budget (the total's parts and
// the four commitments, adding up to the free amount the label shows), its points (the month's income
// parts and costs), its economic growth rate (the rate's terms as percentages), its score (the parts of
// the month's gain) and its provinces (listed by name under the nation's name).

#include <cstdint>

#include "Game/UI/Foundation/ValueBreakdownTooltip.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace Game
{
class BudgetModule;
class EconomyModule;
class PrimaryModule;
class ScoreModule;
class TreasuryModule;

class ResourceBreakdownTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(ResourceBreakdownTooltip)
public:
    // The shown nation's module; none without it (the label then keeps its text).
    TreasuryModule* FindModule();
    bool FillTooltip() override;
    void RefreshLabel() override;
};

class BudgetBreakdownTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(BudgetBreakdownTooltip)
public:
    static constexpr VantoEngine::Color kNegativeColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr VantoEngine::Color kColour{1.0f, 1.0f, 1.0f, 1.0f};

    // The shown nation's module; none without it (the label then keeps its text).
    BudgetModule* FindModule();
    // The module's parts into the entries: the base amount's floor (0), the fixed amount (2), the four
    // commitments negated (3, 4, 5, 8), the members' contributions (6) and the leader's share (7).
    void WriteEntries(const BudgetModule& module);
    bool FillTooltip() override;
    void RefreshLabel() override;
};

// The points and their net for the month: income parts 0, 1, 2 (the provinces, the level's share, the
// curve's share), 6 (the fixed income) and 7 (the extra income); costs 3, 4 and 5.
class PrimaryBreakdownTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(PrimaryBreakdownTooltip)
public:
    // The shown nation's module; none without it (the label then keeps its text).
    PrimaryModule* FindModule();
    bool FillTooltip() override;
    void RefreshLabel() override;
};

// The economy's growth rate, red while it reads as negative: the terms 0-6 and 8 as the module computes
// them, and the modifier actions set (7), all as percentages adding up to the rate shown.
class EconomyBreakdownTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(EconomyBreakdownTooltip)
public:
    // The numeric format of the rate and of its terms, and the decimals it shows.
    static constexpr const char* kRateFormat = "F2";
    static constexpr int32_t kRateDecimals = 2;
    static constexpr VantoEngine::Color kNegativeColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr VantoEngine::Color kColour{1.0f, 1.0f, 1.0f, 1.0f};

    // The shown nation's module; none without it (the label then keeps its text).
    EconomyModule* FindModule();
    // The colour of a rate (a fraction: 0.01 shows as 1.00%).
    static VantoEngine::Color RateColour(float rate);
    bool FillTooltip() override;
    void RefreshLabel() override;
};

// The score. The score is a running total (each month's gain and what events and rules add to it, none
// of which it keeps apart), not a sum of standing parts: the tooltip shows the total so far (6), then
// what next month adds: the province figures (0), the bloc leadership (1), the score module's tribute
// (2), the bloc members' share (3), growth (4) and the ranking bonus (5).
class ScoreBreakdownTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(ScoreBreakdownTooltip)
public:
    static constexpr int32_t kSoFarKind = 6;

    // Scene data: the tooltip is one line, the score so far and the month's gain, instead of the
    // breakdown.
    bool oneLine = false;

    // The shown nation's module; none without it (the label then keeps its text).
    ScoreModule* FindModule();
    // The one line: the score so far and the month's gain in the value-and-net form; none without the
    // nation's score module. The gain is 0 while the month's score cannot be computed.
    scriptrt::String* MakeOneLineText();
    bool FillTooltip() override;
    void RefreshLabel() override;
};

// The nation's name and flag; the tooltip lists its provinces by name under a heading.
class NationProvincesTooltip : public ValueBreakdownTooltip
{
    SCRIPTRT_MANAGED_CLASS(NationProvincesTooltip)
public:
    // The heading's one-argument form and the text it is filled with.
    static constexpr const char* kHeadingFormatKey = "breakdown.provinces.format";
    static constexpr const char* kHeadingKey = "breakdown.provinces.header";

    // Scene data: the flag beside the name.
    VantoEngine::UI::Image* image = nullptr;

    bool FillTooltip() override;
    void RefreshLabel() override;
};
} // namespace Game
