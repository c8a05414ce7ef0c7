// The map's effect pool draws from its own generator: the sample played into its wars, whose war actions
// play their map effect through the pool, hashes day by day as the same game played without a pool.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/PooledEffect.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace sampleeffectpooldayhashtests
{
class SampleEffectPoolDayHashTest : public describedgametestsupport::DescribedGameTest
{
protected:
    struct Played
    {
        std::vector<uint64_t> hashes; // whole and saved state, day by day
        int32_t effects = 0;          // copies the pool made
        int32_t played = 0;           // effects the war actions played
    };

    // The session's hook, counted on its way.
    static inline void (*s_Played)(int32_t, const VantoEngine::Vector3&) = nullptr;
    static inline int32_t s_Calls = 0;
    static void CountedPlay(int32_t id, const VantoEngine::Vector3& position)
    {
        ++s_Calls;
        s_Played(id, position);
    }

    // A pool for the war actions' effect, its prefab a looping effect with a particle entry and a timed
    // child, so that every copy draws times as it plays.
    Game::EffectPool* AddPool()
    {
        VantoEngine::GameObject* prefabs = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Prefabs")));
        prefabs->SetActive(false);
        VantoEngine::GameObject* object = VantoEngine::GameObject::New(scriptrt::StringNew("Battle"));
        object->get_transform()->SetParent(prefabs->get_transform(), false);
        auto* effect = object->AddComponent<Game::PooledEffect>();
        effect->loop = true;
        effect->particleEntries->Add(Game::ParticleEntry::New(nullptr, 0.5f));
        VantoEngine::GameObject* flash = VantoEngine::GameObject::New(scriptrt::StringNew("Flash"));
        flash->get_transform()->SetParent(object->get_transform(), false);
        effect->timedEntries->Add(Game::TimedEntry::New(flash, 0.2f, 0.4f));
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Map Effects")));
        holder->SetActive(false);
        auto* pool = holder->AddComponent<Game::EffectPool>();
        pool->pools->Add(Game::EffectGroup::New(Game::WarAction::kMapEffectId, effect));
        holder->SetActive(true);
        pool->Start();
        return pool;
    }

    // Each war's attacker starts the first war action it can, as its player would from the action ring.
    void StartWarActions()
    {
        for (Game::War* war : m_Session->GetWarManager()->GetWars())
        {
            Game::ArmyModule* army =
                war != nullptr ? Game::ArmyModule::Of(war->GetAttacker()->GetKind24Module()) : nullptr;
            Game::WarActionState* state = army != nullptr ? army->GetWarState(war) : nullptr;
            for (size_t i = 0; state != nullptr && i < state->GetActions().size() && army->CanStartAction(); ++i)
                state->GetActions()[i]->TryExecute();
        }
    }

    Played Play(bool withPool)
    {
        constexpr int32_t kSeed = 7;
        constexpr int32_t kDays = 720;
        Played played;
        if (StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), kSeed) !=
            "")
        {
            ADD_FAILURE() << "the sample did not start";
            return played;
        }
        Game::EffectPool* pool = withPool ? AddPool() : nullptr;
        s_Played = Game::WarAction::Hooks.playMapEffect;
        s_Calls = 0;
        if (s_Played != nullptr)
            Game::WarAction::Hooks.playMapEffect = &CountedPlay;
        for (int32_t day = 0; day <= kDays; ++day)
        {
            if (day > 0)
            {
                Frame();
                PlayDays(1);
                StartWarActions();
            }
            played.hashes.push_back(Hash());
            played.hashes.push_back(Game::DayDriver::ComputeSavedStateHash(*m_Session));
        }
        if (s_Played != nullptr)
            Game::WarAction::Hooks.playMapEffect = s_Played;
        played.played = s_Calls;
        if (pool != nullptr)
            played.effects = (*pool->pools)[0]->instances->Count();
        StopGame();
        for (VantoEngine::GameObject* made : m_Made)
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
        m_Made.clear();
        return played;
    }

private:
    VantoEngine::GameObject* Keep(VantoEngine::GameObject* object)
    {
        m_Made.push_back(object);
        return object;
    }

    std::vector<VantoEngine::GameObject*> m_Made;
};

TEST_F(SampleEffectPoolDayHashTest, WarActionsPlayingTheirEffectThroughAPoolMoveNoDay)
{
    LogCapture quiet;
    const Played without = Play(false);
    const Played with = Play(true);
    ASSERT_GT(with.played, 0) << "no war action was resolved in the played days";
    EXPECT_EQ(without.played, with.played);
    ASSERT_GT(with.effects, 0) << "no war action played its effect: the pool was not put to the test";
    ASSERT_EQ(without.hashes.size(), with.hashes.size());
    for (size_t i = 0; i < without.hashes.size(); ++i)
        ASSERT_EQ(without.hashes[i], with.hashes[i])
            << (i % 2 == 0 ? "the whole" : "the saved") << " state on day " << i / 2;
}
} // namespace sampleeffectpooldayhashtests
