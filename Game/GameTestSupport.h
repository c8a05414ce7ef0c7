#pragma once

// Game tests against the engine, as the player runs the game: the scripting manager opens the API and
// "Game.dll" (linked into the test program), the engine's natives are bound, and the engine's global
// generator is seeded before anything draws, so that a test's draws repeat.

#include <cstdint>

#include "Game/Model/Nations/Nation.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace gametestsupport
{
// The seed the game tests run with unless a test seeds again.
constexpr int32_t kGameTestSeed = 5;

// Seeds the engine's global generator, as `vanto --seed N` does before the first scene.
inline void SeedEngineRandom(int32_t seed)
{
    VantoEngine::Random::InitState(seed);
}

class GameEngineTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    GameEngineTest() : ScriptingApiEngineTest("Game.dll") {}

    void SetUp() override
    {
        ScriptingApiEngineTest::SetUp();
        SeedEngineRandom(kGameTestSeed);
    }

    // A live nation on its own game object.
    Game::Nation* MakeNation(const char* name = "Nation")
    {
        NovaBehaviour& native = MakeBehaviour(Game::Nation::StaticClass(), name);
        return static_cast<Game::Nation*>(native.GetInstance());
    }
};
} // namespace gametestsupport
