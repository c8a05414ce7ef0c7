// Script filters (OnAudioFilterRead) in the chain of a source playing a constant clip, rendered
// manually: the order of the chain, the blocks the script sees, a throwing script, bypass with the
// behaviour's enabled state, a source playing a script filter as its sound, and the listener's claim.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingDestruction.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace audiocustomfiltertests
{
constexpr const char* kAssembly = "AudioCustomFilterTests.dll";

// What the scripts saw, per call: the block's length, the channel count and whether the script-filter
// lock was held for it.
struct FilterCall
{
    size_t length;
    int32_t channels;
    bool locked;
};
std::vector<FilterCall> s_FilterCalls;
int s_ThrowsLeft = 0;
// Calls made off the main thread, and how many of them ran attached to the runtime.
std::atomic<int> s_WorkerCalls{0};
std::atomic<int> s_AttachedWorkerCalls{0};
std::atomic<int> s_LockedWorkerCalls{0};

// The lock is recursive: only another thread can tell that the calling one holds it.
bool FilterLockHeldByAnother()
{
    Mutex& lock = GetAudioManager().GetScriptBuffers().GetFilterLock();
    bool held = false;
    std::thread probe(
        [&]
        {
            held = !lock.TryLock();
            if (!held)
                lock.Unlock();
        });
    probe.join();
    return held;
}

class FilterEngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FilterEngineObject)
public:
    void* cachedPtr = nullptr;
};
class FilterNovaBehaviour : public FilterEngineObject
{
    SCRIPTRT_MANAGED_CLASS(FilterNovaBehaviour)
};
SCRIPTRT_CLASS(FilterEngineObject, kAssembly, "VantoEngine", "Object", scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &FilterEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(FilterNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", FilterEngineObject) {}

// Doubles every sample.
class Doubler : public FilterNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Doubler)
public:
    void OnAudioFilterRead(scriptrt::TypedArray<float>* data, int32_t channels)
    {
        if (!CurrentThread::IsMainThread())
        {
            s_AttachedWorkerCalls += scriptrt::ThreadCurrent() != nullptr ? 1 : 0;
            s_LockedWorkerCalls += FilterLockHeldByAnother() ? 1 : 0;
            ++s_WorkerCalls;
            for (size_t i = 0; i < data->Length(); ++i)
                (*data)[i] *= 2.0f;
            return;
        }
        s_FilterCalls.push_back({data->Length(), channels, FilterLockHeldByAnother()});
        for (size_t i = 0; i < data->Length(); ++i)
            (*data)[i] *= 2.0f;
    }
};
SCRIPTRT_CLASS(Doubler, kAssembly, "Game", "Doubler", FilterNovaBehaviour)
{
    c.AddMethod<&Doubler::OnAudioFilterRead>("OnAudioFilterRead");
}

// Adds 1 to every sample, after throwing s_ThrowsLeft times having written 9 everywhere.
class AddOne : public FilterNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AddOne)
public:
    void OnAudioFilterRead(scriptrt::TypedArray<float>* data, int32_t)
    {
        if (s_ThrowsLeft > 0)
        {
            --s_ThrowsLeft;
            for (size_t i = 0; i < data->Length(); ++i)
                (*data)[i] = 9.0f;
            auto* exception =
                static_cast<scriptrt::Exception*>(scriptrt::ObjectNew(scriptrt::Exception::StaticClass()));
            exception->message = scriptrt::StringNew("filter failed");
            scriptrt::Raise(exception);
        }
        for (size_t i = 0; i < data->Length(); ++i)
            (*data)[i] += 1.0f;
    }
};
SCRIPTRT_CLASS(AddOne, kAssembly, "Game", "AddOne", FilterNovaBehaviour)
{
    c.AddMethod<&AddOne::OnAudioFilterRead>("OnAudioFilterRead");
}

// Writes 0.125 everywhere: a sound of its own when a source plays it.
class Tone : public FilterNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Tone)
public:
    void OnAudioFilterRead(scriptrt::TypedArray<float>* data, int32_t)
    {
        for (size_t i = 0; i < data->Length(); ++i)
            (*data)[i] = 0.125f;
    }
};
SCRIPTRT_CLASS(Tone, kAssembly, "Game", "Tone", FilterNovaBehaviour)
{
    c.AddMethod<&Tone::OnAudioFilterRead>("OnAudioFilterRead");
}

