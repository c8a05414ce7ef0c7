#pragma once

// Clips and sources on game objects over the manually rendered kit at 44.1 kHz, so that a clip of
// that rate plays sample-exactly: every output sample tells which clip sample it came from.
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/TestData/SoundCoreTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

namespace audiotests
{
inline constexpr int kClipRate = 44100;

// The active listener as the sources read it; the kit's own listener stays at the origin.
class StillListener final : public AudioListenerMember
{
public:
    void FixedUpdateListener() override {}
    void UpdateListener() override {}
    void ApplyFilters() override {}
    void Cleanup() override {}
};

class AudioSourceTest : public SoundCoreTest
{
protected:
    void SetUp() override
    {
        SoundCoreTest::SetUp();
        AudioManagerRecord record;
        record.sampleRate = kClipRate;
        record.rolloffScale = RolloffScale();
        Load(record);
        ASSERT_EQ(kClipRate, GetAudioHostState().sampleRate);
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        AudioSource::InitializeClass();
        AudioListener::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Manager->AddListener(m_Listener);
    }

    void TearDown() override
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
        {
            if (Object* object = FindObjectInRegistry(m_Objects[i]))
            {
                if (auto* gameObject = dynamic_cast<GameObject*>(object))
                    DestroyGameObjectHierarchy(*gameObject);
                else
                    DestroyAndFreeObject(object);
            }
        }
        m_Listener.m_ListenerNode.Unlink();
        GetMessageHandler().Cleanup();
        SoundCoreTest::TearDown();
    }

    virtual float RolloffScale() const { return 1.0f; }

    // A mono clip of `seconds` of the ramp at 44.1 kHz, loaded as a scene's clip is.
    AudioClip& MakeClip(float seconds = 1.0f, const char* name = "ramp.snd")
    {
        return MakeMonoClip(SoundCoreRamp(int(seconds * float(kClipRate))), seconds, name);
    }

    // A mono clip holding `value` in every sample.
    AudioClip& MakeConstantClip(float value, float seconds = 1.0f, const char* name = "constant.snd")
    {
        return MakeMonoClip(std::vector<float>(size_t(seconds * float(kClipRate)), value), seconds, name);
    }

    // A mono 44.1 kHz float clip of the samples, loaded as a scene's clip is.
    AudioClip& MakeMonoClip(const std::vector<float>& samples, float seconds, const char* name)
    {
        std::vector<uint8_t> bytes(samples.size() * sizeof(float));
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        const std::vector<uint8_t> bank = audiokit::WriteSoundBank(
            {{audiokit::kFormatPCMFloat, 1, uint32_t(kClipRate), uint32_t(samples.size()), std::move(bytes)}});
        AudioClip::Description description;
        description.frequency = kClipRate;
        description.channels = 1;
        description.bitsPerSample = 32;
        description.length = seconds;
        description.resource = WriteResource(name, bank);
        return MakeClip(description);
    }

    // A component of `type` (a script of `scriptClass`) added at run time to the game object, as
    // scripts add one: the other components hear of it.
    template <class T>
    T& AddComponent(GameObject& gameObject, const TypeRecord& type, ScriptingClass* scriptClass = nullptr)
    {
        EngineString error;
        Vanto::Component* component = ::AddComponent(gameObject, type.persistentTypeID, scriptClass, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        return *static_cast<T*>(component);
    }

    // The same without the component rules, as loaded data may hold it (a filter with no owner).
    template <class T> T& AddComponentUnchecked(GameObject& gameObject, const TypeRecord& type)
    {
        EngineString error;
        Vanto::Component* component = AddComponentInternal(gameObject, type.persistentTypeID, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        return *static_cast<T*>(component);
    }

    AudioClip& MakeClip(const AudioClip::Description& description)
    {
        auto* clip = static_cast<AudioClip*>(Object::Produce(&TypeOf::AudioClip, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(clip->GetInstanceID());
        clip->SetDescription(description);
        clip->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *clip;
    }

    // A source added at run time to a new game object at `position`, playing the clip when given.
    AudioSource& MakeSource(AudioClip* clip = nullptr, const Vector3f& position = Vector3f::zero)
    {
        GameObject& gameObject = CreateGameObject("Source", {"Transform"});
        m_Objects.insert(m_Objects.begin(), gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetPosition(position);
        EngineString error;
        Vanto::Component* component = AddComponentInternal(gameObject, TypeOf::AudioSource.persistentTypeID, &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        auto& source = *static_cast<AudioSource*>(component);
        source.SetAudioClip(clip);
        return source;
    }

    // The next `frames` output frames, interleaved stereo.
    std::vector<float> Render(unsigned frames)
    {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_EQ(audiokit::kOk, System().renderFrames(frames, out.data()));
        return out;
    }

    // The start delay set on the source's main channel, on the DSP clock.
    static uint64_t StartDelay(const AudioSource& source)
    {
        unsigned high = 0, low = 0;
        if (SoundChannelInstance* channel = source.GetMainChannel().Get())
            channel->getDelay(audiokit::kDelayTypeDSPClockStart, &high, &low);
        return (uint64_t(high) << 32) | low;
    }

    static audiokit::Channel& KitChannel(const SoundChannel& channel)
    {
        EXPECT_NE(nullptr, channel.Get());
        EXPECT_NE(nullptr, channel->GetFMODChannel());
        return *channel->GetFMODChannel();
    }

    StillListener m_Listener;
    // Clips and game objects made, destroyed sources first.
    std::vector<int32_t> m_Objects;
};
} // namespace audiotests
