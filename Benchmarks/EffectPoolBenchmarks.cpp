// A steady frame of the map scene with 30 pooled effects playing (each a looping particle entry and a
// timed child, stepped by its per-frame message), and the same frame with a sound group played 100 times
// by the sound settings, each beside the same frame without them: time per frame, with the managed and
// engine bytes allocated per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Benchmarks/UIFrameBench.h"
#include "Game/Data/FloatSettings.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/PooledEffect.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "ScriptingAPI/Core/Transform.h"

namespace
{
// A fixed count spreads any one-off allocation over the same number of frames in all three
// benchmarks, which keeps their bytes per frame comparable.
constexpr int kEffectBenchFrames = 5000;
// The key the effect group is registered under and PlayAt asks for; the two must agree.
constexpr int32_t kBattle = 1;

// The pool, its playing copies and the sound settings a run adds to the scene; gone with the run.
class EffectScene
{
public:
    // With no effects and no sounds this adds nothing, which gives the reference frame.
    EffectScene(int effects, bool sounds)
    {
        if (effects > 0)
        {
            m_Prefabs = VantoEngine::GameObject::New(scriptrt::StringNew("Prefabs"));
            // The template lives under an inactive parent; only the copies returned by PlayAt are
            // stored and stepped.
            m_Prefabs->SetActive(false);
            VantoEngine::GameObject* object = VantoEngine::GameObject::New(scriptrt::StringNew("Battle"));
            object->get_transform()->SetParent(m_Prefabs->get_transform(), false);
            auto* prefab = object->AddComponent<Game::PooledEffect>();
            // The effects have to outlast thousands of frames, since RunEffectFrames fails the run
            // if one has gone idle by the end.
            prefab->loop = true;
            prefab->particleEntries->Add(Game::ParticleEntry::New(nullptr, 0.5f));
            VantoEngine::GameObject* flash = VantoEngine::GameObject::New(scriptrt::StringNew("Flash"));
            flash->get_transform()->SetParent(object->get_transform(), false);
            prefab->timedEntries->Add(Game::TimedEntry::New(flash, 0.2f, 0.4f));
            m_PoolObject = VantoEngine::GameObject::New(scriptrt::StringNew("Map Effects"));
            // Inactive while the component is added and its group list filled, so the pool is
            // activated with its contents in place.
            m_PoolObject->SetActive(false);
            auto* pool = m_PoolObject->AddComponent<Game::EffectPool>();
            pool->pools->Add(Game::EffectGroup::New(kBattle, prefab));
            m_PoolObject->SetActive(true);
            // Called by hand because PlayAt follows at once, before the scene has run a frame with
            // the pool in it.
            pool->Start();
            // A refused effect is left out of the list, so the shortfall shows up in Playing().
            for (int i = 0; i < effects; ++i)
                if (Game::PooledEffect* effect = pool->PlayAt(kBattle, static_cast<float>(i), 0.0f, 0.0f))
                    m_Effects.push_back(effect);
        }
        if (sounds)
        {
            m_Sound = std::make_unique<soundtestsupport::SoundRig>();
            m_Settings = m_Sound->Wake();
            // Made once here, so the timed calls do not count a new string each.
            m_Group = scriptrt::StringNew(soundtestsupport::kClick);
        }
    }
    ~EffectScene()
    {
        // The sound rig goes first, then the pool, then the prefabs its copies came from. Without
        // effects both object pointers are still null, so each passes the IsAlive test before it
        // is destroyed.
        m_Sound.reset();
        for (VantoEngine::GameObject* object : {m_PoolObject, m_Prefabs})
            if (VantoEngine::IsAlive(object))
                VantoEngine::Object::DestroyImmediate(object);
    }
    size_t Playing() const
    {
        size_t playing = 0;
        for (const Game::PooledEffect* effect : m_Effects)
            playing += effect->IsIdle() ? 0 : 1;
        return playing;
    }
    bool HasSound() const { return m_Settings != nullptr; }
    // The extra load of one frame, run through scene.Frame. With zero calls m_Settings is not
    // touched, so it may be null.
    void Work(int soundCalls)
    {
        for (Game::PooledEffect* effect : m_Effects)
            effect->Update();
        for (int i = 0; i < soundCalls; ++i)
            m_Settings->PlaySound(m_Group);
    }

private:
    VantoEngine::GameObject* m_Prefabs = nullptr;
    VantoEngine::GameObject* m_PoolObject = nullptr;
    std::vector<Game::PooledEffect*> m_Effects;
    std::unique_ptr<soundtestsupport::SoundRig> m_Sound;
    Game::FloatSettings* m_Settings = nullptr;
    scriptrt::String* m_Group = nullptr;
};

void RunEffectFrames(benchmark::State& state, int effects, int soundCalls)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    UIFrameBenchScene scene(UIFrameBenchOptions{});
    {
        // The inner block destroys the added objects while the scene and the engine still exist.
        EffectScene added(effects, soundCalls > 0);
        // Checked before timing, since a run with missing effects or no sound would report a frame
        // that is too cheap.
        if (added.Playing() != static_cast<size_t>(effects) || (soundCalls > 0 && !added.HasSound()))
        {
            state.SkipWithError("the effects or the sound settings did not start");
            return;
        }
        const auto work = [&added, soundCalls] { added.Work(soundCalls); };
        // The warm-up does the same work as the timed frames, so buffers that grow on first use
        // are left out of the byte counters.
        for (int i = 0; i < kUIFrameBenchWarmFrames; ++i)
            scene.Frame(engine, work);
        // Both totals only grow, so the difference counts memory that was freed again as well.
        // 10000 bytes over 5000 frames reads as 2 bytes per frame.
        const uint64_t engineBefore = EngineBytesAllocated();
        const uint64_t managedBefore = GC_get_total_bytes();
        for (auto _ : state)
            scene.Frame(engine, work);
        const double frames = static_cast<double>(state.iterations());
        state.counters["engine_bytes_per_frame"] = static_cast<double>(EngineBytesAllocated() - engineBefore) / frames;
        state.counters["managed_bytes_per_frame"] = static_cast<double>(GC_get_total_bytes() - managedBefore) / frames;
        // An effect that went idle midway would have made the later frames cheaper, so the result
        // is rejected.
        if (added.Playing() != static_cast<size_t>(effects))
            state.SkipWithError("an effect stopped while timed");
    }
}

void BM_FrameWith30PooledEffects(benchmark::State& state)
{
    RunEffectFrames(state, 30, 0);
}
BENCHMARK(BM_FrameWith30PooledEffects)->Iterations(kEffectBenchFrames)->Unit(benchmark::kMicrosecond);

void BM_FrameWith100GroupSounds(benchmark::State& state)
{
    // A call count above zero also makes RunEffectFrames build the sound rig.
    RunEffectFrames(state, 0, 100);
}
BENCHMARK(BM_FrameWith100GroupSounds)->Iterations(kEffectBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: the same frames of the same scene without effects or sounds.
void BM_FrameWithoutEffectsReference(benchmark::State& state)
{
    RunEffectFrames(state, 0, 0);
}
BENCHMARK(BM_FrameWithoutEffectsReference)->Iterations(kEffectBenchFrames)->Unit(benchmark::kMicrosecond);
} // namespace
