// Audio sources, clips, settings and mixers over fake natives: the defaults of the short forms, the
// clip callbacks the engine invokes (also from several attached threads at once) and the configuration
// event, entered by name as the engine enters it.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioLowPassFilter.h"
#include "ScriptingAPI/Audio/AudioMixer.h"
#include "ScriptingAPI/Audio/AudioSettings.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace audiofaketests
{
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
using VantoEngine::AudioClip;
using VantoEngine::AudioSettings;
using VantoEngine::AudioSource;
using Handler = AudioSettings::AudioConfigurationChangedHandler;

// What the audio natives saw, per test.
struct AudioFakeState
{
    // Arguments are stored as text, so a single vector comparison checks calls, values and order
    // together.
    std::vector<std::string> calls; // "name(arguments)", in call order
    AudioSource* paused = nullptr;
    AudioClip* oneShotClip = nullptr;
    std::vector<std::string> heard; // configuration handlers, in call order
    std::vector<int32_t> positions;
    float* mixerWeights = nullptr;
};
// File-wide because the fakes are plain functions with no context argument. It has no lock, so
// only code that runs on the test's own thread may touch it.
AudioFakeState s_AudioFake;
// Kept apart from the state above and atomic, since the reader runs on several threads at once.
// SetUp does not reset it; the test that counts does so itself.
std::atomic<int> s_AudioFakeReads{0};

void FakeAudioSourcePlay(AudioSource*, uint64_t delay)
{
    s_AudioFake.calls.push_back("Play(" + std::to_string(delay) + ")");
}
void FakeAudioSourcePause(AudioSource* source)
{
    s_AudioFake.calls.push_back("Pause");
    s_AudioFake.paused = source;
}
void FakeAudioSourcePlayOneShot(AudioSource*, AudioClip* clip, float scale)
{
    // std::to_string writes six decimals for floating values, so a scale of 0.25 is recorded as
    // "0.250000".
    s_AudioFake.calls.push_back("PlayOneShot(" + std::to_string(scale) + ")");
    s_AudioFake.oneShotClip = clip;
}
void FakeAudioSourcePlayScheduled(AudioSource*, double time)
{
    s_AudioFake.calls.push_back("PlayScheduled(" + std::to_string(time) + ")");
}
void FakeAudioMixerTransition(VantoEngine::Audio::AudioMixer*,
                              scriptrt::TypedArray<VantoEngine::Audio::AudioMixerSnapshot*>* snapshots,
                              scriptrt::TypedArray<float>* weights, float time)
{
    // Reads the second weight, so callers must pass at least two. Checking an element other than
    // the first shows that the array arrived and not just its start.
    s_AudioFake.calls.push_back("TransitionToSnapshots(" + std::to_string(snapshots->Length()) + "," +
                                std::to_string((*weights)[1]) + "," + std::to_string(time) + ")");
}

// Handlers named by their text target record the flag they were given.
void AudioFakeHandler(ManagedObject* name, bool deviceWasChanged)
{
    // The delegate's target arrives as the first argument; here it is the handler's name, so one
    // function can stand for many handlers.
    s_AudioFake.heard.push_back(scriptrt::StringToUTF8(static_cast<scriptrt::String*>(name)) +
                                (deviceWasChanged ? ":changed" : ":same"));
}
void AudioFakeThrowingHandler(bool)
{
    // Recorded before the raise, so the test can tell that the handler ran.
    s_AudioFake.heard.push_back("throws");
    scriptrt::RaiseCoreException("InvalidOperationException", "handler failed");
}
// Fills the buffer with its own index, as a generated clip would.
void AudioFakeReader(scriptrt::TypedArray<float>* data)
{
    // Every element gets a distinct value, so a single late element, such as 63 in a buffer of 64,
    // shows how far the fill went.
    for (size_t i = 0; i < data->Length(); ++i)
        (*data)[i] = static_cast<float>(i);
    // Relaxed order is enough for a plain count; the joins in the test make the total visible
    // before it is read.
    s_AudioFakeReads.fetch_add(1, std::memory_order_relaxed);
}
void AudioFakePosition(int32_t position)
{
    s_AudioFake.positions.push_back(position);
}

// Binds a new string as the delegate's target, which AudioFakeHandler then writes to the heard
// list.
Handler* AudioFakeNamed(const char* name)
{
    return static_cast<Handler*>(
        scriptrt::DelegateFromFunction<&AudioFakeHandler>(Handler::StaticClass(), scriptrt::StringNew(name)));
}

// Installs the audio fakes for each test and clears what they recorded. The configuration event is
// a static field of AudioSettings, so a handler left there would carry over into the next test.
class AudioFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        s_AudioFake = AudioFakeState{};
        AudioSettings::OnAudioConfigurationChanged = nullptr;
        // The cast to void* drops the signature, so each fake has to match the type its internal
        // call is declared with; the compiler no longer checks it.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.AudioSource::Play", &FakeAudioSourcePlay);
        // Pause is registered under its INTERNAL_CALL_ name, unlike the other sources' natives.
        add("VantoEngine.AudioSource::INTERNAL_CALL_Pause", &FakeAudioSourcePause);
        add("VantoEngine.AudioSource::PlayOneShot", &FakeAudioSourcePlayOneShot);
        add("VantoEngine.AudioSource::PlayScheduled", &FakeAudioSourcePlayScheduled);
        add("VantoEngine.Audio.AudioMixer::TransitionToSnapshots", &FakeAudioMixerTransition);
    }
    void TearDown() override
    {
        // Handlers and recorded pointers are dropped before the base class takes its own state
        // down.
        AudioSettings::OnAudioConfigurationChanged = nullptr;
        s_AudioFake = AudioFakeState{};
        ScriptingApiFakeTest::TearDown();
    }

    // The engine's entry, found by name and called through the runtime's invoke.
    static std::string InvokeConfigurationChanged(bool deviceWasChanged)
    {
        // The lookup is by name and parameter count, so renaming the entry or changing its
        // arguments fails here rather than in the engine.
        const scriptrt::Method* entry =
            scriptrt::ClassGetMethodFromName(AudioSettings::StaticClass(), "InvokeOnAudioConfigurationChanged", 1);
        EXPECT_NE(nullptr, entry);
        // The argument array holds addresses, so the bool is passed by pointer to its value.
        void* args[] = {&deviceWasChanged};
        ManagedObject* exception = nullptr;
        // The entry is static, hence the null target. An exception from a handler comes back
        // through the out parameter instead of unwinding into the test.
        scriptrt::RuntimeInvoke(entry, nullptr, args, &exception);
        return scriptingtests::ManagedExceptionText(exception);
    }
};

