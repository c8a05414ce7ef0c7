// The audio sources' 3D update: 100 playing 3D sources on game objects, each frame pushing position,
// velocity, spatial blend, spread, pan, reverb send and Doppler pitch into its channel and answering
// the kit's rolloff with its logarithmic attenuation, against a plain loop evaluating the same
// logarithmic rolloff (and distance) for 100 positions. A third case runs the sources' attenuation
// alone, the same work as the loop. One iteration is one frame of all 100 sources.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Shims/AudioKit/SoundBank.h"
#include "Shims/AudioKit/System.h"
#include "Testing/TemporaryFolder.h"
#include "Tools/Serialize/AudioManagerWriter.h"

namespace
{
constexpr int kBenchSources = 100;

// Lays the sources out in a grid of ten columns, 3 units apart in x from -15 to 12, and ten rows,
// 4 units apart in z from 2 to 38. Source 23 sits at (-6, 1, 10). The integer division i / 10
// picks the row.
Vector3f BenchPosition(int i)
{
    return Vector3f(float(i % 10) * 3.0f - 15.0f, 1.0f, float(i / 10) * 4.0f + 2.0f);
}

// Stands in for a real listener component: the manager has one to work with, while the empty
// overrides add no work of their own.
class BenchListener final : public AudioListenerMember
{
public:
    void FixedUpdateListener() override {}
    void UpdateListener() override {}
    void ApplyFilters() override {}
    void Cleanup() override {}
};

// The audio manager over the manual kit, one looping clip and the sources playing it.
class AudioSourceBenchWorld
{
public:
    // The order matters: thread identity and type registration come before any object is produced,
    // the manager is in place before the clip and the sources, and the clip is loaded before a
    // source plays it.
    AudioSourceBenchWorld()
    {
        CurrentThread::SetMainThreadID(CurrentThread::GetID());
        EnsureAllTypesInitialized();
        EnsureGameObjectClassesInitialized();
        // The dispatch outlives a single world. The benchmark library may call a case several
        // times while it searches for an iteration count, so it may already exist.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        // Chosen before the manager is created and awakened, so that its system renders on demand
        // and no mixing thread disturbs the timing. The destructor puts the threaded mode back.
        audiokit::SetDefaultRenderMode(audiokit::RenderMode::kManual);
        m_Manager =
            static_cast<AudioManager*>(Object::Produce(&TypeOf::AudioManager, 0, kMemTest, kCreateObjectDefault));
        // Published in the manager table ahead of loading, so code that looks the manager up by
        // index finds this one.
        SetManagerByIndex(ManagerContext::kAudioManager, m_Manager);
        AudioManagerRecord record;
        // More real voices than the 100 sources, which leaves room for all of them to play at
        // once.
        record.realVoiceCount = 128;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAudioManager(record, false, bytes);
        MemoryCacheReader cache(bytes);
        StreamReader reader(0, kMemTest);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        m_Manager->TransferRead(reader);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Manager->AddListener(m_Listener);

        m_Ready = m_Folder.Create("vanto-audio-source-bench");
        m_Clip = static_cast<AudioClip*>(Object::Produce(&TypeOf::AudioClip, 0, kMemTest, kCreateObjectDefault));
        AudioClip::Description description;
        // Frequency, channel count and length must agree with the bank that WriteClip stores:
        // 48000 mono samples at 48000 Hz make 1.0 second.
        description.frequency = 48000;
        description.channels = 1;
        description.length = 1.0f;
        description.resource = WriteClip(m_Folder.GetPath() + "/loop.snd");
        m_Clip->SetDescription(description);
        m_Clip->AwakeFromLoad(kDefaultAwakeFromLoad);
        for (int i = 0; i < kBenchSources; ++i)
        {
            GameObject& gameObject = CreateGameObject("Source", {"Transform"});
            gameObject.QueryTransform()->SetPosition(BenchPosition(i));
            auto* source = static_cast<AudioSource*>(
                AddComponentInternal(gameObject, TypeOf::AudioSource.persistentTypeID, nullptr));
            source->SetAudioClip(m_Clip);
            // A blend of 1 makes the source fully 3D, so distance matters to it.
            source->SetSpatialBlend(1.0f);
            // The clip lasts one second; looping keeps the source playing however long the
            // measurement runs.
            source->SetLoop(true);
            source->Play(0);
            m_Sources.push_back(source);
            m_GameObjects.push_back(&gameObject);
        }
        m_Manager->Update();
    }

