// The wars of a nation that joins a bloc: settled against the new bloc's side before the nation is
// added, and the war-choice panel that a new member of a computer bloc losing a war against the player
// leaves the player, with its two answers.

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/WarChoice.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleSession.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The style of the popup of a war the player ended from the war-choice panel.
constexpr int32_t kJoinWarPeaceStyle = 21;

bool JoinWarIsPlayer(const Nation* nation)
{
    return Nation::IsAlive(nation) && nation->IsPlayer();
}

bool JoinWarInvolvesPlayer(const War& war)
{
    return JoinWarIsPlayer(war.GetAttacker()) || JoinWarIsPlayer(war.GetDefender());
}

// The war's other side: its defender when the nation attacked, else its attacker.
Nation* JoinWarOpponent(const War& war, const Nation& nation)
{
    const Nation* attacker = war.GetAttacker();
    return attacker != nullptr && attacker->GetIndex() == nation.GetIndex() ? war.GetDefender() : war.GetAttacker();
}

// The nation's signed balance on the war's front: positive while its side is ahead.
int32_t JoinWarBalance(const WarFront& link, const Nation* nation)
{
    return link.GetBalanceFor(link.GetSideOf(nation));
}

bool JoinWarHolds(Nation& nation, const War* war)
{
    const GameList<War*>& wars = nation.GetWars();
    return std::find(wars.begin(), wars.end(), war) != wars.end();
}

std::string JoinWarName(Nation* nation)
{
    return Nation::IsAlive(nation) ? scriptrt::StringToUTF8(nation->GetDisplayName()) : std::string();
}

// The text of the key with {0} and {1} filled.
scriptrt::String* JoinWarText(scriptrt::String* key, const std::string& first, const std::string& second)
{
    const std::string format = scriptrt::StringToUTF8(TextTable::LookUp(key));
    return scriptrt::StringNew(FillTextSlot(FillTextSlot(format, "{0}", first), "{1}", second).c_str());
}
} // namespace

// ---- The choice ----

WarChoice* WarChoice::New(Nation* nation, Bloc* bloc, BlocManager* manager, int32_t openedDay)
{
    auto* choice = static_cast<WarChoice*>(scriptrt::ObjectNew(StaticClass()));
    choice->nation = nation;
    choice->bloc = bloc;
    choice->manager = manager;
    choice->openedDay = openedDay;
    return choice;
}

// An answer arriving after the manager has gone with its session, or after the question was closed
// (answered already, or the membership it asks about has ended), does nothing.
bool WarChoice::IsOpen() const
{
    if (!VantoEngine::IsAlive(manager))
        return false;
    const GameList<WarChoice*>& open = manager->GetOpenWarChoices();
    return std::find(open.begin(), open.end(), this) != open.end();
}

void WarChoice::ResetWars()
{
    if (!IsOpen())
        return;
    manager->CloseWarChoice(this);
    manager->ResetLosingPlayerWars(nation);
}

void WarChoice::EndWars()
{
    if (!IsOpen())
        return;
    manager->CloseWarChoice(this);
    if (!Nation::IsAlive(nation))
        return;
    // A copy: each ended war leaves the nation's list.
    const GameList<War*> wars = nation->GetWars();
    for (size_t i = wars.size(); i-- > 0;)
        manager->EndPlayerWar(wars[i], nation);
}

// ---- The manager's steps ----

void BlocManager::SettleWarsOnJoin(Nation* leader, Nation* newMember)
{
    if (leader == newMember || !Nation::IsAlive(leader) || !Nation::IsAlive(newMember))
        return;
    SettleMemberWars(newMember, leader->GetBloc());
}

