/*
 * Fills the tooltip panel for one bloc candidate row, in the view that the mode selects. SetUp
 * runs the base's start-up and then Localise, which stores the label texts and splits the share
 * text into lines. FillTooltip takes the candidate from the row, turns away rows it has nothing to
 * say about, starts the panel over and adds the lines of the chosen view. The relation view has a
 * method of its own, because it draws on the nation relations, the map size and the score
 * breakdown together.
 */
#include "Game/UI/Blocs/BlocCandidateTooltip.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/UI/Blocs/BlocCandidateRow.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
// Where the nation's economic size stands among the nations ranked by it, between the scoring's ignored
// ends: red to yellow below the middle, yellow to green above it.
VantoEngine::Color EconomyRankColour(const Nation* nation)
{
    // Each step passes a null on to the next, so a nation that is dead or has no state set or
    // economy module ends at the white set below.
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    const EconomyModule* economy = set != nullptr ? EconomyModule::Of(set->GetEconomyModule()) : nullptr;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    VantoEngine::Color colour = VantoEngine::Color::get_white();
    // The scale position hands its colour back through the first argument; without an economy or a
    // scoring it is not asked and white stays.
    if (economy != nullptr && scoring != nullptr)
        economy->GetScalePosition(colour, scoring->rankIgnoredLowest, scoring->rankIgnoredTop);
    return colour;
}
} // namespace

void BlocCandidateTooltip::SetUp()
{
    NationComponent::SetUp();
    Localise();
}

void BlocCandidateTooltip::Localise()
{
    // Only a missing format is replaced, so one set in the scene data is kept, also when Localise
    // runs again.
    if (numberFormat == nullptr)
        numberFormat = scriptrt::StringNew(kDefaultNumberFormat);
    economyLabel = TextTable::LookUp(Keys::kBlocCandidateEconomyKey);
    shareText = TextTable::LookUp(Keys::kBlocCandidateShareKey);
    heading = TextTable::LookUp(Keys::kBlocCandidateHeadingKey);
    relationLabel = TextTable::LookUp(Keys::kBlocCandidateRelationKey);
    distanceLabel = TextTable::LookUp(Keys::kBlocCandidateDistanceKey);
    sameBlocYes = TextTable::LookUp(Keys::kBlocCandidateSameBlocYesKey);
    sameBlocNo = TextTable::LookUp(Keys::kBlocCandidateSameBlocNoKey);
    civilisationYes = TextTable::LookUp(Keys::kBlocCandidateCivilisationYesKey);
    civilisationNo = TextTable::LookUp(Keys::kBlocCandidateCivilisationNoKey);
    extraText1 = TextTable::LookUp(Keys::kBlocCandidateExtra1Key);
    extraText2 = TextTable::LookUp(Keys::kBlocCandidateExtra2Key);
    // Has to follow the lookup of shareText. FillTooltip also takes a null shareLines as the sign
    // that Localise has not run yet.
    shareLines = SplitLines(shareText);
}

VantoEngine::Color BlocCandidateTooltip::Blend(float factor) const
{
    // The interpolation clamps its factor.
    return VantoEngine::Color::Lerp(lowColour, highColour, factor);
}

