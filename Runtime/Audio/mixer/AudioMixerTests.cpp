/*
 * Tests the audio mixer through the fixture AudioMixerTest, which writes records to bytes, reads
 * them into freshly produced objects and wakes them, so a test starts from a mixer loaded from
 * stored data. From there the tests follow a source's sound into a group's channel group, a
 * mixer's output into another mixer's group, and snapshot values into the run time's current
 * values. A second fixture loads manager settings with audio disabled. A third adds the script
 * runtime and calls the mixer's bindings as internal calls. Helpers such as MakeMixer must finish
 * before a test asks for the run time or changes the stored record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Audio/TestData/MixerTestSupport.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Tools/Serialize/AudioClipWriter.h"

namespace mixerbindtests
{
// Common base of the two managed classes below. It carries the one field they need, so their own
// registrations stay empty.
class ManagedMixerObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedMixerObject)
public:
    void* cachedPtr = nullptr;
};
class ManagedAudioMixer : public ManagedMixerObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAudioMixer)
};
class ManagedAudioMixerSnapshot : public ManagedMixerObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedAudioMixerSnapshot)
};
} // namespace mixerbindtests

using mixerbindtests::ManagedAudioMixer;
using mixerbindtests::ManagedAudioMixerSnapshot;
using mixerbindtests::ManagedMixerObject;

SCRIPTRT_CLASS(ManagedMixerObject, "AudioMixerTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // Registered under the name m_CachedPtr, which differs from the C++ member's name. It is added
    // once, on the base class, and both derived classes get it by inheritance.
    c.AddField("m_CachedPtr", &ManagedMixerObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedAudioMixer, "AudioMixerTests.dll", "VantoEngine.Audio", "AudioMixer", ManagedMixerObject) {}
SCRIPTRT_CLASS(ManagedAudioMixerSnapshot, "AudioMixerTests.dll", "VantoEngine.Audio", "AudioMixerSnapshot",
               ManagedMixerObject)
{
}

namespace
{
using namespace audiotests;

// Builds the stored form of a reference from the object's instance ID. A null object gives fileID
// 0, which is how MakeMixer stores a mixer without an output group.
SerializedReference Ref(const Object* object)
{
    SerializedReference reference;
    reference.fileID = object != nullptr ? object->GetInstanceID() : 0;
    return reference;
}

// A mixer asset with its groups and snapshots, loaded as a scene's assets are.
struct MixerAssets
{
    AudioMixer* mixer = nullptr;
    // The position in the array is the group's index in the test constant, so tests can use
    // kMusicGroup or kEffectsGroup both here and in the run time's groupChannelGroups.
    AudioMixerGroup* groups[3] = {};
    AudioMixerSnapshot* snapshots[2] = {};
};

// Adds mixers to the source fixture. Everything made through Produce has its instance ID noted in
// m_Objects, and the record of the latest mixer stays in m_MixerRecord for tests that change it
// and read it again.
class AudioMixerTest : public AudioSourceTest
{
protected:
    // The cast is unchecked, so T and the type record must name the same class.
    template <class T> T* Produce(const TypeRecord& type)
    {
        auto* object = static_cast<T*>(Object::Produce(&type, 0, kMemTest, kCreateObjectDefault));
        // The ID is kept rather than the pointer, so the list holds no dangling pointer after a
        // test destroys a mixer itself.
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // Makes a mixer, three groups and two snapshots that refer to each other. The mixer object is
    // produced first so that groups and snapshots can store its ID, but its own data is read last,
    // because that data names the IDs of the groups and snapshots.
    MixerAssets MakeMixer(const char* name, const AudioMixerConstantRecord& constant = TestMixerConstant(),
                          const AudioMixerGroup* output = nullptr)
    {
        MixerAssets assets;
        assets.mixer = Produce<AudioMixer>(TypeOf::AudioMixer);
        // The order matters: index g also picks TestGroupGUID(g), the identifier by which a group
        // object is matched to its group in the mixer.
        const char* groupNames[3] = {"Master", "Music", "Effects"};
        for (uint32_t g = 0; g < 3; ++g)
        {
            assets.groups[g] = Produce<AudioMixerGroup>(TypeOf::AudioMixerGroup);
            AudioMixerGroupRecord record;
            record.name = groupNames[g];
            record.audioMixer = Ref(assets.mixer);
            record.groupID = TestGroupGUID(g);
            Read(*assets.groups[g], [&](dynamic_array<uint8_t>& bytes) { WriteAudioMixerGroup(record, false, bytes); });
        }
        // Snapshots are looked up by name when a transition starts, so these names have to agree
        // with those in the test constant.
        const char* snapshotNames[2] = {"Normal", "Quiet"};
        for (uint32_t s = 0; s < 2; ++s)
        {
            assets.snapshots[s] = Produce<AudioMixerSnapshot>(TypeOf::AudioMixerSnapshot);
            AudioMixerSnapshotRecord record;
            record.name = snapshotNames[s];
            record.audioMixer = Ref(assets.mixer);
            Read(*assets.snapshots[s],
                 [&](dynamic_array<uint8_t>& bytes) { WriteAudioMixerSnapshot(record, false, bytes); });
        }
        // Clearing first keeps fields of a previously made mixer out of this one. A test that
        // makes two mixers therefore finds only the second one's record here.
        m_MixerRecord = {};
        m_MixerRecord.name = name;
        m_MixerRecord.outputGroup = Ref(output);
        m_MixerRecord.masterGroup = Ref(assets.groups[0]);
        m_MixerRecord.snapshots = {Ref(assets.snapshots[0]), Ref(assets.snapshots[1])};
        m_MixerRecord.startSnapshot = Ref(assets.snapshots[0]);
        m_MixerRecord.enableSuspend = false;
        m_MixerRecord.constant = constant;
        Read(*assets.mixer, [&](dynamic_array<uint8_t>& bytes) { WriteAudioMixer(m_MixerRecord, false, bytes); });
        return assets;
    }

    // Loads an object from bytes that the callback fills, then wakes it as a load would. It may be
    // called again on an object already loaded, which is how tests change stored data after
    // MakeMixer.
    template <class Write> void Read(Object& object, Write write)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        write(bytes);
        ReadObjectBytes(object, bytes);
        object.AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    // What the latest MakeMixer call wrote. Calling MakeMixer again replaces it.
    AudioMixerRecord m_MixerRecord;
};

TEST_F(AudioMixerTest, AMixerWritesBackTheBytesItWasReadFrom)
{
    const MixerAssets assets = MakeMixer("Desk");
    EXPECT_STREQ("Desk", assets.mixer->GetName());
    EXPECT_EQ(assets.mixer, assets.snapshots[1]->GetAudioMixer());
    EXPECT_TRUE(ToMixerGUID(TestGroupGUID(2)) == assets.groups[2]->GetGroupID());
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioMixer(m_MixerRecord, false, bytes);
    const dynamic_array<uint8_t> written = WriteObjectBytes(*assets.mixer);
    // The sizes have to agree before the bytes are compared. ASSERT ends the test on a mismatch,
    // so memcmp never runs past the shorter buffer.
    ASSERT_EQ(bytes.size(), written.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), written.data(), bytes.size()));
}

TEST_F(AudioMixerTest, ASourceInTheMusicGroupPlaysAtTheGroupsVolume)
{
    AudioMixerConstantRecord constant = TestMixerConstant();
    // A gain of -6.02 dB is 10^(-6.02/20), about 0.5, so the clip's constant 0.5 comes out as
    // 0.25, the value expected of every sample below.
    constant.snapshots[0].values[kMusicVolume] = -6.02f;
    const MixerAssets assets = MakeMixer("Desk", constant);
    AudioSource& source = MakeSource(&MakeConstantClip(0.5f));
    source.SetOutputAudioMixerGroupID(assets.groups[kMusicGroup]->GetInstanceID());
    source.Play(0);
    // The mixer runs on the first use and sits under the manager's output.
    ASSERT_NE(nullptr, assets.mixer->GetRuntime());
    audiokit::ChannelGroup* parent = nullptr;
    ASSERT_NE(nullptr, source.GetWetGroup());
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(assets.mixer->GetRuntime()->groupChannelGroups[kMusicGroup], parent);
    AudioFrame(512);
    AudioFrame(512);
    const std::vector<float> left = RenderLeft(256);
    for (float sample : left)
        ASSERT_NEAR(0.25f, sample, 1e-4f);
}

// A mixer destroyed (or only unloaded) while a source plays through one of its groups: the mixes
// after it go on without it, and from the next frame the source plays on at its own volume.
TEST_F(AudioMixerTest, AMixerGoingWhileASourcePlaysThroughItLeavesTheSourcePlaying)
{
    // The first pass unloads the mixer and the second destroys it. The flag is printed with a
    // failure to tell the passes apart.
    for (bool destroy : {false, true})
    {
        const MixerAssets assets = MakeMixer("Desk");
        AudioSource& source = MakeSource(&MakeConstantClip(0.5f, 5.0f));
        source.SetOutputAudioMixerGroupID(assets.groups[kMusicGroup]->GetInstanceID());
        source.Play(0);
        ASSERT_NE(nullptr, assets.mixer->GetRuntime());
        AudioFrame(512);
        RenderLeft(256);
        if (destroy)
            DestroyAndFreeObject(assets.mixer);
        else
            assets.mixer->Unload();
        // Mixes once with the mixer already gone and no frame in between. The result is not
        // checked, since the source is only expected to be rerouted by the AudioFrame that
        // follows.
        RenderLeft(256);
        AudioFrame(512);
        EXPECT_NEAR(0.5f, RenderLeft(256).back(), 1e-4f) << destroy;
        EXPECT_TRUE(source.IsPlaying()) << destroy;
    }
}

// Here the group reaches the source through its stored record instead of
// SetOutputAudioMixerGroupID, so the reference has to be resolved from its instance ID.
TEST_F(AudioMixerTest, AStoredSourceNamingAGroupPlaysIntoIt)
{
    const MixerAssets assets = MakeMixer("Desk");
    AudioClip& clip = MakeConstantClip(0.5f);
    AudioSource& source = MakeSource();
    AudioSourceRecord record;
    record.gameObject = Ref(source.GetGameObjectPtr());
    record.clip = Ref(&clip);
    record.outputGroup = Ref(assets.groups[kEffectsGroup]);
    // Left off so that the explicit Play below is what starts the source.
    record.playOnAwake = false;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioSource(record, false, bytes);
    ReadObjectBytes(source, bytes);
    source.AwakeFromLoad(kDefaultAwakeFromLoad);
    source.Play(0);
    audiokit::ChannelGroup* parent = nullptr;
    ASSERT_NE(nullptr, source.GetWetGroup());
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(assets.mixer->GetRuntime()->groupChannelGroups[kEffectsGroup], parent);
}

TEST_F(AudioMixerTest, SetFloatOnAnUnexposedNameWarnsAndReturnsFalse)
{
    const MixerAssets assets = MakeMixer("Desk");
    LogCapture log;
    EXPECT_FALSE(assets.mixer->SetFloat("Volume", -3.0f));
    EXPECT_FALSE(assets.mixer->ClearFloat("Volume"));
    // One message comes from SetFloat and one from ClearFloat, hence two.
    ASSERT_EQ(2u, log.CountOf("Exposed name does not exist: Volume"));
    EXPECT_EQ(assets.mixer->GetInstanceID(), log.Messages()[0].instanceID);
    EXPECT_TRUE(assets.mixer->SetFloat("MusicVolume", -12.0f));
    // The set value is read from currentValues only after an update. A step of 0 seconds is enough
    // to carry it there.
    assets.mixer->Update(0.0f);
    EXPECT_EQ(-12.0f, assets.mixer->GetRuntime()->currentValues[kMusicVolume]);
    EXPECT_TRUE(assets.mixer->ClearFloat("MusicVolume"));
    assets.mixer->Update(0.0f);
    // With the override cleared the parameter returns to the start snapshot's value, which is 0 in
    // the test constant.
    EXPECT_EQ(0.0f, assets.mixer->GetRuntime()->currentValues[kMusicVolume]);
}

TEST_F(AudioMixerTest, UnloadingAMixerUnloadsTheMixersThatPlayIntoIt)
{
    const MixerAssets parent = MakeMixer("Parent");
    const MixerAssets child = MakeMixer("Child", TestMixerConstant(), parent.groups[kMusicGroup]);
    const MixerAssets grandchild = MakeMixer("Grandchild", TestMixerConstant(), child.groups[kEffectsGroup]);
    // Only the last mixer of the chain is updated, yet the run times of the child and the parent
    // are read next. The test counts on the whole chain being up by then.
    grandchild.mixer->Update(0.0f);
    // Each master sits in the group it plays into.
    audiokit::ChannelGroup* under = nullptr;
    child.mixer->GetRuntime()->groupChannelGroups[0]->getParentGroup(&under);
    EXPECT_EQ(parent.mixer->GetRuntime()->groupChannelGroups[kMusicGroup], under);

    // Unloading goes from a mixer to those that play into it, and on to theirs: the grandchild
    // loses its constant although it plays into the child, not into the parent.
    parent.mixer->Unload();
    EXPECT_EQ(nullptr, child.mixer->GetConstant());
    EXPECT_EQ(nullptr, grandchild.mixer->GetConstant());
    LogCapture log;
    child.mixer->Update(0.0f);
    EXPECT_EQ(1u, log.CountOf("Mixer is not initialized"));
    // Called after the log has been counted, so anything it reports does not disturb the expected
    // single message.
    EXPECT_FALSE(child.mixer->SetFloat("MusicVolume", 0.0f));
}

// Stored data may route a mixer into one of its own groups, or two mixers into each other: the
// routing the kit refuses leaves them running, and unloading either stops at the loop.
TEST_F(AudioMixerTest, MixersWhoseOutputsLoopBuildRunAndUnload)
{
    for (bool itself : {true, false})
    {
        const MixerAssets first = MakeMixer("First");
        // In the first pass second is the same mixer as first, so its output becomes one of its
        // own groups. In the other pass Second already plays into First, and the read below closes
        // the loop.
        const MixerAssets second = itself ? first : MakeMixer("Second", TestMixerConstant(), first.groups[kMusicGroup]);
        // The loop can only be closed by a second read, because the group that First plays into
        // does not exist until Second has been made.
        Read(*first.mixer,
             [&](dynamic_array<uint8_t>& bytes)
             {
                 // In the two-mixer pass this copy describes Second, so the name and every
                 // reference to a group or snapshot is set back to First's own. Only the constant
                 // is kept, being the same for both.
                 AudioMixerRecord record = m_MixerRecord;
                 record.name = "First";
                 record.masterGroup = Ref(first.groups[0]);
                 record.snapshots = {Ref(first.snapshots[0]), Ref(first.snapshots[1])};
                 record.startSnapshot = Ref(first.snapshots[0]);
                 record.outputGroup = Ref(second.groups[kEffectsGroup]);
                 WriteAudioMixer(record, false, bytes);
             });
        LogCapture log;
        ASSERT_TRUE(first.mixer->EnsureRuntime()) << itself;
        ASSERT_TRUE(second.mixer->EnsureRuntime()) << itself;
        first.mixer->Update(0.0f);
        second.mixer->Update(0.0f);
        // Only first is unloaded. Second loses its constant too, as a mixer that plays into it.
        first.mixer->Unload();
        EXPECT_EQ(nullptr, first.mixer->GetConstant()) << itself;
        EXPECT_EQ(nullptr, second.mixer->GetConstant()) << itself;
    }
}

TEST_F(AudioMixerTest, AnOutputGroupWhoseMixerCannotRunRoutesToTheManagersOutput)
{
    const MixerAssets parent = MakeMixer("Parent");
    // The parent's group object still exists, so the child's reference resolves to a group, but
    // the mixer behind it has no constant to run from.
    parent.mixer->Unload();
    const MixerAssets child = MakeMixer("Child", TestMixerConstant(), parent.groups[kMusicGroup]);
    LogCapture log;
    ASSERT_TRUE(child.mixer->EnsureRuntime());
    EXPECT_EQ(1u, log.CountOf("Invalid AudioMixerGroup output for mixer: Child, routing directly to device output."));
    audiokit::ChannelGroup* under = nullptr;
    child.mixer->GetRuntime()->groupChannelGroups[0]->getParentGroup(&under);
    // The fallback puts the child's master group under the same manager group that a source joins
    // when it has no usable mixer group.
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), under);
}

TEST_F(AudioMixerTest, ARenamedSnapshotIsNoLongerFound)
{
    const MixerAssets assets = MakeMixer("Desk");
    assets.snapshots[1]->SetName("Loud");
    LogCapture log;
    const int32_t snapshots[1] = {assets.snapshots[1]->GetInstanceID()};
    const float weights[1] = {1.0f};
    assets.mixer->TransitionToSnapshots(snapshots, weights, 1, 0.0f);
    // The snapshot object still belongs to this mixer. The lookup goes by its current name, so the
    // rename alone makes the transition fail, and no blend is started.
    EXPECT_EQ(1u, log.CountOf("Snapshot name does not exist: Loud"));
    EXPECT_FALSE(assets.mixer->GetRuntime()->blendMode);
    assets.snapshots[1]->SetName("Quiet");
    // With the old name back, the only snapshot has weight 1 and the time is 0, so the next update
    // lands fully on Quiet's music volume of -20.
    assets.mixer->TransitionToSnapshots(snapshots, weights, 1, 0.0f);
    assets.mixer->Update(0.0f);
    EXPECT_EQ(-20.0f, assets.mixer->GetRuntime()->currentValues[kMusicVolume]);
    assets.mixer->ResetToStartSnapshot();
    assets.mixer->Update(0.0f);
    EXPECT_EQ(0.0f, assets.mixer->GetRuntime()->currentValues[kMusicVolume]);
}

// Master stays audible because the soloed Effects group plays through it. Music lies outside that
// line and is muted though its own mute flag was never set.
TEST_F(AudioMixerTest, ASoloedGroupSilencesTheGroupsOutsideItsLine)
{
    AudioMixerConstantRecord constant = TestMixerConstant();
    constant.groups[kEffectsGroup].solo = true;
    constant.groups[kEffectsGroup].mute = true; // mute flags do not count while a group is soloed
    const MixerAssets assets = MakeMixer("Desk", constant);
    ASSERT_TRUE(assets.mixer->EnsureRuntime());
    const mixer::MixerRuntimeState& state = *assets.mixer->GetRuntime();
    EXPECT_EQ(0, state.groupMuted[kMasterGroup]);
    EXPECT_EQ(1, state.groupMuted[kMusicGroup]);
    EXPECT_EQ(0, state.groupMuted[kEffectsGroup]);
    // Asking for a muted group's channel group gives the run time's mute group, so whatever is
    // routed by this lookup goes there.
    EXPECT_EQ(state.muteChannelGroup, assets.mixer->GetGroupChannelGroup(assets.groups[kMusicGroup]->GetGroupID()));
}

TEST_F(AudioMixerTest, AGroupKeepsItsStoredIdentifierUnlessMadeAtRunTime)
{
    const MixerAssets assets = MakeMixer("Desk");
    // Waking again in the default mode keeps the stored identifier. The create-from-code mode
    // further down gives the group a new one, so a group made at run time does not share its
    // identifier with the stored one.
    assets.groups[1]->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(ToMixerGUID(TestGroupGUID(1)) == assets.groups[1]->GetGroupID());
    assets.groups[1]->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_FALSE(ToMixerGUID(TestGroupGUID(1)) == assets.groups[1]->GetGroupID());
    // A group of no mixer gives a source nothing to join: it falls back to the manager's group.
    AudioMixerGroup* loose = Produce<AudioMixerGroup>(TypeOf::AudioMixerGroup);
    AudioSource& source = MakeSource(&MakeConstantClip(0.5f));
    source.SetOutputAudioMixerGroupID(loose->GetInstanceID());
    source.Play(0);
    audiokit::ChannelGroup* parent = nullptr;
    ASSERT_NE(nullptr, source.GetWetGroup());
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), parent);
}

TEST_F(AudioMixerTest, AnUnnamedStartSnapshotBecomesTheFirstListed)
{
    const MixerAssets assets = MakeMixer("Desk");
    // Reads the same mixer again with an empty start reference. CheckConsistency is then expected
    // to settle on index 0.
    m_MixerRecord.startSnapshot = {};
    Read(*assets.mixer, [&](dynamic_array<uint8_t>& bytes) { WriteAudioMixer(m_MixerRecord, false, bytes); });
    assets.mixer->CheckConsistency();
    EXPECT_EQ(0, assets.mixer->GetStartSnapshotIndex());
    assets.mixer->ResetToStartSnapshot();
}

TEST_F(AudioMixerTest, AMixerThatCannotRunReportsAtEveryFrame)
{
    AudioMixerConstantRecord constant = TestMixerConstant();
    constant.snapshots.clear(); // a run time needs a snapshot
    const MixerAssets assets = MakeMixer("Broken", constant);
    // Capturing starts after loading, so only messages from the two frames are counted, one for
    // each. The test never updates the mixer itself: the frames do.
    LogCapture log;
    AudioFrame();
    AudioFrame();
    EXPECT_EQ(2u, log.CountOf("Mixer is not initialized"));
    EXPECT_EQ(nullptr, assets.mixer->GetRuntime());
}

// Stands directly on the manager fixture, without the helpers of AudioMixerTest, so its test loads
// its own settings and produces and destroys its mixer by hand.
class AudioMixerDisabledTest : public AudioManagerTest
{
};

TEST_F(AudioMixerDisabledTest, WithAudioDisabledNoRunTimeIsBuiltAndNothingIsReported)
{
    AudioManagerRecord settings;
    settings.disableAudio = true;
    // The settings go in before the mixer is made, so the mixer never sees audio enabled.
    Load(settings);
    auto* mixer = static_cast<AudioMixer*>(Object::Produce(&TypeOf::AudioMixer, 0, kMemTest, kCreateObjectDefault));
    AudioMixerRecord record;
    record.constant = TestMixerConstant();
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioMixer(record, false, bytes);
    ReadObjectBytes(*mixer, bytes);
    mixer->AwakeFromLoad(kDefaultAwakeFromLoad);
    LogCapture log;
    EXPECT_FALSE(mixer->EnsureRuntime());
    mixer->Update(0.1f);
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", 1.0f));
    mixer->WakeUp();
    EXPECT_EQ(nullptr, mixer->GetRuntime());
    // Unlike a mixer that cannot run because of its data, one stopped by disabled audio must stay
    // silent in the log, even though EnsureRuntime and SetFloat fail.
    EXPECT_EQ(0u, log.Count());
    DestroyAndFreeObject(mixer);
}

// Adds the script runtime to the mixer fixture, so that tests can call the bindings with managed
// wrappers and arrays.
class AudioMixerBindingsTest : public AudioMixerTest
{
protected:
    // The steps depend on each other: the assembly is opened after the runtime is initialized,
    // native types are tied to managed classes before any wrapper is made, and internal calls are
    // registered before one is resolved by name.
    void SetUp() override
    {
        AudioMixerTest::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("AudioMixerTests.dll");
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        SetScriptingClassForNativeType(TypeOf::Object, ManagedMixerObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AudioMixer, ManagedAudioMixer::StaticClass());
        SetScriptingClassForNativeType(TypeOf::AudioMixerSnapshot, ManagedAudioMixerSnapshot::StaticClass());
        RegisterAllInternalCalls();
        // The resolved call is cast to the Transition signature, which the compiler cannot check
        // against the registered function. The two must be changed together.
        m_Transition = reinterpret_cast<Transition*>(
            scriptrt::ResolveInternalCall("VantoEngine.Audio.AudioMixer::TransitionToSnapshots"));
        ASSERT_NE(nullptr, m_Transition);
    }
    // Goes in the reverse order of SetUp: the base fixture is torn down while the scripting
    // assemblies are still loaded.
    void TearDown() override
    {
        AudioMixerTest::TearDown();
        ClearLoadedScriptingAssemblies();
    }

    // Wraps each snapshot and stores it at its list position, so weights pair up by index. A
    // nullptr goes the same way, and the null check test relies on it ending up as an empty
    // element.
    ScriptingArray* Snapshots(std::initializer_list<Object*> snapshots)
    {
        ScriptingArray* array =
            CreateScriptingArray(ManagedAudioMixerSnapshot::StaticClass(), sizeof(ScriptingObject*), snapshots.size());
        size_t i = 0;
        for (Object* snapshot : snapshots)
            SetScriptingArrayElement(array, i++, GetOrCreateScriptingWrapper(snapshot));
        return array;
    }
    ScriptingArray* Weights(std::initializer_list<float> weights)
    {
        ScriptingArray* array =
            CreateScriptingArray(scriptrt::ClassFromName(scriptrt::GetCoreLibraryImage(), "System", "Single"),
                                 sizeof(float), weights.size());
        // Floats hold no object references, so they are copied straight into the array's storage
        // instead of being set element by element.
        std::copy(weights.begin(), weights.end(), GetScriptingArrayStart<float>(array));
        return array;
    }
    // The argument exception's message, or "" when none was raised.
    std::string Raised(AudioMixer& mixer, ScriptingArray* snapshots, ScriptingArray* weights)
    {
        try
        {
            // The last argument is the transition time. Tests that use this helper look at the
            // blend state right after the call, without an update.
            m_Transition(GetOrCreateScriptingWrapper(&mixer), snapshots, weights, 1.0f);
        }
        catch (const scriptrt::ManagedException& raised)
        {
            const scriptrt::Class* klass = scriptrt::ObjectGetClass(raised.Object());
            // The managed exception travels inside a C++ one. Its class and message are joined as
            // "System.ArgumentException: ...", so one string comparison checks both.
            const auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
            return klass->nameSpace + "." + klass->name + ": " + scriptrt::StringToUTF8(exception->message);
        }
        return "";
    }

    using Transition = void(ScriptingObject*, ScriptingArray*, ScriptingArray*, float);
    Transition* m_Transition = nullptr;
};

TEST_F(AudioMixerBindingsTest, TransitionToSnapshotsChecksItsListsBeforeAnyTransition)
{
    const MixerAssets desk = MakeMixer("Desk");
    const MixerAssets other = MakeMixer("Other");
    // The calls below are refused, so the run time must already exist for blendMode to be read
    // afterwards.
    ASSERT_TRUE(desk.mixer->EnsureRuntime());
    // Desk has a snapshot named Quiet as well, so a check by name would let this one pass. It is
    // refused because it belongs to the other mixer.
    EXPECT_EQ("System.ArgumentException: Snapshot 'Quiet' passed to AudioMixer.TransitionToSnapshots is not a snapshot "
              "from AudioMixer 'Desk'",
              Raised(*desk.mixer, Snapshots({desk.snapshots[0], other.snapshots[1]}), Weights({1, 1})));
    EXPECT_EQ("System.ArgumentException: null Snapshot passed to AudioMixer.TransitionToSnapshots of AudioMixer 'Desk'",
              Raised(*desk.mixer, Snapshots({nullptr}), Weights({1})));
    EXPECT_EQ("System.ArgumentException: Number of items in name and weight lists don't match!",
              Raised(*desk.mixer, Snapshots({desk.snapshots[0], desk.snapshots[1]}), Weights({1, 2, 3})));
    // Holds after all three refusals, including the first, whose list began with a valid snapshot:
    // nothing is started before the whole list has been checked.
    EXPECT_FALSE(desk.mixer->GetRuntime()->blendMode);

    // Two empty lists start an empty transition: everything heads for 0.
    EXPECT_EQ("", Raised(*desk.mixer, Snapshots({}), Weights({})));
    EXPECT_TRUE(desk.mixer->GetRuntime()->blendMode);
    EXPECT_EQ(0.0f, desk.mixer->GetRuntime()->blendTargets[kMusicPitch]);
    EXPECT_EQ("", Raised(*desk.mixer, Snapshots({desk.snapshots[0], desk.snapshots[1]}), Weights({1, 3})));
    // Weights are divided by their sum: Normal has 0 and Quiet -20, so (1 * 0 + 3 * -20) / 4 =
    // -15.
    EXPECT_FLOAT_EQ(-15.0f, desk.mixer->GetRuntime()->blendTargets[kMusicVolume]);
}

TEST_F(AudioMixerBindingsTest, ASnapshotsMixerIsItsMixer)
{
    const MixerAssets desk = MakeMixer("Desk");
    const auto getMixer = reinterpret_cast<ScriptingObject* (*)(ScriptingObject*)>(
        scriptrt::ResolveInternalCall("VantoEngine.Audio.AudioMixerSnapshot::get_audioMixer"));
    ASSERT_NE(nullptr, getMixer);
    // Compares wrapper pointers, so the binding has to return the mixer's existing wrapper and not
    // a second one for the same mixer.
    EXPECT_EQ(GetOrCreateScriptingWrapper(desk.mixer), getMixer(GetOrCreateScriptingWrapper(desk.snapshots[1])));
}
} // namespace