void BlocManager::SettleMemberWars(Nation* nation, Bloc* bloc)
{
    if (!Nation::IsAlive(nation) || bloc == nullptr || !Nation::IsAlive(bloc->GetLeader()))
        return;
    Nation* leader = bloc->GetLeader();
    const bool leaderIsPlayer = leader->IsPlayer();
    WarManager* manager = GetSessionWarManager();
    // A copy: the wars ended here leave the nation's list; one already gone is not looked at again.
    const GameList<War*> wars = nation->GetWars();
    for (size_t i = wars.size(); i-- > 0;)
    {
        War* war = wars[i];
        if (war == nullptr || !JoinWarHolds(*nation, war))
            continue;
        WarFront* link = war->GetLink();
        if (link == nullptr || war->IsRebellionWar() || war->IsSecessionWar())
            continue;
        const bool playerInvolved = JoinWarInvolvesPlayer(*war);
        const int32_t balance = JoinWarBalance(*link, nation);
        if (playerInvolved)
        {
            // A player leader keeps its own wars as they are; a computer bloc asks the player about a
            // member that is losing to it.
            if (!leaderIsPlayer && balance < 0)
                OpenWarChoice(nation, bloc);
            continue;
        }
        Nation* enemy = JoinWarOpponent(*war, *nation);
        if (leaderIsPlayer)
        {
            // The player takes the war over: what the member had won is not carried into the new front.
            if (balance >= 1)
                link->Reset();
            war->Finish(false, false);
            if (manager != nullptr)
                manager->EndWar(war);
            GameList<War*>& own = nation->GetWars();
            own.erase(std::remove(own.begin(), own.end(), war), own.end());
            if (War* taken = manager != nullptr ? manager->StartWar(leader, enemy, true, true) : nullptr)
                taken->CreateLink(0);
            continue;
        }
        war->Finish(false, true);
        if (manager != nullptr)
            manager->EndWar(war);
        PostDatedNotice(
            JoinWarText(scriptrt::StringNew(Keys::kBlocJoinWarEndedKey), JoinWarName(nation), JoinWarName(enemy)),
            nation->GetDisplayName(), Nation::IsAlive(enemy) ? enemy->GetDisplayName() : nullptr);
    }
}

void BlocManager::ResetLosingPlayerWars(Nation* nation)
{
    if (!Nation::IsAlive(nation))
        return;
    for (War* war : nation->GetWars())
    {
        if (war == nullptr || war->IsRebellionWar() || war->IsSecessionWar() || !war->IsPlayerInvolved())
            continue;
        if (WarFront* link = war->GetLink(); link != nullptr && JoinWarBalance(*link, nation) <= 0)
            link->Reset();
    }
}

void BlocManager::EndPlayerWar(War* war, Nation* nation)
{
    if (war == nullptr || !Nation::IsAlive(nation) || !war->IsPlayerInvolved())
        return;
    Nation* opponent = JoinWarOpponent(*war, *nation);
    war->Finish(false, true);
    if (WarManager* manager = GetSessionWarManager())
        manager->EndWar(war);
    if (Screens.showMessage != nullptr)
        Screens.showMessage(
            TextTable::LookUp(scriptrt::StringNew(Keys::kBlocPeaceTitleKey)),
            JoinWarText(scriptrt::StringNew(Keys::kBlocPeaceTextKey), JoinWarName(nation), JoinWarName(opponent)),
            kJoinWarPeaceStyle, kPopupFlag, nullptr);
}

void BlocManager::OpenWarChoice(Nation* nation, Bloc* bloc)
{
    // One panel per nation: its answers act on all of the nation's wars with the player.
    for (const WarChoice* open : openWarChoices)
        if (open->nation == nation)
            return;
    WarChoice* choice = WarChoice::New(nation, bloc, this, Today());
    openWarChoices.push_back(choice);
    if (Screens.openWarChoice != nullptr)
        Screens.openWarChoice(
            choice, JoinWarText(warChoiceTextKey, JoinWarName(nation), scriptrt::StringToUTF8(bloc->GetName())),
            TextTable::LookUp(warChoiceDetailKey));
}

void BlocManager::CloseWarChoice(WarChoice* choice)
{
    openWarChoices.erase(std::remove(openWarChoices.begin(), openWarChoices.end(), choice), openWarChoices.end());
}

void BlocManager::CloseWarChoicesAbout(const Bloc* bloc, const Nation* nation)
{
    std::erase_if(openWarChoices, [bloc, nation](const WarChoice* choice)
                  { return choice->bloc == bloc && (nation == nullptr || choice->nation == nation); });
}

void BlocManager::AnswerStalledWarChoices(int32_t today)
{
    const GameList<WarChoice*> open = openWarChoices;
    for (WarChoice* choice : open)
        if (today > choice->openedDay)
            choice->ResetWars();
}

SCRIPTRT_CLASS(WarChoice, "Game.dll", "Game", "WarChoice", scriptrt::ManagedObject) {}
} // namespace Game
