/*
 * Runs one front of a war from mobilisation through daily fighting to its decision and close. The
 * front holds two opposed sides, and a side's forces keep one entry per unit type, filled with
 * units borrowed from the controlling nation or its bloc. Tick drives the day: transfers arrive,
 * operations step, and the balance, counted from the first side's view, is rebuilt from completed
 * operations and sets the roles. At the bound the front is concluded, then closed, which sends the
 * lent units home. Loading takes two steps: ReadFrom restores plain values and keys, then Attach
 * links nations, operations and the war.
 */
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Computer/OperationEvaluation.h"
#include "Game/Rules/Computer/WarVictoryBehaviour.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Map/WarMarkers.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
namespace
{
// A nation that is null, destroyed or marked as removed counts as gone. The helpers below lean on
// this test, so a gone nation lends nothing, owns nothing and commands no side. The cast only
// satisfies IsAlive, which takes a non-const pointer.
bool FrontNationLive(const Nation* nation)
{
    return nation != nullptr && Nation::IsAlive(const_cast<Nation*>(nation)) && !nation->IsRemoved();
}

// Either sign is enough: the nation's own player flag, or being the nation the current session
// names as the player's. A nation that is gone is not the player, even if the session still points
// at it.
bool FrontIsPlayer(const Nation* nation)
{
    if (!FrontNationLive(nation))
        return false;
    const GameSession* session = GameSession::GetCurrent();
    return nation->IsPlayer() || (session != nullptr && session->GetPlayerNation() == nation);
}

// The player's nation when it is in the group of the side's controller; null otherwise.
Nation* FrontPlayerMember(const FrontSide* side)
{
    const Nation* controller = side != nullptr ? side->GetEffectiveController() : nullptr;
    if (controller == nullptr)
        return nullptr;
    // The whole group is searched, not just the controller, so a player whose bloc fights under
    // another nation's lead is still found on that side.
    for (Nation* member : controller->GetBlocMemberList())
        if (FrontIsPlayer(member))
            return member;
    return nullptr;
}

// A nation without a name gives an empty string, so callers can join the result to a message
// without a null check.
std::string FrontName(const Nation* nation)
{
    scriptrt::String* name = NationName(nation);
    return name != nullptr ? scriptrt::StringToUTF8(name) : std::string();
}

// The screens are hooks that may be unset. The screen is closed only when both hooks exist and it
// is showing, so the call may be made at any time.
void FrontCloseScreen()
{
    const WarScreens& screens = WarManager::Screens;
    if (screens.closeFrontScreen != nullptr && screens.isFrontScreenShown != nullptr && screens.isFrontScreenShown())
        screens.closeFrontScreen();
}

// Sums are made in 64 bits and brought back here. 2147483647 + 1 stays at 2147483647 instead of
// wrapping to a negative count.
int32_t FrontSaturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A host's assigned count is the part of its units free to use: what a front borrows comes out of it.
int32_t FrontHostAvailable(const Nation* nation, UnitType* type)
{
    // A negative assigned count reads as nothing free. Sums over a bloc therefore can't be pulled
    // down by one member, and the result can serve as the upper bound of a clamp that starts at 0.
    const NationModuleHost* host = FrontNationLive(nation) ? nation->GetModuleHost() : nullptr;
    return host != nullptr ? std::max(0, host->GetAssigned(type)) : 0;
}

// The owned total includes what the nation has lent to fronts, unlike the free count above:
// lending changes the assigned count and leaves this one alone.
int32_t FrontHostOwned(const Nation* nation, UnitType* type)
{
    const NationModuleHost* host = FrontNationLive(nation) ? nation->GetModuleHost() : nullptr;
    return host != nullptr ? host->GetTotal(type) : 0;
}

// Units taken out of (positive) or given back to (negative) a nation's available stock.
void FrontHostTake(Nation* nation, UnitType* type, int32_t count)
{
    NationModuleHost* host = FrontNationLive(nation) ? nation->GetModuleHost() : nullptr;
    // The sign turns here: taking 5 adjusts the assigned count by -5, and giving back 5 (a count
    // of -5) adjusts it by +5. INT32_MIN has no positive counterpart, so it becomes INT32_MAX.
    if (host != nullptr && count != 0)
        host->AdjustAssigned(type, count == INT32_MIN ? INT32_MAX : -count);
}

// Lost units were lent, not free: the owned count falls and the free count stays.
void FrontHostLose(Nation* nation, UnitType* type, int32_t count)
{
    NationModuleHost* host = FrontNationLive(nation) ? nation->GetModuleHost() : nullptr;
    if (host != nullptr && count > 0)
        host->LoseStock(type, count);
}

// The war's own manager comes first. A side without a front, or a front without a war, falls back
// to the current manager, which is the case while a front is being read and Attach has not yet
// given it its war.
WarManager* FrontManagerOf(const FrontSide* side)
{
    const WarFront* front = side != nullptr ? side->GetFront() : nullptr;
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    if (war != nullptr && war->GetManager() != nullptr)
        return war->GetManager();
    return WarManager::Current();
}

// Without a manager the day is 0, so transfers made then are dated from day 0.
int32_t FrontToday(const FrontSide* side)
{
    const WarManager* manager = FrontManagerOf(side);
    return manager != nullptr ? manager->Today() : 0;
}

// The rebels' side of a rebellion war while its action is enabled; null otherwise.
FrontSide* RebelActionSide(const War* war, FrontSide* first, FrontSide* second)
{
    if (war == nullptr || !war->IsRebellionWar())
        return nullptr;
    // The rebels may stand on either side, since PutPlayerFirst can swap the two, so the second
    // side's owner is asked. When that owner is not a live rebel nation, the first side is taken
    // as theirs.
    const Nation* secondOwner = second->GetOwner();
    FrontSide* rebels = FrontNationLive(secondOwner) && secondOwner->IsRebel() ? second : first;
    return rebels->IsActionEnabled() ? rebels : nullptr;
}

// The action's size: the units in service of the nation the rebels fight.
int32_t RebelActionSize(const FrontSide& rebels)
{
    // Any missing link, from the opponent down to the main state module, gives size 0.
    const FrontSide* opponent = rebels.GetOpponent();
    const Nation* controller = opponent != nullptr ? opponent->GetEffectiveController() : nullptr;
    const NationModuleHost* host = controller != nullptr ? controller->GetModuleHost() : nullptr;
    MainStateModule* state = host != nullptr ? host->GetMainState() : nullptr;
    return state != nullptr ? state->GetValue() : 0;
}
} // namespace

// ---- Assignments ----

void OperationAssignment::Commit(int32_t amount)
{
    // Holds units of the entry for one operation without moving them: the entry's count stays and
    // its available part shrinks. With 10 units and 4 already reserved, Commit(8) holds 6. The
    // total remembers what was sent, while committed is what is still held, so committed stays at
    // or below the total.
    const int32_t n = std::clamp(amount, 0, entry->GetAvailable());
    committedTotal += n;
    committed += n;
}

// Units called back lower both numbers, as if they had not been sent. Losses, by contrast, leave
// the total alone.
void OperationAssignment::Withdraw(int32_t amount)
{
    const int32_t n = std::clamp(amount, 0, committed);
    committedTotal -= n;
    committed -= n;
}

// Units lost in the operation leave the held count and the entry together, while committedTotal
// keeps the number sent: 10 sent and 3 lost leaves a total of 10 with 7 held. The operation counts
// as spent only if something was really lost.
void OperationAssignment::TakeLosses(int32_t amount)
{
    const int32_t n = std::clamp(amount, 0, committed);
    if (n == 0)
        return;
    committed -= n;
    // These units are reserved and so not part of the available count. The true flag lets Lose
    // reach them; without it the loss would stop at the unreserved units.
    entry->Lose(n, true);
    entry->lossMarker = 1;
    spent = true;
}

// ---- Entries ----

ForceEntry* ForceEntry::New(UnitType* type, SideForces* forces)
{
    auto* entry = static_cast<ForceEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->type = type;
    entry->forces = forces;
    return entry;
}

// The entry has no nation of its own. It asks its side each time, so a change of owner or bloc
// leader takes effect at once.
Nation* ForceEntry::GetController() const
{
    return forces != nullptr && forces->side != nullptr ? forces->side->GetEffectiveController() : nullptr;
}

// Counts the units held by operations. Those of an always available operation are left out, so
// they still count as available. An assignment whose operation is not linked yet, as during a
// load, does reserve its units.
int32_t ForceEntry::GetReserved() const
{
    int64_t reserved = 0;
    for (const OperationAssignment* assignment : assignments)
    {
        const WarOperationDefinition* definition =
            assignment->operation != nullptr ? assignment->operation->GetDefinition() : nullptr;
        if (definition == nullptr || !definition->alwaysAvailable)
            reserved += assignment->committed;
    }
    return FrontSaturate(reserved);
}

int32_t ForceEntry::GetAvailable() const
{
    // Reservations beyond the count give 0, not a negative number: 10 units with 12 reserved
    // leaves none. The inner max keeps the upper bound at or above the lower one, which std::clamp
    // requires.
    return std::clamp(count - GetReserved(), 0, std::max(0, count));
}

// The limit here is what the lending nations have free, not what the entry holds. It bounds units
// coming in, while GetAvailable bounds units going out.
int32_t ForceEntry::ClampToAvailable(int32_t amount) const
{
    return std::clamp(amount, 0, forces->GetAvailableStock(type));
}

int32_t ForceEntry::GetContribution(const Nation* nation) const
{
    for (const ForceContribution* contribution : contributions)
        if (contribution->nation == nation)
            return contribution->amount;
    return 0;
}

// A nation's further units are added to its existing record, so repeated commits don't pile up
// records for one lender. The sum saturates instead of wrapping.
void ForceEntry::AddContribution(Nation* nation, int32_t amount)
{
    for (ForceContribution* contribution : contributions)
    {
        if (contribution->nation == nation)
        {
            contribution->amount = FrontSaturate(static_cast<int64_t>(contribution->amount) + amount);
            return;
        }
    }
    auto* contribution = static_cast<ForceContribution*>(scriptrt::ObjectNew(ForceContribution::StaticClass()));
    contribution->nation = nation;
    contribution->amount = amount;
    contributions.push_back(contribution);
}

// Borrows units from the nations behind the side and books them in the entry. The amount is cut to
// what those nations have free and to what the counters can still hold; with a side total of
// 2147483640, for example, no more than 7 go in.
void ForceEntry::Commit(int32_t amount)
{
    // No more than the side's counts can hold: the units past them stay with their nation.
    const int32_t room = std::numeric_limits<int32_t>::max() - std::max({0, count, forces->total});
    const int32_t n = std::min(std::abs(ClampToAvailable(amount)), room);
    Nation* controller = GetController();
    if (controller == nullptr)
        return;
    if (controller->GetBloc() != nullptr)
    {
        int32_t remaining = n;
        // Members give in list order until the amount is covered. For 10 units, a first member
        // with 6 free gives 6 and the next, with 8 free, gives 4. A record is kept for each member
        // asked, so the units can go back to the right nation.
        for (Nation* member : controller->GetBloc()->GetMembers())
        {
            if (remaining <= 0)
                break;
            const int32_t v = std::clamp(FrontHostAvailable(member, type), 0, remaining);
            FrontHostTake(member, type, v);
            AddContribution(member, v);
            remaining -= v;
        }
    }
    else
    {
        FrontHostTake(controller, type, n);
        AddContribution(controller, n);
    }
    // The entry's count, the kind totals and the side total move together here, as they do in
    // Withdraw, Lose and ReleaseNation. Changing one without the others would skew HasForces,
    // which reads the kind totals, and the listeners of TotalChanged.
    count += n;
    newUnits = newUnits || n > 0;
    UpdateKindTotals(n);
    forces->SetTotal(forces->total + n);
}

// When a lender is gone, its units pass to the first lender in the list that is still live, or to
// nobody when none is left. Callers write the heir into the record, so later returns and losses go
// straight to it.
Nation* ForceEntry::LiveLender(ForceContribution* contribution) const
{
    if (FrontNationLive(contribution->nation))
        return contribution->nation;
    for (const ForceContribution* other : contributions)
        if (FrontNationLive(other->nation))
            return other->nation;
    return nullptr;
}

