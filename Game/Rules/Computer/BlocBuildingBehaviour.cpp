/*
 * Keeps a ranked list of the other nations and uses it to fill the bloc its own nation leads. Init
 * builds the list and caches the clock, leadership and scorer; registry events then keep the list
 * in step as nations come and go. On due days Tick founds a leadership if needed, drops records
 * that fail the membership test, then rescores, sorts and invites. The sorted order carries over
 * to the next round, so it is part of the saved state.
 */
#include "Game/Rules/Computer/BlocBuildingBehaviour.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
BlocBuildingBehaviour::BlocBuildingBehaviour()
{
    name = scriptrt::StringNew(Keys::kBlocBuildingRuleName);
    kind = kKind;
}

void BlocBuildingBehaviour::Init(NationController* owner)
{
    SetController(owner);
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return;
    Nation* nation = GetNation();
    WorldRegistry* registry = session->GetWorldRegistry();
    // Init may run again on the same rule; clearing first keeps nations from being listed twice.
    candidates.clear();
    if (registry != nullptr)
        for (Nation* other : registry->GetNations())
            if (other != nation)
                candidates.push_back({other, 0});
    clock = TimeGroup::GetClock();
    leadership = BlocLeadership::OfNation(nation);
    scorer = session->GetBlocScoring();
    // A null registry is passed on too, which ends any earlier subscription.
    Listen(registry);
}

BlocBuildingBehaviour* BlocBuildingBehaviour::CreateFor(NationController* owner) const
{
    // The period is copied by hand; the candidates and caches belong to one nation, so Init builds
    // them for the new owner.
    auto* copy = NewCopy<BlocBuildingBehaviour>();
    copy->period = period;
    copy->Init(owner);
    return copy;
}

void BlocBuildingBehaviour::OnDestroy()
{
    // Unsubscribes, so that the registry does not go on calling a destroyed listener.
    Listen(nullptr);
}

namespace
{
// Rebel nations are numbered apart from the others: their indices are kept below 0.
int32_t BlocBuildingSavedNumber(const Nation* nation)
{
    // Index 0 becomes -1 and index 3 becomes -4. Plain negation would give rebel 0 the same number
    // as ordinary nation 0.
    return nation->IsRebel() ? -1 - nation->GetIndex() : nation->GetIndex();
}
} // namespace

void BlocBuildingBehaviour::SaveState(NationRuleState& state) const
{
    state.numbers.clear();
    // Only the order is stored. Scores can be left out because InviteMembers recomputes them
    // before it sorts.
    for (const BlocBuildingCandidate& entry : candidates)
        if (Nation::IsAlive(entry.nation))
            state.numbers.push_back(BlocBuildingSavedNumber(entry.nation));
}

void BlocBuildingBehaviour::RestoreState(const NationRuleState& state)
{
    // The saved order first; entries it does not name keep their present order after it.
    GameList<BlocBuildingCandidate> ordered;
    GameList<BlocBuildingCandidate> rest = candidates;
    // With candidates 1, 2, 5 and saved numbers 5, 2, the result is 5, 2, 1. A number that matches
    // no living candidate is skipped, and a match leaves the rest list so that it is not appended
    // again at the end.
    for (const int32_t number : state.numbers)
    {
        const auto found =
            std::find_if(rest.begin(), rest.end(),
                         [number](const BlocBuildingCandidate& entry)
                         { return Nation::IsAlive(entry.nation) && BlocBuildingSavedNumber(entry.nation) == number; });
        if (found == rest.end())
            continue;
        ordered.push_back(*found);
        rest.erase(found);
    }
    ordered.insert(ordered.end(), rest.begin(), rest.end());
    candidates = ordered;
}

void BlocBuildingBehaviour::Listen(WorldRegistry* registry)
{
    // Hearing the same registry twice would add the handlers twice, and a new nation would then be
    // listed twice.
    if (registry == heardRegistry)
        return;
    if (heardRegistry != nullptr)
    {
        heardRegistry->NationCreated.Remove(this, &BlocBuildingBehaviour::HeardNationAdded);
        heardRegistry->NationRemoved.Remove(this, &BlocBuildingBehaviour::HeardNationRemoved);
    }
    if (registry != nullptr)
    {
        registry->NationCreated.Add(this, &BlocBuildingBehaviour::HeardNationAdded);
        registry->NationRemoved.Add(this, &BlocBuildingBehaviour::HeardNationRemoved);
    }
    heardRegistry = registry;
}

void BlocBuildingBehaviour::HeardNationAdded(scriptrt::ManagedObject* listener, Nation* nation)
{
    // The cast holds because Listen registers this rule itself as the listener.
    static_cast<BlocBuildingBehaviour*>(listener)->OnNationAdded(nation);
}

void BlocBuildingBehaviour::HeardNationRemoved(scriptrt::ManagedObject* listener, Nation* nation)
{
    static_cast<BlocBuildingBehaviour*>(listener)->OnNationRemoved(nation);
}

void BlocBuildingBehaviour::OnNationAdded(Nation* nation)
{
    // A newcomer waits at the end with score 0 until InviteMembers next scores the list.
    candidates.push_back({nation, 0});
}

