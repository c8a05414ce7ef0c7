// The map's effect pool: busy instances make new copies and ended ones are reused, a playing effect is
// not restarted, the sound waits at least a frame step, a looping timed entry draws new times each cycle
// from the pool's own generator (the game's never moves), releases of effects no group lists do nothing,
// and the decorations option switches the view options' and the zoom switch's renderers, but stores only
// in the plain-map mode; the touch player's first read of the terrain detail.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/MapViewOptions.h"
#include "Game/Rules/Map/PooledEffect.h"
#include "Game/Rules/Map/ZoomRendererSwitch.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/LogCapture.h"

namespace effectpooltests
{
using Game::EffectPool;
using Game::PooledEffect;

// Builds a pool with one group, id 7, from hand-made prefabs and steps its effects by hand, so
// that time moves only when a test says so. The four preference keys are deleted before and after
// each test, because stored options would otherwise carry over into the next one. Objects passed
// to Keep are the fixture's to destroy.
class EffectPoolTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr int32_t kBattle = 7;
    static constexpr const char* kKeys[] = {Game::Keys::kTerrainDetailKey, Game::Keys::kDecorationsKey,
                                            Game::Keys::kDepthEffectKey, Game::Keys::kShadowsKey};

    void SetUp() override
    {
        ScreenTest::SetUp();
        Forget();
    }
    void TearDown() override
    {
        DestroyMade();
        Forget();
        ScreenTest::TearDown();
    }
    static void Forget()
    {
        for (const char* key : kKeys)
            VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(key));
    }
    // The default of -1 tells an absent key from a stored 0 or 1.
    static int32_t Stored(const char* key) { return VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(key), -1); }

    // A prefab (asleep, as a scene's prefabs are) with a particle entry of 0.5 s and a timed entry of a 0.2 s
    // delay and a 0.4 s duration.
    PooledEffect* Prefab(bool loop = false)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Prefabs")));
        // Only the holder is switched off; the prefab object itself stays active, so a copy of it
        // placed under the active pool is awake.
        holder->SetActive(false);
        VantoEngine::GameObject* object = VantoEngine::GameObject::New(scriptrt::StringNew("Battle"));
        object->get_transform()->SetParent(holder->get_transform(), false);
        auto* effect = object->AddComponent<PooledEffect>();
        effect->loop = loop;
        effect->particleEntries->Add(Game::ParticleEntry::New(nullptr, 0.5f));
        VantoEngine::GameObject* flash = VantoEngine::GameObject::New(scriptrt::StringNew("Flash"));
        flash->get_transform()->SetParent(object->get_transform(), false);
        effect->timedEntries->Add(Game::TimedEntry::New(flash, 0.2f, 0.4f));
        return effect;
    }
    // The holder sleeps while the component and its group are added, so the pool wakes with the
    // group already in place. Start is then called directly, which sets the instance and looks for
    // a terrain before the test goes on. A null prefab is allowed and gives a group that cannot
    // make copies.
    EffectPool* Pool(PooledEffect* prefab)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Map Effects")));
        holder->SetActive(false);
        auto* pool = holder->AddComponent<EffectPool>();
        pool->pools->Add(Game::EffectGroup::New(kBattle, prefab));
        holder->SetActive(true);
        pool->Start();
        return pool;
    }
    // Counts the copies of the first group, the only one that Pool adds. Idle copies count too, so
    // an unchanged number after a PlayAt means that a copy was reused.
    static int32_t Instances(const EffectPool& pool) { return (*pool.pools)[0]->instances->Count(); }
    // Advances the effect by count times seconds in separate steps, for example 3 steps of 0.1 s
    // for 0.3 s, as frames would.
    static void Steps(PooledEffect* effect, int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            effect->Step(seconds);
    }
};

