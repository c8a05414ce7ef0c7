// Computer nations' wars in a played game: on a generated world of the sample's scenario, ten wars
// between computer-led nations, started as the war planner starts them, all end within five years, by
// their front, by a peace their rules agree or because a side left play.

#include <gtest/gtest.h>

#include <map>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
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

TEST_F(ComputerWarsGameTest, TenComputerWarsOnAGeneratedWorldAllEndWithinFiveYears)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(describedgametestsupport::GeneratedDescription(40, 3, 11),
                            describedgametestsupport::SampleFolder(), 7));
    Game::WarManager* wars = m_Session->GetWarManager();
    const Game::GameList<Game::Nation*> nations = m_Session->GetWorldRegistry()->GetNations();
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
} // namespace computerwarsgametests