TEST_F(AudioFakeTest, ShortFormsPassTheirDefaults)
{
    // The state's address is only something to give the handle; none of the fakes here reads
    // through it.
    auto* source = Handle<AudioSource>(&s_AudioFake);
    auto* clip = Handle<AudioClip>(&s_AudioFake);
    source->Play();
    source->Play(0);
    // 1 << 40 is 1099511627776, which does not fit in 32 bits; a delay narrowed on the way would
    // arrive as 0.
    source->Play(uint64_t{1} << 40);
    source->PlayOneShot(clip);
    EXPECT_EQ(clip, s_AudioFake.oneShotClip);
    // A null clip is passed on to the native rather than rejected, and the explicit scale replaces
    // the default of 1.
    source->PlayOneShot(nullptr, 0.25f);
    source->PlayScheduled(12.5);
    source->Pause();
    EXPECT_EQ(source, s_AudioFake.paused);
    EXPECT_EQ((std::vector<std::string>{"Play(0)", "Play(0)", "Play(1099511627776)", "PlayOneShot(1.000000)",
                                        "PlayOneShot(0.250000)", "PlayScheduled(12.500000)", "Pause"}),
              s_AudioFake.calls);
}

TEST_F(AudioFakeTest, AClipWithoutCallbacksLeavesTheBufferAlone)
{
    auto* clip = Handle<AudioClip>(&s_AudioFake);
    scriptrt::TypedArray<float>* buffer = scriptrt::NewArray<float>(4);
    (*buffer)[2] = -7.0f;
    // With no callbacks set, both entries return quietly. The -7 placed at index 2 is a value the
    // reader would never write there, so any fill would show.
    clip->InvokePCMReaderCallback_Internal(buffer);
    clip->InvokePCMSetPositionCallback_Internal(44100);
    EXPECT_EQ(-7.0f, (*buffer)[2]);
    EXPECT_TRUE(s_AudioFake.positions.empty());

    // The same clip and buffer are used again, so the callbacks are the only difference between
    // the two halves.
    clip->m_PCMReaderCallback = static_cast<AudioClip::PCMReaderCallback*>(
        scriptrt::DelegateFromFunction<&AudioFakeReader>(AudioClip::PCMReaderCallback::StaticClass()));
    clip->m_PCMSetPositionCallback = static_cast<AudioClip::PCMSetPositionCallback*>(
        scriptrt::DelegateFromFunction<&AudioFakePosition>(AudioClip::PCMSetPositionCallback::StaticClass()));
    clip->InvokePCMReaderCallback_Internal(buffer);
    clip->InvokePCMSetPositionCallback_Internal(44100);
    // The reader wrote each index into its element, replacing the -7 at index 2 with 2.
    EXPECT_EQ(2.0f, (*buffer)[2]);
    EXPECT_EQ(std::vector<int32_t>{44100}, s_AudioFake.positions);
}