// Gives borrowed units back to their lenders. In a bloc the ordinary members come first and the
// leader last: with 10 units from the leader and 3 from a member, returning 5 gives the member 3
// and the leader 2. Without a bloc the first record alone is repaid.
void ForceEntry::ReturnToContributors(int32_t amount)
{
    Nation* controller = GetController();
    const Bloc* bloc = controller != nullptr ? controller->GetBloc() : nullptr;
    int32_t remaining = amount;
    ForceContribution* keptAside = nullptr;
    const auto give = [this, &remaining](ForceContribution* contribution)
    {
        const int32_t q = std::clamp(contribution->amount, 0, remaining);
        Nation* lender = LiveLender(contribution);
        if (lender != contribution->nation && lender != nullptr)
            contribution->nation = lender;
        // A negative take is a return. With no live lender the call does nothing, yet the record
        // still shrinks, so units without a home leave the books.
        FrontHostTake(lender, type, -q);
        contribution->amount -= q;
        remaining -= q;
    };
    for (ForceContribution* contribution : contributions)
    {
        // A side whose nation is gone gives every live lender its own units back; the kept-aside rule
        // would hand them all to the first lender, or to nobody.
        if (controller == nullptr)
        {
            if (remaining >= 1)
                give(contribution);
            continue;
        }
        if (bloc == nullptr)
        {
            keptAside = contribution;
            break;
        }
        if (keptAside == nullptr && contribution->nation == bloc->GetLeader())
        {
            // The leader's record is set aside and paid after the loop, from whatever the other
            // members did not take.
            keptAside = contribution;
            continue;
        }
        if (remaining >= 1)
            give(contribution);
    }
    if (keptAside != nullptr && remaining >= 1)
        give(keptAside);
}

// Sends units home. Without force, the amount stops at the units no operation holds. With force,
// the amount is used as given, reserved units included, so the caller must not ask for more than
// the count; ReleaseAll passes exactly that.
void ForceEntry::Withdraw(int32_t amount, bool force)
{
    int32_t a = amount;
    if (!force)
        a = std::clamp(a, 0, GetAvailable());
    ReturnToContributors(a);
    count -= a;
    UpdateKindTotals(-a);
    forces->SetTotal(forces->total - a);
}

// Destroys units, where Withdraw returns them: the owner's stock falls and nothing comes back to
// its free count. With committedOnly the limit is the whole count, so units held by an operation
// can fall too; without it, only unreserved units can.
void ForceEntry::Lose(int32_t amount, bool committedOnly)
{
    const int32_t limit = committedOnly ? count : GetAvailable();
    const int32_t a = std::clamp(amount, 0, std::max(0, limit));
    count -= a;
    if (contributions.empty())
    {
        // With no record of lenders, the controlling nation bears the loss.
        FrontHostLose(GetController(), type, a);
    }
    else
    {
        int32_t lost = 0;
        for (ForceContribution* contribution : contributions)
        {
            // Lenders bear the loss in record order, each up to what it lent. A loss of 7 over
            // records of 5 and 4 takes 5 from the first and 2 from the second.
            if (lost >= a)
                break;
            Nation* lender = LiveLender(contribution);
            if (lender != nullptr)
                contribution->nation = lender;
            const int32_t f = std::min(contribution->amount, a - lost);
            if (f <= 0)
                continue;
            FrontHostLose(lender, type, f);
            contribution->amount -= f;
            lost += f;
        }
    }
    UpdateKindTotals(-a);
    forces->SetTotal(forces->total - a);
}

// Gives one nation its units back while the others' stay. Unreserved units are used first, and
// operations are then made to free what is missing. With 10 units, 8 reserved by an ordinary
// operation and 5 lent by this nation, 2 are available, so 3 are pulled out of the operation and
// all 5 can go.
void ForceEntry::ReleaseNation(Nation* nation)
{
    ForceContribution* contribution = nullptr;
    for (ForceContribution* candidate : contributions)
        if (candidate->nation == nation)
            contribution = candidate;
    if (contribution == nullptr)
        return;
    int32_t e = std::clamp(contribution->amount, 0, GetAvailable());
    int32_t shortfall = contribution->amount - e;
    for (OperationAssignment* assignment : assignments)
    {
        if (shortfall <= 0)
            break;
        const int32_t freed = std::min(assignment->committed, shortfall);
        assignment->Withdraw(freed);
        shortfall -= freed;
    }
    // The available part is measured again because the withdrawals above have raised it. The first
    // value served only to find the shortfall.
    e = std::clamp(contribution->amount, 0, GetAvailable());
    FrontHostTake(nation, type, -e);
    count -= e;
    contribution->amount -= e;
    UpdateKindTotals(-e);
    forces->SetTotal(forces->total - e);
}

// Keeps running sums of the core units of kinds 1 and 2, which HasForces and ManageCore read
// instead of walking the entries. The change is signed; other kinds and types that are not core
// have no effect.
void ForceEntry::UpdateKindTotals(int32_t change)
{
    if (type == nullptr || !type->core)
        return;
    if (type->kind == 1)
        forces->coreTotalKind1 += change;
    else if (type->kind == 2)
        forces->coreTotalKind2 += change;
}

// An operation has one assignment per entry, found by pointer. With create set, a missing one is
// made empty and joined to the list; without it, the search leaves the entry unchanged.
OperationAssignment* ForceEntry::FindAssignment(const WarOperation* operation, bool create)
{
    for (OperationAssignment* assignment : assignments)
        if (assignment->operation == operation)
            return assignment;
    if (!create)
        return nullptr;
    auto* assignment = static_cast<OperationAssignment*>(scriptrt::ObjectNew(OperationAssignment::StaticClass()));
    assignment->entry = this;
    assignment->operation = const_cast<WarOperation*>(operation);
    assignments.push_back(assignment);
    return assignment;
}

// ---- Side forces ----

SideForces* SideForces::New(FrontSide* side, scriptrt::List<UnitType*>* unitTypes)
{
    // Builds an entry for each unit type in the list, so a lookup that finds nothing means the
    // type is unknown, not that no units are there. A null list leaves the entries empty, as in
    // FrontSide::ReadFrom, where the forces' own ReadFrom fills them.
    auto* forces = static_cast<SideForces*>(scriptrt::ObjectNew(StaticClass()));
    forces->side = side;
    for (int32_t i = 0; unitTypes != nullptr && i < unitTypes->Count(); ++i)
        if ((*unitTypes)[i] != nullptr)
            forces->entries.TryAdd((*unitTypes)[i], ForceEntry::New((*unitTypes)[i], forces));
    const WarFront* front = side != nullptr ? side->GetFront() : nullptr;
    forces->rebellionWar = front != nullptr && front->GetWar() != nullptr && front->GetWar()->IsRebellionWar();
    return forces;
}

ForceEntry* SideForces::FindEntry(UnitType* type) const
{
    ForceEntry* const* entry = entries.Find(type);
    return entry != nullptr ? *entry : nullptr;
}

GameList<OperationAssignment*> SideForces::CollectAssignments(const WarOperation* operation) const
{
    GameList<OperationAssignment*> found;
    // Create is false here, so collecting does not leave empty assignments behind in entries that
    // take no part in the operation.
    for (const auto& pair : entries)
        if (OperationAssignment* assignment = pair.second->FindAssignment(operation, false))
            found.push_back(assignment);
    return found;
}

// Saves name unit types by key, so loaded records find their entry by comparing texts. A key no
// entry has gives null.
ForceEntry* SideForces::FindEntryByKey(const scriptrt::String* key) const
{
    for (const auto& pair : entries)
        if (pair.first != nullptr && scriptrt::StringEquals(pair.first->key, key))
            return pair.second;
    return nullptr;
}

// Listeners are told on each call, even if the value is the same. ReadFrom sets the total directly
// and so tells nobody.
void SideForces::SetTotal(int32_t value)
{
    total = value;
    TotalChanged.Raise(value);
}

// The units a side could still bring in: the free stock of the controller, or of all bloc members
// together when it has a bloc. The members are summed in 64 bits, so several large stocks saturate
// instead of wrapping.
int32_t SideForces::GetAvailableStock(UnitType* type) const
{
    const Nation* controller = side != nullptr ? side->GetEffectiveController() : nullptr;
    if (controller == nullptr)
        return 0;
    if (controller->GetBloc() == nullptr)
        return FrontHostAvailable(controller, type);
    int64_t sum = 0;
    for (const Nation* member : controller->GetBloc()->GetMembers())
        sum += FrontHostAvailable(member, type);
    return FrontSaturate(sum);
}

// The same walk as GetAvailableStock, but over all owned units, lent ones included.
int32_t SideForces::GetOwnedStock(UnitType* type) const
{
    const Nation* controller = side != nullptr ? side->GetEffectiveController() : nullptr;
    if (controller == nullptr)
        return 0;
    if (controller->GetBloc() == nullptr)
        return FrontHostOwned(controller, type);
    int64_t sum = 0;
    for (const Nation* member : controller->GetBloc()->GetMembers())
        sum += FrontHostOwned(member, type);
    return FrontSaturate(sum);
}

// Before the front starts there are no roles to go by, so the first side counts as the attacker.
// Afterwards role 0 does, which AssignRoles gives to the side ahead; at an even balance neither
// side attacks.
bool SideForces::IsAttacking() const
{
    const WarFront* front = side->GetFront();
    if (front == nullptr || front->GetState() == FrontState::Created)
        return front != nullptr && front->GetFirstSide() == side;
    return side->role == 0;
}

// During mobilisation the answer is yes whatever the units. After that it takes core units of kind
// 2, or of kind 1 in a war whose two sides are both marked.
bool SideForces::HasForces() const
{
    const WarFront* front = side->GetFront();
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    return (front != nullptr && front->GetState() == FrontState::Mobilising) || coreTotalKind2 > 0 ||
           (war != nullptr && war->AreBothSidesMarked() && coreTotalKind1 > 0);
}

// How many units of a type can be added, or removed when adding is false; 0 means the change is
// refused. Before the front starts, stockMode chooses between the free stock and everything owned.
// Later the answer is the free stock for adding and the entry's count for removing.
int32_t SideForces::GetLimit(bool adding, UnitType* type, bool stockMode) const
{
    ForceEntry* entry = FindEntry(type);
    if (entry == nullptr)
        return 0;
    const WarFront* front = side->GetFront();
    if (front == nullptr || front->GetState() == FrontState::Created)
        return stockMode ? GetAvailableStock(type) : GetOwnedStock(type);
    const War* war = front->GetWar();
    // An attacker that is not adjacent needs supporting core forces for its kind 0 units, and the
    // war-only kind needs both sides marked. The result takes effect further down, and only if
    // neither this controller nor the opposing one is spawned.
    bool allowed = true;
    if (IsAttacking() && !fixed && type->kind == 0 && war != nullptr && !war->AreSidesAdjacent())
        allowed = HasForces();
    if (type->kind == UnitType::kWarOnlyKind)
        allowed = war != nullptr && war->AreBothSidesMarked();
    const Nation* controller = side->GetEffectiveController();
    if (controller == nullptr)
        return 0;
    if (!controller->IsSpawned())
    {
        const Nation* other = side->GetOpponent() != nullptr ? side->GetOpponent()->GetEffectiveController() : nullptr;
        if (!allowed && (other == nullptr || !other->IsSpawned()))
            return 0;
    }
    return adding ? GetAvailableStock(type) : entry->count;
}