// Destroys its target (as DestroyImmediate does) in its first call, then writes 0.5.
Object* s_SelfDestroyTarget = nullptr;
AudioSource* s_SelfStopSource = nullptr;
class SelfDestroyer : public FilterNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SelfDestroyer)
public:
    void OnAudioFilterRead(scriptrt::TypedArray<float>* data, int32_t)
    {
        if (Object* target = std::exchange(s_SelfDestroyTarget, nullptr))
            DestroyImmediateFromScripting(target, false);
        if (AudioSource* source = std::exchange(s_SelfStopSource, nullptr))
            source->Stop(true);
        for (size_t i = 0; i < data->Length(); ++i)
            (*data)[i] = 0.5f;
    }
};
SCRIPTRT_CLASS(SelfDestroyer, kAssembly, "Game", "SelfDestroyer", FilterNovaBehaviour)
{
    c.AddMethod<&SelfDestroyer::OnAudioFilterRead>("OnAudioFilterRead");
}

// On the mixer thread, once armed: tells it is in its call, waits until the main thread starts destroying
// its behaviour, then destroys its victim, taking the object registry's lock inside its call.
std::atomic<bool> s_StallArmed{false};
std::atomic<bool> s_InStall{false};
std::atomic<bool> s_DestroyStarted{false};
Object* s_StallVictim = nullptr;
class RegistryTaker : public FilterNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RegistryTaker)
public:
    void OnAudioFilterRead(scriptrt::TypedArray<float>*, int32_t)
    {
        if (CurrentThread::IsMainThread() || !s_StallArmed.exchange(false))
            return;
        s_InStall = true;
        while (!s_DestroyStarted)
            std::this_thread::yield();
        // Lets the main thread get inside the destruction first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        DestroyImmediateFromScripting(std::exchange(s_StallVictim, nullptr), false);
    }
};
SCRIPTRT_CLASS(RegistryTaker, kAssembly, "Game", "RegistryTaker", FilterNovaBehaviour)
{
    c.AddMethod<&RegistryTaker::OnAudioFilterRead>("OnAudioFilterRead");
}

// No OnAudioFilterRead.
class Silent : public FilterNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Silent)
public:
    void Update() {}
};
SCRIPTRT_CLASS(Silent, kAssembly, "Game", "Silent", FilterNovaBehaviour)
{
    c.AddMethod<&Silent::Update>("Update");
}
} // namespace audiocustomfiltertests

namespace
{
using namespace audiocustomfiltertests;

class AudioCustomFilterTest : public audiotests::AudioSourceTest, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(kAssembly);
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        m_PreviousAudio = GetIAudio();
        SetIAudio(&m_Module);
        s_FilterCalls.clear();
        s_ThrowsLeft = 0;
    }
    void TearDown() override
    {
        AudioSourceTest::TearDown();
        SetIAudio(m_PreviousAudio);
        ClearLoadedScriptingAssemblies();
    }

    // An inactive game object holding a source of the clip, then behaviours of the scripts in order.
    GameObject& MakeHolder(AudioClip* clip, std::initializer_list<ScriptingClass*> scripts, bool source = true)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags("Filtered", false, 0, {"Transform"});
        m_Objects.insert(m_Objects.begin(), gameObject.GetInstanceID());
        if (source)
        {
            auto& added = AddComponent<AudioSource>(gameObject, TypeOf::AudioSource);
            added.SetAudioClip(clip);
            added.SetSpatialBlend(0.0f);
        }
        for (ScriptingClass* script : scripts)
            AddComponent<NovaBehaviour>(gameObject, TypeOf::NovaBehaviour, script);
        return gameObject;
    }

    static AudioSource& SourceOf(GameObject& gameObject)
    {
        return *static_cast<AudioSource*>(gameObject.QueryComponentByType(&TypeOf::AudioSource));
    }
    static NovaBehaviour& ScriptAt(GameObject& gameObject, size_t index)
    {
        return static_cast<NovaBehaviour&>(gameObject.GetComponentAtIndex(index));
    }

    // Plays the source and lets the manager start it.
    void Start(AudioSource& source)
    {
        source.Play(0);
        AudioFrame();
    }

    // A new manager on the kit of the record, heard by the fixture's listener.
    void RemakeManager(AudioManagerRecord record)
    {
        m_Listener.m_ListenerNode.Unlink();
        SetManagerByIndex(ManagerContext::kAudioManager, nullptr);
        DestroyAndFreeObject(m_Manager);
        m_Manager = MakeManager();
        SetManagerByIndex(ManagerContext::kAudioManager, m_Manager);
        record.sampleRate = audiotests::kClipRate;
        Load(record);
        ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
        m_Manager->AddListener(m_Listener);
    }

    IAudio* m_PreviousAudio = nullptr;
};

