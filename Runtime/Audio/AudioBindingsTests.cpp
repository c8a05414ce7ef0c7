#include <vector>

#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace audiobindtests
{
class ManagedAudioObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAudioObject)
public:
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
} // namespace audiobindtests

using audiobindtests::ManagedAudioClip;
using audiobindtests::ManagedAudioObject;
using audiobindtests::ManagedAudioSource;

SCRIPTRT_CLASS(ManagedAudioObject, "AudioBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &ManagedAudioObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedAudioSource, "AudioBindingsTests.dll", "VantoEngine", "AudioSource", ManagedAudioObject) {}
SCRIPTRT_CLASS(ManagedAudioClip, "AudioBindingsTests.dll", "VantoEngine", "AudioClip", ManagedAudioObject) {}

namespace
{
using audiotests::AudioSourceTest;
using audiotests::kClipRate;

template <class Signature> Signature* AudioNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

class AudioBindingsTest : public AudioSourceTest
{
protected:
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("AudioBindingsTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, ManagedAudioObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AudioSource, ManagedAudioSource::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AudioClip, ManagedAudioClip::StaticClass());
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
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
    AudioSource& delayed = MakeSource();
    AudioSource& early = MakeSource(&clip);
    setClip(GetOrCreateScriptingWrapper(&delayed), GetOrCreateScriptingWrapper(&clip));
    EXPECT_EQ(&clip, delayed.GetAudioClip());
    Render(300);
    play(GetOrCreateScriptingWrapper(&delayed), 22050);
    scheduled(GetOrCreateScriptingWrapper(&early), -3.0);
    EXPECT_TRUE(isPlaying(GetOrCreateScriptingWrapper(&delayed)));
    AudioFrame();
    EXPECT_EQ(300u + 22050u, StartDelay(delayed));
    EXPECT_FALSE(early.HasScheduledStart());

    const auto length = AudioNative<float(ScriptingObject*)>("VantoEngine.AudioClip::get_length");
    const auto samples = AudioNative<int32_t(ScriptingObject*)>("VantoEngine.AudioClip::get_samples");
    EXPECT_FLOAT_EQ(1.0f, length(GetOrCreateScriptingWrapper(&clip)));
    EXPECT_EQ(kClipRate, samples(GetOrCreateScriptingWrapper(&clip)));
    const auto dspTime = AudioNative<double()>("VantoEngine.AudioSettings::get_dspTime");
    EXPECT_DOUBLE_EQ(m_Manager->GetDSPTime(), dspTime());
}
} // namespace