// Brings units to the side, at once or after a journey. Unless force is set, nothing is added
// while the limit is 0. Unknown types are ignored.
void SideForces::Add(UnitType* type, int32_t amount, bool force)
{
    ForceEntry* entry = FindEntry(type);
    if (entry == nullptr)
        return;
    if (!force && GetLimit(true, type, true) <= 0)
        return;
    const WarFront* front = side->GetFront();
    // An attacker's reinforcements in a running fight take the transfer delay: ordered on day 40
    // with a delay of 3, they arrive on day 43. Until then they are only pending; the nation keeps
    // them, and they are borrowed on arrival. In other cases the units join at once.
    if (side->role != 1 && front != nullptr && front->GetState() == FrontState::Fighting)
    {
        const int32_t a = entry->ClampToAvailable(amount);
        entry->pending += a;
        auto* transfer = static_cast<ForceTransfer*>(scriptrt::ObjectNew(ForceTransfer::StaticClass()));
        transfer->type = type;
        transfer->amount = a;
        transfer->startDay = FrontToday(side);
        transfer->arrivalDay = FrontSaturate(static_cast<int64_t>(transfer->startDay) + front->GetTransferDelay());
        transfers.push_back(transfer);
        return;
    }
    entry->Commit(amount);
}

// Takes the size of the amount, whatever its sign, since ApplyForceChange passes its negative
// change straight on. INT32_MIN has no positive counterpart and becomes INT32_MAX.
void SideForces::Remove(UnitType* type, int32_t amount)
{
    const int32_t a = amount == INT32_MIN ? INT32_MAX : std::abs(amount);
    ForceEntry* entry = FindEntry(type);
    if (entry == nullptr || GetLimit(false, type, false) <= 0)
        return;
    const WarFront* front = side->GetFront();
    // An attacker's withdrawal from a running fight is delayed as well, as a transfer with a
    // negative amount. The units stay in the count until it arrives, while pending already shows
    // them leaving.
    if (IsAttacking() && front != nullptr && front->GetState() == FrontState::Fighting)
    {
        entry->pending -= a;
        auto* transfer = static_cast<ForceTransfer*>(scriptrt::ObjectNew(ForceTransfer::StaticClass()));
        transfer->type = type;
        transfer->amount = -a;
        transfer->startDay = FrontToday(side);
        transfer->arrivalDay = FrontSaturate(static_cast<int64_t>(transfer->startDay) + front->GetTransferDelay());
        transfers.push_back(transfer);
    }
    else
    {
        entry->Withdraw(a, false);
    }
    // Units of kind 0 may depend on core units, so a core removal is followed by a check of that
    // support.
    if (type->core)
        DropUnsupported();
}

// Sends an attacker's kind 0 units home when the sides are not adjacent and no supporting forces
// remain. Units held by operations stay, because the withdrawal is not forced.
void SideForces::DropUnsupported()
{
    const WarFront* front = side->GetFront();
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    if (!IsAttacking() || war == nullptr || war->AreSidesAdjacent() || HasForces())
        return;
    for (const auto& pair : entries)
        if (pair.first->kind == 0)
            pair.second->Withdraw(pair.second->count, false);
}

