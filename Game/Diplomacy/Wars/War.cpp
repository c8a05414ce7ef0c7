/*
 * Keeps one war between two sides, each named by a single nation that stands for its whole bloc.
 * Begin writes the war into enemy lists, relations and side records, and Finish takes the lists
 * and relations back and closes the front. Blocs may gain or lose members in between, through
 * AddJoiningNation and RemoveLeavingNation, which adjust marks and factors pair by pair and then
 * measure the front again. A loaded war first holds indices and keys; RestoreSides must turn these
 * into nations before RestoreAfterLoad rebuilds the rest.
 */
#include "Game/Diplomacy/Wars/War.h"

#include <algorithm>
#include <cmath>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Diplomacy/Relations/RelationFactor.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarNotices.h"
#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/ProvinceView.h"

namespace Game
{
namespace
{
bool WarNationLive(const Nation* nation)
{
    return nation != nullptr && Nation::IsAlive(const_cast<Nation*>(nation));
}

// The nation's own flag is asked first, then the session's player nation, so either source is
// enough. A nation that is not live does not count as the player.
bool WarIsPlayer(const Nation* nation)
{
    if (!WarNationLive(nation))
        return false;
    if (nation->IsPlayer())
        return true;
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr && session->GetPlayerNation() == nation;
}

bool WarGroupHolds(const GameList<Nation*>& group, const Nation* nation)
{
    return std::find(group.begin(), group.end(), nation) != group.end();
}

void WarRefreshModules(Nation* nation)
{
    if (WarNationLive(nation) && nation->GetModuleHost() != nullptr)
        nation->GetModuleHost()->RefreshModules();
}

// Erases one entry at most. Begin adds an entry per war, so if two wars name the same enemy,
// ending one leaves the other's entry in place.
void WarRemoveEnemy(Nation* member, const Nation* enemy)
{
    GameList<Nation*>& enemies = member->GetEnemies();
    auto found = std::find(enemies.begin(), enemies.end(), enemy);
    if (found != enemies.end())
        enemies.erase(found);
}

float WarDistance(const ProvinceView& a, const ProvinceView& b)
{
    const VantoEngine::Vector3 p = a.GetAnchorPosition();
    const VantoEngine::Vector3 q = b.GetAnchorPosition();
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float dz = p.z - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

War* War::New(WarManager* manager)
{
    auto* war = static_cast<War*>(scriptrt::ObjectNew(StaticClass()));
    war->manager = manager;
    return war;
}

// A war made without a manager falls back to the current one, so callers must still expect null
// when there is neither.
WarManager* War::GetManager() const
{
    return manager != nullptr ? manager : WarManager::Current();
}

NationRelations* War::GetRelations() const
{
    if (WarManager* owner = GetManager())
        return owner->GetRelations();
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetRelations() : nullptr;
}

// ---- Queries ----

bool War::HasBothSides() const
{
    return WarNationLive(attacker) && WarNationLive(defender);
}

// A side's group is its bloc member list, and the test goes by pointer. A side that is not live
// has no members here, so a war that lost a side answers false for it.
bool War::InGroupOf(const Nation* member, const Nation* side)
{
    return WarNationLive(side) && member != nullptr && WarGroupHolds(side->GetBlocMemberList(), member);
}

bool War::Involves(const Nation* nation) const
{
    return InGroupOf(nation, attacker) || InGroupOf(nation, defender);
}

// Tries both orders, so swapping `a` and `b` does not change the answer. Two members of the same
// bloc are not opponents.
bool War::AreOpponents(const War* war, const Nation* a, const Nation* b)
{
    if (war == nullptr || a == nullptr || b == nullptr)
        return false;
    if (InGroupOf(a, war->attacker) && InGroupOf(b, war->defender))
        return true;
    if (InGroupOf(b, war->attacker))
        return InGroupOf(a, war->defender);
    return false;
}

// The balance is seen from the nation's own front side. Just the two effective controllers get a
// value; another bloc member gets 0, as does a war without a front.
int32_t War::GetBalanceFor(const Nation* nation) const
{
    if (link == nullptr)
        return 0;
    if (link->GetFirstSide()->GetEffectiveController() == nation)
        return link->GetBalanceFor(link->GetFirstSide());
    if (link->GetSecondSide()->GetEffectiveController() == nation)
        return link->GetBalanceFor(link->GetSecondSide());
    return 0;
}

// Goes by the nation stored in the side record, not by bloc membership: a player who is an
// ordinary member of a bloc led by someone else gets null. GetSideRecordFor covers members.
WarSideRecord* War::GetPlayerSideRecord() const
{
    if (!HasBothSides())
        return nullptr;
    if (attackerSide != nullptr && WarIsPlayer(attackerSide->GetNation()))
        return attackerSide;
    if (defenderSide != nullptr && WarIsPlayer(defenderSide->GetNation()))
        return defenderSide;
    return nullptr;
}

WarSideRecord* War::GetSideRecordFor(const Nation* nation) const
{
    if (!HasBothSides())
        return nullptr;
    if (attackerSide != nullptr && InGroupOf(nation, attackerSide->GetNation()))
        return attackerSide;
    if (defenderSide != nullptr && InGroupOf(nation, defenderSide->GetNation()))
        return defenderSide;
    return nullptr;
}

// A nation without a bloc stands for itself. With a bloc the answer is whatever leader it has, so
// callers must be ready for null.
Nation* War::GetBlocLeaderOrSelf(Nation* nation)
{
    if (nation == nullptr || nation->GetBloc() == nullptr)
        return nation;
    return nation->GetBloc()->GetLeader();
}

// ---- Sides ----

Nation* War::ResolveSide(Nation* nation)
{
    // Asked before the nation is swapped for its leader; otherwise a player who is an ordinary
    // bloc member would go unnoticed.
    if (WarIsPlayer(nation))
        playerInvolved = true;
    return GetBlocLeaderOrSelf(nation);
}

void War::AssignAttacker(Nation* nation)
{
    attacker = ResolveSide(nation);
}

void War::AssignDefender(Nation* nation)
{
    defender = ResolveSide(nation);
}

void War::ReplaceAttacker(Nation* nation)
{
    if (link != nullptr)
    {
        // The front side is looked up by the old attacker, so this must happen before the field is
        // overwritten. The new nation is stored as given, without the step to its bloc leader.
        if (FrontSide* side = link->GetSideOf(attacker))
            side->SetOwner(nation);
    }
    attacker = nation;
}

// Repeats the step to the leader, since leadership may have changed, and then sorts the war by
// kind. The flags are raised here and not lowered, so a kind once set survives later calls.
void War::ResolveSides()
{
    attacker = GetBlocLeaderOrSelf(attacker);
    defender = GetBlocLeaderOrSelf(defender);
    if (WarIsPlayer(attacker) || WarIsPlayer(defender))
        playerInvolved = true;
    if (attacker == nullptr || defender == nullptr)
        return;
    // Spawned is tested first and ends the sorting: a spawned rebel makes a rebellion war, while a
    // defender that is a rebel but not spawned makes a secession war.
    if (attacker->IsSpawned() || defender->IsSpawned())
    {
        rebellionWar = true;
        return;
    }
    if (defender->IsRebel())
        secessionWar = true;
}

// ---- Lifecycle ----

void War::Begin()
{
    if (!HasBothSides())
        return;
    for (Nation* member : attacker->GetBlocMemberList())
    {
        if (!WarNationLive(member))
            continue;
        // Each live member lists the opposing side's nation, not that side's members. With blocs
        // of three and two, five entries are added in total; Finish relies on this when it removes
        // them.
        member->GetEnemies().push_back(defender);
        WarRefreshModules(member);
    }
    for (Nation* member : defender->GetBlocMemberList())
    {
        if (!WarNationLive(member))
            continue;
        member->GetEnemies().push_back(attacker);
        WarRefreshModules(member);
    }
    ApplyHostilities(attacker, defender, true, false);
    ApplyAllyRelations(attacker, true);
    ApplyAllyRelations(defender, true);
    // Measured before the side records are created, so adjacency and distance are already set when
    // those records are built.
    UpdateFront();
    WarManager* owner = GetManager();
    startDay = owner != nullptr ? owner->Today() : 0;
    attackerSide = WarSideRecord::New(this, attacker);
    defenderSide = WarSideRecord::New(this, defender);
}

// Undoes the enemy entries of each side even if the other is no longer live, since the removal
// just compares pointers. Answers the state of the closed front, or 0 without one.
int32_t War::Finish(bool announce, bool restoreRelations)
{
    if (WarNationLive(attacker))
    {
        for (Nation* member : attacker->GetBlocMemberList())
            if (WarNationLive(member))
                WarRemoveEnemy(member, defender);
    }
    if (WarNationLive(defender))
    {
        for (Nation* member : defender->GetBlocMemberList())
            if (WarNationLive(member))
                WarRemoveEnemy(member, attacker);
    }
    if (restoreRelations)
    {
        ApplyHostilities(attacker, defender, false, announce);
        // Has to come after the entries were removed: the bond between bloc members is kept while
        // the side still has another enemy, and cleared when this was the last.
        if (WarNationLive(attacker) && attacker->GetEnemies().empty())
            ApplyAllyRelations(attacker, false);
        if (WarNationLive(defender) && defender->GetEnemies().empty())
            ApplyAllyRelations(defender, false);
    }
    return CloseLink();
}

// Takes the war out of the members' own war lists, which Finish leaves alone. It finds the members
// through both sides, so the sides must still be set and their blocs intact.
void War::Unregister()
{
    for (Nation* side : {attacker, defender})
    {
        if (!WarNationLive(side))
            continue;
        // A copy: a member's list may be the side's own group.
        const GameList<Nation*> group = side->GetBlocMemberList();
        for (Nation* member : group)
        {
            if (!WarNationLive(member))
                continue;
            GameList<War*>& list = member->GetWars();
            auto found = std::find(list.begin(), list.end(), this);
            if (found != list.end())
                list.erase(found);
            WarRefreshModules(member);
        }
    }
}

// Removes the partner link in both directions for each pair across the two blocs. Nations without
// a leadership module are skipped, and nothing happens unless both sides are live.
void War::UnlinkSides()
{
    if (!WarNationLive(attacker) || !WarNationLive(defender))
        return;
    for (Nation* x : attacker->GetBlocMemberList())
    {
        BlocLeadership* first = BlocLeadership::OfNation(x);
        if (first == nullptr)
            continue;
        for (Nation* y : defender->GetBlocMemberList())
        {
            if (BlocLeadership* second = BlocLeadership::OfNation(y))
            {
                first->RemovePartner(second);
                second->RemovePartner(first);
            }
        }
    }
}

// The caller must have made sure that both sides are live, because both member lists are read
// without a test.
void War::JoinSide(Nation* nation, bool attackerSideJoined)
{
    Nation* own = attackerSideJoined ? attacker : defender;
    Nation* other = attackerSideJoined ? defender : attacker;
    NationRelations* relations = GetRelations();
    for (Nation* y : other->GetBlocMemberList())
    {
        // A mark covers one direction, so it takes two calls per pair. The pair factor is set
        // once, on the record found for the two nations.
        SetEnemyMark(nation, y, true);
        SetEnemyMark(y, nation, true);
        if (relations != nullptr)
            SetPairFactor(nation, y, static_cast<int32_t>(RelationFactor::WarEnemies), relations->warEnemiesAmount);
    }
    if (relations != nullptr)
        for (Nation* x : own->GetBlocMemberList())
            if (x != nation)
                SetPairFactor(x, nation, static_cast<int32_t>(RelationFactor::WarAllies), relations->warAlliesAmount);
    // Done after the loops. ResolveSide also notes a player who has just joined, and returns the
    // leader of the nation's bloc as the side.
    if (attackerSideJoined)
        attacker = ResolveSide(nation);
    else
        defender = ResolveSide(nation);
    if (link != nullptr)
        link->PutPlayerFirst();
}

// The side is found through the leader of the nation's bloc, so the nation must already belong to
// that bloc. If the leader fights on neither side, no marks are set, yet the front and the sides
// are still brought up to date.
void War::AddJoiningNation(Nation* nation)
{
    if (nation == nullptr)
        return;
    if (nation->GetBloc() == nullptr)
        return;
    Nation* leader = nation->GetBloc()->GetLeader();
    if (HasBothSides() && InGroupOf(leader, attacker))
        JoinSide(nation, true);
    else if (HasBothSides() && InGroupOf(leader, defender))
        JoinSide(nation, false);
    UpdateFront();
    ResolveSides();
}

// Reverses what JoinSide set: the enemy marks in both directions, the enemy factor towards the
// other bloc and the ally factor towards its own.
void War::LeaveSide(Nation* nation, bool attackerSideLeft)
{
    Nation* own = attackerSideLeft ? attacker : defender;
    Nation* other = attackerSideLeft ? defender : attacker;
    // Releases the nation's forces from the front first, while the side it fought on is known.
    RemoveFromSideRecord(nation, own);
    NationRelations* relations = GetRelations();
    for (Nation* y : other->GetBlocMemberList())
    {
        SetEnemyMark(nation, y, false);
        SetEnemyMark(y, nation, false);
        // Tested here and not left to SetPairFactor, so that the pair item is not started for two
        // nations without a relations record.
        if (relations != nullptr && relations->FindPairRecord(nation, y) != nullptr)
        {
            SetPairFactor(nation, y, static_cast<int32_t>(RelationFactor::WarEnemies), 0.0f);
            ApplyPairItem(nation, y, 3);
        }
    }
    for (Nation* x : own->GetBlocMemberList())
    {
        // The leaving nation may still be in the list; it is skipped so it is not paired with
        // itself.
        if (x == nation || relations == nullptr || relations->FindPairRecord(nation, x) == nullptr)
            continue;
        SetPairFactor(nation, x, static_cast<int32_t>(RelationFactor::WarAllies), 0.0f);
        ApplyPairItem(nation, x, 4);
    }
    WarRemoveEnemy(nation, other);
}

void War::RemoveLeavingNation(Nation* nation, Nation* leader)
{
    if (nation == nullptr || !HasBothSides())
        return;
    // The leaving nation is no longer a member of the leader's bloc: test it against the leader's
    // side, where it fought.
    const bool wasAttacker = InGroupOf(leader, attacker);
    const bool wasDefender = !wasAttacker && InGroupOf(leader, defender);
    // A leader has no former side of its own to leave: if both arguments are the same nation,
    // marks and factors stay as they are.
    if (nation != leader && wasAttacker)
        LeaveSide(nation, true);
    else if (nation != leader && wasDefender)
        LeaveSide(nation, false);
    // Computed afresh instead of merely raised, so the flag drops when the player was the one who
    // left. Just the two side nations are looked at.
    playerInvolved = WarIsPlayer(attacker) || WarIsPlayer(defender);
    UpdateFront();
}

void War::RemoveFromSideRecord(Nation* nation, Nation* side)
{
    if (link == nullptr)
        return;
    // The nation has already left the bloc: its record is found through the side it fought on.
    FrontSide* record = link->GetSideOf(nation);
    if (record == nullptr)
        record = link->GetSideOf(side);
    if (record != nullptr)
        record->GetForces()->ReleaseNation(nation);
}

// ---- Front ----

WarFront* War::CreateLink(int32_t fromSide)
{
    link = WarFront::New(this, fromSide != 0);
    if (WarManager* owner = GetManager())
        owner->RaiseFrontOpened(this);
    return link;
}

// Opens a front on which the sides count as adjacent, gives the peace terms to the rebel's
// opponent and commits the rebel's total stock as its forces.
WarFront* War::CreateRebellionLink(const GameList<PeaceTerm*>& terms)
{
    // Set before CreateLink, so the front is created and announced with the sides already
    // adjacent.
    sidesAdjacent = true;
    WarFront* front = CreateLink(0);
    FrontSide* first = front->GetFirstSide();
    const Nation* firstController = first->GetEffectiveController();
    // The first side is the rebel's if its controller is a spawned rebel; otherwise the second
    // side is taken as the rebel's without a further test.
    const bool firstIsRebel = firstController != nullptr && firstController->IsRebel() && firstController->IsSpawned();
    FrontSide* rebelSide = firstIsRebel ? first : front->GetSecondSide();
    FrontSide* ownerSide = rebelSide->GetOpponent();
    for (PeaceTerm* term : terms)
        ownerSide->GetTerms().push_back(term);
    const Nation* rebel = rebelSide->GetEffectiveController();
    if (const NationModuleHost* host = rebel != nullptr ? rebel->GetModuleHost() : nullptr)
        for (const auto& [type, record] : host->GetRecords())
            if (record != nullptr)
                rebelSide->AddForces(type, record->total);
    return front;
}

// The seceded nation is expected on the second side, and its total stock is committed there. Both
// sides get the same flag, so they cannot disagree on it.
WarFront* War::CreateSecessionLink(bool secessionFlag)
{
    WarFront* front = CreateLink(0);
    // Comes after the front was opened and announced, so listeners see the former value; a later
    // UpdateFront measures it anew.
    sidesAdjacent = false;
    FrontSide* second = front->GetSecondSide();
    const Nation* seceded = second->GetEffectiveController();
    if (const NationModuleHost* host = seceded != nullptr ? seceded->GetModuleHost() : nullptr)
        for (const auto& [type, record] : host->GetRecords())
            if (record != nullptr)
                second->AddForces(type, record->total);
    front->GetFirstSide()->SetSecessionFlag(secessionFlag);
    second->SetSecessionFlag(secessionFlag);
    return front;
}

int32_t War::CloseLink()
{
    if (link == nullptr)
        return 0;
    WarFront* closing = link;
    // Cleared before closing, so code called by Close finds no front on this war, and a nested
    // CloseLink returns 0 instead of closing it twice.
    link = nullptr;
    if (closing->GetState() != FrontState::Closed)
        closing->Close();
    return static_cast<int32_t>(closing->GetState());
}

// Without a front there is nothing to decide, so the flag keeps its value.
void War::MarkDecided()
{
    if (link != nullptr)
        decided = true;
}

// Compares attacker provinces with candidate provinces of the defender to find adjacency, the
// shortest distance and the war traits. Call it whenever the sides change, as the results are
// stored and not computed on demand.
void War::UpdateFront()
{
    sidesAdjacent = false;
    if (!HasBothSides())
        return;
    GameList<ProvinceView*> candidates;
    // A rebel that was not spawned is represented by its first province alone; other defenders
    // bring their full list of views.
    if (defender->IsRebel() && !defender->IsSpawned() && !defender->GetProvinces().empty())
        candidates.push_back(defender->GetProvinces()[0]->GetView());
    else
        candidates = defender->GetProvinceViews();
    // If no pair qualifies, this start value is what ends up as the front distance, so readers
    // must treat it as no distance.
    float best = kNoDistance;
    bool attackerMarked = false;
    bool defenderMarked = false;
    for (ProvinceView* v : attacker->GetProvinceViews())
    {
        if (v == nullptr)
            continue;
        scriptrt::List<ProvinceView*>* neighbours = v->GetNeighbours();
        for (ProvinceView* w : candidates)
        {
            // The same view can stand on both lists; without this test it would give a distance of
            // 0 to itself.
            if (w == nullptr || w == v)
                continue;
            for (int32_t i = 0; neighbours != nullptr && i < neighbours->Count(); ++i)
            {
                const ProvinceView* u = (*neighbours)[i];
                // Compares keys, not pointers, so two view objects for the same province match.
                if (u != nullptr && scriptrt::StringEquals(u->GetKey(), w->GetKey()))
                    sidesAdjacent = true;
            }
            const float d = WarDistance(*v, *w);
            // Just candidates linked to the capital count for the distance. If one without the
            // link is 5 away and a linked one 12, the result is 12. Adjacency and traits have no
            // such condition.
            if (w->IsLinkedToCapital() && d < best)
                best = d;
            defenderMarked = defenderMarked || w->GetWarTrait();
        }
        attackerMarked = attackerMarked || v->GetWarTrait();
    }
    if (!sidesAdjacent)
        CheckGroupAdjacency();
    PushAdjacencyToSide(attacker);
    PushAdjacencyToSide(defender);
    // One marked province on each side is enough, and the two need not be neighbours.
    bothSidesMarked = attackerMarked && defenderMarked;
    frontDistance = best;
}

// Overwrites sidesAdjacent with its own result, so it is meant for the case where the direct test
// found nothing.
void War::CheckGroupAdjacency()
{
    bool found = false;
    const GameList<Nation*>& attackers = attacker->GetBlocMemberList();
    const GameList<Nation*>& defenders = defender->GetBlocMemberList();
    // Walks from the last member to the first. The index is tested before it is lowered, so an
    // empty list ends at once without the unsigned counter wrapping. `!found` stops the outer loop
    // after the inner break.
    for (size_t i = attackers.size(); i-- > 0 && !found;)
    {
        const Nation* p = attackers[i];
        if (p == nullptr)
            continue;
        for (size_t j = defenders.size(); j-- > 0;)
        {
            if (defenders[j] != nullptr && p->IsNeighbour(defenders[j]))
            {
                found = true;
                break;
            }
        }
    }
    // A secession can begin inside the owner's land, where no border between the nations exists
    // yet. If the first province of the seceder still belongs to the other side, the two count as
    // adjacent.
    if (secessionWar && !found)
    {
        Nation* owner = defender->IsRebel() ? attacker : defender;
        Nation* seceder = defender->IsRebel() ? defender : attacker;
        if (seceder != nullptr && !seceder->GetProvinces().empty())
            found = seceder->GetProvinces()[0]->GetOwner() == owner;
    }
    sidesAdjacent = found;
}

void War::PushAdjacencyToSide(Nation* nation)
{
    // The side's forces read the war's adjacency directly; nothing is copied onto the side.
    static_cast<void>(nation);
}

// ---- Relations ----

void War::SetPairFactor(Nation* x, Nation* y, int32_t factor, float amount) const
{
    NationRelations* relations = GetRelations();
    if (relations == nullptr)
        return;
    if (NationRelationsPair* pair = relations->FindPairRecord(x, y))
        pair->SetFactor(static_cast<RelationFactor>(factor), amount);
}

// The callers here use kind 3 after clearing an enemy factor and kind 4 after clearing an ally
// factor; keep these pairings when adding a call.
void War::ApplyPairItem(Nation* x, Nation* y, int32_t kind) const
{
    const GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->GetItemRegistry() != nullptr)
        session->GetItemRegistry()->StartActionByKind(x, y, kind);
}

// Goes through the pairs across the two blocs. With `start` it sets the enemy factor and both
// marks; otherwise it clears the factor and ends the pair by notification or truce, as `announce`
// and the state of `b` decide.
void War::ApplyHostilities(Nation* a, Nation* b, bool start, bool announce)
{
    if (!WarNationLive(a) || !WarNationLive(b))
        return;
    NationRelations* relations = GetRelations();
    if (relations == nullptr)
        return;
    const Bloc* blocA = a->GetBloc();
    const Bloc* blocB = b->GetBloc();
    // Copies, so a bloc list that changes during the calls below cannot disturb the loops.
    const GameList<Nation*> groupA = a->GetBlocMemberList();
    const GameList<Nation*> groupB = b->GetBlocMemberList();
    for (Nation* x : groupA)
    {
        for (Nation* y : groupB)
        {
            NationRelationsPair* pair = relations->FindPairRecord(x, y);
            if (pair == nullptr)
                continue;
            if (start)
            {
                pair->SetFactor(RelationFactor::WarEnemies, relations->warEnemiesAmount);
                SetEnemyMark(x, y, true);
                SetEnemyMark(y, x, true);
                continue;
            }
            pair->SetFactor(RelationFactor::WarEnemies, 0.0f);
            if (announce || b->IsRemoved())
            {
                PostEndNotification(x, y);
                // An announced end stops here: no truce is made, the marks stay and no pair item
                // is started. A removed `b` without announcement still reaches the pair item.
                if (announce)
                    continue;
            }
            else
            {
                // The leaders' truce is the one announced.
                const bool leadersPair =
                    (blocA == nullptr || blocA->GetLeader() == x) && (blocB == nullptr || blocB->GetLeader() == y);
                if (WarManager* owner = GetManager())
                    owner->MakeTruce(x, y);
                if (leadersPair)
                    WarNotices::PostTruceReport(x, y);
                SetEnemyMark(x, y, false);
                SetEnemyMark(y, x, false);
            }
            ApplyPairItem(x, y, 3);
        }
    }
}

void War::ApplyAllyRelations(Nation* nation, bool start)
{
    if (!WarNationLive(nation))
        return;
    NationRelations* relations = GetRelations();
    if (relations == nullptr)
        return;
    const GameList<Nation*> group = nation->GetBlocMemberList();
    for (size_t i = 0; i < group.size(); ++i)
    {
        // With j below i, two members meet once and none meets itself: four members give six
        // pairs, and a nation alone gives none.
        for (size_t j = 0; j < i; ++j)
        {
            NationRelationsPair* pair = relations->FindPairRecord(group[i], group[j]);
            if (pair == nullptr)
                continue;
            if (start)
            {
                pair->SetFactor(RelationFactor::WarAllies, relations->warAlliesAmount);
            }
            else
            {
                pair->SetFactor(RelationFactor::WarAllies, 0.0f);
                ApplyPairItem(group[i], group[j], 4);
            }
        }
    }
}

// Rebellion and secession wars end without this report, as do pairs with a nation that is removed
// or not live.
void War::PostEndNotification(Nation* x, Nation* y)
{
    if (!WarNationLive(x) || !WarNationLive(y) || x->IsRemoved() || y->IsRemoved() || rebellionWar || secessionWar)
        return;
    WarNotices::PostEndReport(x, y);
}

// Marks `b` on the leadership module of `a` and not the reverse. If either nation lacks the
// module, nothing changes.
void War::SetEnemyMark(Nation* a, Nation* b, bool add)
{
    BlocLeadership* own = WarNationLive(a) ? BlocLeadership::OfNation(a) : nullptr;
    const BlocLeadership* other = WarNationLive(b) ? BlocLeadership::OfNation(b) : nullptr;
    if (own == nullptr || other == nullptr)
        return;
    if (add)
        own->AddEnemy(other);
    else
        own->RemoveEnemy(other);
}

// ---- Saved forms ----

void War::WriteTo(BinaryWriter& writer) const
{
    writer.WriteBool(playerInvolved);
    writer.WriteBool(sidesAdjacent);
    writer.WriteBool(bothSidesMarked);
    writer.WriteFloat(frontDistance);
    writer.WriteBool(decided);
    writer.WriteBool(rebellionWar);
    writer.WriteBool(secessionWar);
    writer.WriteInt32(startDay);
    // A record without a chain (one whose chain the scenario lost) cannot be found again: not written.
    const bool hasSecession = secessionRecord != nullptr && secessionRecord->chain != nullptr;
    writer.WriteBool(hasSecession);
    if (hasSecession)
    {
        const Province* province = secessionRecord->GetProvince();
        writer.WriteText(secessionRecord->chain->GetKey());
        // As long as the province is not linked again, the key from the last load is written back,
        // so it is not lost on resaving.
        writer.WriteText(province != nullptr && province->GetInfo() != nullptr ? province->GetInfo()->key
                                                                               : secessionRecord->savedProvinceKey);
    }
    writer.WriteBool(attacker != nullptr && attacker->IsRebel());
    // -1 stands for a missing side; RestoreSides turns negative indices into null.
    writer.WriteInt32(attacker != nullptr ? attacker->GetIndex() : -1);
    writer.WriteBool(defender != nullptr && defender->IsRebel());
    writer.WriteInt32(defender != nullptr ? defender->GetIndex() : -1);
    writer.WriteBool(link != nullptr);
    if (link != nullptr)
    {
        link->WriteTo(writer);
        link->WriteReinforcedMarks(writer);
    }
    writer.WriteInt32(attackerSide != nullptr ? attackerSide->GetNextAvailableDay() : 0);
    writer.WriteInt32(defenderSide != nullptr ? defenderSide->GetNextAvailableDay() : 0);
    for (const WarSideRecord* side : {attackerSide, defenderSide})
        (side != nullptr ? side : WarSideRecord::New(nullptr, nullptr))->WriteTo(writer);
    WriteOptionState(writer, attacker);
    WriteOptionState(writer, defender);
}

// Fills the war with raw values and keys and sets neither attacker nor defender. It returns a war
// even if the stream failed, so the caller has to check the reader.
War* War::ReadFrom(BinaryReader& reader, WarManager* manager)
{
    War* war = New(manager);
    war->playerInvolved = reader.ReadBool();
    war->sidesAdjacent = reader.ReadBool();
    war->bothSidesMarked = reader.ReadBool();
    war->frontDistance = reader.ReadFloat();
    war->decided = reader.ReadBool();
    war->rebellionWar = reader.ReadBool();
    war->secessionWar = reader.ReadBool();
    war->startDay = reader.ReadInt32();
    if (reader.ReadBool())
    {
        // The placeholder stands in for the chain's own record until RestoreSecessionRecord can
        // look that up.
        war->secessionPlaceholder = SecessionRecord::New(nullptr, false, nullptr, nullptr);
        war->secessionRecord = war->secessionPlaceholder;
        war->savedChainKey = reader.ReadText();
        war->secessionPlaceholder->savedProvinceKey = reader.ReadText();
    }
    war->savedAttackerIsRebel = reader.ReadBool();
    war->savedAttackerIndex = reader.ReadInt32();
    war->savedDefenderIsRebel = reader.ReadBool();
    war->savedDefenderIndex = reader.ReadInt32();
    if (reader.ReadBool() && !reader.Failed())
    {
        war->link = WarFront::NewEmpty();
        // The front must know its war before its contents are read.
        war->link->SetWar(war);
        war->link->ReadFrom(reader, manager != nullptr ? manager->GetWorldRegistry() : nullptr, manager,
                            manager != nullptr ? manager->GetUnitTypes() : nullptr);
        war->link->ReadReinforcedMarks(reader);
    }
    war->savedAttackerNextDay = reader.ReadInt32();
    war->savedDefenderNextDay = reader.ReadInt32();
    for (WarSideRecord*& side : war->savedSides)
    {
        side = WarSideRecord::New(nullptr, nullptr);
        side->ReadFrom(reader);
    }
    war->savedAttackerOption = ReadOptionState(reader);
    war->savedDefenderOption = ReadOptionState(reader);
    return war;
}

// An option is written just if it belongs to this war, since the nation's selection may concern
// another one. Otherwise a single false is written, and ReadOptionState then reads nothing
// further.
void War::WriteOptionState(BinaryWriter& writer, const Nation* side) const
{
    const WarOptionModule* module = side != nullptr ? side->FindWarOptionModule() : nullptr;
    const WarOption* option = module != nullptr ? module->GetSelectedOption() : nullptr;
    const bool has = option != nullptr && option->GetWar() == this;
    writer.WriteBool(has);
    if (!has)
        return;
    writer.WriteText(option->GetKey());
    writer.WriteInt32(option->GetFirstValue());
    writer.WriteInt32(option->GetSecondValue());
}

WarOptionState* War::ReadOptionState(BinaryReader& reader)
{
    if (!reader.ReadBool())
        return nullptr;
    scriptrt::String* key = reader.ReadText();
    const int32_t first = reader.ReadInt32();
    const int32_t second = reader.ReadInt32();
    return reader.Failed() ? nullptr : WarOptionState::New(key, first, second);
}

// Matches the saved key among the options offered for this war. If none matches, the selection
// stays as it is.
void War::RestoreOptionState(Nation* side, const WarOptionState* state)
{
    if (state == nullptr || side == nullptr)
        return;
    WarOptionModule* module = side->GetWarOptionModule();
    for (WarOption* option : module->GetOptionsFor(this))
        if (option != nullptr && scriptrt::StringEquals(option->GetKey(), state->GetKey()))
        {
            // Both values are set before the option is selected, so the selection already sees the
            // restored numbers.
            option->SetFirstValue(state->GetFirstValue());
            option->SetSecondValue(state->GetSecondValue());
            module->SelectOption(option);
            return;
        }
}

void War::RestoreSecessionRecord()
{
    // Acts just while the placeholder is still in use, so a record assigned since loading is not
    // overwritten.
    if (secessionPlaceholder == nullptr || secessionRecord != secessionPlaceholder)
        return;
    const GameSession* session = GameSession::GetCurrent();
    SecessionChain* chain = nullptr;
    for (SecessionChain* candidate : session != nullptr ? session->GetSecessionChains() : GameList<SecessionChain*>())
        if (VantoEngine::IsAlive(candidate) && scriptrt::StringEquals(candidate->GetKey(), savedChainKey))
        {
            chain = candidate;
            break;
        }
    secessionPlaceholder->chain = chain;
    secessionPlaceholder->chainKey = chain != nullptr ? chain->GetKey() : nullptr;
    const WorldRegistry* registry = manager != nullptr ? manager->GetWorldRegistry() : nullptr;
    Province* province = chain != nullptr && registry != nullptr
                             ? registry->FindProvince(secessionPlaceholder->savedProvinceKey)
                             : nullptr;
    // Swaps in the chain's own record, so war and chain share one progress value. Without a
    // tracked province the placeholder stays, now with its chain set if one was found.
    if (SecessionRecord* const* tracked = province != nullptr ? chain->GetTrackedProvinces().Find(province) : nullptr)
        secessionRecord = *tracked;
}

// A shorter form with six values. It leaves out `decided`, which the full form has between
// distance and rebellion flag, so the two forms are not interchangeable.
void War::WriteSummary(BinaryWriter& writer) const
{
    writer.WriteBool(playerInvolved);
    writer.WriteBool(sidesAdjacent);
    writer.WriteBool(bothSidesMarked);
    writer.WriteFloat(frontDistance);
    writer.WriteBool(rebellionWar);
    writer.WriteBool(secessionWar);
}

void War::ReadSummary(BinaryReader& reader)
{
    playerInvolved = reader.ReadBool();
    sidesAdjacent = reader.ReadBool();
    bothSidesMarked = reader.ReadBool();
    frontDistance = reader.ReadFloat();
    rebellionWar = reader.ReadBool();
    secessionWar = reader.ReadBool();
}

// Looks up both sides from the saved indices; without a registry the present sides are just
// checked. Answers false if one is missing, both are the same nation or both belong to the same
// bloc, since such a war could not be fought.
bool War::RestoreSides(const WorldRegistry* registry)
{
    if (registry != nullptr)
    {
        // Rebel nations are numbered apart from the main nations: a rebel side is found among the rebels.
        const auto find = [registry](bool rebel, int32_t index) -> Nation*
        {
            if (index < 0)
                return nullptr;
            return rebel ? registry->FindRebelNationByIndex(index) : registry->GetNationByIndex(index);
        };
        attacker = find(savedAttackerIsRebel, savedAttackerIndex);
        defender = find(savedDefenderIsRebel, savedDefenderIndex);
    }
    return HasBothSides() && attacker != defender &&
           (attacker->GetBloc() == nullptr || attacker->GetBloc() != defender->GetBloc());
}

// Expects the sides from RestoreSides. The order matters: the front is attached before options are
// restored, and the side records exist before saved data is moved into them.
void War::RestoreAfterLoad()
{
    if (link != nullptr)
    {
        link->SetWar(this);
        link->Attach(this);
        RestoreOptionState(attacker, savedAttackerOption);
        RestoreOptionState(defender, savedDefenderOption);
    }
    // The saved forms are dropped once used, whether or not a front was there to restore them for.
    savedAttackerOption = savedDefenderOption = nullptr;
    RestoreSecessionRecord();
    attackerSide = WarSideRecord::New(this, attacker);
    defenderSide = WarSideRecord::New(this, defender);
    attackerSide->SetNextAvailableDay(savedAttackerNextDay);
    defenderSide->SetNextAvailableDay(savedDefenderNextDay);
    const WorldRegistry* registry = manager != nullptr ? manager->GetWorldRegistry() : nullptr;
    // Applied after the next available day was set, so the saved record has the last word on
    // whatever both carry.
    if (savedSides[0] != nullptr)
        attackerSide->TakeSaved(*savedSides[0], manager, registry);
    if (savedSides[1] != nullptr)
        defenderSide->TakeSaved(*savedSides[1], manager, registry);
    savedSides[0] = savedSides[1] = nullptr;
    // Puts relation factors and enemy marks in place again as at the start of the war, without a
    // notification.
    ApplyHostilities(attacker, defender, true, false);
    ApplyAllyRelations(attacker, true);
    ApplyAllyRelations(defender, true);
}

SCRIPTRT_CLASS(War, "Game.dll", "Game", "War", scriptrt::ManagedObject) {}
} // namespace Game