TEST_F(AudioCustomFilterTest, TheWetGroupRunsTheFiltersInComponentOrder)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f), {Doubler::StaticClass(), AddOne::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    Start(source);
    const std::vector<float> out = Render(2048);
    for (float sample : out)
        ASSERT_FLOAT_EQ(2.0f * 0.25f + 1.0f, sample);

    // The filters run on the wet group, whatever order the kit put the units in before.
    dynamic_array<audiokit::DSP*> units(kMemTest);
    ASSERT_TRUE(source.CollectFilterDSPs(units, false));
    ASSERT_EQ(2u, units.size());
    audiokit::DSP* head = nullptr;
    ASSERT_EQ(audiokit::kOk, source.GetWetGroup()->getDSPHead(&head));
    EXPECT_EQ(units[1], head);
}

TEST_F(AudioCustomFilterTest, AStereoBlockReachesTheScriptWhole)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f), {Doubler::StaticClass()});
    holder.Activate();
    Start(SourceOf(holder));
    ASSERT_EQ(audiokit::kOk, System().renderFrames(1024, nullptr));
    ASSERT_FALSE(s_FilterCalls.empty());
    size_t frames = 0;
    for (const FilterCall& call : s_FilterCalls)
    {
        EXPECT_EQ(2, call.channels);
        EXPECT_EQ(0u, call.length % 2);
        EXPECT_TRUE(call.locked);
        frames += call.length / 2;
    }
    EXPECT_EQ(1024u, frames);
    // A block of the kit's buffer length arrives as one array of length x channels.
    const uint32_t bufferLength = GetAudioHostState().dspBufferLength;
    s_FilterCalls.clear();
    ASSERT_EQ(audiokit::kOk, System().renderFrames(bufferLength, nullptr));
    ASSERT_EQ(1u, s_FilterCalls.size());
    EXPECT_EQ(size_t(bufferLength) * 2, s_FilterCalls[0].length);
}

// The block the script threw in is left as the unit found it: the chain before it passes through.
TEST_F(AudioCustomFilterTest, AThrowingScriptLeavesItsBlockUnwrittenAndTheNextOneRuns)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f), {AddOne::StaticClass()});
    holder.Activate();
    Start(SourceOf(holder));
    const uint32_t block = GetAudioHostState().dspBufferLength;
    s_ThrowsLeft = 1;
    LogCapture log;
    const std::vector<float> thrown = Render(block);
    const std::vector<float> next = Render(block);
    // The unit's output then holds its mixed input: the script's 9s never reach the mix.
    for (float sample : thrown)
        ASSERT_FLOAT_EQ(0.25f, sample);
    for (float sample : next)
        ASSERT_FLOAT_EQ(1.25f, sample);
    EXPECT_EQ(0, s_ThrowsLeft);
    // Logged against the behaviour.
    const int32_t behaviourID = ScriptAt(holder, 2).GetInstanceID();
    bool logged = false;
    for (const LogCapture::Message& message : log.Messages())
        logged =
            logged || (message.instanceID == behaviourID && message.text.find("filter failed") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST_F(AudioCustomFilterTest, DisablingTheBehaviourBypassesItsUnitAndEnablingResumesTheSameUnit)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f), {Doubler::StaticClass()});
    holder.Activate();
    Start(SourceOf(holder));
    NovaBehaviour& doubler = ScriptAt(holder, 2);
    AudioDSP* unit = doubler.GetAudioFilterDSP();
    ASSERT_NE(nullptr, unit);
    EXPECT_FLOAT_EQ(0.5f, Render(256).back());
    doubler.SetEnabled(false);
    EXPECT_FLOAT_EQ(0.25f, Render(256).back());
    doubler.SetEnabled(true);
    EXPECT_EQ(unit, doubler.GetAudioFilterDSP());
    EXPECT_FLOAT_EQ(0.5f, Render(256).back());

    // A script without OnAudioFilterRead gets no filter at all.
    GameObject& plain = MakeHolder(nullptr, {Silent::StaticClass()});
    plain.Activate();
    EXPECT_EQ(nullptr, ScriptAt(plain, 2).GetAudioCustomFilter());
}

