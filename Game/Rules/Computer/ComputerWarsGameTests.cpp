// Computer nations' wars in a played game: on a generated world of the sample's scenario, ten wars
// between computer-led nations, started as the war planner starts them, all end within five years, by
// their front, by a peace their rules agree or because a side left play.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/WorldCensus.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/WarConductBehaviour.h"

namespace computerwarsgametests
{
using ComputerWarsGameTest = describedgametestsupport::DescribedGameTest;

constexpr int32_t kFiveYears = 5 * 365;

bool ComputerLed(const Game::Nation* nation)
{
    const Game::Nation* side = Game::War::GetBlocLeaderOrSelf(const_cast<Game::Nation*>(nation));
    return side != nullptr && !side->IsPlayer() && side->GetController() != nullptr;
}

// Ten wars between computer-led nations of a generated world, started as the war planner starts them.
Game::GameList<Game::War*> StartTenWars(Game::WarManager* wars, const Game::GameList<Game::Nation*>& nations)
{
    Game::GameList<Game::War*> started;
    for (size_t i = 0; i + 1 < nations.size() && started.size() < 10; i += 2)
    {
        Game::Nation* attacker = nations[i];
        Game::Nation* defender = nations[i + 1];
        if (!ComputerLed(attacker) || !ComputerLed(defender) || wars->FindWar(attacker, defender) != nullptr)
            continue;
        Game::War* war = wars->StartWar(attacker, defender, true, false);
        if (war == nullptr)
            continue;
        war->CreateLink(1)->Start();
        started.push_back(war);
    }
    return started;
}

TEST_F(ComputerWarsGameTest, TenComputerWarsOnAGeneratedWorldAllEndWithinFiveYears)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(40, 3, 11),
                            describedgametestsupport::SampleFolder(), 7));
    Game::WarManager* wars = m_Session->GetWarManager();
    const Game::GameList<Game::War*> started = StartTenWars(wars, m_Session->GetWorldRegistry()->GetNations());
    ASSERT_EQ(10u, started.size());
    for (const Game::War* war : started)
        ASSERT_NE(nullptr, war->GetAttacker()->GetController()->FindBehaviour(Game::WarConductBehaviour::kKind));

    int32_t day = 0;
    const auto running = [&](const Game::War* war)
    { return std::find(wars->GetWars().begin(), wars->GetWars().end(), war) != wars->GetWars().end(); };
    std::map<const Game::War*, int32_t> lasted;
    for (; day < kFiveYears && std::any_of(started.begin(), started.end(), running); ++day)
    {
        PlayDays(1);
        for (const Game::War* war : started)
            if (!running(war) && !lasted.contains(war))
                lasted.emplace(war, day + 1);
    }
    // Operations take weeks to prepare: no war is won in days.
    for (const auto& [war, days] : lasted)
        EXPECT_GE(days, 60) << scriptrt::StringToUTF8(war->GetAttacker()->GetDefinition()->key);
    for (const Game::War* war : started)
        EXPECT_FALSE(running(war)) << scriptrt::StringToUTF8(war->GetAttacker()->GetDefinition()->key) << " - "
                                   << scriptrt::StringToUTF8(war->GetDefender()->GetDefinition()->key);
    EXPECT_LT(day, kFiveYears);
}

// A war declared on the player in a bloc is fought by the bloc's leader for the player, and ends like any
// other: by its front, by a peace, or because a side left play.
TEST_F(ComputerWarsGameTest, AWarOnThePlayerInABlocIsLedByTheLeaderAndEnds)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(40, 3, 11),
                            describedgametestsupport::SampleFolder(), 7));
    Game::WarManager* wars = m_Session->GetWarManager();
    Game::Nation* player = m_Session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    const Game::GameList<Game::Nation*>& nations = m_Session->GetWorldRegistry()->GetNations();
    const auto freeComputer = [&](const Game::Nation* besides)
    {
        for (Game::Nation* nation : nations)
            if (nation != besides && ComputerLed(nation) && nation->GetBloc() == nullptr &&
                wars->FindWar(nation, player) == nullptr)
                return nation;
        return static_cast<Game::Nation*>(nullptr);
    };
    Game::Nation* leader = freeComputer(nullptr);
    ASSERT_NE(nullptr, leader);
    ASSERT_TRUE(m_Session->GetBlocManager()->CreateBloc(leader, player, true));
    ASSERT_EQ(leader, player->GetBloc()->GetLeader());
    Game::Nation* attacker = freeComputer(leader);
    ASSERT_NE(nullptr, attacker);

    Game::WorldCensus census;
    census.Observe(*m_Session);
    Game::War* war = wars->StartWar(attacker, player, true, false);
    ASSERT_NE(nullptr, war);
    EXPECT_EQ(leader, war->GetDefender()) << "the bloc's leader fights the war";
    war->CreateLink(1)->Start();
    const auto running = [&]
    { return std::find(wars->GetWars().begin(), wars->GetWars().end(), war) != wars->GetWars().end(); };
    int32_t day = 0;
    for (; day < kFiveYears && running(); ++day)
    {
        PlayDays(1);
        census.Observe(*m_Session);
    }
    EXPECT_FALSE(running()) << "still running after five years";
    EXPECT_GE(day, 60) << "operations take weeks to prepare";
    const auto key = [](const Game::Nation* nation) { return scriptrt::StringToUTF8(nation->GetDefinition()->key); };
    const std::string named = " " + key(attacker) + " on " + key(leader) + " for " + key(player) + " ended ";
    const std::vector<std::string> lines = census.FormatWarLines();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& text) { return text.find(named) != std::string::npos; });
    ASSERT_NE(lines.end(), line) << "the census names the player the leader defends";
    EXPECT_EQ(std::string::npos, line->find(" running")) << *line;
}