TEST_F(EffectPoolTest, BusyInstancesMakeANewCopyAndAnEndedOneIsReused)
{
    EffectPool* pool = Pool(Prefab());
    PooledEffect* first = pool->PlayAt(kBattle, 1.0f, 2.0f, 3.0f);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(2, first->activeCount) << "both entries run";
    EXPECT_EQ(kBattle, first->groupId);
    EXPECT_EQ(pool->get_transform(), first->get_transform()->get_parent());
    EXPECT_FLOAT_EQ(2.0f, first->get_transform()->get_position().y);
    PooledEffect* second = pool->PlayAt(kBattle, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(first, second) << "the first is busy";
    EXPECT_EQ(2, Instances(*pool));
    // Two steps bring the first effect to 0.2 s, before either entry can end. The six further
    // steps bring it to 0.8 s, past the particles' 0.5 s and past the latest end of the timed
    // entry, 0.25 s of delay plus 0.5 s of duration.
    Steps(first, 2);
    EXPECT_FALSE(first->IsIdle()) << "the particles run 0.5 s, the timed entry up to 0.75 s";
    Steps(first, 6);
    EXPECT_TRUE(first->IsIdle()) << "both entries ended";
    EXPECT_EQ(first, pool->PlayAt(kBattle, 5.0f, 0.0f, 0.0f)) << "ended: reused";
    EXPECT_EQ(2, Instances(*pool));
    EXPECT_FLOAT_EQ(5.0f, first->get_transform()->get_position().x);
    // An id without a group is turned away before any copy is made.
    EXPECT_EQ(nullptr, pool->PlayAt(99, 0.0f, 0.0f, 0.0f)) << "no such group";
}

TEST_F(EffectPoolTest, AGroupWithoutPrefabOrFreeInstanceLogsAndPlaysNothing)
{
    // With neither a prefab nor an earlier copy, PlayAt runs through both of its sources and
    // reaches the logged error.
    EffectPool* pool = Pool(nullptr);
    LogCapture log;
    EXPECT_EQ(nullptr, pool->PlayAt(kBattle, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(1u, log.CountOf("EffectPool: effect 7 has no prefab and no free instance"));
}

TEST_F(EffectPoolTest, PlayingAPlayingEffectChangesNothingAndStopEndsEveryEntry)
{
    EffectPool* pool = Pool(Prefab());
    PooledEffect* effect = pool->PlayAt(kBattle, 0.0f, 0.0f, 0.0f);
    // After 0.3 s both entries still run: the particles last 0.5 s, and the timed entry ends at
    // 0.45 s at the earliest (0.15 s plus 0.3 s).
    Steps(effect, 3);
    const Game::TimedEntry* timed = (*effect->timedEntries)[0];
    // The end time is drawn when the entry starts, so an unchanged value after the second Play
    // shows that no new start took place.
    const float end = timed->endTime;
    effect->Play();
    EXPECT_EQ(2, effect->activeCount);
    EXPECT_FLOAT_EQ(0.3f, (*effect->particleEntries)[0]->elapsed) << "not started again";
    EXPECT_EQ(end, timed->endTime);
    effect->Stop();
    // Idleness is checked together with each entry's own flag, so that a count falling to zero
    // while an entry still ran would be noticed.
    EXPECT_TRUE(effect->IsIdle());
    EXPECT_FALSE((*effect->particleEntries)[0]->running);
    EXPECT_FALSE(timed->running);
}

TEST_F(EffectPoolTest, ASoundDelayOfZeroStillWaitsOneFrameStep)
{
    soundtestsupport::SoundRig sounds;
    sounds.Wake();
    PooledEffect* prefab = Prefab();
    // The sound is put on the prefab before the pool copies it, so the played instance has its own
    // source and delay.
    prefab->sound = prefab->get_gameObject()->AddComponent<VantoEngine::AudioSource>();
    prefab->soundDelay = 0.0f;
    EffectPool* pool = Pool(prefab);
    PooledEffect* effect = pool->PlayAt(kBattle, 0.0f, 0.0f, 0.0f);
    // The delay of 0 is raised to the shortest delay when the effect starts.
    EXPECT_FLOAT_EQ(PooledEffect::kShortestSoundDelay, effect->soundCountdown);
    // A step of 0.004 s is shorter than that delay, so the countdown stays above zero; the next
    // step brings the total to 0.014 s, which uses it up. The value -1 then means that no sound is
    // waiting.
    effect->Step(0.004f);
    EXPECT_GT(effect->soundCountdown, 0.0f) << "still waiting";
    effect->Step(0.01f);
    EXPECT_FLOAT_EQ(-1.0f, effect->soundCountdown) << "played";
}

TEST_F(EffectPoolTest, ALoopingTimedEntryRestartsWithNewTimesFromThePoolsGeneratorNeverTheGames)
{
    // Two pools alike draw alike: the times are the pools' own, seeded, not the game's.
    std::vector<float> cycles[2];
    for (std::vector<float>& times : cycles)
    {
        // The game's generator is put in a known state and saved, so that a single draw from it
        // during the round would show in the comparison of the bytes at the end.
        VantoEngine::Random::InitState(42);
        const VantoEngine::Random::State before = VantoEngine::Random::get_state();
        // A new pool in each round begins from the same fixed seeds, which is why both rounds have
        // to give equal lists.
        EffectPool* pool = Pool(Prefab(true));
        PooledEffect* effect = pool->PlayAt(kBattle, 0.0f, 0.0f, 0.0f);
        const Game::TimedEntry* timed = (*effect->timedEntries)[0];
        for (int cycle = 0; cycle < 4; ++cycle)
        {
            // Two values are stored for each cycle, so indexes 0 and 2 are the trigger times of
            // the first and second cycles.
            times.push_back(timed->triggerTime);
            times.push_back(timed->endTime);
            // Delay and duration each vary by a quarter either way: 0.2 s gives 0.15 to 0.25 s,
            // and 0.4 s gives 0.3 to 0.5 s. The duration is a difference of two floats, so its
            // bounds allow a little for rounding.
            EXPECT_GE(timed->triggerTime, 0.2f * 0.75f);
            EXPECT_LE(timed->triggerTime, 0.2f * 1.25f);
            EXPECT_GE(timed->endTime - timed->triggerTime, 0.4f * 0.75f - 1e-6f);
            EXPECT_LE(timed->endTime - timed->triggerTime, 0.4f * 1.25f + 1e-6f);
            // Past the end: the step that crosses it starts the next cycle, its elapsed time from 0.
            const float end = timed->endTime;
            // The end was copied beforehand because the restart draws a new one, which the loop
            // would otherwise compare against.
            float stepped = 0.0f;
            while (stepped <= end)
            {
                effect->Step(0.05f);
                stepped += 0.05f;
            }
            EXPECT_TRUE(timed->running) << "looping: started again";
            EXPECT_LT(timed->elapsed, 0.05f + 1e-6f);
        }
        EXPECT_EQ(2, effect->activeCount) << "a looping effect does not end by itself";
        const VantoEngine::Random::State after = VantoEngine::Random::get_state();
        EXPECT_EQ(0, std::memcmp(&before, &after, sizeof(before))) << "the game's generator is untouched";
        // The first round's objects go before the second pool is made, so the rounds do not share
        // a scene.
        DestroyMade();
    }
    EXPECT_EQ(cycles[0], cycles[1]);
    EXPECT_NE(cycles[0][0], cycles[0][2]) << "each cycle draws new times";
}

TEST_F(EffectPoolTest, ReleasingAnEffectItsGroupDoesNotListDoesNothing)
{
    EffectPool* pool = Pool(Prefab());
    PooledEffect* listed = pool->PlayAt(kBattle, 0.0f, 0.0f, 0.0f);
    // The stranger comes from the same prefab and gets the same group id, so absence from the
    // group's list is all that sets it apart from the listed effect.
    PooledEffect* stranger = VantoEngine::Object::Instantiate<PooledEffect>((*pool->pools)[0]->prefab);
    Keep(stranger->get_gameObject());
    stranger->groupId = kBattle;
    stranger->Play();
    pool->Release(stranger);
    // Both entries of the stranger still run, so a matching id alone did not stop it.
    EXPECT_EQ(2, stranger->activeCount);
    pool->Release(listed);
    EXPECT_TRUE(listed->IsIdle());
    pool->Release(nullptr);
    // The released effect is idle and is therefore the copy played again here. That gives StopAll
    // a running effect to stop, without which the last check would hold anyway.
    pool->PlayAt(kBattle, 0.0f, 0.0f, 0.0f);
    pool->StopAll();
    EXPECT_TRUE(listed->IsIdle());
}

TEST_F(EffectPoolTest, OnTouchTheFirstTerrainDetailReadStoresOneButAnswersZeroAndApplyingStoresZero)
{
    Session(false);
    EXPECT_EQ(0, EffectPool::GetTerrainDetail());
    EXPECT_EQ(1, Stored(Game::Keys::kTerrainDetailKey));
    // The key has to be absent again, or the second part would read the 1 just stored instead of
    // taking the path of a first read.
    Forget();
    EffectPool::ApplyDisplayOptions();
    EXPECT_EQ(0, Stored(Game::Keys::kTerrainDetailKey));
    EXPECT_EQ(1, Stored(Game::Keys::kDecorationsKey)) << "the phone player keeps its decorations";
}

TEST_F(EffectPoolTest, TheDecorationsSwitchBothRendererSetsAndOnlyStoreInThePlainMapMode)
{
    // Without touch input the view options' renderers follow the option too, so both sets can be
    // checked together.
    Session(true);
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Decorations")));
    // Both holders sleep until their renderers and components are in place, so that whatever a
    // component does on waking finds its renderer already below it.
    holder->SetActive(false);
    auto* first = VantoEngine::GameObject::New(scriptrt::StringNew("Trees"));
    first->get_transform()->SetParent(holder->get_transform(), false);
    VantoEngine::Renderer* trees = first->AddComponent<VantoEngine::MeshRenderer>();
    auto* options = holder->AddComponent<Game::MapViewOptions>();
    VantoEngine::GameObject* other = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Lights")));
    other->SetActive(false);
    auto* second = VantoEngine::GameObject::New(scriptrt::StringNew("Lamp"));
    second->get_transform()->SetParent(other->get_transform(), false);
    VantoEngine::Renderer* lamp = second->AddComponent<VantoEngine::MeshRenderer>();
    auto* zoomSwitch = other->AddComponent<Game::ZoomRendererSwitch>();
    holder->SetActive(true);
    other->SetActive(true);

    EffectPool::SetDecorations(1, true);
    EXPECT_TRUE(trees->get_enabled());
    EXPECT_TRUE(lamp->get_enabled());
    // This also prepares the plain-map part: with the renderers off, a later 1 that was applied by
    // mistake would show.
    EffectPool::SetDecorations(0, true);
    EXPECT_FALSE(trees->get_enabled());
    EXPECT_FALSE(lamp->get_enabled());
    EXPECT_FALSE(options->zoomSwitching);
    EXPECT_FALSE(zoomSwitch->zoomSwitching);
    EXPECT_EQ(0, Stored(Game::Keys::kDecorationsKey));

    VantoEngine::GameObject* display = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Display")));
    auto* settings = display->AddComponent<Game::DisplaySettings>();
    settings->SetPlainMapMode(true);
    EffectPool::SetDecorations(1, true);
    EXPECT_EQ(1, Stored(Game::Keys::kDecorationsKey)) << "stored";
    EXPECT_FALSE(trees->get_enabled()) << "but nothing changes on screen";
    EXPECT_FALSE(lamp->get_enabled());
    // The 1 stored during the plain-map mode takes effect now, without another call of
    // SetDecorations.
    settings->SetPlainMapMode(false);
    EXPECT_TRUE(trees->get_enabled()) << "applied on leaving";
    EXPECT_TRUE(lamp->get_enabled());
}
} // namespace effectpooltests
