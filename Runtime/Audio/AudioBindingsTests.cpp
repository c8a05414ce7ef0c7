/*
 * Exercises the audio natives as scripts reach them: each test looks a native up by its
 * "Class::method" name, calls it through a typed pointer on managed wrappers and compares the
 * result with the native object. Small managed classes take the place of the script-side ones, and
 * the fixture maps native types to them. That mapping and the registration of the calls must be
 * done before a test asks for a wrapper or a native. Some checks look at the state right after a
 * call, others first run audio frames or render samples to move the clock.
 */
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace audiobindtests
{
// Root of the managed test classes. It carries the one field they share, so the classes derived
// from it add nothing but their own identity.
class ManagedAudioObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAudioObject)
public:
    // Null until a native object is attached; scripts' side knows it as m_CachedPtr, the name
    // registered below.
    void* cachedPtr = nullptr;
};
class ManagedAudioSource : public ManagedAudioObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAudioSource)
};
class ManagedAudioClip : public ManagedAudioObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAudioClip)
};
class ManagedAudioLowPassFilter : public ManagedAudioObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAudioLowPassFilter)
};
} // namespace audiobindtests

using audiobindtests::ManagedAudioClip;
using audiobindtests::ManagedAudioLowPassFilter;
using audiobindtests::ManagedAudioObject;
using audiobindtests::ManagedAudioSource;

