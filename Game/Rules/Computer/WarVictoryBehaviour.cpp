/*
 * Settles the wars a computer-led nation has won and applies the same province claim to its peace
 * demands. Run checks that the rule is due, walks the nation's wars and hands each won one to
 * Settle, which may first move a province and then ends the war through the war manager.
 * PrepareGoal reaches its province through the same two lookups, GetLosers and
 * FindClaimedProvince, so a demand and a settlement choose alike. Both paths depend on the war
 * manager pointer, which supplies the clock, the running wars and the peace terms; while it is
 * null neither does anything.
 */
#include "Game/Rules/Computer/WarVictoryBehaviour.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Computer/NationController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarVictoryBehaviour::WarVictoryBehaviour()
{
    name = scriptrt::StringNew(Keys::kWarVictoryRuleName);
    kind = kKind;
}

// A manager that is already set is kept; the session's is fetched only when there is none.
void WarVictoryBehaviour::Init(NationController* owner)
{
    if (wars == nullptr)
        wars = GetSessionWarManager();
    SetOwner(owner);
}

WarVictoryBehaviour* WarVictoryBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<WarVictoryBehaviour>();
    copy->takeProvince = takeProvince;
    copy->checkInterval = checkInterval;
    // Must come before Init, which would otherwise fetch the session's manager instead of keeping
    // this rule's own.
    copy->wars = wars;
    copy->Init(owner);
    return copy;
}

bool WarVictoryBehaviour::IsDue() const
{
    const Nation* nation = GetNation();
    if (nation == nullptr || wars == nullptr)
        return false;
    // A nation without a bloc passes and decides for itself.
    if (const Bloc* bloc = nation->GetBloc(); bloc != nullptr && bloc->GetLeader() != nation)
        return false;
    return IsDueEvery(wars->GetClock(), checkInterval);
}

void WarVictoryBehaviour::Run()
{
    if (!IsDue())
        return;
    Nation* nation = GetNation();
    // From the last: settling takes the war out of the list.
    GameList<War*>& own = nation->GetWars();
    for (size_t i = own.size(); i-- > 0;)
    {
        // One settlement can remove several wars, so the index is checked again against the
        // shrunken list. With three wars, if settling index 2 leaves one, index 1 is skipped and
        // index 0 is still visited.
        if (i >= own.size())
            continue;
        War* war = own[i];
        if (war == nullptr || !war->HasBothSides())
            continue;
        Nation* opponent = War::InGroupOf(nation, war->GetAttacker()) ? war->GetDefender() : war->GetAttacker();
        if (war->GetBalanceFor(nation) >= kWonBalance && Nation::IsAlive(opponent) && !opponent->IsPlayer())
            Settle(war, opponent);
    }
}

void WarVictoryBehaviour::Settle(War* war, Nation* opponent)
{
    Nation* nation = GetNation();
    // A list of its own, filled before any province moves, so the loop over the losers does not
    // walk a bloc's live member list while a transfer may change it.
    const GameList<Nation*> losers = GetLosers(opponent);
    if (nation->HasUnheldClaims() && takeProvince)
        TakeClaimedProvince(nation, losers);
    // A loser that gave its last province has left play, and its wars ended with it.
    const GameList<War*>& running = wars->GetWars();
    if (std::find(running.begin(), running.end(), war) == running.end())
        return;
    // The side record's end of the war: the front closes and the manager ends the war.
    war->CloseLink();
    war->Finish(true, true);
    wars->EndWar(war);
}

GameList<Nation*> WarVictoryBehaviour::GetLosers(Nation* nation)
{
    GameList<Nation*> losers;
    if (nation == nullptr)
        return losers;
    if (const Bloc* bloc = nation->GetBloc())
    {
        for (Nation* member : bloc->GetMembers())
            losers.push_back(member);
        return losers;
    }
    losers.push_back(nation);
    return losers;
}

Province* WarVictoryBehaviour::FindClaimedProvince(Nation* loser, const NationDefinition* claims)
{
    const NationDefinition* definition = Nation::IsAlive(loser) ? loser->GetDefinition() : nullptr;
    if (definition == nullptr || claims == nullptr || claims->claimKeys == nullptr)
        return nullptr;
    const scriptrt::String* chosen = nullptr;
    // This pass does not ask whether the loser still holds the province. The first listed claim is
    // final, and a later claim is not tried if the loser turns out not to hold it.
    for (int32_t i = 0; i < claims->claimKeys->Count() && chosen == nullptr; ++i)
    {
        const ProvinceKeyEntry* claim = (*claims->claimKeys)[i];
        if (claim != nullptr && definition->ListsHomeProvince(claim->key))
            chosen = claim->key;
    }
    if (chosen == nullptr)
        return nullptr;
    for (Province* province : loser->GetProvinces())
        if (province != nullptr && province->GetInfo() != nullptr &&
            scriptrt::StringEquals(province->GetInfo()->key, chosen))
            return province;
    return nullptr;
}

// Stops after the first loser that yields a province, so a settlement moves one at most, however
// many members the losing bloc has.
void WarVictoryBehaviour::TakeClaimedProvince(Nation* nation, const GameList<Nation*>& losers)
{
    for (Nation* loser : losers)
        if (Province* province = FindClaimedProvince(loser, nation->GetDefinition()))
        {
            loser->TakeProvince(nation, province, true, false, false, true);
            return;
        }
}

WarVictoryBehaviour* WarVictoryBehaviour::Of(const Nation* nation)
{
    const NationController* controller = Nation::IsAlive(nation) ? nation->GetController() : nullptr;
    if (controller == nullptr || nation->IsPlayer())
        return nullptr;
    // The cast also gives null when the behaviour found under this kind is of another class.
    return dynamic_cast<WarVictoryBehaviour*>(controller->FindBehaviour(kKind));
}

void WarVictoryBehaviour::PrepareGoal(WarSideRecord& record) const
{
    Nation* nation = GetNation();
    if (!takeProvince || nation == nullptr || wars == nullptr || wars->peaceTerms == nullptr ||
        !nation->HasUnheldClaims())
        return;
    PeaceTerm* cession = nullptr;
    for (int32_t i = 0; i < wars->peaceTerms->Count() && cession == nullptr; ++i)
        if (PeaceTerm* term = (*wars->peaceTerms)[i]; term != nullptr && term->type == PeaceTerm::kCession)
            cession = term;
    Province* province = nullptr;
    // The null test keeps the first loser's province; later members no longer replace it.
    for (Nation* loser : GetLosers(record.GetEnemyNation()))
        if (province == nullptr)
            province = FindClaimedProvince(loser, nation->GetDefinition());
    // Both parts are found before the record is touched, so a missing term or province leaves an
    // outstanding proposal as it was.
    if (cession == nullptr || province == nullptr)
        return;
    if (record.GetProposalState() == WarSideRecord::kProposed)
        record.Withdraw();
    if (record.GetState() != WarSideRecord::kOpponentGives)
        record.SetState(WarSideRecord::kOpponentGives);
    // The call is a toggle, so the list is checked first: preparing the same goal twice must not
    // take the province off again.
    if (!record.IsInCessionList(province, WarSideRecord::kOpponentGives))
        record.ToggleCession(province, cession);
}

SCRIPTRT_CLASS(WarVictoryBehaviour, "Game.dll", "Game", "WarVictoryBehaviour", NationRule)
{
    c.AddField("takeProvince", &WarVictoryBehaviour::takeProvince);
    c.AddField("checkInterval", &WarVictoryBehaviour::checkInterval);
}
} // namespace Game