// Formats with numberFormat, which Localise fills in when it is missing; FillTooltip makes sure of
// that before a line is built. With the default format 75.0 becomes "75".
scriptrt::String* BlocCandidateTooltip::Number(double value) const
{
    std::u16string text;
    scriptrt::AppendFormattedNumber(text, value, true, ScreenText::Chars(numberFormat));
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

float BlocCandidateTooltip::GetDistanceTo(const BlocCandidate& candidate)
{
    const Nation* shown = GetNation();
    // Without a living shown nation the distance is 0, which FillRelationView counts as a nearness
    // of 1.
    return Nation::IsAlive(shown) ? shown->GetDistanceTo(candidate.GetNation()) : 0.0f;
}

void BlocCandidateTooltip::AddColouredValueLine(std::u16string_view format, scriptrt::String* label,
                                                VantoEngine::Sprite* icon, float factor, VantoEngine::Color colour)
{
    // The factor is a fraction that the multiplier scales up for display: 0.75 with the default
    // 100 is shown as 75. The colour is the caller's and is not worked out from the factor here.
    GetTooltipPanel()->AddColouredLine(
        ScreenText::Fill(format, ScreenText::Chars(label), ScreenText::Chars(Number(factor * multiplier))), icon,
        colour);
}

void BlocCandidateTooltip::AddValueLine(std::u16string_view format, scriptrt::String* label, float value)
{
    GetTooltipPanel()->AddLine(
        ScreenText::Fill(format, ScreenText::Chars(label), ScreenText::Chars(Number(value * multiplier))), nullptr,
        false);
}

bool BlocCandidateTooltip::FillTooltip()
{
    // The result tells whether this tooltip has taken over the panel. Both early exits come before
    // the panel is touched, so a false leaves it as it was.
    BlocCandidate* candidate = VantoEngine::IsAlive(row) ? row->GetCandidate() : nullptr;
    if (candidate == nullptr)
        return false;
    const BlocLeadership* leadership = candidate->GetLeadership();
    if (leadership == nullptr || candidate->GetNation() == leadership->GetNation())
        return false;
    // Covers a tooltip that is asked for its lines before SetUp has run; the views below read the
    // texts and shareLines without checking them again.
    if (shareLines == nullptr)
        Localise();
    TooltipPanel* panel = GetTooltipPanel();
    // Must come before any line is added: it starts the panel over, so filling it again gives the
    // same lines and does not add to the earlier ones.
    panel->ShowText(scriptrt::StringNew(""));
    if (mode == kShareView)
    {
        // The view needs the format line and at least one line after it. With fewer the panel
        // stays without lines, yet the result is true, so the tooltip still counts as filled.
        if (shareLines->Length() < 2)
            return true;
        std::u16string share;
        scriptrt::AppendFormattedNumber(share, static_cast<double>(candidate->GetShare() * multiplier), true,
                                        ScreenText::Chars(numberFormat));
        // Two fills, one inside the other: a share of 0.25 becomes "25", then "25%", and that goes
        // into the placeholder of the share text's first line.
        panel->AddLine(ScreenText::Fill(ScreenText::Chars((*shareLines)[0]),
                                        ScreenText::Chars(ScreenText::Fill(kSharePercentFormat, share))),
                       nullptr, false);
        // The lines after the first are shown as they stand, with no placeholder filled.
        for (size_t i = 1; i < shareLines->Length(); ++i)
            panel->AddLine((*shareLines)[i], nullptr, false);
    }
    else if (mode == kEconomyView)
    {
        // The economic size is an absolute number, so it goes through ScreenText::Number, with
        // neither the multiplier nor numberFormat applied.
        panel->AddColouredLine(ScreenText::Fill(kValueLineFormat, ScreenText::Chars(economyLabel),
                                                ScreenText::Chars(ScreenText::Number(candidate->GetEconomy()))),
                               nullptr, EconomyRankColour(candidate->GetNation()));
    }
    else if (mode == kRelationView)
    {
        FillRelationView(*candidate);
    }
    // A mode outside the three views also ends here, with an emptied panel and true.
    return true;
}

void BlocCandidateTooltip::FillRelationView(BlocCandidate& candidate)
{
    TooltipPanel* panel = GetTooltipPanel();
    panel->AddLine(heading, nullptr, false);
    const NationRelations* relations = GetSessionRelations();
    // Without session relations the relation counts as 0, which gives the line the low colour.
    const float relation = relations != nullptr ? relations->GetRelation(GetNation(), candidate.GetNation()) : 0.0f;
    std::u16string shown;
    std::u16string full;
    scriptrt::AppendFormattedNumber(shown, static_cast<double>(relation), true,
                                    ScreenText::Utf16(kDefaultNumberFormat));
    // The full value goes through the same formatter as the relation, so both sides of the slash
    // look alike. A relation of 75 reads 75/100 and is blended at 0.75.
    scriptrt::AppendFormattedNumber(full, 100.0, true, ScreenText::Utf16(kDefaultNumberFormat));
    panel->AddColouredLine(ScreenText::Fill(kRelationLineFormat, ScreenText::Chars(relationLabel), shown, full),
                           relationIcon, Blend(relation / 100.0f));
    MapExtent* extent = MapExtent::GetInstance();
    const float maximum = VantoEngine::IsAlive(extent) ? extent->GetHalfDiagonal() : 0.0f;
    // A map without a size gives no nearness to measure against.
    if (maximum != 0.0f)
    {
        // Distance as a part of the half diagonal, turned round so that closer is higher: 2.5 on a
        // half diagonal of 10 gives 0.75, shown as 75/100. Beyond the half diagonal the value
        // drops below 0 and Blend stays at the low colour.
        const float nearness = 1.0f - GetDistanceTo(candidate) / maximum;
        std::u16string denominator;
        scriptrt::AppendFormattedNumber(denominator, static_cast<double>(multiplier), true,
                                        ScreenText::Utf16(kDefaultNumberFormat));
        // The denominator is the multiplier itself, so it follows a changed scale. It is appended
        // to the prefix, whose placeholders stay open until AddColouredValueLine fills them.
        const std::u16string format = ScreenText::Utf16(kDistancePrefix) + denominator;
        AddColouredValueLine(format, distanceLabel, distanceIcon, nearness, Blend(nearness));
    }
    BlocScoreBreakdown* breakdown = candidate.GetBreakdown();
    // Shares 3 and 4 of the breakdown are those for the same bloc and the same civilisation. Only
    // a share above 0 counts as yes, and without a breakdown both lines say no.
    const bool sameBloc = breakdown != nullptr && breakdown->GetShare(3) > 0.0f;
    const bool sameCivilisation = breakdown != nullptr && breakdown->GetShare(4) > 0.0f;
    panel->AddColouredLine(sameBloc ? sameBlocYes : sameBlocNo, sameBlocIcon, sameBloc ? highColour : lowColour);
    panel->AddColouredLine(sameCivilisation ? civilisationYes : civilisationNo, civilisationIcon,
                           sameCivilisation ? highColour : lowColour);
}

SCRIPTRT_CLASS(BlocCandidateTooltip, "Game.dll", "Game", "BlocCandidateTooltip", NationComponent)
{
    using Self = BlocCandidateTooltip;
    // Only the nine scene data members are registered. The texts come from Localise and the row
    // from SetRow, so a new text needs no entry here but a new setting does.
    c.AddField("mode", &Self::mode);
    c.AddField("numberFormat", &Self::numberFormat);
    c.AddField("multiplier", &Self::multiplier);
    c.AddField("relationIcon", &Self::relationIcon);
    c.AddField("distanceIcon", &Self::distanceIcon);
    c.AddField("sameBlocIcon", &Self::sameBlocIcon);
    c.AddField("civilisationIcon", &Self::civilisationIcon);
    c.AddField("lowColour", &Self::lowColour);
    c.AddField("highColour", &Self::highColour);
}
} // namespace Game