// Completes the transfers whose day has come, or all of them when forced.
void SideForces::ProcessTransfers(bool forced)
{
    const int32_t today = FrontToday(side);
    // The list is walked from the end because finished transfers are erased on the way, and the
    // indices still to come stay valid.
    for (size_t i = transfers.size(); i-- > 0;)
    {
        ForceTransfer* transfer = transfers[i];
        if (!forced && today < transfer->arrivalDay)
            continue;
        if (ForceEntry* entry = FindEntry(transfer->type))
        {
            // Arrival is bounded by the stock of that day, not of the day of the order. If 8 were
            // ordered and the nations have 5 left, 5 join, but pending falls by the full 8, so the
            // order is settled and nothing is still expected.
            if (transfer->amount > 0)
                entry->Commit(transfer->amount);
            else if (transfer->amount < 0)
                entry->Withdraw(-transfer->amount, false);
            entry->pending -= transfer->amount;
        }
        transfers.erase(transfers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Transfers are completed first, so that no units are left pending behind an emptied entry. The
// forced withdrawal then also returns the units that operations hold.
void SideForces::ReleaseAll()
{
    ProcessTransfers(true);
    for (const auto& pair : entries)
        pair.second->Withdraw(pair.second->count, true);
}

// As in ReleaseAll, transfers are settled first, so units still on their way are booked to their
// lenders before this nation's share is measured.
void SideForces::ReleaseNation(Nation* nation)
{
    ProcessTransfers(true);
    for (const auto& pair : entries)
        pair.second->ReleaseNation(nation);
}

// Rounding up makes even a small fraction cost something: 1% of 10 units is 0.1 and becomes 1. The
// result sums what was asked of the entries; Lose itself stops at the units no operation holds.
int32_t SideForces::ApplyLosses(float fraction)
{
    int64_t sum = 0;
    for (const auto& pair : entries)
    {
        const double wanted = std::ceil(static_cast<double>(pair.second->count) * static_cast<double>(fraction));
        const int32_t n = FrontSaturate(static_cast<int64_t>(std::clamp(wanted, -2147483648.0, 2147483647.0)));
        pair.second->Lose(n, false);
        sum += n;
    }
    return FrontSaturate(sum);
}

// One attrition step hits a single entry, the first core type with an unreserved unit, and then
// stops. A side that may deploy on its own can replace the loss at once.
void SideForces::Attrition()
{
    for (const auto& pair : entries)
    {
        if (pair.first->core && pair.second->GetAvailable() >= 1)
        {
            pair.second->Lose(kAttritionStep, false);
            break;
        }
    }
    if (CanDeploy())
        AutoDeploy();
}

// Units held by an operation are spared, since the loss is not allowed past the available part.
// The same bound keeps a small stack from going below zero.
void SideForces::RemoveFlaggedUnits()
{
    for (const auto& [type, entry] : entries)
        if (type != nullptr && type->removalFlag && entry->GetAvailable() > 0)
            entry->Lose(kFlaggedStackLoss, false);
}

// Whether the side may send core units by itself. Rebellion wars and fixed forces rule it out, and
// so does an even balance in a running fight; beyond that the side must have auto deployment on
// and hold role 0.
bool SideForces::CanDeploy() const
{
    if (rebellionWar || fixed)
        return false;
    const WarFront* front = side->GetFront();
    if (front != nullptr && front->GetState() == FrontState::Fighting && front->GetBalanceFor(side) == 0)
        return false;
    return autoDeploy && side->role == 0;
}

// Usable means not held by an operation: a side whose core units are all reserved has none here.
bool SideForces::HasUsableCore() const
{
    for (const auto& pair : entries)
        if (pair.first->core && pair.second->GetAvailable() >= 1)
            return true;
    return false;
}

// Looks at the first core type only and adds one unit if none is there or on its way. Counting
// pending units keeps a daily call from ordering another while the first is still travelling. The
// add is not forced, so GetLimit can refuse it.
void SideForces::AutoDeploy()
{
    for (const auto& pair : entries)
    {
        if (!pair.first->core)
            continue;
        if (pair.second->count <= 0 && pair.second->pending <= 0)
            Add(pair.first, 1, false);
        return;
    }
}

// Only unreserved core units go home; those in an operation stay until it lets go of them.
void SideForces::WithdrawCore()
{
    for (const auto& pair : entries)
        if (pair.first->core)
            pair.second->Withdraw(pair.second->GetAvailable(), false);
}

void SideForces::ManageCore()
{
    const WarFront* front = side->GetFront();
    const int32_t balance = front != nullptr ? front->GetBalanceFor(side) : 0;
    // A side that may not deploy gives its core units back. The exception is an even balance with
    // auto deployment on in an ordinary war: CanDeploy refuses there during a fight, but the side
    // keeps its core and may get its first unit below.
    if ((balance != 0 || rebellionWar || fixed || !autoDeploy) && !CanDeploy())
    {
        WithdrawCore();
        return;
    }
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    // Kind 1 counts only when both sides of the war are marked, the same rule as in HasForces. The
    // sum is 64 bits wide because it adds two full counters.
    int64_t core = coreTotalKind2;
    if (war != nullptr && war->AreBothSidesMarked())
        core += coreTotalKind1;
    if (core == 0)
        AutoDeploy();
}

// Adjacent sides need no core support for their kind 0 units, so automatic deployment is turned
// off for them. Otherwise it is turned on and a first core unit is sent at once. A missing war
// counts as not adjacent.
void SideForces::RefreshAutoDeploy()
{
    const WarFront* front = side->GetFront();
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    if (war != nullptr && war->AreSidesAdjacent())
    {
        autoDeploy = false;
        return;
    }
    autoDeploy = true;
    AutoDeploy();
}

// Which side launched the assignment's operation, as the save names it: 0 the entry's own, 1 the other;
// -1 for an operation neither side runs.
int32_t SideForces::LauncherOf(const OperationAssignment& assignment) const
{
    // An assignment not linked since its load still carries the launcher from the save, so saving
    // again before the link keeps it.
    if (assignment.operation == nullptr)
        return assignment.savedLauncher;
    if (side != nullptr && assignment.operation == side->GetActiveOperation())
        return 0;
    const FrontSide* other = side != nullptr ? side->GetOpponent() : nullptr;
    return other != nullptr && assignment.operation == other->GetActiveOperation() ? 1 : -1;
}

void SideForces::WriteAssignments(BinaryWriter& writer, const ForceEntry& entry) const
{
    // The count is written ahead of the records, so it must leave out exactly the assignments the
    // loop below skips. If the two tests differed, the reader would take the following data for
    // assignments.
    int32_t count = 0;
    for (const OperationAssignment* assignment : entry.assignments)
        count += LauncherOf(*assignment) >= 0 ? 1 : 0;
    writer.WriteInt32(count);
    for (const OperationAssignment* assignment : entry.assignments)
    {
        const int32_t launcher = LauncherOf(*assignment);
        if (launcher < 0)
            continue;
        writer.WriteBool(launcher == 1);
        writer.WriteInt32(assignment->committedTotal);
        writer.WriteInt32(assignment->committed);
        writer.WriteBool(assignment->spent);
    }
}

void SideForces::WriteTo(BinaryWriter& writer) const
{
    // The first flag is whether the side deploys on its own at all.
    writer.WriteBool(!rebellionWar && !fixed && autoDeploy);
    writer.WriteBool(fixed);
    writer.WriteBool(rebellionWar);
    // The order of the writes from here on is the save format: ReadFrom reads the same values in
    // the same order, so a change here needs the same change there.
    writer.WriteInt32(entries.Count());
    for (const auto& pair : entries)
    {
        const ForceEntry* entry = pair.second;
        writer.WriteText(pair.first->key);
        writer.WriteInt32(entry->count);
        writer.WriteInt32(entry->pending);
        writer.WriteInt32(entry->operationRequirement);
        WriteAssignments(writer, *entry);
        writer.WriteInt32(static_cast<int32_t>(entry->contributions.size()));
        for (const ForceContribution* contribution : entry->contributions)
        {
            // A lender that could not be linked after a load is written with the index and rebel
            // flag it was read with, so it is not lost by saving again.
            writer.WriteInt32(contribution->nation != nullptr ? contribution->nation->GetIndex()
                                                              : contribution->savedIndex);
            writer.WriteBool(contribution->nation != nullptr ? contribution->nation->IsRebel()
                                                             : contribution->savedRebel);
            writer.WriteInt32(contribution->amount);
        }
    }
    writer.WriteInt32(static_cast<int32_t>(transfers.size()));
    for (const ForceTransfer* transfer : transfers)
    {
        writer.WriteText(transfer->type != nullptr ? transfer->type->key : nullptr);
        writer.WriteInt32(transfer->amount);
        writer.WriteInt32(transfer->startDay);
        writer.WriteInt32(transfer->arrivalDay);
    }
}

namespace
{
// Negative indices stand for no nation, as FrontSide::WriteTo writes -1 for a side without a
// controller, so the registry is not asked about them.
Nation* FrontNationByIndex(const WorldRegistry* registry, int32_t index)
{
    return registry != nullptr && index >= 0 ? registry->GetNationByIndex(index) : nullptr;
}
} // namespace

// Restores the forces as plain values. Lenders and operations stay as saved indices and flags
// until RelinkLenders and RelinkAssignments, since the objects they refer to may not be linked
// yet.
void SideForces::ReadFrom(BinaryReader& reader, scriptrt::List<UnitType*>* unitTypes)
{
    autoDeploy = reader.ReadBool();
    fixed = reader.ReadBool();
    rebellionWar = reader.ReadBool();
    // The entries are made before any record is read, because records find their entry by key.
    // Types the save does not mention keep an empty entry.
    for (int32_t i = 0; unitTypes != nullptr && i < unitTypes->Count(); ++i)
        if ((*unitTypes)[i] != nullptr && !entries.Contains((*unitTypes)[i]))
            entries.TryAdd((*unitTypes)[i], ForceEntry::New((*unitTypes)[i], this));
    // An entry: its key, four integers and at least its assignments' and lenders' counts; an assignment:
    // whose operation, two counts and a flag; a lender: index, flag, amount.
    const int32_t count = reader.ReadCount(21);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        scriptrt::String* key = reader.ReadText();
        const int32_t committed = reader.ReadInt32();
        const int32_t pending = reader.ReadInt32();
        const int32_t requirement = reader.ReadInt32();
        // Null when the saved type is no longer in the list. Its record is still read to the end,
        // so that the next one starts at the right place, and its values are dropped.
        ForceEntry* entry = FindEntryByKey(key);
        const int32_t assignments = reader.ReadCount(10);
        for (int32_t j = 0; j < assignments && !reader.Failed(); ++j)
        {
            const bool otherLaunched = reader.ReadBool();
            const int32_t committedTotal = reader.ReadInt32();
            const int32_t stillCommitted = reader.ReadInt32();
            const bool spent = reader.ReadBool();
            // Commit, Withdraw and TakeLosses keep the held count between 0 and the total sent.
            // Numbers that break this mark the whole read as failed.
            if (committedTotal < 0 || stillCommitted < 0 || stillCommitted > committedTotal)
                reader.MarkFailed();
            if (entry != nullptr && !reader.Failed())
            {
                auto* assignment =
                    static_cast<OperationAssignment*>(scriptrt::ObjectNew(OperationAssignment::StaticClass()));
                assignment->entry = entry;
                assignment->savedLauncher = otherLaunched ? 1 : 0;
                assignment->committedTotal = committedTotal;
                assignment->committed = stillCommitted;
                assignment->spent = spent;
                entry->assignments.push_back(assignment);
            }
        }
        const int32_t lenders = reader.ReadCount(9);
        for (int32_t j = 0; j < lenders && !reader.Failed(); ++j)
        {
            const int32_t index = reader.ReadInt32();
            const bool rebel = reader.ReadBool();
            const int32_t amount = reader.ReadInt32();
            if (entry != nullptr)
            {
                auto* contribution =
                    static_cast<ForceContribution*>(scriptrt::ObjectNew(ForceContribution::StaticClass()));
                contribution->savedIndex = index;
                contribution->savedRebel = rebel;
                contribution->amount = amount;
                entry->contributions.push_back(contribution);
            }
        }
        if (entry != nullptr)
        {
            entry->count = committed;
            entry->pending = pending;
            entry->operationRequirement = requirement;
            // The side total and the kind totals are not in the save; they are rebuilt here from
            // the entries' counts.
            total = FrontSaturate(static_cast<int64_t>(total) + committed);
            entry->UpdateKindTotals(committed);
        }
    }
    const int32_t moving = reader.ReadCount(13);
    for (int32_t i = 0; i < moving && !reader.Failed(); ++i)
    {
        scriptrt::String* key = reader.ReadText();
        auto* transfer = static_cast<ForceTransfer*>(scriptrt::ObjectNew(ForceTransfer::StaticClass()));
        transfer->amount = reader.ReadInt32();
        transfer->startDay = reader.ReadInt32();
        transfer->arrivalDay = reader.ReadInt32();
        ForceEntry* entry = FindEntryByKey(key);
        // A transfer of an unknown type is dropped, but only after all its fields have been read.
        if (entry == nullptr)
            continue;
        transfer->type = entry->type; // the entry's pending count was saved with it
        transfers.push_back(transfer);
    }
}

// How many of a nation's lent units could go home without disturbing an operation. With 6 lent and
// 4 unreserved in the entry, 4 count. The unreserved units are not divided among lenders, so two
// nations may both be told of the same 4.
int32_t SideForces::GetFreeLentBy(const Nation* nation) const
{
    int64_t free = 0;
    for (const auto& pair : entries)
        free += std::min(pair.second->GetContribution(nation), pair.second->GetAvailable());
    return FrontSaturate(free);
}

void SideForces::RelinkLenders(const WorldRegistry* registry)
{
    // Only lenders without a nation are looked up, so a second call keeps the links already made.
    // Rebel nations are looked up separately from ordinary ones, which is why the flag is saved
    // beside the index.
    for (const auto& pair : entries)
        for (ForceContribution* contribution : pair.second->contributions)
            if (contribution->nation == nullptr)
                contribution->nation =
                    contribution->savedRebel
                        ? (registry != nullptr ? registry->FindRebelNationByIndex(contribution->savedIndex) : nullptr)
                        : FrontNationByIndex(registry, contribution->savedIndex);
}

// Turns the saved launcher back into a pointer to that side's active operation. Both sides must
// have been read, and opponents set, before this runs; Attach sees to that order.
void SideForces::RelinkAssignments()
{
    const FrontSide* other = side != nullptr ? side->GetOpponent() : nullptr;
    for (const auto& pair : entries)
    {
        GameList<OperationAssignment*>& assignments = pair.second->assignments;
        for (size_t i = assignments.size(); i-- > 0;)
        {
            OperationAssignment* assignment = assignments[i];
            if (assignment->operation == nullptr && assignment->savedLauncher >= 0)
                assignment->operation = assignment->savedLauncher == 0
                                            ? (side != nullptr ? side->GetActiveOperation() : nullptr)
                                            : (other != nullptr ? other->GetActiveOperation() : nullptr);
            assignment->savedLauncher = -1;
            // An assignment whose operation no longer exists is removed. Left in place it would go
            // on reserving units that nothing could release. The loop runs backwards, so erasing
            // does not disturb the indices still to come.
            if (assignment->operation == nullptr)
                assignments.erase(assignments.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// ---- Sides ----

FrontSide* FrontSide::NewEmpty()
{
    // The start of a side to be read from a save. The action is made here already because ReadFrom
    // sets its cooldown before any other setup has run.
    auto* side = static_cast<FrontSide*>(scriptrt::ObjectNew(StaticClass()));
    side->action = SideAction::New();
    return side;
}

// The owner and front are set before the manager is asked for and the forces are built, as both
// find the war through the side's front. WarFront::New in turn sets the war on the front first.
FrontSide* FrontSide::New(Nation* owner, WarFront* front)
{
    FrontSide* side = NewEmpty();
    side->owner = owner;
    side->front = front;
    side->ownerIsRebel = owner != nullptr && owner->IsRebel();
    const WarManager* manager = FrontManagerOf(side);
    side->forces = SideForces::New(side, manager != nullptr ? manager->GetUnitTypes() : nullptr);
    side->InitAction();
    side->InitContributions();
    return side;
}

void FrontSide::SetActionEnabled(bool flag)
{
    // A real change of the flag ends the operation in progress; setting the same value again
    // leaves it running.
    if (activeOperation != nullptr && flag != actionEnabled)
    {
        activeOperation->Release();
        activeOperation = nullptr;
    }
    actionEnabled = flag;
    if (!flag)
        return;
    // Enabling sets the action up from the manager's template, then tells the player and refreshes
    // an open front screen. This also happens if the action was enabled before.
    InitAction();
    if (front == nullptr)
        return;
    if (NotificationManager* notifications = GetSessionNotifications())
        if (WarNotificationSource* source = notifications->GetWarSource();
            source != nullptr && front->GetWar() != nullptr)
            source->ShowWarNotification(front->GetWar());
    const WarScreens& screens = WarManager::Screens;
    if (screens.isFrontScreenShown != nullptr && screens.isFrontScreenShown() && screens.refreshFrontScreen != nullptr)
        screens.refreshFrontScreen(front);
}

// The action keeps its present values when the owner is gone or not spawned, or when the manager
// has no template.
void FrontSide::InitAction()
{
    if (!FrontNationLive(owner) || !owner->IsSpawned())
        return;
    const WarManager* manager = FrontManagerOf(this);
    if (manager == nullptr || manager->actionTemplate == nullptr)
        return;
    action->CopyFrom(*manager->actionTemplate);
    action->Localise();
}

void FrontSide::TryAction()
{
    if (!actionEnabled)
        return;
    const GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // A decided or closed front takes no more units: a screen left up on it must not charge the player.
    const bool running = front != nullptr && !front->IsEnded();
    // On an ended front, Try is not called at all, so nothing is charged. The player then sees the
    // failure message below.
    const bool succeeded =
        running && action->Try(player, forces, session != nullptr ? session->GetWorldIndex() : nullptr, 1);
    action->Localise();
    if (WarManager::Screens.showMessage != nullptr)
        WarManager::Screens.showMessage(succeeded ? action->GetSuccessTitle() : action->GetFailureTitle(),
                                        succeeded ? action->GetSuccessText() : action->GetFailureText(),
                                        WarFront::kActionPopupStyle, WarFront::kPopupFlag);
}

// The nation that commands the side: the bloc's leader when the owner is in a bloc, otherwise the
// owner. A player keeps command of its own side even as an ordinary member. Null means the owner
// is gone, which Tick and Update answer by closing the front.
Nation* FrontSide::GetEffectiveController() const
{
    if (!FrontNationLive(owner))
        return nullptr;
    if (owner->GetBloc() == nullptr || FrontIsPlayer(owner))
        return owner;
    return owner->GetBloc()->GetLeader();
}

const GameList<Nation*>& FrontSide::GetNations() const
{
    // The result is a reference, so a side whose owner is gone needs an empty list that outlives
    // the call.
    static const GameList<Nation*> none;
    return FrontNationLive(owner) ? owner->GetBlocMemberList() : none;
}

void FrontSide::NormalizeOwner()
{
    if (owner != nullptr && owner->GetBloc() != nullptr && owner->GetBloc()->GetLeader() != owner)
        owner = owner->GetBloc()->GetLeader();
}

void FrontSide::InitContributions()
{
    if (owner == nullptr)
        return;
    // Starts the score table over, with one zero entry per member of the owner's group.
    // UpdateContributionScores walks just the nations in this table, so one that joins the bloc
    // later gets no score until this runs again.
    contributionScores.Clear();
    for (Nation* member : owner->GetBlocMemberList())
        contributionScores.Set(member, 0.0f);
    NormalizeOwner();
}

void FrontSide::UpdateContributionScores()
{
    const WarManager* manager = FrontManagerOf(this);
    if (manager == nullptr)
        return;
    // The nations are copied out first because the loop below writes to the same table, which must
    // not change while it is being walked.
    GameList<Nation*> members;
    for (const auto& pair : contributionScores)
        members.push_back(pair.first);
    for (Nation* member : members)
    {
        double score = 0.0;
        // A score is unit weight times units lent times a factor for the side's role, summed over
        // all types and computed afresh each time. Weight 2, 30 units, a role factor of 1.5 and a
        // member factor of 0.5 give 2 x 30 x 0.75 = 45; a bloc leader skips the member factor and
        // gets 90.
        double factor = role == 1 ? manager->defendingFactor : manager->attackingFactor;
        if (member->GetBloc() != nullptr && member->GetBloc()->GetLeader() != member)
            factor *= manager->memberFactor;
        for (const auto& pair : forces->entries)
            score += static_cast<double>(pair.first->weight) * pair.second->GetContribution(member) * factor;
        contributionScores.Set(member, static_cast<float>(score));
    }
}

// A nation outside the table scores 0.
float FrontSide::GetContributionScore(const Nation* nation) const
{
    const float* score = contributionScores.Find(const_cast<Nation*>(nation));
    return score != nullptr ? *score : 0.0f;
}

void FrontSide::AddForces(UnitType* type, int32_t count)
{
    forces->Add(type, count, false);
}

void FrontSide::RemoveForces(UnitType* type, int32_t count)
{
    forces->Remove(type, count);
}

// A signed change from the caller: positive adds, negative removes, zero does nothing. The
// negative value is passed on as it is, since Remove takes its size.
void FrontSide::ApplyForceChange(UnitType* type, int32_t delta)
{
    if (delta > 0)
        AddForces(type, delta);
    else if (delta < 0)
        RemoveForces(type, delta);
}

// Gives the bounds for setting a type's unit count. False means the type can't be changed here:
// unknown, special, or of the war-only kind while the two sides are not both marked. The range is
// then left in its default state.
bool FrontSide::GetForceRange(UnitType* type, UnitRange& range) const
{
    range = UnitRange();
    const ForceEntry* entry = forces != nullptr ? forces->FindEntry(type) : nullptr;
    if (entry == nullptr || type == nullptr || type->special)
        return false;
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    if (type->kind == UnitType::kWarOnlyKind && (war == nullptr || !war->AreBothSidesMarked()))
        return false;
    const int32_t addable = std::max(0, forces->GetLimit(true, type, true));
    // Withdrawing stops where the side's own removal stops (its limit is the one Remove asks) and at what
    // its operations hold.
    const int32_t removable =
        std::min(std::max(0, forces->GetLimit(false, type, false)), std::max(0, entry->count - entry->GetReserved()));
    // With 10 units, 2 pending, 4 reserved and 5 free at home during a fight, the current value is
    // 12, 4 are locked, the minimum is 4 because 6 can be withdrawn, and the maximum is 15. The
    // bounds are measured from the units present, without the pending ones.
    range.current = entry->count + entry->pending;
    range.locked = entry->GetReserved();
    range.minimum = entry->count - removable;
    range.maximum = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(entry->count) + addable, INT32_MAX));
    return true;
}

GameList<WarOperationDefinition*>& FrontSide::GetAvailableOperations()
{
    // The list is a member that is rebuilt on each call, and callers receive a reference to it. A
    // second call therefore changes the list an earlier caller still holds.
    availableOperations.clear();
    const WarManager* manager = FrontManagerOf(this);
    for (int32_t i = 0; manager != nullptr && manager->operations != nullptr && i < manager->operations->Count(); ++i)
    {
        WarOperationDefinition* operation = (*manager->operations)[i];
        if (operation != nullptr && IsOperationAvailable(operation))
            availableOperations.push_back(operation);
    }
    return availableOperations;
}

// The tests run in order, and the first that applies decides. Always available operations pass
// before anything else is asked; the others depend on the balance from this side's view and on
// what the operation aims at.
bool FrontSide::IsOperationAvailable(const WarOperationDefinition* operation) const
{
    const int32_t b = front != nullptr ? front->GetBalanceFor(this) : 0;
    const WarManager* manager = FrontManagerOf(this);
    const double threshold = manager != nullptr ? std::trunc(static_cast<double>(manager->winningThreshold)) : 100.0;
    // A side that relies on automatic deployment and is not behind needs an unreserved core unit
    // to act. Rebellion wars, fixed forces, sides without auto deployment and sides that are
    // behind are exempt.
    const bool canAct =
        forces->rebellionWar || forces->fixed || !forces->autoDeploy || b < 0 || forces->HasUsableCore();
    if (operation->alwaysAvailable)
        return true;
    // Once the lead reaches the threshold, only operations marked for it remain. Below the
    // threshold, the check further down turns those same operations away.
    if (b >= threshold)
        return operation->winningThreshold && canAct;
    // These need a target: the opponent must have at least one unit of the named type. They don't
    // look at the completed list, so they can be repeated as long as a target exists.
    if (operation->enemyType)
    {
        const ForceEntry* entry =
            opponent != nullptr ? opponent->forces->FindEntryByKey(operation->enemyTypeKey) : nullptr;
        return canAct && entry != nullptr && entry->count > 0;
    }
    if (operation->enemyCore)
        return canAct && opponent != nullptr && opponent->forces->HasUsableCore();
    if (operation->winningThreshold)
        return false;
    // A side that is behind can launch just what the opponent has already completed. An even or
    // leading side can launch what it has not completed itself.
    if (b < 0)
        return opponent != nullptr &&
               std::find(opponent->completedOperations.begin(), opponent->completedOperations.end(), operation) !=
                   opponent->completedOperations.end();
    return canAct &&
           std::find(completedOperations.begin(), completedOperations.end(), operation) == completedOperations.end();
}

float FrontSide::ScoreOperation(const WarOperationDefinition* operation, int32_t mode) const
{
    return OperationEvaluation::ScoreEvaluation(operation,
                                                OperationEvaluation::Evaluate(operation, this, opponent, mode));
}

WarOperationDefinition* FrontSide::ChooseOperation(float& score, int32_t mode, float threshold)
{
    // With nothing available the score is 0 and the result null, so the caller has nothing to
    // launch.
    GameList<WarOperationDefinition*>& available = GetAvailableOperations();
    if (available.empty())
    {
        score = 0.0f;
        return nullptr;
    }
    const bool weighted = !FrontIsPlayer(GetEffectiveController());
    WarOperationDefinition* fallback = nullptr;
    WarOperationDefinition* best = nullptr;
    float bestScore = 0.0f;
    for (size_t i = 0; i < available.size(); ++i)
    {
        WarOperationDefinition* operation = available[i];
        // Always available operations are not scored. The first one is kept as the fallback for
        // when no scored operation reaches the threshold.
        if (operation->alwaysAvailable)
        {
            if (fallback == nullptr)
                fallback = operation;
            continue;
        }
        // The operation's weight shapes only the choice of a computer nation; for a player's side
        // the plain score is compared.
        float value = ScoreOperation(operation, mode);
        if (weighted)
            value *= operation->weight;
        // The first operation is the best so far whatever its score; later ones must beat it.
        if (i == 0 || value > bestScore)
        {
            best = operation;
            bestScore = value;
        }
    }
    // With a threshold of 0.5 and scores of 0.2 and 0.4, the fallback is returned, or null if
    // there is none. Its score is reported as the largest float, so it does not look like a poor
    // choice to a caller that compares scores.
    if (bestScore < threshold)
    {
        score = std::numeric_limits<float>::max();
        return fallback;
    }
    score = bestScore;
    return best;
}

// One operation runs per side at a time, and availability is checked again here because the choice
// may be older than the state. StartOperation returns nothing, so the result is read from the
// side's active operation.
WarOperation* FrontSide::LaunchOperation(WarOperationDefinition* operation)
{
    if (front == nullptr || operation == nullptr || activeOperation != nullptr || !IsOperationAvailable(operation))
        return nullptr;
    front->StartOperation(operation, this);
    return activeOperation;
}

// For computer sides only. The player is ruled out twice, by the nation's flag and by the
// session's player nation, so no operation is launched in the player's name.
WarOperation* FrontSide::ConductOperations()
{
    const Nation* controller = GetEffectiveController();
    if (controller == nullptr || controller->IsPlayer() || activeOperation != nullptr)
        return nullptr;
    const GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && session->GetPlayerNation() == controller)
        return nullptr;
    float score = 0.0f;
    return LaunchOperation(ChooseBestOperation(score));
}

void FrontSide::WriteTo(BinaryWriter& writer) const
{
    // The controller is written, not the owner, with -1 when there is none. Attach later takes the
    // owner from the war itself.
    const Nation* controller = GetEffectiveController();
    writer.WriteInt32(controller != nullptr ? controller->GetIndex() : -1);
    writer.WriteBool(controller != nullptr && controller->IsRebel());
    writer.WriteBool(actionEnabled);
    // The cooldown is in the save only while the action is enabled, and ReadFrom tests the flag
    // just read in the same way.
    if (actionEnabled)
        writer.WriteInt32(action->GetCooldown());
    writer.WriteInt32(role);
    forces->WriteTo(writer);
    writer.WriteBool(activeOperation != nullptr);
    if (activeOperation != nullptr)
        activeOperation->WriteTo(writer);
    writer.WriteInt32(static_cast<int32_t>(completedOperations.size()));
    for (const WarOperationDefinition* operation : completedOperations)
        writer.WriteText(operation->key);
}

void FrontSide::ReadFrom(BinaryReader& reader, const WorldRegistry* registry, const WarManager* manager,
                         scriptrt::List<UnitType*>* unitTypes)
{
    ownerIndex = reader.ReadInt32();
    ownerIsRebel = reader.ReadBool();
    static_cast<void>(registry); // the owner comes from the war when the front is attached
    actionEnabled = reader.ReadBool();
    if (actionEnabled)
        action->SetCooldown(reader.ReadInt32());
    role = reader.ReadInt32();
    if (role != 0 && role != 1)
        reader.MarkFailed();
    // The forces are made without unit types; the read that follows adds the entries. The side's
    // front should be set by now, as WarFront::ReadFrom does before calling this.
    forces = SideForces::New(this, nullptr);
    forces->ReadFrom(reader, unitTypes);
    if (reader.ReadBool() && !reader.Failed())
    {
        activeOperation = WarOperation::NewEmpty();
        activeOperation->ReadFrom(reader, registry, manager);
    }
    const int32_t count = reader.ReadCount(1);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        const scriptrt::String* key = reader.ReadText();
        // Operations are saved by key. One the manager no longer knows is dropped, and its points
        // then no longer count in the balance.
        if (WarOperationDefinition* operation = manager != nullptr ? manager->FindOperation(key) : nullptr)
            completedOperations.push_back(operation);
    }
    InitContributions();
}

// ---- Front ----

WarFront* WarFront::NewEmpty()
{
    return static_cast<WarFront*>(scriptrt::ObjectNew(StaticClass()));
}

WarManager* WarFront::GetManager() const
{
    if (war != nullptr && war->GetManager() != nullptr)
        return war->GetManager();
    return WarManager::Current();
}

int32_t WarFront::Today() const
{
    const WarManager* manager = GetManager();
    return manager != nullptr ? manager->Today() : 0;
}

// Puts the front in the clock's war time group. LeaveClock must name the same group to take it out
// again. Without a manager or a live clock, both do nothing.
void WarFront::JoinClock()
{
    const WarManager* manager = GetManager();
    if (GameClock* clock = manager != nullptr ? manager->GetClock() : nullptr; VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(this, WarManager::kTimeGroupId);
}

void WarFront::LeaveClock()
{
    const WarManager* manager = GetManager();
    if (GameClock* clock = manager != nullptr ? manager->GetClock() : nullptr; VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, WarManager::kTimeGroupId);
}

// Opens the front of a war: builds and links both sides, charges the attacker, picks a battlefield
// and sends the first core units. The war must not be null. With defenderFirst the defender takes
// the first side, and firstIsAttacker records that for later loads.
WarFront* WarFront::New(War* war, bool defenderFirst)
{
    WarFront* front = NewEmpty();
    // The war is set before anything else because the day, the manager and both sides' forces are
    // found through it.
    front->war = war;
    front->lastOperationDay = front->Today();
    front->firstIsAttacker = !defenderFirst;
    front->firstSide = FrontSide::New(defenderFirst ? war->GetDefender() : war->GetAttacker(), front);
    front->secondSide = FrontSide::New(defenderFirst ? war->GetAttacker() : war->GetDefender(), front);
    front->firstSide->SetOpponent(front->secondSide);
    front->secondSide->SetOpponent(front->firstSide);
    front->JoinClock();
    WarManager* manager = front->GetManager();
    if (manager != nullptr)
    {
        front->SetTransferDelay(manager->GetTransferDays(war));
        front->warCost1 = manager->GetCashCost(war);
        front->warCost2 = manager->GetActionPointCost(war);
    }
    // The attacker pays for an ordinary war when its front opens; rebellion and secession wars
    // cost nothing here. Costs and modules are paired by position: the cash cost goes to state
    // slot 6, the action point cost to the primary module.
    if (!war->IsRebellionWar() && !war->IsSecessionWar())
    {
        Nation* attacker = war->GetAttacker();
        const int32_t costs[2] = {front->warCost1, front->warCost2};
        NationModule* modules[2] = {nullptr, attacker != nullptr ? attacker->GetPrimaryModule() : nullptr};
        if (attacker != nullptr && attacker->GetStateSet() != nullptr)
            modules[0] = attacker->GetStateSet()->GetSlot(6);
        for (int32_t i = 0; i < 2; ++i)
            IntValueModule::Pay(modules[i], costs[i]);
    }
    front->PickBattlefield();
    // This comes after the opponents are linked. The front is not fighting yet, so a unit sent now
    // joins at once instead of travelling.
    front->firstSide->GetForces()->RefreshAutoDeploy();
    front->secondSide->GetForces()->RefreshAutoDeploy();
    if (manager != nullptr && war->IsPlayerInvolved())
    {
        manager->StartFrontPresentation(front);
        manager->QueueLinkPanel(front);
    }
    return front;
}

// A repeated call during mobilisation changes nothing, so the end day is not pushed back. Started
// on day 100 with a delay of 5 and an extra preparation of 2, the front is ready on day 107.
void WarFront::Start()
{
    if (state == FrontState::Mobilising)
        return;
    state = FrontState::Mobilising;
    const int32_t today = Today();
    mobilisationEndDay = FrontSaturate(static_cast<int64_t>(today) + transferDelay + extraPreparation);
    startDay = today;
}

// One step of the clock. A front that is mobilising waits for its end day, and a fighting one is
// updated; in the other states nothing happens.
void WarFront::Tick()
{
    if (state == FrontState::Mobilising)
    {
        lastTickDay = Today();
        // A side gone while the armies gather would hold the war open until the end of a mobilisation
        // that may never come (a front with no reachable province lasts the longest delay).
        if (firstSide->GetEffectiveController() == nullptr || secondSide->GetEffectiveController() == nullptr)
            Close();
        else if (lastTickDay >= mobilisationEndDay)
        {
            // The state changes before the screen opens and the update runs, so both already see a
            // fighting front, and the first operations can start on this same day.
            state = FrontState::Fighting;
            if (war != nullptr && war->IsPlayerInvolved() && WarManager::Screens.openFrontScreen != nullptr)
                WarManager::Screens.openFrontScreen(this);
            Update(false);
        }
    }
    else if (state == FrontState::Fighting)
    {
        Update(false);
        // The update may have ended the front, and a finished front has no stalemate to watch.
        if (state == FrontState::Fighting)
            StepStalemate(Today());
    }
}

// A stalemate is a balance that stays near a reference value for kStalemateDays. A move of more
// than kStalemateMove either way sets a new reference, restarts the count and ends a standing
// stalemate; a move of exactly that size does not. A reference day of -1 means none has been
// taken, so the first call just records one.
void WarFront::StepStalemate(int32_t today)
{
    const int64_t move = static_cast<int64_t>(balance) - stalemateReference;
    if (stalemateReferenceDay < 0 || move > kStalemateMove || move < -kStalemateMove)
    {
        stalemateReference = balance;
        stalemateReferenceDay = today;
        if (stalemate)
        {
            stalemate = false;
            OnStalemateChanged();
        }
        return;
    }
    // The flag is raised once. While the stalemate lasts, its start day stays and listeners are
    // not told again.
    if (!stalemate && today - stalemateReferenceDay >= kStalemateDays)
    {
        stalemate = true;
        stalemateStartDay = today;
        OnStalemateChanged();
    }
}

void WarFront::OnStalemateChanged()
{
    Changed.Raise();
    // The front screen's stalemate line follows at once.
    const WarScreens& screens = WarManager::Screens;
    if (screens.isFrontScreenShown != nullptr && screens.isFrontScreenShown() && screens.refreshFrontScreen != nullptr)
        screens.refreshFrontScreen(this);
}

// One day of the front in a fixed order: transfers, operations, balance, roles, core units,
// battlefield, scores, decision, markers. Later steps read what earlier ones set. With resumed
// set, it closes no front over a missing nation, launches no operations and leaves the core units
// alone.
void WarFront::Update(bool resumed)
{
    // A side whose nation is gone cannot fight on: the front closes, the lent units go home and the
    // war ends, instead of a running war with a front that never moves again.
    if (firstSide->GetEffectiveController() == nullptr || secondSide->GetEffectiveController() == nullptr)
    {
        if (!resumed)
            Close();
        return;
    }
    // Transfers come first, so units arriving today can be used by operations launched in the same
    // update.
    firstSide->GetForces()->ProcessTransfers(false);
    secondSide->GetForces()->ProcessTransfers(false);
    for (FrontSide* side : {firstSide, secondSide})
    {
        WarOperation* operation = side->GetActiveOperation();
        if (operation == nullptr)
            continue;
        // An operation that has finished is cleared here instead of stepped. That frees the side's
        // single slot, so a computer side can launch its next one a few lines down, on the same
        // day.
        if (operation->IsFinished())
            ClearOperation(operation);
        else
            operation->DailyStep();
    }
    if (state == FrontState::Closed)
        return; // an operation ended the front
    if (!resumed && state == FrontState::Fighting)
    {
        firstSide->ConductOperations();
        secondSide->ConductOperations();
    }
    // The roles follow from the new balance, and ManageCore reads both through CanDeploy, so these
    // steps must keep their order.
    RecomputeBalance();
    AssignRoles();
    if (!resumed)
    {
        firstSide->GetForces()->ManageCore();
        secondSide->GetForces()->ManageCore();
    }
    PickBattlefield();
    firstSide->UpdateContributionScores();
    secondSide->UpdateContributionScores();
    if (state == FrontState::Fighting)
    {
        if (balance >= kBalanceBound)
        {
            // Conclude comes before Close: it sets the Concluded state, by which Close knows that
            // there is a winner whose war goal may apply.
            Conclude(firstSide);
            Close();
        }
        else if (balance <= -kBalanceBound)
        {
            Conclude(secondSide);
            Close();
        }
    }
    TickRebelAction();
    Nation* first = firstSide->GetEffectiveController();
    Nation* second = secondSide->GetEffectiveController();
    // The first nation passed is the one behind, and the marker goes to its capital. An even or
    // decided balance passes true, which removes the markers of both.
    if (balance > 0 && balance < kBalanceBound)
        UpdateMarkers(second, first, false);
    else if (balance < 0 && balance > -kBalanceBound)
        UpdateMarkers(first, second, false);
    else
        UpdateMarkers(first, second, true);
}

// Counts a day for the rebels' action, measured against the current strength of the nation they
// fight. Nothing happens in other wars or while the action is disabled.
void WarFront::TickRebelAction()
{
    if (FrontSide* rebels = RebelActionSide(war, firstSide, secondSide))
        rebels->GetAction()->Tick(RebelActionSize(*rebels));
}

void WarFront::RescaleRebelAction()
{
    if (FrontSide* rebels = RebelActionSide(war, firstSide, secondSide))
        rebels->GetAction()->Rescale(RebelActionSize(*rebels));
}

void WarFront::UpdateMarkers(Nation* a, Nation* b, bool ending, bool secondPass)
{
    WarMarkers* markers = WarMarkers::GetInstance();
    if (markers == nullptr || a == nullptr || b == nullptr)
        return;
    // A marker of a map since replaced is gone with it.
    for (Nation* nation : {a, b})
        if (nation->GetWarMarker() != nullptr && !markers->Holds(nation->GetWarMarker()))
            nation->SetWarMarker(nullptr);
    // One marker per nation is enough, so one that already has a marker keeps it.
    if (!ending && a->GetWarMarker() == nullptr && a->GetCapitalView() != nullptr)
    {
        const VantoEngine::Vector3 at = a->GetCapitalView()->GetAnchorPosition();
        a->SetWarMarker(markers->CreateMarker(0, 0, at.x, at.y, at.z));
    }
    // The marker is shared by all of a nation's wars, so it is removed only if the nation has no
    // other.
    if (b->GetWarMarker() != nullptr && b->GetWars().size() <= 1)
        b->RemoveWarMarker();
    // A single pass removes the marker of b alone. The second pass, with the nations exchanged,
    // does the same for a, and secondPass keeps it from calling itself again.
    if (ending && !secondPass)
        UpdateMarkers(b, a, true, true);
}

// Points of the first side's completed operations add and those of the second side's subtract. An
// adjustment of 5, with 20 and 15 for the first side and 10 for the second, gives 30. The sum is
// 64 bits wide, and the caller saturates it.
int64_t WarFront::SumBalance() const
{
    int64_t value = balanceAdjustment;
    for (const WarOperationDefinition* operation : firstSide->GetCompletedOperations())
        value += operation->points;
    for (const WarOperationDefinition* operation : secondSide->GetCompletedOperations())
        value -= operation->points;
    return value;
}

void WarFront::RecomputeBalance()
{
    const int32_t saturated = FrontSaturate(SumBalance());
    // An unchanged balance is not set again, so Changed is not raised on days when nothing moved.
    if (saturated != balance)
        SetBalance(saturated);
}

void WarFront::SetBalanceAdjustment(int32_t value)
{
    balanceAdjustment = value;
    RecomputeBalance();
}

void WarFront::SetBalance(int32_t value)
{
    const int32_t old = balance;
    // When the lead passes to the other side, the last announced band is forgotten, so the new
    // leader's progress is announced from the beginning. Zero counts as the first side's half
    // here.
    if ((old >= 0) != (value >= 0))
        notifiedBand = -1;
    // The value is stored before listeners and the band message run, since both may read the
    // balance.
    balance = value;
    Changed.Raise();
    if (value != old)
        NotifyBalanceBand();
}

// The stored balance is from the first side's view. At -30 the first side sees -30 and the second
// 30; a null or foreign side sees 0. The result is held within the bound, although the stored
// value may lie past it.
int32_t WarFront::GetBalanceFor(const FrontSide* side) const
{
    int32_t value = 0;
    if (side == nullptr)
        value = 0;
    else if (side == firstSide)
        value = balance;
    else if (side == secondSide)
        value = balance == INT32_MIN ? INT32_MAX : -balance;
    return std::clamp(value, -kBalanceBound, kBalanceBound);
}

// Role 0 goes to the side ahead and role 1 to the other. At an even balance both hold 1, so
// neither counts as attacking and reinforcements join without a journey.
void WarFront::AssignRoles()
{
    firstSide->role = 1;
    secondSide->role = 1;
    if (balance > 0)
        firstSide->role = 0;
    else if (balance < 0)
        secondSide->role = 0;
}

void WarFront::PickBattlefield()
{
    Nation* first = firstSide->GetEffectiveController();
    Nation* second = secondSide->GetEffectiveController();
    if (first == nullptr || second == nullptr)
        return;
    const int32_t counter = battlefieldDays;
    battlefieldDays = FrontSaturate(static_cast<int64_t>(counter) + 1);
    // The battlefield stays for the interval. With an interval of 3, the next three calls keep it
    // and the fourth picks a new one. A missing battlefield is picked at once, which covers the
    // first call and a nation that had no provinces last time.
    if (counter < battlefieldInterval && battlefield != nullptr)
        return;
    Nation* target = nullptr;
    // The fighting takes place in the land of the side that is behind; an even balance leaves it
    // to chance.
    if (balance > 0)
        target = second;
    else if (balance < 0)
        target = first;
    else
        target = VantoEngine::Random::get_value() > 0.5f ? first : second;
    const GameList<Province*>& provinces = target->GetProvinces();
    battlefield =
        provinces.empty()
            ? nullptr
            : provinces[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(provinces.size())))];
    const WarManager* manager = GetManager();
    const int32_t low = manager != nullptr ? manager->randomDaysMin : 4;
    const int32_t high = manager != nullptr ? manager->randomDaysMax : 7;
    // Without a real range between the two bounds, the lower one is used as it stands.
    battlefieldInterval = high > low ? VantoEngine::Random::Range(low, high) : low;
    battlefieldDays = 0;
}

// The index of the last threshold the balance has reached, whichever side leads; -1 if none. With
// thresholds 25, 50 and 75, a balance of -60 gives band 1. The loop does not stop early, so the
// thresholds should be in rising order. The widening lets abs take INT32_MIN.
int32_t WarFront::GetBalanceBand(int32_t balance, scriptrt::List<int32_t>* thresholds)
{
    const int64_t a = std::abs(static_cast<int64_t>(balance));
    int32_t result = -1;
    for (int32_t i = 0; thresholds != nullptr && i < thresholds->Count(); ++i)
        if (a >= (*thresholds)[i])
            result = i;
    return result;
}

void WarFront::NotifyBalanceBand()
{
    if (war == nullptr || !war->IsPlayerInvolved())
        return;
    const FrontSide* side = GetPlayerSide();
    if (side == nullptr)
        return;
    const WarManager* manager = GetManager();
    const int32_t balanceForPlayer = GetBalanceFor(side);
    const int32_t band = GetBalanceBand(balanceForPlayer, manager != nullptr ? manager->bandThresholds : nullptr);
    // A step up is announced at once, but a fall only from two bands down. After band 2, a return
    // to band 1 is silent and band 0 is announced, so a balance hovering at a threshold does not
    // repeat the message.
    if (band > notifiedBand || band < notifiedBand - 1)
    {
        // The band is stored before anyone is told, and also when there is no message hook, so the
        // same band is not announced again.
        notifiedBand = band;
        BandAnnounced.Raise(band);
        if (WarManager::Screens.showMessage == nullptr)
            return;
        const std::string text = scriptrt::StringToUTF8(TextTable::LookUp(Keys::kWarBandMessageKey)) +
                                 GetOpponentName(side->GetOpponent()) + std::to_string(balanceForPlayer);
        WarManager::Screens.showMessage(TextTable::LookUp(Keys::kWarBandTitleKey), scriptrt::StringNew(text.c_str()),
                                        kBandPopupStyle, kPopupFlag);
    }
}

// The opponent's name for messages. Rebels that are not spawned and fight over a province campaign
// are named by the campaign's text and their first province; any other opponent goes by its
// nation's name.
std::string WarFront::GetOpponentName(const FrontSide* opponent)
{
    Nation* controller = opponent != nullptr ? opponent->GetEffectiveController() : nullptr;
    const Nation* owner = opponent != nullptr ? opponent->GetOwner() : nullptr;
    const WarFront* front = opponent != nullptr ? opponent->GetFront() : nullptr;
    const CampaignProvince* entry =
        front != nullptr && front->GetWar() != nullptr ? front->GetWar()->GetCampaignProvince() : nullptr;
    const ProvinceCampaign* campaign =
        entry != nullptr && VantoEngine::IsAlive(entry->campaign) ? entry->campaign : nullptr;
    if (owner == nullptr || !owner->IsRebel() || controller == nullptr || controller->IsSpawned() ||
        campaign == nullptr)
        return FrontName(controller);
    const Province* first = !controller->GetProvinces().empty() ? controller->GetProvinces()[0] : nullptr;
    const scriptrt::String* province = first != nullptr ? first->GetName() : nullptr;
    return scriptrt::StringToUTF8(TextTable::LookUp(campaign->nameKey)) +
           (province != nullptr ? scriptrt::StringToUTF8(province) : std::string());
}

// Settles who won, but leaves the front open: Close returns the units and ends the war. The clock
// is left and the state set before anything is reported, so the code called from here already
// finds a decided front.
void WarFront::Conclude(FrontSide* winner)
{
    RecomputeBalance();
    LeaveClock();
    state = FrontState::Concluded;
    if (war != nullptr)
        war->MarkDecided();
    Nation* victor = winner != nullptr ? winner->GetEffectiveController() : nullptr;
    FrontSide* loser = winner != nullptr ? winner->GetOpponent() : nullptr;
    const Nation* defeated = loser != nullptr ? loser->GetEffectiveController() : nullptr;
    // With a nation missing on either side there is nobody to settle with, so the reports and
    // events below are skipped.
    if (victor == nullptr || defeated == nullptr)
        return;
    // A rebel war's end is the rebellion manager's to settle. Rebels beaten while their action is
    // enabled are not crushed: no outcome event and no grace; the popup tells of it, and the front's
    // close ends the war as it ends any other.
    RebellionManager* rebellions = RebellionManager::GetCurrent();
    if (war != nullptr && war->IsRebellionWar())
    {
        if (victor->IsRebel())
        {
            if (rebellions != nullptr && winner->IsActionEnabled())
                rebellions->SettleReinforcedRebelsWon(war);
            else if (rebellions != nullptr)
                rebellions->SettleRebelsWon(war);
        }
        else if (loser->IsActionEnabled())
            ShowArmedRebelsBeaten();
        else if (rebellions != nullptr)
            rebellions->SettleCrushed(war);
    }
    // A secession war's end is its chain's: the province is lost when the separatists won, else the
    // secession is suppressed.
    if (war != nullptr && war->IsSecessionWar() && war->GetSecessionRecord() != nullptr)
    {
        SecessionChain* chain = war->GetSecessionRecord()->chain;
        // The contested province is the first one of the rebel nation, whichever side won. If it
        // has no province, the chain is not told.
        const Nation* seceded = victor->IsRebel() ? victor : defeated;
        Province* province = seceded->GetProvinces().empty() ? nullptr : seceded->GetProvinces()[0];
        if (VantoEngine::IsAlive(chain) && province != nullptr)
        {
            if (victor->IsRebel())
                chain->OnProvinceLost(province);
            else
                chain->OnSecessionSuppressed(province);
        }
    }
    if (war != nullptr && war->IsPlayerInvolved() && !outcomeShown)
    {
        // A rebellion war's outcome is the rebellion manager's report.
        if (!war->IsRebellionWar())
            ShowOutcome(winner, loser);
        // This flag is written to the save, so a front loaded after its decision does not report
        // the outcome again.
        outcomeShown = true;
    }
    // Wars with rebels on either side stop here; the re-evaluation and the victory event below are
    // for wars between ordinary nations.
    if (victor->IsRebel() || defeated->IsRebel())
        return;
    if (!FrontIsPlayer(victor) && victor->GetActiveNationObject() != nullptr &&
        WarManager::Screens.reevaluateNationWars != nullptr)
        WarManager::Screens.reevaluateNationWars(victor, 1);
    // The victory's scenario event, for the winner.
    const WarManager* manager = GetManager();
    scriptrt::String* key = manager != nullptr ? manager->victoryEventKey : nullptr;
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    const ScenarioEventDefinition* event =
        key != nullptr && key->Length() > 0 && events != nullptr ? events->FindDefinition(key) : nullptr;
    if (event == nullptr)
        return;
    // An event that resolves for the winner without its popup needs no room on the screen.
    if (!event->ResolvesWithoutPopup(victor))
        FrontCloseScreen();
    const NationDefinition* definition = victor->GetDefinition();
    events->TriggerEvent(key, definition != nullptr ? definition->key : nullptr, -1, true);
}

FrontSide* WarFront::GetPlayerSide() const
{
    for (FrontSide* candidate : {firstSide, secondSide})
        if (FrontPlayerMember(candidate) != nullptr)
            return candidate;
    return nullptr;
}

void WarFront::ShowOutcome(FrontSide* winner, FrontSide* loser)
{
    const FrontSide* player = GetPlayerSide();
    if (player == nullptr)
        return;
    const bool rebellion = war != nullptr && war->IsRebellionWar();
    scriptrt::String* title =
        player == winner  ? TextTable::LookUp(rebellion ? Keys::kWarRebelVictoryKey : Keys::kWarVictoryKey)
        : player == loser ? TextTable::LookUp(rebellion ? Keys::kWarRebelDefeatKey : Keys::kWarDefeatKey)
                          : scriptrt::StringNew("");
    // The message names the winner, unless the player itself commands the winning side; then it
    // names the loser.
    const Nation* named = winner->GetEffectiveController();
    if (FrontIsPlayer(named))
        named = loser->GetEffectiveController();
    const std::string text = scriptrt::StringToUTF8(TextTable::LookUp(Keys::kWarOutcomeKey)) + FrontName(named);
    FrontCloseScreen();
    if (WarManager::Screens.showFrontMessage != nullptr)
        WarManager::Screens.showFrontMessage(this, title, scriptrt::StringNew(text.c_str()), kOutcomePopupStyle,
                                             kPopupFlag);
}

void WarFront::ShowArmedRebelsBeaten()
{
    FrontCloseScreen();
    if (WarManager::Screens.showFrontMessage != nullptr)
        WarManager::Screens.showFrontMessage(this, TextTable::LookUp(Keys::kWarArmedRebelsBeatenTitleKey),
                                             TextTable::LookUp(Keys::kWarArmedRebelsBeatenTextKey),
                                             kArmedRebelsBeatenPopupStyle, kPopupFlag);
}

// Ends the front and, if it is the war's link, the war too. Finishing the war runs other code from
// inside this method; the closing flag and the Closed state turn a second call away, so units are
// not returned twice.
void WarFront::Close()
{
    if (closing || state == FrontState::Closed)
        return;
    closing = true;
    // A decided front's winner carries out its war goal once the war has ended.
    WarSideRecord* goal = state == FrontState::Concluded ? FindWinnersGoal() : nullptr;
    UpdateMarkers(firstSide->GetEffectiveController(), secondSide->GetEffectiveController(), true);
    // The forced release also returns units that operations hold, whatever those operations do
    // when they are released afterwards.
    firstSide->GetForces()->ReleaseAll();
    secondSide->GetForces()->ReleaseAll();
    for (FrontSide* side : {firstSide, secondSide})
    {
        if (WarOperation* operation = side->GetActiveOperation())
            operation->Release();
    }
    // Each controller's army lets go of an operation against the other side.
    Nation* first = firstSide->GetEffectiveController();
    Nation* second = secondSide->GetEffectiveController();
    if (ArmyModule* army = first != nullptr ? ArmyModule::Of(first->GetKind24Module()) : nullptr)
        army->ClearAssignmentOnPeace(second);
    if (ArmyModule* army = second != nullptr ? ArmyModule::Of(second->GetKind24Module()) : nullptr)
        army->ClearAssignmentOnPeace(first);
    LeaveClock();
    // The state is set before the music check, because PlayerFightsOn looks for fronts that are
    // not closed and would otherwise find this one.
    state = FrontState::Closed;
    if (war != nullptr && war->IsPlayerInvolved() && WarManager::Screens.startGameMusic != nullptr && !PlayerFightsOn())
        WarManager::Screens.startGameMusic();
    // An ordinary war ends with its front: the truces and relations come back and the war leaves the
    // running list once.
    WarManager* manager = GetManager();
    // Only the front the war is linked to may end it.
    if (war != nullptr && war->GetLink() == this)
    {
        war->Finish(false, true);
        if (manager != nullptr)
            manager->EndWar(war);
    }
    // A rebel link closed, however the war ended: the rebel nation leaves play with it.
    if (war != nullptr && war->IsRebellionWar())
        RebellionManager::ReleaseRebel(war->GetDefender());
    // The war goal comes last, when the war has been finished and its units are home.
    if (goal != nullptr)
        ApplyWarGoal(*goal);
    closing = false;
}

// The winner's record of demands, for ordinary wars only: rebellions, secessions and province
// campaigns have their own endings. The winner is read from the balance, which must have reached
// the bound. Null means that there is nothing to carry out.
WarSideRecord* WarFront::FindWinnersGoal() const
{
    if (war == nullptr || war->IsRebellionWar() || war->GetCampaignProvince() != nullptr || war->IsSecessionWar())
        return nullptr;
    const FrontSide* winner = balance >= kBalanceBound ? firstSide : balance <= -kBalanceBound ? secondSide : nullptr;
    Nation* controller = winner != nullptr ? winner->GetEffectiveController() : nullptr;
    if (controller == nullptr || controller->IsRebel())
        return nullptr;
    return war->GetSideRecordFor(controller);
}

void WarFront::ApplyWarGoal(WarSideRecord& goal)
{
    // A computer winner demands what its settlement rule takes; the player's goal is what its peace
    // talks hold. A goal without terms asks for nothing.
    Nation* winner = goal.GetOwnNation();
    if (Nation::IsAlive(winner) && !winner->IsPlayer())
        if (const WarVictoryBehaviour* rule = WarVictoryBehaviour::Of(winner))
            rule->PrepareGoal(goal);
    // The state is read after the settlement rule has run, since that rule may have just filled in
    // the terms.
    if (goal.GetState() != WarSideRecord::kNoTerms)
        goal.ApplyPeace();
}

bool WarFront::PlayerFightsOn() const
{
    return FightsAnOpenFront(FrontPlayerMember(GetPlayerSide()));
}

// Wars without a link or with a closed front don't count, though the nation may still list them.
bool WarFront::FightsAnOpenFront(Nation* nation)
{
    if (nation == nullptr)
        return false;
    for (const War* war : nation->GetWars())
    {
        const WarFront* front = war->GetLink();
        if (front != nullptr && front->GetState() != FrontState::Closed)
            return true;
    }
    return false;
}

void WarFront::Reset()
{
    firstSide->GetCompletedOperations().clear();
    secondSide->GetCompletedOperations().clear();
    SetBalance(0);
    // The adjustment has to go as well, or the next recompute would bring it back into the
    // balance.
    balanceAdjustment = 0;
    for (FrontSide* side : {firstSide, secondSide})
        if (WarOperation* operation = side->GetActiveOperation())
            operation->Release();
}

// Controllers are compared before bloc members. A nation that commands the second side is thus not
// taken for an ordinary member of the first side's bloc.
FrontSide* WarFront::GetSideOf(const Nation* nation) const
{
    if (nation == nullptr)
        return nullptr;
    const Nation* first = firstSide->GetEffectiveController();
    const Nation* second = secondSide->GetEffectiveController();
    if (first == nation)
        return firstSide;
    if (second == nation)
        return secondSide;
    if (first != nullptr && first->GetBloc() != nullptr && first->GetBloc()->HasMember(nation))
        return firstSide;
    if (second != nullptr && second->GetBloc() != nullptr && second->GetBloc()->HasMember(nation))
        return secondSide;
    return nullptr;
}

void WarFront::StartOperation(WarOperationDefinition* operation, FrontSide* side)
{
    if (side == nullptr || operation == nullptr || side->GetActiveOperation() != nullptr ||
        firstSide->GetEffectiveController() == nullptr || secondSide == nullptr)
        return;
    // An always available operation does not count as activity, so it does not restart the waiting
    // time for peace in HasStoodMinimumPeaceDays.
    if (!operation->alwaysAvailable)
        lastOperationDay = Today();
    WarOperation::New(operation, this, side);
}

// Detaches the operation from the side that runs it, without releasing it. An operation neither
// side runs is ignored.
void WarFront::ClearOperation(WarOperation* operation)
{
    if (firstSide->GetActiveOperation() == operation)
        firstSide->SetActiveOperation(nullptr);
    else if (secondSide->GetActiveOperation() == operation)
        secondSide->SetActiveOperation(nullptr);
}

// Peace needs an exactly even balance as well as the waiting time; a lead of a single point
// prevents it.
bool WarFront::CanMakePeace() const
{
    return balance == 0 && HasStoodMinimumPeaceDays();
}

bool WarFront::HasStoodMinimumPeaceDays() const
{
    const WarManager* manager = GetManager();
    // With the last operation on day 90 and a minimum of 14 days, this holds from day 104. A new
    // front starts the count on its opening day. Widening the day first keeps the subtraction from
    // overflowing.
    return static_cast<int64_t>(Today()) - lastOperationDay >= (manager != nullptr ? manager->minimumPeaceDays : 0);
}

// Compares the second cost with the value of the attacker's primary module, the module New charges
// it to. An attacker without that module can't afford the war.
bool WarFront::CanAttackerAfford() const
{
    Nation* attacker = war != nullptr ? war->GetAttacker() : nullptr;
    IntValueModule* value = attacker != nullptr ? IntValueModule::Of(attacker->GetPrimaryModule()) : nullptr;
    return value != nullptr && value->GetValue() >= warCost2;
}

void WarFront::PutPlayerFirst()
{
    const GameSession* session = GameSession::GetCurrent();
    PutPlayerFirst(session != nullptr ? session->GetPlayerNation() : nullptr);
}

void WarFront::PutPlayerFirst(const Nation* player)
{
    const Nation* second = secondSide->GetEffectiveController();
    if (player == nullptr || second == nullptr)
        return;
    const GameList<Nation*>& group = second->GetBlocMemberList();
    // The player may be just a member of the second side's group. If it is not there at all, it is
    // either first already or not in this war, and nothing is swapped.
    if (std::find(group.begin(), group.end(), player) == group.end())
        return;
    std::swap(firstSide, secondSide);
    // The flag names whose side is first: a load hands the saved first side to the attacker by it.
    firstIsAttacker = !firstIsAttacker;
    // The adjustment counts for the first side, as the balance does: it changes sides with it, or the
    // recomputed balance would hand the old first side's lead to the new one.
    balanceAdjustment = FrontSaturate(-static_cast<int64_t>(balanceAdjustment));
    // Completed operations move with their sides, so the balance turns its sign. An adjustment of
    // 10 with 30 points against 5 gives 35; after the swap, -10 + 5 - 30 gives -35, the same
    // standing seen from the other side.
    RecomputeBalance();
}

// The second half of a load: ReadFrom left keys, indices and flags, and this ties them to the
// living war, nations and operations. Owners and opponents are set on both sides before the loop,
// because relinking assignments looks at the other side's operation too.
void WarFront::Attach(War* owner)
{
    war = owner;
    // The saved order decides, also when the player attacks: a front the player opened has the defender
    // first, and handing the attacker the first side's saved forces would swap the two sides' states.
    if (firstIsAttacker)
    {
        firstSide->SetOwner(owner->GetAttacker());
        secondSide->SetOwner(owner->GetDefender());
    }
    else
    {
        firstSide->SetOwner(owner->GetDefender());
        secondSide->SetOwner(owner->GetAttacker());
    }
    firstSide->SetOpponent(secondSide);
    secondSide->SetOpponent(firstSide);
    const WarManager* manager = GetManager();
    const WorldRegistry* registry = manager != nullptr ? manager->GetWorldRegistry() : nullptr;
    // The save holds the battlefield's key only, so the province is looked up now that a world
    // registry can be reached.
    if (battlefield == nullptr && registry != nullptr && savedBattlefieldKey != nullptr &&
        savedBattlefieldKey->Length() > 0)
        battlefield = registry->FindProvince(savedBattlefieldKey);
    for (FrontSide* side : {firstSide, secondSide})
    {
        side->SetFront(this);
        side->InitContributions();
        side->GetForces()->side = side;
        side->GetForces()->RelinkLenders(registry);
        side->GetForces()->RelinkAssignments();
        if (WarOperation* operation = side->GetActiveOperation())
        {
            // An operation's front and launcher are set again here, before its own relink runs.
            operation->SetFront(this);
            operation->SetLauncher(side);
            operation->Relink(registry);
        }
    }
    // A decided or closed front stays off the clock, as Conclude and Close had taken it off.
    if (!IsEnded())
        JoinClock();
    if (owner->IsPlayerInvolved() && WarManager::Screens.startWarMusic != nullptr)
        WarManager::Screens.startWarMusic();
    for (FrontSide* side : {firstSide, secondSide})
        if (side->IsActionEnabled())
            side->InitAction();
    // Only what the save leaves out is derived again: a load is not a day, so no operation, transfer,
    // battlefield counter or action cooldown moves (the next tick does that).
    RescaleRebelAction();
    RecomputeBalance();
}

// The order and types of these writes are the save format, and ReadFrom must follow them exactly.
void WarFront::WriteTo(BinaryWriter& writer) const
{
    writer.WriteInt32(balance);
    writer.WriteInt32(balanceAdjustment);
    // The state is stored as its number, so reordering FrontState would change the meaning of
    // existing saves.
    writer.WriteInt32(static_cast<int32_t>(state));
    writer.WriteText(battlefield != nullptr && battlefield->GetInfo() != nullptr ? battlefield->GetInfo()->key
                                                                                 : savedBattlefieldKey);
    writer.WriteBool(firstIsAttacker);
    firstSide->WriteTo(writer);
    secondSide->WriteTo(writer);
    writer.WriteInt32(transferDelay);
    writer.WriteInt32(extraPreparation);
    writer.WriteInt32(mobilisationEndDay);
    writer.WriteInt32(startDay);
    writer.WriteInt32(battlefieldInterval);
    writer.WriteInt32(battlefieldDays);
    writer.WriteInt32(warCost1);
    writer.WriteInt32(warCost2);
    writer.WriteInt32(lastTickDay);
    writer.WriteBool(outcomeShown);
    writer.WriteInt32(lastOperationDay);
    writer.WriteInt32(stalemateReference);
    writer.WriteInt32(stalemateReferenceDay);
    writer.WriteBool(stalemate);
    writer.WriteInt32(stalemateStartDay);
}

void WarFront::ReadFrom(BinaryReader& reader, const WorldRegistry* registry, const WarManager* manager,
                        scriptrt::List<UnitType*>* unitTypes)
{
    // The balance is recomputed from the completed operations at the first update.
    reader.ReadInt32();
    balanceAdjustment = reader.ReadInt32();
    const int32_t savedState = reader.ReadInt32();
    if (savedState < 0 || savedState > static_cast<int32_t>(FrontState::Concluded))
        reader.MarkFailed();
    // The value is clamped even after the read has been marked as failed, so the field still holds
    // a valid state.
    state = static_cast<FrontState>(std::clamp(savedState, 0, 4));
    savedBattlefieldKey = reader.ReadText();
    firstIsAttacker = reader.ReadBool();
    firstSide = FrontSide::NewEmpty();
    // The front is set before the side is read, because building the side's forces asks for it.
    firstSide->SetFront(this);
    firstSide->ReadFrom(reader, registry, manager, unitTypes);
    secondSide = FrontSide::NewEmpty();
    secondSide->SetFront(this);
    secondSide->ReadFrom(reader, registry, manager, unitTypes);
    SetTransferDelay(reader.ReadInt32());
    SetExtraPreparation(reader.ReadInt32());
    mobilisationEndDay = reader.ReadInt32();
    startDay = reader.ReadInt32();
    battlefieldInterval = reader.ReadInt32();
    battlefieldDays = reader.ReadInt32();
    warCost1 = reader.ReadInt32();
    warCost2 = reader.ReadInt32();
    lastTickDay = reader.ReadInt32();
    outcomeShown = reader.ReadBool();
    lastOperationDay = reader.ReadInt32();
    stalemateReference = reader.ReadInt32();
    stalemateReferenceDay = reader.ReadInt32();
    stalemate = reader.ReadBool();
    stalemateStartDay = reader.ReadInt32();
    // Days count from 0 (the reference's -1: none taken yet); one before would overflow the counts.
    if (stalemateReferenceDay < -1 || stalemateStartDay < 0)
        reader.MarkFailed();
}

// Kept apart from WriteTo, so a caller must write and read these marks as a separate step. Two
// flags are written, the first side's and then the second's, with false for a missing side.
void WarFront::WriteReinforcedMarks(BinaryWriter& writer) const
{
    for (const FrontSide* side : {firstSide, secondSide})
        writer.WriteBool(side != nullptr && side->IsReinforced());
}

void WarFront::ReadReinforcedMarks(BinaryReader& reader)
{
    for (FrontSide* side : {firstSide, secondSide})
    {
        // The flag is read before the side is checked, so a missing side still uses up its place
        // in the stream.
        const bool reinforced = reader.ReadBool();
        if (side != nullptr)
            side->SetReinforced(reinforced);
    }
}

SCRIPTRT_CLASS(ForceContribution, "Game.dll", "Game", "ForceContribution", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ForceTransfer, "Game.dll", "Game", "ForceTransfer", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(OperationAssignment, "Game.dll", "Game", "OperationAssignment", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ForceEntry, "Game.dll", "Game", "ForceEntry", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(SideForces, "Game.dll", "Game", "SideForces", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(FrontSide, "Game.dll", "Game", "FrontSide", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(WarFront, "Game.dll", "Game", "WarFront", scriptrt::ManagedObject) {}
} // namespace Game
