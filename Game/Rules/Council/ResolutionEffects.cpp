/*
 * Turns the settings of effects and target filters into work on lists of nations, and closes the
 * notifications of marking resolutions. GetTargets is the way in for choosing nations: it drops an
 * excluded proposer from the candidates, then runs the filter, whose Passes test decides nation by
 * nation. Apply and Revert hand the list set in Nations to the overridable ApplyTo and RevertFrom,
 * so Nations has to be set before either call. Each New stamps its object with the kind number its
 * class stands for.
 */
#include "Game/Rules/Council/ResolutionEffects.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/Resolution.h"

namespace Game
{
namespace
{
// A null nation, or one without this module, counts as strength 0. It therefore passes a threshold
// of 0 or below and sorts behind every positive strength.
int32_t EffectStrengthOf(const Nation* nation)
{
    IntValueModule* module = nation != nullptr ? IntValueModule::Of(nation->GetKind4Module()) : nullptr;
    return module != nullptr ? module->GetValue() : 0;
}
} // namespace

// ---- Effects ----

void ResolutionEffect::InitEffect(int32_t kind)
{
    EffectKind = kind;
}

void ResolutionEffect::Apply()
{
    if (Nations != nullptr)
        ApplyTo(*Nations);
}

void ResolutionEffect::Revert()
{
    if (Nations != nullptr)
        RevertFrom(*Nations);
}

void ResolutionEffect::ApplyTo(GameList<Nation*>&) {}

void ResolutionEffect::RevertFrom(GameList<Nation*>&) {}

GameSession* ResolutionEffect::GetSession()
{
    if (m_Session == nullptr)
        m_Session = GameSession::GetCurrent();
    return m_Session;
}

EmptyResolutionEffect* EmptyResolutionEffect::New()
{
    auto* effect = static_cast<EmptyResolutionEffect*>(scriptrt::ObjectNew(StaticClass()));
    effect->InitEffect(0);
    return effect;
}

void EmptyResolutionEffect::ApplyTo(GameList<Nation*>&) {}

void EmptyResolutionEffect::RevertFrom(GameList<Nation*>& nations)
{
    // The list arrives by reference, so the caller's own list is emptied, not a copy.
    nations.clear();
}

MarkingEffect* MarkingEffect::New()
{
    auto* effect = static_cast<MarkingEffect*>(scriptrt::ObjectNew(StaticClass()));
    effect->InitEffect(kMarkingKind);
    return effect;
}

// ---- Target filters ----

bool ResolutionTargetFilter::Passes(const Nation*) const
{
    // The base filter passes nobody, so a plain base record selects no nation until it is replaced
    // by the class of its kind.
    return false;
}

GameList<Nation*> ResolutionTargetFilter::Filter(const GameList<Nation*>& nations)
{
    GameList<Nation*> passed;
    // The liveness test comes first because overrides of Passes use the nation without a null test
    // of their own.
    for (Nation* nation : nations)
        if (Nation::IsAlive(nation) && Passes(nation))
            passed.push_back(nation);
    return passed;
}

GameList<Nation*> ResolutionTargetFilter::CutToLimit(GameList<Nation*> nations, int32_t limit)
{
    // Clamped before the cast: a limit of -1 turned straight into size_t would be a huge number
    // and keep the whole list.
    const size_t keep = static_cast<size_t>(std::max(0, limit));
    if (keep < nations.size())
        nations.resize(keep);
    return nations;
}

GameList<Nation*> ResolutionTargetFilter::FilterLimited(const GameList<Nation*>& nations, int32_t limit)
{
    return CutToLimit(Filter(nations), limit);
}

GameList<Nation*> ResolutionTargetFilter::GetTargets(Resolution& resolution)
{
    if (!resolution.IncludesProposer)
    {
        GameList<Nation*>& candidates = resolution.Candidates;
        // Repeating the call is harmless: once the proposer is gone, remove finds nothing more to
        // take out.
        candidates.erase(std::remove(candidates.begin(), candidates.end(), resolution.Proposer), candidates.end());
    }
    if (!resolution.LimitTargets || IgnoresLimit)
        return Filter(resolution.Candidates);
    return FilterLimited(resolution.Candidates, resolution.MaxTargets);
}

StrengthTargetFilter* StrengthTargetFilter::New()
{
    auto* filter = static_cast<StrengthTargetFilter*>(scriptrt::ObjectNew(StaticClass()));
    filter->FilterKind = 0;
    return filter;
}

bool StrengthTargetFilter::Passes(const Nation* nation) const
{
    return EffectStrengthOf(nation) >= Threshold;
}

GameList<Nation*> StrengthTargetFilter::FilterLimited(const GameList<Nation*>& nations, int32_t limit)
{
    // The cut must follow the sort. With limit 2 and strengths 5, 9, 9 at nation indexes 1, 4, 2,
    // the order becomes 2, 4, 1 and nations 2 and 4 are kept.
    GameList<Nation*> passed = Filter(nations);
    // Strongest first; equal strengths keep the lower nation index first so a run is reproducible.
    std::stable_sort(passed.begin(), passed.end(),
                     [](const Nation* a, const Nation* b)
                     {
                         const int32_t sa = EffectStrengthOf(a);
                         const int32_t sb = EffectStrengthOf(b);
                         return sa != sb ? sa > sb : a->GetIndex() < b->GetIndex();
                     });
    return CutToLimit(std::move(passed), limit);
}

GroupTargetFilter* GroupTargetFilter::New()
{
    auto* filter = static_cast<GroupTargetFilter*>(scriptrt::ObjectNew(StaticClass()));
    filter->FilterKind = 1;
    return filter;
}

bool GroupTargetFilter::Passes(const Nation* nation) const
{
    // Equality, not a minimum: threshold 2 selects stage 2 alone, not stage 3.
    return nation->GetTierIndex() == Threshold;
}

RankingTargetFilter* RankingTargetFilter::New()
{
    auto* filter = static_cast<RankingTargetFilter*>(scriptrt::ObjectNew(StaticClass()));
    filter->FilterKind = 2;
    return filter;
}

bool RankingTargetFilter::Passes(const Nation* nation) const
{
    const NationStateSet* set = nation->GetStateSet();
    // A nation without a state set or an economic tier fails for every threshold, 0 included.
    const EconomicTierModule* tier = set != nullptr ? EconomicTierModule::Of(set->GetEconomicTier()) : nullptr;
    return tier != nullptr && tier->GetTier() == Threshold;
}

// ---- Notifications of marking resolutions ----

ResolutionNotification* ResolutionNotification::New(Nation* nation, Resolution* resolution)
{
    auto* made = static_cast<ResolutionNotification*>(scriptrt::ObjectNew(StaticClass()));
    made->Init(kNotificationAlert, kCategory, kTypeId);
    made->SetNation(nation);
    made->resolution = resolution;
    return made;
}

void ResolutionNotification::Update()
{
    Nation* subject = GetNation();
    // The order matters: each test guards the next, so a dead nation is not asked whether it was
    // removed and a null resolution is not asked whether it expired.
    if (!Nation::IsAlive(subject) || subject->IsRemoved() || resolution == nullptr || resolution->IsExpired())
        MarkDone(true);
}

SCRIPTRT_CLASS(ResolutionEffect, "Game.dll", "Game", "ResolutionEffect", scriptrt::ManagedObject)
{
    // Scene data writes effects and filters in place, as records of the base class with their kind.
    c.Serializable();
    // Applied, Owner and Nations are not registered: they hold run-time state, not settings.
    c.AddField("EffectKind", &ResolutionEffect::EffectKind);
}
SCRIPTRT_CLASS(EmptyResolutionEffect, "Game.dll", "Game", "EmptyResolutionEffect", ResolutionEffect) {}
SCRIPTRT_CLASS(MarkingEffect, "Game.dll", "Game", "MarkingEffect", ResolutionEffect) {}
SCRIPTRT_CLASS(ResolutionTargetFilter, "Game.dll", "Game", "ResolutionTargetFilter", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("FilterKind", &ResolutionTargetFilter::FilterKind);
    c.AddField("IgnoresLimit", &ResolutionTargetFilter::IgnoresLimit);
    c.AddField("Threshold", &ResolutionTargetFilter::Threshold);
}
SCRIPTRT_CLASS(StrengthTargetFilter, "Game.dll", "Game", "StrengthTargetFilter", ResolutionTargetFilter) {}
SCRIPTRT_CLASS(GroupTargetFilter, "Game.dll", "Game", "GroupTargetFilter", ResolutionTargetFilter) {}
SCRIPTRT_CLASS(RankingTargetFilter, "Game.dll", "Game", "RankingTargetFilter", ResolutionTargetFilter) {}
SCRIPTRT_CLASS(ResolutionNotification, "Game.dll", "Game", "ResolutionNotification", Notification) {}
} // namespace Game