// The macro ties the C++ class to an assembly, namespace, class name and parent. The assembly name
// must be the one SetUp opens.
SCRIPTRT_CLASS(ManagedAudioObject, "AudioBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // Registered once on the root, which is why the bodies of the derived classes below are empty.
    c.AddField("m_CachedPtr", &ManagedAudioObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedAudioSource, "AudioBindingsTests.dll", "VantoEngine", "AudioSource", ManagedAudioObject) {}
SCRIPTRT_CLASS(ManagedAudioClip, "AudioBindingsTests.dll", "VantoEngine", "AudioClip", ManagedAudioObject) {}
SCRIPTRT_CLASS(ManagedAudioLowPassFilter, "AudioBindingsTests.dll", "VantoEngine", "AudioLowPassFilter",
               ManagedAudioObject)
{
}

namespace
{
using audiotests::AudioSourceTest;
using audiotests::kClipRate;

// The cast is unchecked: Signature must repeat the native's parameters and return type exactly, or
// the call is undefined behaviour. Several tests assert that the pointer is not null before they
// use it, so a missing entry fails there and not as a crash.
template <class Signature> Signature* AudioNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

// Adds the scripting side to the audio fixture, so that wrappers can be made for the sources,
// clips and filters the tests create.
class AudioBindingsTest : public AudioSourceTest
{
protected:
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("AudioBindingsTests.dll");
        // A fatal assertion ends SetUp here, so a missing image is not handed on.
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // Pairs native types with the managed classes their wrappers use. A test that wraps a
        // further type needs its own pair here.
        SetScriptingClassForNativeType(TypeOf::Object, ManagedAudioObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AudioSource, ManagedAudioSource::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AudioClip, ManagedAudioClip::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AudioLowPassFilter, ManagedAudioLowPassFilter::StaticClass());
        // Makes the names resolvable; AudioNative depends on this having run.
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
        // Not the mirror of SetUp: the audio fixture goes down first, while the managed classes
        // are still loaded, and the assemblies are cleared last.
        AudioSourceTest::TearDown();
        ClearLoadedScriptingAssemblies();
    }
};

// Scripts count Play's delay in samples of 44.1 kHz and never schedule before the clock's origin.
TEST_F(AudioBindingsTest, PlayDelaysBySamplesAndPlayScheduledAtAnAbsoluteTime)
{
    const auto play = AudioNative<void(ScriptingObject*, uint64_t)>("VantoEngine.AudioSource::Play");
    const auto scheduled = AudioNative<void(ScriptingObject*, double)>("VantoEngine.AudioSource::PlayScheduled");
    const auto isPlaying = AudioNative<bool(ScriptingObject*)>("VantoEngine.AudioSource::get_isPlaying");
    const auto setClip = AudioNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.AudioSource::set_clip");
    ASSERT_NE(nullptr, play);
    ASSERT_NE(nullptr, scheduled);
    AudioClip& clip = MakeClip();
    // Made without a clip, so that the clip it plays must have come through the setter; the other
    // source gets its clip directly.
    AudioSource& delayed = MakeSource();
    AudioSource& early = MakeSource(&clip);
    setClip(GetOrCreateScriptingWrapper(&delayed), GetOrCreateScriptingWrapper(&clip));
    EXPECT_EQ(&clip, delayed.GetAudioClip());
    // Moves the clock off zero, so that a delay counted from now can be told from a position
    // counted from the clock's origin.
    Render(300);
    play(GetOrCreateScriptingWrapper(&delayed), 22050);
    scheduled(GetOrCreateScriptingWrapper(&early), -3.0);
    EXPECT_TRUE(isPlaying(GetOrCreateScriptingWrapper(&delayed)));
    AudioFrame();
    // The delay of 22050 samples is added to the 300 already rendered, which puts the start at
    // 22350.
    EXPECT_EQ(300u + 22050u, StartDelay(delayed));
    // -3.0 was raised to 0, and 0 means start at once, so no schedule is left.
    EXPECT_FALSE(early.HasScheduledStart());

    const auto length = AudioNative<float(ScriptingObject*)>("VantoEngine.AudioClip::get_length");
    const auto samples = AudioNative<int32_t(ScriptingObject*)>("VantoEngine.AudioClip::get_samples");
    EXPECT_FLOAT_EQ(1.0f, length(GetOrCreateScriptingWrapper(&clip)));
    EXPECT_EQ(kClipRate, samples(GetOrCreateScriptingWrapper(&clip)));
    const auto dspTime = AudioNative<double()>("VantoEngine.AudioSettings::get_dspTime");
    EXPECT_DOUBLE_EQ(m_Manager->GetDSPTime(), dspTime());
}

// The setters store clamped values; the spatial blend is a one-key curve.
TEST_F(AudioBindingsTest, SettersClampAsTheirTableSays)
{
    const auto setVolume = AudioNative<void(ScriptingObject*, float)>("VantoEngine.AudioSource::set_volume");
    const auto getVolume = AudioNative<float(ScriptingObject*)>("VantoEngine.AudioSource::get_volume");
    const auto setPriority = AudioNative<void(ScriptingObject*, int32_t)>("VantoEngine.AudioSource::set_priority");
    const auto setBlend = AudioNative<void(ScriptingObject*, float)>("VantoEngine.AudioSource::set_spatialBlend");
    const auto getBlend = AudioNative<float(ScriptingObject*)>("VantoEngine.AudioSource::get_spatialBlend");
    const auto setCutoff =
        AudioNative<void(ScriptingObject*, float)>("VantoEngine.AudioLowPassFilter::set_cutoffFrequency");
    ASSERT_NE(nullptr, setCutoff);
    AudioSource& source = MakeSource();
    ScriptingObject* self = GetOrCreateScriptingWrapper(&source);
    // Naming std::pair in the first element fixes the type of the list, and the bare braces after
    // it convert to that type. The values lie above, below and inside the range.
    for (const auto& [value, stored] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}})
    {
        setVolume(self, value);
        EXPECT_EQ(stored, getVolume(self)) << value;
    }
    for (const auto& [value, stored] : {std::pair{300, 256}, {-5, 0}, {64, 64}})
    {
        setPriority(self, value);
        // Read from the native source, not through a getter native.
        EXPECT_EQ(stored, source.GetPriority()) << value;
    }
    setBlend(self, 1.5f);
    // Asserted before the key is read, since key 0 exists only if the curve has one.
    ASSERT_EQ(1, source.GetSpatialBlendCurve().GetKeyCount());
    EXPECT_EQ(1.0f, source.GetSpatialBlendCurve().GetKey(0).value);
    EXPECT_EQ(1.0f, getBlend(self));

    auto* filter = &AddComponent<AudioLowPassFilter>(source.GetGameObject(), TypeOf::AudioLowPassFilter);
    ScriptingObject* filterSelf = GetOrCreateScriptingWrapper(filter);
    // 5 Hz lies under the 10 Hz floor and 30000 Hz over the 22000 Hz ceiling, so they give 0 and
    // 1. 11005 Hz is the exact middle of the range.
    for (const auto& [hertz, level] : {std::pair{5.0f, 0.0f}, {30000.0f, 1.0f}, {11005.0f, 0.5f}})
    {
        setCutoff(filterSelf, hertz);
        ASSERT_EQ(1, filter->m_LowpassLevelCustomCurve.GetKeyCount());
        EXPECT_FLOAT_EQ(level, filter->m_LowpassLevelCustomCurve.GetKey(0).value) << hertz;
    }
}