void BlocBuildingBehaviour::OnNationRemoved(Nation* nation)
{
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [nation](const BlocBuildingCandidate& entry) { return entry.nation == nation; });
    if (found != candidates.end())
        candidates.erase(found);
}

void BlocBuildingBehaviour::Tick()
{
    if (leadership == nullptr || !IsDue())
        return;
    if (!leadership->IsActive())
    {
        // A negative limit means no limit, and so does a missing scorer. With a limit of 3, a
        // third existing leadership already blocks founding.
        const bool limitReached = VantoEngine::IsAlive(scorer) && scorer->blocLimit >= 0 &&
                                  static_cast<int32_t>(scorer->GetLeaderships().size()) >= scorer->blocLimit;
        // A nation courted by another leader stays its member instead of founding its own.
        if (!limitReached && leadership->GetMemberships().empty() && leadership->CanFound())
            leadership->Found(false, true);
    }
    // Asked again rather than as an else branch, so a leadership founded just above starts
    // inviting in the same tick.
    if (leadership->IsActive())
    {
        ReviewCandidates();
        InviteMembers();
    }
}

void BlocBuildingBehaviour::ReviewCandidates()
{
    const Nation* owner = GetNation();
    // A copy: a removal changes the records.
    const GameList<BlocCandidate*> records = leadership->GetMembers();
    // The test runs before the decrement, so the unsigned index ends at 0 without wrapping round.
    for (size_t i = records.size(); i-- > 0;)
    {
        BlocCandidate* record = records[i];
        Nation* nation = record != nullptr ? record->GetNation() : nullptr;
        // The leader's own record is what makes the leadership: it is never pruned.
        if (nation == owner)
            continue;
        const BlocLeadership* theirs = BlocLeadership::OfNation(nation);
        // A member stays while its score is above zero, it leads no active bloc itself and its own
        // leadership does not list this one.
        const bool holds = record->GetScore() > 0.0f && (theirs == nullptr || !theirs->IsActive()) &&
                           (theirs == nullptr || !theirs->ListsLeadership(leadership));
        if (!holds)
            leadership->RemoveMember(nation, false);
    }
}

void BlocBuildingBehaviour::InviteMembers()
{
    Nation* owner = GetNation();
    const int32_t present = static_cast<int32_t>(leadership->GetMembers().size());
    const int32_t capacity = leadership->GetSlotCount();
    if (owner == nullptr || present >= capacity)
        return;
    // Every entry is rescored; dead nations get 0, which the invitation test below rejects.
    for (BlocBuildingCandidate& entry : candidates)
        entry.score = VantoEngine::IsAlive(scorer) && Nation::IsAlive(entry.nation)
                          ? scorer->GetBuildingScore(entry.nation, leadership)
                          : 0;
    // Highest score first. The sort must be stable, as an ordinary one could shuffle ties and make
    // the saved order meaningless.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const BlocBuildingCandidate& a, const BlocBuildingCandidate& b) { return a.score > b.score; });
    int32_t wanted = capacity - present;
    const int32_t divisor = VantoEngine::IsAlive(scorer) ? scorer->economyDivisor : 0;
    // The owner's primary value also caps the invitations: with 5 slots, 2 records, a value of 250
    // and a divisor of 100, wanted drops from 3 to 2. A divisor of 0 or less lifts this cap and
    // avoids dividing by zero.
    if (divisor > 0)
    {
        IntValueModule* primary = IntValueModule::Of(owner->GetPrimaryModule());
        wanted = VantoEngine::Mathf::Clamp(wanted, 0, (primary != nullptr ? primary->GetValue() : 0) / divisor);
    }
    // A copy: an addition may tell listeners that change the nations.
    const GameList<BlocBuildingCandidate> sorted = candidates;
    const GameList<Nation*>& enemies = owner->GetEnemies();
    for (const BlocBuildingCandidate& entry : sorted)
    {
        // Asked again for each candidate, since an addition may have changed the answer.
        if (!leadership->AcceptsMembers())
            return;
        Nation* nation = entry.nation;
        if (!Nation::IsAlive(nation) || std::find(enemies.begin(), enemies.end(), nation) != enemies.end())
            continue;
        const BlocLeadership* theirs = BlocLeadership::OfNation(nation);
        if (theirs != nullptr && theirs->ListsLeadership(leadership))
            continue;
        // The lookup keeps a nation that already has a record from being added a second time.
        if (entry.score > 0 && (theirs == nullptr || !theirs->IsActive()) &&
            leadership->FindCandidate(nation) == nullptr)
        {
            leadership->AddMember(nation);
            --wanted;
        }
        if (wanted <= 0)
            return;
    }
}

SCRIPTRT_CLASS(BlocBuildingBehaviour, "Game.dll", "Game", "BlocBuildingBehaviour", NationRule)
{
    c.AddField("period", &BlocBuildingBehaviour::period);
    c.AddMethod<&BlocBuildingBehaviour::OnDestroy>("OnDestroy");
}
} // namespace Game