    // Unwinds from user to used: the game objects take their sources with them, then the clip
    // those sources played goes, then the listener and the manager. The temporary folder is a
    // member, so it is cleaned up after this body has finished.
    ~AudioSourceBenchWorld()
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        DestroyAndFreeObject(m_Clip);
        // The listener is a plain member that outlives the manager by a moment, so its node must
        // leave the manager's list first.
        m_Listener.m_ListenerNode.Unlink();
        // Clears the table entry before the object goes, so that a lookup cannot return a freed
        // manager.
        SetManagerByIndex(ManagerContext::kAudioManager, nullptr);
        DestroyAndFreeObject(m_Manager);
        audiokit::SetDefaultRenderMode(audiokit::RenderMode::kThreaded);
    }

    // Guards against timing idle sources, which could skip the work and look fast. It is false as
    // well when the temporary folder could not be created.
    bool AllPlaying() const
    {
        return m_Ready &&
               std::all_of(m_Sources.begin(), m_Sources.end(), [](const AudioSource* s) { return s->IsPlaying(); });
    }

    // Non-owning: the sources are components and end with the game objects in m_GameObjects.
    std::vector<AudioSource*> m_Sources;

private:
    // Writes a one-second bank of constant 0.25 samples to disk and returns the reference the clip
    // loads it through. The size is that of the whole bank file, not of the sample data inside it.
    static StreamedResource WriteClip(const std::string& path)
    {
        std::vector<float> samples(48000, 0.25f);
        std::vector<uint8_t> bytes(samples.size() * sizeof(float));
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        const std::vector<uint8_t> bank =
            audiokit::WriteSoundBank({{audiokit::kFormatPCMFloat, 1, 48000, 48000, std::move(bytes)}});
        if (FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(bank.data(), 1, bank.size(), file);
            std::fclose(file);
        }
        StreamedResource resource;
        resource.m_Source = path.c_str();
        resource.m_Size = bank.size();
        return resource;
    }

    // Produced in the constructor and freed by the destructor, as is m_Clip.
    AudioManager* m_Manager = nullptr;
    bool m_Ready = false;
    BenchListener m_Listener;
    TemporaryFolder m_Folder;
    AudioClip* m_Clip = nullptr;
    std::vector<GameObject*> m_GameObjects;
};

void BM_AudioSource3DUpdate100Sources(benchmark::State& state)
{
    // Building the world happens outside the timed loop, so object creation and file writing do
    // not count.
    AudioSourceBenchWorld world;
    if (!world.AllPlaying())
    {
        state.SkipWithError("the sources do not play");
        return;
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (AudioSource* source : world.m_Sources)
        {
            source->UpdateChannels();
            // Summing the results and passing the sum to DoNotOptimize keeps the attenuation calls
            // from being discarded.
            sum += source->ComputeAttenuation();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AudioSource3DUpdate100Sources)->Unit(benchmark::kMicrosecond);

// Leaves out UpdateChannels, so the gap between this case and the full update is roughly the cost
// of pushing state into the channels.
void BM_AudioSourceAttenuation100Sources(benchmark::State& state)
{
    AudioSourceBenchWorld world;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const AudioSource* source : world.m_Sources)
            sum += source->ComputeAttenuation();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AudioSourceAttenuation100Sources)->Unit(benchmark::kMicrosecond);

// The loop a user would write: distance to the listener and minDistance / distance, clamped.
void BM_PlainLogarithmicRolloff100Positions(benchmark::State& state)
{
    std::vector<Vector3f> positions;
    for (int i = 0; i < kBenchSources; ++i)
        positions.push_back(BenchPosition(i));
    // The listener sits at the origin. The nearest grid point, (0, 1, 2), is about 2.236 away,
    // beyond minDistance, so no source here reaches full volume.
    const Vector3f listener = Vector3f::zero;
    const float minDistance = 1.0f;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Vector3f& position : positions)
        {
            const float distance = Magnitude(position - listener);
            // The small floor avoids dividing by zero when a position coincides with the listener,
            // and the clamp caps anything closer than minDistance at 1. For position 5 the result
            // is 1 / 2.236, about 0.447; a distance of 0.5 would give 2 and be clamped to 1.
            sum += std::clamp(minDistance / std::max(distance, 1e-6f), 0.0f, 1.0f);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLogarithmicRolloff100Positions)->Unit(benchmark::kMicrosecond);
} // namespace
