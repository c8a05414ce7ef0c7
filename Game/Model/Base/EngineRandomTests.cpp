// The game draws only from the engine's generator; seeding it makes a run's draws repeat.

#include <gtest/gtest.h>

#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/StateHash.h"

namespace enginerandomtests
{
// Alternates integer and float draws so that both kinds are compared; a float is scaled to a whole
// number first, 0.25 giving 250000.
std::vector<int32_t> FirstDraws(int32_t seed)
{
    gametestsupport::SeedEngineRandom(seed);
    std::vector<int32_t> draws;
    draws.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        draws.push_back(i % 2 == 0 ? VantoEngine::Random::Range(0, 1000000)
                                   : static_cast<int32_t>(VantoEngine::Random::get_value() * 1e6f));
    return draws;
}

class EngineRandomTest : public gametestsupport::GameEngineTest
{
};

TEST_F(EngineRandomTest, SameSeedGivesTheSameFirstTenThousandDrawsAndAnotherSeedDiffers)
{
    // FirstDraws seeds again on each call, so the second run starts from the seed and not where
    // the first one stopped.
    const std::vector<int32_t> first = FirstDraws(5);
    EXPECT_EQ(first, FirstDraws(5));
    EXPECT_NE(first, FirstDraws(6));
}

TEST_F(EngineRandomTest, StateCanBeKeptAndPutBackAndTheHashFollowsIt)
{
    gametestsupport::SeedEngineRandom(5);
    // Kept before the draw, so that putting it back must bring the same draw again.
    const VantoEngine::Random::State kept = VantoEngine::Random::get_state();
    Game::StateHash before;
    before.AddGeneratorState();
    const float draw = VantoEngine::Random::get_value();
    Game::StateHash after;
    after.AddGeneratorState();
    EXPECT_NE(before.Value(), after.Value());

    VantoEngine::Random::set_state(kept);
    Game::StateHash again;
    again.AddGeneratorState();
    // The hash is compared before the next draw, because get_value moves the state on.
    EXPECT_EQ(before.Value(), again.Value());
    EXPECT_EQ(draw, VantoEngine::Random::get_value());
}
} // namespace enginerandomtests
