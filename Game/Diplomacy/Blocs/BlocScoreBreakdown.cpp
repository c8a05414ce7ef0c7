/*
 * Fills in one nation's score breakdown toward one bloc leadership from a kept record, and works
 * out which part of the nation's whole attraction each component makes. New only links the two
 * sides; Take then writes the components, the score and the normalised values, and ComputeShares
 * must come after it because it reads what Take wrote. The shares stay as they are until
 * ComputeShares runs again.
 */
#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Blocs/BlocScoreRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/BlocLeadership.h"

namespace Game
{
namespace
{
// A missing or dead nation, or one without a display name, gives an empty text, so the title can
// still be built.
std::string BreakdownNameOf(Nation* nation)
{
    scriptrt::String* name = Nation::IsAlive(nation) ? nation->GetDisplayName() : nullptr;
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string();
}
} // namespace

BlocScoreBreakdown* BlocScoreBreakdown::New(Nation* scored, BlocLeadership* leadership)
{
    auto* breakdown = static_cast<BlocScoreBreakdown*>(scriptrt::ObjectNew(StaticClass()));
    breakdown->nation = scored;
    breakdown->bloc = leadership;
    return breakdown;
}

void BlocScoreBreakdown::Take(const BlocScoreRecord& record, const BlocScoreSettings& settings)
{
    // The owner's self-score always has the civilisation points and every display weight.
    const bool self = record.Is(BlocScoreRecord::kSelf);
    distanceComponent = record.distanceComponent;
    relationComponent = record.relationComponent;
    civilisationComponent =
        self || record.Is(BlocScoreRecord::kSameCivilisation) ? settings.sameCivilisationPoints : 0.0f;
    commonBlocComponent = record.Is(BlocScoreRecord::kCommonBloc) ? settings.sameBlocPoints : 0.0f;
    ownBlocComponent = self ? settings.selfPoints : 0.0f;
    leaderComponent = !self && record.Is(BlocScoreRecord::kRunsLeadership) ? settings.ownLeadershipPoints : 0.0f;
    relationDisplay = record.relationDisplay;
    distanceDisplay = record.distanceDisplay;
    civilisationDisplay = self || civilisationComponent != 0.0f ? settings.civilisationDisplayWeight : 0.0f;
    commonBlocDisplay = self || commonBlocComponent != 0.0f ? settings.blocDisplayWeight : 0.0f;
    const bool scored = record.Is(BlocScoreRecord::kScored);
    displayWeightSum = scored ? settings.displayWeightSum : 0.0f;
    accumulatedBonus = record.accumulatedBonus;
    rawSum = record.rawSum;
    levelFactor = record.levelFactor;
    factor = record.Factor(settings.scoreMultiplier);
    score = record.Score(settings.scoreMultiplier);
    // The normalise calls read the components stored above, so they stay last. A relation
    // component of 20 against a maximum of 40 normalises to 0.5, against a maximum of 0.5 to 20.
    NormaliseDistance(settings.componentMaxima[0]);
    NormaliseCivilisation(settings.componentMaxima[1]);
    NormaliseRelation(settings.componentMaxima[2]);
    NormaliseCommonBloc(settings.componentMaxima[3]);
    NormaliseLeader(settings.componentMaxima[4]);
    NormaliseTotal(settings.componentMaximaSum);
}

float BlocScoreBreakdown::ComputeShares()
{
    // Without a living nation or a leadership of its own the total is 0, which clears the shares.
    const BlocLeadership* own = Nation::IsAlive(nation) ? BlocLeadership::OfNation(nation) : nullptr;
    return ComputeShares(own != nullptr ? own->GetScoreSum() : 0.0f);
}

float BlocScoreBreakdown::ComputeShares(float total)
{
    // A score clamped to 0 is no part of the nation's attraction: its negative components would
    // otherwise show shares that the nation's whole attraction does not hold.
    if (total == 0.0f || score <= 0.0f)
    {
        std::fill(std::begin(shares), std::end(shares), 0.0f);
        return 0.0f;
    }
    // The scale turns a component into its part of the total: with factor 2, level factor 1.5 and
    // total 300 it is 0.01, so a relation component of 20 has a share of 0.2.
    const float share = factor * levelFactor / total;
    // GetShare's index follows this order, and the leader component must stay last because the
    // return value reads the last slot.
    const float items[kShareCount] = {ownBlocComponent,      relationComponent, distanceComponent, commonBlocComponent,
                                      civilisationComponent, accumulatedBonus,  leaderComponent};
    for (int32_t i = 0; i < kShareCount; ++i)
        shares[i] = items[i] * share;
    return shares[kShareCount - 1];
}

float BlocScoreBreakdown::GetShareSum() const
{
    float sum = 0.0f;
    for (const float share : shares)
        sum += share;
    return sum;
}

scriptrt::String* BlocScoreBreakdown::GetTitle() const
{
    std::string text = FillTextSlot(Keys::kBlocBreakdownTitlePattern, "{0}", BreakdownNameOf(nation));
    text = FillTextSlot(text, "{1}", BreakdownNameOf(bloc != nullptr ? bloc->GetNation() : nullptr));
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_CLASS(BlocScoreBreakdown, "Game.dll", "Game", "BlocScoreBreakdown", scriptrt::ManagedObject) {}
} // namespace Game