// The audio code calls the reader from its own threads: the clip holds no state for them.
TEST_F(AudioFakeTest, ReadersRunFromSeveralAttachedThreadsAtOnce)
{
    // One clip and one delegate are shared by all the threads; only the buffers are separate.
    auto* clip = Handle<AudioClip>(&s_AudioFake);
    clip->m_PCMReaderCallback = static_cast<AudioClip::PCMReaderCallback*>(
        scriptrt::DelegateFromFunction<&AudioFakeReader>(AudioClip::PCMReaderCallback::StaticClass()));
    s_AudioFakeReads.store(0);
    constexpr int kThreads = 4;
    constexpr int kReads = 200;
    // Threads count mismatches instead of asserting, and the total is checked once after they have
    // finished.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [clip, &wrong]
            {
                // A thread must be attached to the runtime before it allocates managed arrays or
                // calls delegates.
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                for (int n = 0; n < kReads; ++n)
                {
                    // A fresh buffer for each read keeps threads from overwriting one another, so
                    // a wrong last element can only come from the call itself.
                    scriptrt::TypedArray<float>* buffer = scriptrt::NewArray<float>(64);
                    clip->InvokePCMReaderCallback_Internal(buffer);
                    if ((*buffer)[63] != 63.0f)
                        wrong.fetch_add(1);
                }
                // Detached before the thread ends, pairing with the attach above.
                scriptrt::ThreadDetach(attached);
            });
    // The lambdas hold a reference to the local counter, so every thread has to finish before the
    // checks and before the test returns.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
    // 4 threads with 200 reads each give 800; a smaller total would mean that some calls never
    // reached the reader.
    EXPECT_EQ(kThreads * kReads, s_AudioFakeReads.load());
}

TEST_F(AudioFakeTest, TheConfigurationEventReachesEveryHandlerInOrder)
{
    // With no handler attached, the entry completes without an exception.
    EXPECT_EQ("", InvokeConfigurationChanged(true));
    EXPECT_TRUE(s_AudioFake.heard.empty());

    // Combining puts the second delegate after the first, and that order is the order of the
    // calls.
    AudioSettings::OnAudioConfigurationChanged =
        static_cast<Handler*>(scriptrt::DelegateCombine(AudioFakeNamed("first"), AudioFakeNamed("second")));
    EXPECT_EQ("", InvokeConfigurationChanged(true));
    EXPECT_EQ("", InvokeConfigurationChanged(false));
    // Both handlers finish the first event before either hears the second, and the flag reaches
    // each of them unchanged.
    EXPECT_EQ((std::vector<std::string>{"first:changed", "second:changed", "first:same", "second:same"}),
              s_AudioFake.heard);
}

TEST_F(AudioFakeTest, AThrowingHandlerStopsTheChainAndReachesTheEngine)
{
    // The throwing handler comes first, so the named one behind it reveals whether the chain went
    // on.
    AudioSettings::OnAudioConfigurationChanged = static_cast<Handler*>(scriptrt::DelegateCombine(
        scriptrt::DelegateFromFunction<&AudioFakeThrowingHandler>(Handler::StaticClass()), AudioFakeNamed("after")));
    EXPECT_EQ("System.InvalidOperationException: handler failed", InvokeConfigurationChanged(true));
    // "after" is missing from the list: the exception ended the chain and came out of the invoke
    // as its error text.
    EXPECT_EQ(std::vector<std::string>{"throws"}, s_AudioFake.heard);
}

TEST_F(AudioFakeTest, MixerTransitionsPassTheirSnapshotsWeightsAndTime)
{
    auto* mixer = Handle<VantoEngine::Audio::AudioMixer>(&s_AudioFake);
    // The snapshot elements are left unset because the fake reads only the array's length.
    auto* snapshots = scriptrt::NewArray<VantoEngine::Audio::AudioMixerSnapshot*>(2);
    auto* weights = scriptrt::NewArray<float>(2);
    (*weights)[1] = 0.75f;
    mixer->TransitionToSnapshots(snapshots, weights, 2.0f);
    EXPECT_EQ(std::vector<std::string>{"TransitionToSnapshots(2,0.750000,2.000000)"}, s_AudioFake.calls);
}
} // namespace audiofaketests
