// The units' capacity of every nation of the sample from the first moment of play: the new game's start
// computes what each nation's daily step computes, so that day 0 shows the figure day 1 keeps; a game
// saved on day 0 and loaded shows it too.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"

namespace startcapacitytests
{
class StartCapacityTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // Each live nation's capacity, by index.
    std::map<int32_t, int32_t> Capacities() const
    {
        std::map<int32_t, int32_t> capacities;
        for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
            if (Game::Nation::IsAlive(nation) && nation->GetModuleHost()->GetMainState() != nullptr)
                capacities[nation->GetIndex()] = nation->GetModuleHost()->GetMainState()->GetCapacity();
        return capacities;
    }
};

TEST_F(StartCapacityTest, EveryNationsCapacityIsDueOnDayZeroAndAfterALoadOfDayZero)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    ASSERT_EQ(0, m_Session->GetClock()->GetDay());
    const std::map<int32_t, int32_t> start = Capacities();
    ASSERT_GE(start.size(), 2u);
    for (const auto& [index, capacity] : start)
        EXPECT_GT(capacity, 0) << "nation " << index << " on day 0";

    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    EXPECT_EQ(start, Capacities()) << "a load of day 0 shows the same figures";

    // The daily step computes the same base from the same state: nothing on the first day moves it.
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (Game::Nation::IsAlive(nation))
            if (Game::MainStateModule* state = nation->GetModuleHost()->GetMainState())
            {
                const int32_t before = state->GetCapacity();
                state->RecomputeBase();
                EXPECT_EQ(before, state->GetCapacity()) << "nation " << nation->GetIndex();
            }
}
} // namespace startcapacitytests