// Who holds the line and who wins: a side facing more enemy units at the front than it can field with
// all its reserves holds the line rather than attack, and loses the war to the side that attacks; wars
// where both attack go to whichever side wins the first contest on a level front. Over ten years of a
// generated world, wars are won by attackers and by defenders and last for different lengths.
struct FollowedWar
{
    const Game::WarFront* front = nullptr;
    Game::Nation* attacker = nullptr;
    int32_t startDay = 0;
    int32_t days = 0;
    int32_t attackerBalance = 0;   // when the war ended
    bool held[2] = {false, false}; // the attacker's side, the defender's
};

// The running wars by their object, and the ended ones (an ended war's address may be a later war's).
std::map<const Game::War*, FollowedWar>& Followed()
{
    static std::map<const Game::War*, FollowedWar> followed;
    return followed;
}

std::vector<FollowedWar>& Ended()
{
    static std::vector<FollowedWar> ended;
    return ended;
}

TEST_F(ComputerWarsGameTest, TenYearsOfAGeneratedWorldTheSideThatHoldsTheLineLosesAndWarsDiffer)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(50, 3, 11),
                            describedgametestsupport::SampleFolder(), 7));
    Game::WarManager* wars = m_Session->GetWarManager();
    Followed().clear();
    Ended().clear();
    wars->WarEnded.Add(nullptr,
                       [](scriptrt::ManagedObject*, Game::War* war)
                       {
                           const auto found = Followed().find(war);
                           if (found == Followed().end())
                               return;
                           FollowedWar followed = found->second;
                           Followed().erase(found);
                           if (followed.front == nullptr)
                               return;
                           const Game::FrontSide* side = followed.front->GetSideOf(followed.attacker);
                           followed.attackerBalance = side != nullptr ? followed.front->GetBalanceFor(side) : 0;
                           followed.days = war->GetManager()->Today() - followed.startDay;
                           Ended().push_back(followed);
                       });
    for (int32_t day = 0; day < 10 * 365; ++day)
    {
        PlayDays(1);
        for (Game::War* war : wars->GetWars())
        {
            FollowedWar& followed = Followed()[war];
            if (followed.front == nullptr)
                followed = FollowedWar{war->GetLink(), war->GetAttacker(), war->GetStartDay()};
            const Game::FrontSide* attacker =
                followed.front != nullptr ? followed.front->GetSideOf(followed.attacker) : nullptr;
            for (int32_t i = 0; attacker != nullptr && i < 2; ++i)
            {
                const Game::FrontSide* side = i == 0 ? attacker : attacker->GetOpponent();
                const Game::WarOperation* operation = side != nullptr ? side->GetActiveOperation() : nullptr;
                followed.held[i] =
                    followed.held[i] || (operation != nullptr && operation->GetDefinition()->holdsStacks);
            }
        }
    }
    int32_t heldWars = 0;
    int32_t attackerWins = 0;
    int32_t defenderWins = 0;
    std::set<int32_t> lengths;
    for (const FollowedWar& followed : Ended())
    {
        const bool attackerWon = followed.attackerBalance >= Game::WarFront::kBalanceBound;
        if (!attackerWon && followed.attackerBalance > -Game::WarFront::kBalanceBound)
            continue; // ended otherwise than by the front
        SCOPED_TRACE(scriptrt::StringToUTF8(followed.attacker->GetDefinition()->key));
        ++(attackerWon ? attackerWins : defenderWins);
        lengths.insert(followed.days);
        heldWars += followed.held[0] || followed.held[1] ? 1 : 0;
        EXPECT_FALSE(followed.held[attackerWon ? 0 : 1]) << "the side that held the line won";
    }
    EXPECT_GT(heldWars, 0) << "some side faced more units than it could field";
    EXPECT_GT(attackerWins, 0);
    EXPECT_GT(defenderWins, 0);
    EXPECT_GT(lengths.size(), 1u) << "every war lasted as long";
}
} // namespace computerwarsgametests