// Without a clip the source plays its first script filter; destroying that behaviour stops the
// source before its unit goes.
TEST_F(AudioCustomFilterTest, ASourceWithoutAClipPlaysItsScriptFilterUntilTheBehaviourIsDestroyed)
{
    GameObject& holder = MakeHolder(nullptr, {Tone::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    Start(source);
    ASSERT_NE(nullptr, source.GetPlayingDSP());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(0.125f, Render(512).back());

    DestroyObjectWithChecks(&ScriptAt(holder, 2));
    EXPECT_EQ(nullptr, source.GetPlayingDSP());
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    AudioFrame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(0.0f, Render(256).back());
}

TEST_F(AudioCustomFilterTest, AListenerSkipsTheScriptFilterASourcePlaysWithAWarning)
{
    GameObject& holder = MakeHolder(nullptr, {Tone::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    Start(source);
    LogCapture log;
    auto& listener = AddComponent<AudioListener>(holder, TypeOf::AudioListener);
    EXPECT_TRUE(
        log.Contains("The script filter of Filtered is already used by an AudioSource; the listener skips it."));
    EXPECT_EQ(nullptr, ScriptAt(holder, 2).GetAudioCustomFilter()->m_Listener);
    EXPECT_FLOAT_EQ(0.125f, Render(512).back());
    listener.SetEnabled(false);
}

// A clipless source plays only a script filter, and not one a listener took first.
TEST_F(AudioCustomFilterTest, AClipLessSourceRefusesBuiltInFiltersAndAListenersScriptFilter)
{
    GameObject& builtIn = MakeHolder(nullptr, {});
    builtIn.Activate();
    AddComponent<AudioEchoFilter>(builtIn, TypeOf::AudioEchoFilter);
    {
        LogCapture log;
        Start(SourceOf(builtIn));
        EXPECT_EQ(1u, log.CountOf("Only custom filters can be played. Please add a custom filter or an audioclip to "
                                  "the audiosource (Filtered)."));
        EXPECT_EQ(nullptr, SourceOf(builtIn).GetPlayingDSP());
    }

    GameObject& heard = MakeHolder(nullptr, {}, false);
    AddComponent<AudioListener>(heard, TypeOf::AudioListener);
    AddComponent<NovaBehaviour>(heard, TypeOf::NovaBehaviour, Tone::StaticClass());
    heard.Activate();
    auto& source = AddComponent<AudioSource>(heard, TypeOf::AudioSource);
    ASSERT_NE(nullptr, ScriptAt(heard, 2).GetAudioCustomFilter());
    EXPECT_NE(nullptr, ScriptAt(heard, 2).GetAudioCustomFilter()->m_Listener);
    LogCapture log;
    Start(source);
    EXPECT_EQ(1u, log.CountOf("GameObject has both an AudioSource and an AudioListener attached. While built-in "
                              "filters like lowpass are instantiated separately, the custom script DSP filter "
                              "components may only be used by either the AudioSource or AudioListener at a time. In "
                              "this case it was attached to the AudioListener first, so it remains connected to "
                              "this."));
    EXPECT_EQ(nullptr, source.GetPlayingDSP());
}

// The listener's claim on a script filter ends with the listener: a source added later plays the filter.
TEST_F(AudioCustomFilterTest, ADestroyedListenerNoLongerClaimsItsScriptFilter)
{
    GameObject& heard = MakeHolder(nullptr, {}, false);
    auto& listener = AddComponent<AudioListener>(heard, TypeOf::AudioListener);
    AddComponent<NovaBehaviour>(heard, TypeOf::NovaBehaviour, Tone::StaticClass());
    heard.Activate();
    AudioCustomFilter* filter = ScriptAt(heard, 2).GetAudioCustomFilter();
    ASSERT_NE(nullptr, filter);
    ASSERT_EQ(&listener, filter->m_Listener);

    DestroyObjectWithChecks(&listener);
    EXPECT_EQ(nullptr, filter->m_Listener);
    auto& source = AddComponent<AudioSource>(heard, TypeOf::AudioSource);
    source.SetSpatialBlend(0.0f);
    LogCapture log;
    Start(source);
    EXPECT_FALSE(log.Contains("GameObject has both an AudioSource and an AudioListener attached."));
    EXPECT_NE(nullptr, source.GetPlayingDSP());
    EXPECT_FLOAT_EQ(0.125f, Render(512).back());
}

// A clipless source that finds no free channel for its script filter gives the filter back: it is in no
// source's hands, and a listener added later takes it without a warning.
TEST_F(AudioCustomFilterTest, AScriptFilterSourceOutOfChannelsGivesTheFilterBack)
{
    AudioManagerRecord oneVoice;
    oneVoice.virtualVoiceCount = 1;
    RemakeManager(oneVoice);
    GameObject& busy = MakeHolder(&MakeConstantClip(0.25f), {});
    busy.Activate();
    Start(SourceOf(busy));
    ASSERT_TRUE(SourceOf(busy).IsPlaying());

    GameObject& holder = MakeHolder(nullptr, {Tone::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    {
        LogCapture log;
        Start(source);
        EXPECT_TRUE(log.Contains("Ran out of virtual channels. Sound will not be played."));
    }
    EXPECT_EQ(nullptr, source.GetPlayingDSP());
    AudioCustomFilter* filter = ScriptAt(holder, 2).GetAudioCustomFilter();
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(nullptr, filter->m_PlayingSource);
    LogCapture log;
    auto& listener = AddComponent<AudioListener>(holder, TypeOf::AudioListener);
    EXPECT_FALSE(log.Contains("is already used by an AudioSource"));
    EXPECT_EQ(&listener, filter->m_Listener);
    listener.SetEnabled(false);
}

// Before the kit closes the units are released with their bypass noted; afterwards they are made again
// with it.
TEST_F(AudioCustomFilterTest, AKitRestartRemakesEveryScriptUnitWithItsBypass)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f), {Doubler::StaticClass(), Doubler::StaticClass()});
    holder.Activate();
    ScriptAt(holder, 3).SetEnabled(false);
    ASSERT_NE(nullptr, ScriptAt(holder, 3).GetAudioFilterDSP());
    m_Manager->ResetSoundSystem();
    bool bypass[2] = {true, false};
    for (int i = 0; i < 2; ++i)
    {
        AudioDSP* unit = ScriptAt(holder, size_t(2 + i)).GetAudioFilterDSP();
        ASSERT_NE(nullptr, unit);
        reinterpret_cast<audiokit::DSP*>(unit)->getBypass(&bypass[i]);
    }
    EXPECT_FALSE(bypass[0]);
    EXPECT_TRUE(bypass[1]);
}

// A script that destroys its own behaviour inside its call: the block it was called for ends with
// the unit still there, and the blocks after it pass the chain's input through.
TEST_F(AudioCustomFilterTest, AScriptDestroyingItsOwnBehaviourMidBlockLeavesTheMixWhole)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f), {SelfDestroyer::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    Start(source);
    s_SelfDestroyTarget = &ScriptAt(holder, 2);
    const uint32_t block = GetAudioHostState().dspBufferLength;
    Render(block);
    ASSERT_EQ(nullptr, s_SelfDestroyTarget);
    EXPECT_EQ(2u, holder.GetComponentCount());
    AudioFrame();
    for (float sample : Render(block))
        ASSERT_FLOAT_EQ(0.25f, sample);
    EXPECT_TRUE(source.IsPlaying());
}

// A script that stops its source or destroys its whole game object inside its call, with a built-in
// filter behind it in the chain.
TEST_F(AudioCustomFilterTest, AScriptStoppingOrDestroyingItsSourceMidBlockLeavesTheMixWhole)
{
    for (bool destroy : {false, true})
    {
        GameObject& holder = MakeHolder(&MakeConstantClip(0.25f), {SelfDestroyer::StaticClass()});
        AddComponent<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
        holder.Activate();
        AudioSource& source = SourceOf(holder);
        Start(source);
        if (destroy)
            s_SelfDestroyTarget = &holder;
        else
            s_SelfStopSource = &source;
        const uint32_t block = GetAudioHostState().dspBufferLength;
        Render(block);
        EXPECT_EQ(nullptr, s_SelfDestroyTarget);
        EXPECT_EQ(nullptr, s_SelfStopSource);
        AudioFrame();
        EXPECT_EQ(0.0f, Render(block).back()) << destroy;
        if (!destroy)
        {
            EXPECT_FALSE(source.IsPlaying());
        }
    }
}

// The same, where the script's unit is the sound a clipless source plays: destroying the behaviour
// stops the source at the next frame (the kit is mid-block when the script destroys); destroying the
// game object takes the source and the channel with it.
TEST_F(AudioCustomFilterTest, AScriptDestroyingThePlayedBehaviourMidBlockStopsTheSource)
{
    for (bool wholeObject : {false, true})
    {
        GameObject& holder = MakeHolder(nullptr, {SelfDestroyer::StaticClass()});
        holder.Activate();
        AudioSource& source = SourceOf(holder);
        Start(source);
        ASSERT_NE(nullptr, source.GetPlayingDSP());
        if (wholeObject)
            s_SelfDestroyTarget = &holder;
        else
            s_SelfDestroyTarget = &ScriptAt(holder, 2);
        const uint32_t block = GetAudioHostState().dspBufferLength;
        Render(block);
        ASSERT_EQ(nullptr, s_SelfDestroyTarget);
        AudioFrame();
        if (!wholeObject)
        {
            EXPECT_EQ(nullptr, source.GetPlayingDSP());
            EXPECT_FALSE(source.IsPlaying());
        }
        EXPECT_EQ(0.0f, Render(block).back()) << wholeObject;
    }
}

// A clip destroyed while a source plays it: its channels are stopped before the next mix when the
// main thread destroyed it, and at the next frame when a script destroyed it inside a block (the
// kit's work waits for the frame there). The scripted source writes 0.5, the clip holds 0.125.
TEST_F(AudioCustomFilterTest, ADestroyedClipsChannelsAreStoppedBeforeTheNextMix)
{
    for (bool fromScript : {false, true})
    {
        AudioClip& clip = MakeConstantClip(0.125f, 5.0f, fromScript ? "scripted.snd" : "main.snd");
        AudioSource& played = MakeSource(&clip);
        const float scripted = fromScript ? 0.5f : 0.0f;
        if (fromScript)
        {
            GameObject& holder = MakeHolder(nullptr, {SelfDestroyer::StaticClass()});
            holder.Activate();
            Start(SourceOf(holder));
        }
        Start(played);
        const uint32_t block = GetAudioHostState().dspBufferLength;
        ASSERT_FLOAT_EQ(scripted + 0.125f, Render(block).back()) << fromScript;
        if (fromScript)
        {
            s_SelfDestroyTarget = &clip;
            Render(block);
            ASSERT_EQ(nullptr, s_SelfDestroyTarget);
            AudioFrame();
        }
        else
        {
            DestroyImmediateFromScripting(&clip, false);
        }
        for (float sample : Render(block))
            ASSERT_FLOAT_EQ(scripted, sample) << fromScript;
        AudioFrame();
        EXPECT_FALSE(played.IsPlaying()) << fromScript;
        DestroyGameObjectHierarchy(played.GetGameObject());
    }
}

// Components destroyed one by one on the main thread while they play, after a script destroyed
// something inside a block: the filter's unit leaves the chain and the source falls silent.
TEST_F(AudioCustomFilterTest, AFilterThenItsSourceDestroyedAloneWhilePlaying)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f, 5.0f), {SelfDestroyer::StaticClass()});
    AudioEchoFilter& echo = AddComponent<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    Start(source);
    const uint32_t block = GetAudioHostState().dspBufferLength;
    s_SelfDestroyTarget = &ScriptAt(holder, 2);
    Render(block);
    ASSERT_EQ(nullptr, s_SelfDestroyTarget);
    AudioFrame();
    DestroyImmediateFromScripting(&echo, false);
    AudioFrame();
    for (float sample : Render(block))
        ASSERT_FLOAT_EQ(0.25f, sample);
    DestroyImmediateFromScripting(&source, false);
    AudioFrame();
    for (float sample : Render(block))
        ASSERT_EQ(0.0f, sample);
}