// Refused before self is resolved: a null self then logs with instance 0 and raises nothing.
TEST_F(AudioBindingsTest, APitchThatIsNotFiniteIsRefusedWithItsWarning)
{
    const auto setPitch = AudioNative<void(ScriptingObject*, float)>("VantoEngine.AudioSource::set_pitch");
    AudioSource& source = MakeSource();
    // A known valid pitch, so that a refused value shows as 1.5 left in place.
    source.SetPitch(1.5f);
    ScriptingObject* self = GetOrCreateScriptingWrapper(&source);
    struct Case
    {
        float value;
        const char* warning;
    };
    const Case cases[] = {
        {std::nanf(""), "Attempt to set pitch to NaN value from script ignored!"},
        {std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value from script ignored!"},
        {-std::numeric_limits<float>::infinity(), "Attempt to set pitch to infinite value from script ignored!"},
    };
    for (const Case& c : cases)
    {
        // A new capture per case keeps the count at one and makes message 0 the one from this
        // call.
        LogCapture log;
        setPitch(self, c.value);
        EXPECT_EQ(1.5f, source.GetPitch());
        ASSERT_EQ(1u, log.CountOf(c.warning)) << c.value;
        EXPECT_EQ(source.GetInstanceID(), log.Messages()[0].instanceID);
        // Starts after the first call, so its first message can only come from the call with the
        // null self.
        LogCapture nullLog;
        // Resolving a null self would raise, so the absence of an exception shows that the value
        // is refused first.
        EXPECT_NO_THROW(setPitch(nullptr, c.value));
        ASSERT_EQ(1u, nullLog.CountOf(c.warning));
        EXPECT_EQ(0, nullLog.Messages()[0].instanceID);
    }
}

// Play's delay counts samples at 44.1 kHz and is deprecated; PlayScheduled never goes before 0.
TEST_F(AudioBindingsTest, PlayDelayCasesHandTheirScheduleValues)
{
    const auto play = AudioNative<void(ScriptingObject*, uint64_t)>("VantoEngine.AudioSource::Play");
    const auto scheduled = AudioNative<void(ScriptingObject*, double)>("VantoEngine.AudioSource::PlayScheduled");
    const auto oneShot =
        AudioNative<void(ScriptingObject*, ScriptingObject*, float)>("VantoEngine.AudioSource::PlayOneShot");
    AudioClip& clip = MakeClip();
    // One row per call: the value the source should hold afterwards and how many deprecation
    // warnings it should log.
    struct Case
    {
        const char* name;
        std::function<void(ScriptingObject*)> call;
        double value;
        size_t warnings;
    };
    // 44100 samples are one second, stored as -1.0 because delays are negative. Play(0) and
    // PlayScheduled(-3) both end at 0.0, and only the delayed Play warns. The lambdas capture by
    // reference, so the table must not outlive the pointers above.
    const Case cases[] = {
        {"Play(44100)", [&](ScriptingObject* self) { play(self, 44100); }, -1.0, 1},
        {"Play(0)", [&](ScriptingObject* self) { play(self, 0); }, 0.0, 0},
        {"PlayScheduled(-3)", [&](ScriptingObject* self) { scheduled(self, -3.0); }, 0.0, 0},
        {"PlayScheduled(2.5)", [&](ScriptingObject* self) { scheduled(self, 2.5); }, 2.5, 0},
    };
    for (const Case& c : cases)
    {
        // A fresh source each time, so no schedule is carried over from the case before.
        AudioSource& source = MakeSource(&clip);
        LogCapture log;
        c.call(GetOrCreateScriptingWrapper(&source));
        // Exact comparison holds, since -1.0, 0.0 and 2.5 are represented without rounding.
        EXPECT_EQ(c.value, source.m_ScheduledValue) << c.name;
        EXPECT_EQ(c.warnings,
                  log.CountOf("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed "
                              "instead!"))
            << c.name;
    }

    // A null clip does nothing, even on a destroyed source.
    AudioSource& gone = MakeSource();
    // The wrapper is taken while the source is alive; after the hierarchy is destroyed it is a
    // managed object with nothing native behind it.
    ScriptingObject* goneSelf = GetOrCreateScriptingWrapper(&gone);
    DestroyGameObjectHierarchy(gone.GetGameObject());
    EXPECT_NO_THROW(oneShot(goneSelf, nullptr, 1.0f));
}

// What a script reads back from a source it drives.
TEST_F(AudioBindingsTest, AScriptDrivenSourceRoundTripsItsPlaybackState)
{
    const auto setClip = AudioNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.AudioSource::set_clip");
    const auto getClip = AudioNative<ScriptingObject*(ScriptingObject*)>("VantoEngine.AudioSource::get_clip");
    const auto setLoop = AudioNative<void(ScriptingObject*, bool)>("VantoEngine.AudioSource::set_loop");
    const auto getLoop = AudioNative<bool(ScriptingObject*)>("VantoEngine.AudioSource::get_loop");
    const auto setTime = AudioNative<void(ScriptingObject*, float)>("VantoEngine.AudioSource::set_time");
    const auto getTime = AudioNative<float(ScriptingObject*)>("VantoEngine.AudioSource::get_time");
    const auto setSamples = AudioNative<void(ScriptingObject*, int32_t)>("VantoEngine.AudioSource::set_timeSamples");
    const auto getSamples = AudioNative<int32_t(ScriptingObject*)>("VantoEngine.AudioSource::get_timeSamples");
    const auto play = AudioNative<void(ScriptingObject*, uint64_t)>("VantoEngine.AudioSource::Play");
    const auto isPlaying = AudioNative<bool(ScriptingObject*)>("VantoEngine.AudioSource::get_isPlaying");
    const auto dspTime = AudioNative<double()>("VantoEngine.AudioSettings::get_dspTime");
    // Two seconds are 88200 samples, which leaves room for the positions set and the samples
    // rendered below.
    AudioClip& clip = MakeClip(2.0f);
    AudioSource& source = MakeSource();
    ScriptingObject* self = GetOrCreateScriptingWrapper(&source);
    ScriptingObject* clipSelf = GetOrCreateScriptingWrapper(&clip);
    setClip(self, clipSelf);
    // Compares addresses: the clip must come back as the very wrapper that went in, not a second
    // one for the same clip.
    EXPECT_EQ(clipSelf, getClip(self));
    setLoop(self, true);
    EXPECT_TRUE(getLoop(self));
    setTime(self, 0.5f);
    // Written in seconds and read in samples: 0.5 s at 44100 Hz is 22050. The next pair goes the
    // other way, 11025 samples being 0.25 s.
    EXPECT_EQ(kClipRate / 2, getSamples(self));
    setSamples(self, 11025);
    EXPECT_FLOAT_EQ(0.25f, getTime(self));
    // Setting a clip and a position does not start playback; that takes the call to play.
    EXPECT_FALSE(isPlaying(self));
    play(self, 0);
    EXPECT_TRUE(isPlaying(self));
    AudioFrame();
    EXPECT_TRUE(isPlaying(self));
    // The clock has already advanced in this test, so progress is measured as a difference.
    const double before = dspTime();
    Render(4410);
    // 4410 samples at 44100 Hz are 0.1 s; the tolerance covers rounding in the sum.
    EXPECT_NEAR(before + 0.1, dspTime(), 1e-9);
    // Playback went on from the position set before play: 11025 + 4410 = 15435. A start that reset
    // the position would give 4410.
    EXPECT_EQ(11025 + 4410, getSamples(self));
    // Taking the clip off a playing source also stops it, without a call to Stop.
    setClip(self, nullptr);
    EXPECT_EQ(nullptr, getClip(self));
    EXPECT_FALSE(isPlaying(self));
}
} // namespace
