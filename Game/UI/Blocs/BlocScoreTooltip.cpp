/*
 * Writes a candidate's breakdown into the shared tooltip panel as two blocks of lines, weights
 * first and points after a separator. FillTooltip makes its checks before it touches the panel,
 * then walks two tables that pair a row label with a breakdown value. Both blocks take their label
 * formats from the candidate row, so the row must be set and alive for anything to show. The two
 * Add methods differ in scaling and number format and share one helper that turns the number into
 * text and fills it into the label.
 */
#include "Game/UI/Blocs/BlocScoreTooltip.h"

#include <cmath>

#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/UI/Blocs/BlocCandidateRow.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
// Two steps: the value becomes text in the given number format, then that text fills the label
// format, so a label controls the wording but not the digits.
scriptrt::String* ScoreTooltipLine(scriptrt::String* labelFormat, double value, const scriptrt::String* format)
{
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, value, true, ScreenText::Chars(format));
    return ScreenText::Fill(ScreenText::Chars(labelFormat), number);
}
} // namespace

// The scene holds decimals as a float, so it is rounded to the nearest whole number, halves away
// from zero: 1.6 gives "F2" and 2.5 gives "F3".
scriptrt::String* BlocScoreTooltip::GetNumberFormat() const
{
    return NumberFormat(static_cast<int32_t>(std::lround(decimals)));
}

// With the default multiplier of 100 and two decimals, a weight of 0.25 is written as 25.00.
void BlocScoreTooltip::AddWeightLine(scriptrt::String* labelFormat, float value)
{
    GetTooltipPanel()->AddLine(
        ScoreTooltipLine(labelFormat, static_cast<double>(value * multiplier), GetNumberFormat()), nullptr, false);
}

// Points are written unscaled: 12.34 becomes 12.3, whatever decimals and multiplier say.
void BlocScoreTooltip::AddPointsLine(scriptrt::String* labelFormat, float value)
{
    GetTooltipPanel()->AddLine(
        ScoreTooltipLine(labelFormat, static_cast<double>(value), scriptrt::StringNew(kPointsFormat)), nullptr, false);
}

// False means there is nothing to show: no live row, no candidate, no breakdown, or a scoring that
// is missing or hides breakdowns.
bool BlocScoreTooltip::FillTooltip()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    BlocCandidate* candidate = VantoEngine::IsAlive(row) ? row->GetCandidate() : nullptr;
    if (scoring == nullptr || !scoring->IsBreakdownShown() || candidate == nullptr)
        return false;
    BlocScoreBreakdown* breakdown = candidate->GetBreakdown();
    if (breakdown == nullptr)
        return false;
    // Reached after the last check, so a refused fill leaves the panel as it was.
    GetTooltipPanel()->ShowText(scriptrt::StringNew(""));
    using Label = BlocCandidateRow::Label;
    // The table's order is the order of the lines. The total of this block is the breakdown's
    // average, not a sum made here.
    const struct
    {
        Label label;
        float weight;
    } weights[] = {
        {BlocCandidateRow::kLeader, breakdown->GetNormalisedLeader()},
        {BlocCandidateRow::kRelation, breakdown->GetNormalisedRelation()},
        {BlocCandidateRow::kDistance, breakdown->GetNormalisedDistance()},
        {BlocCandidateRow::kSameBloc, breakdown->GetNormalisedCommonBloc()},
        {BlocCandidateRow::kCivilisation, breakdown->GetNormalisedCivilisation()},
        {BlocCandidateRow::kTotal, breakdown->GetAverage()},
    };
    for (const auto& [label, weight] : weights)
        AddWeightLine(row->GetLabel(label), weight);
    GetTooltipPanel()->AddLine(scriptrt::StringNew(kSeparator), nullptr, false);
    // The same labels again with the unscaled components, and the total is now the score itself.
    // Leadership has points but no weight, so it appears in this block alone.
    const struct
    {
        Label label;
        float points;
    } points[] = {
        {BlocCandidateRow::kLeader, breakdown->leaderComponent},
        {BlocCandidateRow::kRelation, breakdown->relationComponent},
        {BlocCandidateRow::kDistance, breakdown->distanceComponent},
        {BlocCandidateRow::kSameBloc, breakdown->commonBlocComponent},
        {BlocCandidateRow::kCivilisation, breakdown->civilisationComponent},
        {BlocCandidateRow::kTotal, breakdown->score},
        {BlocCandidateRow::kLeadership, breakdown->accumulatedBonus},
    };
    for (const auto& [label, value] : points)
        AddPointsLine(row->GetLabel(label), value);
    return true;
}

// The row is not among the registered fields: it is state, handed over through SetRow.
SCRIPTRT_CLASS(BlocScoreTooltip, "Game.dll", "Game", "BlocScoreTooltip", NationComponent)
{
    using Self = BlocScoreTooltip;
    c.AddField("decimals", &Self::decimals);
    c.AddField("multiplier", &Self::multiplier);
}
} // namespace Game