// A restart of the kit while a clipless source plays its script filter: the source stops and plays
// the remade unit when asked again.
TEST_F(AudioCustomFilterTest, AKitRestartWhileAScriptFilterPlaysStopsTheSourceAndItPlaysAgain)
{
    GameObject& holder = MakeHolder(nullptr, {Tone::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    Start(source);
    EXPECT_FLOAT_EQ(0.125f, Render(512).back());
    m_Manager->ResetSoundSystem();
    EXPECT_EQ(nullptr, source.GetPlayingDSP());
    EXPECT_FALSE(source.IsPlaying());
    Start(source);
    ASSERT_NE(nullptr, source.GetPlayingDSP());
    EXPECT_EQ(reinterpret_cast<audiokit::DSP*>(ScriptAt(holder, 2).GetAudioFilterDSP()), source.GetPlayingDSP());
    EXPECT_FLOAT_EQ(0.125f, Render(512).back());
}

// On the kit's own mixer thread (the null output paced in real time) the script runs attached to the
// runtime, under the filter lock, while the main thread goes on.
class AudioCustomFilterThreadedTest : public AudioCustomFilterTest
{
protected:
    void SetUp() override
    {
        AudioCustomFilterTest::SetUp();
        audiokit::SetDefaultRenderMode(audiokit::RenderMode::kThreaded);
        RemakeManager(AudioManagerRecord());
        s_WorkerCalls = 0;
        s_AttachedWorkerCalls = 0;
        s_LockedWorkerCalls = 0;
    }
};

TEST_F(AudioCustomFilterThreadedTest, TheMixerThreadRunsTheScriptAttachedToTheRuntime)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f, 5.0f), {Doubler::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    source.SetLoop(true);
    source.Play(0);
    // However slow the machine, the mixer thread gets to a few blocks; the main thread keeps updating.
    for (int i = 0; i < 2000 && s_WorkerCalls < 4; ++i)
    {
        m_Module.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(s_WorkerCalls.load(), 4);
    // Destroying the behaviour while the mixer runs releases its unit under the kit's lock: no call is
    // under way once it returns, so the counts are final.
    DestroyObjectWithChecks(&ScriptAt(holder, 2));
    const int calls = s_WorkerCalls;
    EXPECT_EQ(calls, s_AttachedWorkerCalls.load());
    EXPECT_EQ(calls, s_LockedWorkerCalls.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls, s_WorkerCalls.load());
    source.Stop(true);
}

// The main thread switching the behaviour off and on while the mixer thread runs its script: every
// switch back on gets the script called again.
TEST_F(AudioCustomFilterThreadedTest, TogglingTheBehaviourWhileTheMixerRunsItsScript)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f, 5.0f), {Doubler::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    source.SetLoop(true);
    source.Play(0);
    NovaBehaviour& behaviour = ScriptAt(holder, 2);
    for (int round = 0; round < 40; ++round)
    {
        const int before = s_WorkerCalls;
        for (int i = 0; i < 2000 && s_WorkerCalls == before; ++i)
        {
            m_Module.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GT(s_WorkerCalls.load(), before) << round;
        behaviour.SetEnabled(false);
        behaviour.SetEnabled(true);
    }
    source.Stop(true);
    DestroyObjectWithChecks(&behaviour);
    EXPECT_EQ(s_WorkerCalls.load(), s_AttachedWorkerCalls.load());
}

// The same switching with nothing else between the main thread and the mixer's: the script's call
// reads nothing the switch writes outside the kit's lock.
TEST_F(AudioCustomFilterThreadedTest, SwitchingTheBehaviourFreelyWhileTheMixerRunsItsScript)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f, 5.0f), {Doubler::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    source.SetLoop(true);
    source.Play(0);
    m_Module.Update();
    NovaBehaviour& behaviour = ScriptAt(holder, 2);
    for (int round = 0; round < 400; ++round)
    {
        behaviour.SetEnabled(false);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        behaviour.SetEnabled(true);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    source.Stop(true);
    DestroyObjectWithChecks(&behaviour);
    EXPECT_EQ(s_WorkerCalls.load(), s_AttachedWorkerCalls.load());
}

// Restarting the kit while its mixer thread runs a script filter: the units go before the system, and
// the remade unit runs on the new system's thread once the source plays again.
TEST_F(AudioCustomFilterThreadedTest, AKitRestartWhileTheMixerRunsAScriptFilter)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f, 5.0f), {Doubler::StaticClass()});
    holder.Activate();
    AudioSource& source = SourceOf(holder);
    source.SetLoop(true);
    for (int round = 0; round < 2; ++round)
    {
        source.Play(0);
        const int before = s_WorkerCalls;
        for (int i = 0; i < 2000 && s_WorkerCalls < before + 2; ++i)
        {
            m_Module.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(s_WorkerCalls.load(), before + 2) << round;
        if (round == 0)
        {
            m_Manager->ResetSoundSystem();
            ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
            EXPECT_FALSE(source.IsPlaying());
        }
    }
    source.Stop(true);
    DestroyObjectWithChecks(&ScriptAt(holder, 2));
    EXPECT_EQ(s_WorkerCalls.load(), s_AttachedWorkerCalls.load());
}

// The main thread destroys a playing script filter's behaviour straight through the registry (as the
// persistence manager unloads one) while its script runs on the mixer thread and destroys an object
// itself. Both destructions end; a deadlock fails the run instead of hanging it.
TEST_F(AudioCustomFilterThreadedTest, DestroyingAFilterWhoseScriptDestroysAnObjectOnTheMixerThread)
{
    GameObject& holder = MakeHolder(&MakeConstantClip(0.25f, 5.0f), {RegistryTaker::StaticClass()});
    holder.Activate();
    GameObject& victim = CreateGameObjectWithHideFlags("Victim", false, 0, {"Transform"});
    const int32_t victimID = victim.GetInstanceID();
    AudioSource& source = SourceOf(holder);
    source.SetLoop(true);
    source.Play(0);
    s_InStall = false;
    s_DestroyStarted = false;
    s_StallVictim = &victim;
    s_StallArmed = true;
    for (int i = 0; i < 4000 && !s_InStall; ++i)
    {
        m_Module.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(s_InStall.load());

    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::thread watchdog(
        [&]
        {
            std::unique_lock<std::mutex> lock(doneMutex);
            if (!doneSignal.wait_for(lock, std::chrono::seconds(60), [&] { return done; }))
            {
                std::fprintf(stderr, "deadlock: the behaviour's destruction and its script wait on each other\n");
                std::abort();
            }
        });
    NovaBehaviour& behaviour = ScriptAt(holder, 2);
    s_DestroyStarted = true;
    DestroyAndFreeObject(&behaviour);
    holder.ForgetComponentEntries(&behaviour);
    {
        std::lock_guard<std::mutex> lock(doneMutex);
        done = true;
    }
    doneSignal.notify_one();
    watchdog.join();

    m_Module.Update();
    EXPECT_EQ(nullptr, FindObjectInRegistry(victimID));
    EXPECT_EQ(nullptr, s_StallVictim);
    source.Stop(true);
}
} // namespace
