// The built-in filter components: their clamps and defaults, the parameters they send to their kit
// units, the units' life with the component's enabled state, and the low-pass level curve's versions.
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"

namespace
{
using audiotests::AudioSourceTest;

// Reads the value back from the kit unit instead of the component's field, so the tests see what
// was really sent.
float FilterParameter(const AudioFilter& filter, int index)
{
    // NaN compares unequal to everything, so a missing unit or a failed read also makes the
    // caller's own comparison fail.
    float value = std::nanf("");
    // The fatal ASSERT form does not compile in a function returning a value, hence this check and
    // the separate null test after it.
    EXPECT_NE(nullptr, filter.GetDSP());
    if (filter.GetDSP() != nullptr)
    {
        EXPECT_EQ(audiokit::kOk, filter.GetDSP()->getParameter(index, &value, nullptr, 0));
    }
    return value;
}

// A low-pass filter as data of a given version stored it.
class StoredLowPass final : public Behaviour
{
public:
    explicit StoredLowPass(int32_t version) : Behaviour(kMemTest), m_Version(version) {}
    // Claims the low-pass filter's type without deriving from its class, so this object must not
    // be cast to AudioLowPassFilter on the strength of its type record.
    const TypeRecord* GetType() const override { return &TypeOf::AudioLowPassFilter; }
    // Transfer by itself describes just the fields; the root node around them, carrying the real
    // filter's type name, has to be opened and closed here.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "AudioLowPassFilter", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    float resonance = 2.0f;
    AnimationCurve curve;

protected:
    // Empty because the object serves as a source of bytes: it owns no unit and has nothing to
    // switch on or off.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        // The version comes from the constructor, so the same keys can be written as version 2 or
        // 3 and a difference after reading stems from the version alone.
        transfer.SetVersion(m_Version);
        // Both names must match the real filter's stored names, which the layout test below spells
        // out; the curve's has no m_ prefix.
        transfer.Transfer(resonance, "m_LowpassResonanceQ");
        transfer.Transfer(curve, "lowpassLevelCustomCurve");
    }

    int32_t m_Version;
};

class AudioFilterTest : public AudioSourceTest
{
protected:
    // The holder starts with neither a source nor a listener, so the units of filters added to it
    // are placed in no chain.
    GameObject& MakeHolder(const char* name = "Filters")
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_Objects.insert(m_Objects.begin(), gameObject.GetInstanceID());
        return gameObject;
    }
};

TEST_F(AudioFilterTest, CheckConsistencyClampsEachFieldToItsRange)
{
    GameObject& holder = MakeHolder();
    auto& chorus = AddComponentUnchecked<AudioChorusFilter>(holder, TypeOf::AudioChorusFilter);
    auto& echo = AddComponentUnchecked<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
    auto& highPass = AddComponentUnchecked<AudioHighPassFilter>(holder, TypeOf::AudioHighPassFilter);
    auto& reverb = AddComponentUnchecked<AudioReverbFilter>(holder, TypeOf::AudioReverbFilter);
    auto& distortion = AddComponentUnchecked<AudioDistortionFilter>(holder, TypeOf::AudioDistortionFilter);
    struct Case
    {
        // Setter and getter are closures because the cases touch fields of different objects and
        // types; the getter converts to float so that one expected value fits them all.
        const char* name;
        std::function<void()> set;
        std::function<float()> get;
        float expected;
    };
    // With all 32 bits set, the echo delay is -1 when signed and must end at 10; an unsigned
    // comparison would give 5000. NaN is neither below nor above a bound, so a clamp made of those
    // two tests alone would let it through.
    const Case cases[] = {
        {"chorus delay 0.05", [&] { chorus.m_Delay = 0.05f; }, [&] { return chorus.m_Delay; }, 0.1f},
        {"chorus delay 250", [&] { chorus.m_Delay = 250.0f; }, [&] { return chorus.m_Delay; }, 100.0f},
        {"chorus rate -1", [&] { chorus.m_Rate = -1.0f; }, [&] { return chorus.m_Rate; }, 0.0f},
        {"echo delay 4294967295 (read as -1)", [&] { echo.m_Delay = 4294967295u; }, [&] { return float(echo.m_Delay); },
         10.0f},
        {"echo delay 9000", [&] { echo.m_Delay = 9000; }, [&] { return float(echo.m_Delay); }, 5000.0f},
        {"high-pass 5 Hz", [&] { highPass.m_CutoffFrequency = 5.0f; }, [&] { return highPass.m_CutoffFrequency; },
         10.0f},
        {"high-pass 30000 Hz", [&] { highPass.m_CutoffFrequency = 30000.0f; },
         [&] { return highPass.m_CutoffFrequency; }, 22000.0f},
        {"reverb room rolloff 10", [&] { reverb.m_RoomRolloff = 10.0f; }, [&] { return reverb.m_RoomRolloff; }, 0.0f},
        {"reverb reflections delay 5 has no range", [&] { reverb.m_ReflectionsDelay = 5.0f; },
         [&] { return reverb.m_ReflectionsDelay; }, 5.0f},
        {"distortion NaN", [&] { distortion.m_DistortionLevel = std::nanf(""); },
         [&] { return distortion.m_DistortionLevel; }, 0.0f},
    };
    for (const Case& c : cases)
    {
        c.set();
        // The components are shared by the cases and not reset, so values from earlier cases pass
        // through the check again along with the new one.
        for (Object* filter : std::initializer_list<Object*>{&chorus, &echo, &highPass, &reverb, &distortion})
            filter->CheckConsistency();
        // Exact comparison works here because a clamped field holds the limit itself, not a
        // computed value.
        EXPECT_EQ(c.expected, c.get()) << c.name;
    }
}

// Each field reaches its own parameter index; the echo's serialized order differs from its indices.
TEST_F(AudioFilterTest, UpdateSendsEveryFieldToItsParameterIndex)
{
    GameObject& holder = MakeHolder();
    auto& echo = AddComponentUnchecked<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
    // Four different values, so two swapped indices cannot go unnoticed. They are exact in binary,
    // which allows EXPECT_EQ below.
    echo.m_Delay = 250;
    echo.m_DecayRatio = 0.25f;
    echo.m_WetMix = 0.75f;
    echo.m_DryMix = 0.5f;
    // Assigning a field sends nothing; the unit keeps its old parameters until this call.
    echo.UpdateParameters();
    EXPECT_EQ(250.0f, FilterParameter(echo, 0));
    EXPECT_EQ(0.25f, FilterParameter(echo, 1));
    // Wet mix is stored before dry mix but goes to index 4, while dry mix goes to 3. Index 2
    // belongs to none of the four fields.
    EXPECT_EQ(0.5f, FilterParameter(echo, 3));
    EXPECT_EQ(0.75f, FilterParameter(echo, 4));

    // UpdateParameters is not called for the chorus: its defaults must have reached the unit while
    // the component was being added.
    auto& chorus = AddComponentUnchecked<AudioChorusFilter>(holder, TypeOf::AudioChorusFilter);
    const float expected[] = {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f, 0.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], FilterParameter(chorus, i)) << "chorus parameter " << i;

    // A preset overwrites the fields it holds at every update; 27 sends the fields as set.
    auto& reverb = AddComponentUnchecked<AudioReverbFilter>(holder, TypeOf::AudioReverbFilter);
    reverb.m_Room = -5000.0f;
    reverb.m_DryLevel = -300.0f;
    reverb.m_ReverbPreset = 1;
    reverb.UpdateParameters();
    // The preset is written into the component too, so the -5000 set above is gone from the field
    // and not merely replaced on its way to the unit.
    EXPECT_EQ(-1000.0f, reverb.m_Room);
    EXPECT_EQ(-1000.0f, FilterParameter(reverb, audiokit::kReverbRoom));
    EXPECT_EQ(-100.0f, FilterParameter(reverb, audiokit::kReverbRoomHF));
    EXPECT_FLOAT_EQ(1.49f, FilterParameter(reverb, audiokit::kReverbDecayTime));
    // Dry level is not part of the preset, so the -300 set by hand survives.
    EXPECT_EQ(-300.0f, FilterParameter(reverb, audiokit::kReverbDryLevel));
    reverb.m_ReverbPreset = 27;
    // The room has to be set again, since preset 1 left -1000 in the field.
    reverb.m_Room = -5000.0f;
    reverb.UpdateParameters();
    EXPECT_EQ(-5000.0f, FilterParameter(reverb, audiokit::kReverbRoom));
    // Zero is a preset like the others and not a way to say "none": it replaces the -5000 with its
    // own -10000.
    reverb.m_ReverbPreset = 0;
    reverb.UpdateParameters();
    EXPECT_EQ(-10000.0f, FilterParameter(reverb, audiokit::kReverbRoom));
    EXPECT_EQ(200.0f, FilterParameter(reverb, audiokit::kReverbLevel));
}

TEST_F(AudioFilterTest, DisablingOnlyBypassesTheSameUnitAndEnablingSendsTheFieldsAgain)
{
    GameObject& holder = MakeHolder();
    auto& highPass = AddComponentUnchecked<AudioHighPassFilter>(holder, TypeOf::AudioHighPassFilter);
    // Kept to prove by address that disabling and enabling do not replace the unit.
    audiokit::DSP* unit = highPass.GetDSP();
    ASSERT_NE(nullptr, unit);
    // Starts at the opposite of the expected value, so a call that wrote nothing would be noticed.
    bool bypass = true;
    ASSERT_EQ(audiokit::kOk, unit->getBypass(&bypass));
    EXPECT_FALSE(bypass);
    // A filter without a source or listener sits in no chain.
    int outputs = -1;
    ASSERT_EQ(audiokit::kOk, unit->getNumOutputs(&outputs));
    EXPECT_EQ(0, outputs);

    highPass.SetEnabled(false);
    EXPECT_EQ(unit, highPass.GetDSP());
    ASSERT_EQ(audiokit::kOk, unit->getBypass(&bypass));
    EXPECT_TRUE(bypass);
    highPass.m_CutoffFrequency = 800.0f;
    // The field changed while the filter was disabled, so the unit still has the default 5000 and
    // not 800.
    EXPECT_EQ(5000.0f, FilterParameter(highPass, 0));
    // Enabling goes through AddToManager, which sends the parameters before it lifts the bypass,
    // so the unit does not process with the stale cutoff.
    highPass.SetEnabled(true);
    EXPECT_EQ(unit, highPass.GetDSP());
    ASSERT_EQ(audiokit::kOk, unit->getBypass(&bypass));
    EXPECT_FALSE(bypass);
    EXPECT_EQ(800.0f, FilterParameter(highPass, 0));
}

TEST_F(AudioFilterTest, ADisabledFilterGetsABypassedUnitWhenAnOwnerBuildsItsChain)
{
    AudioSource& source = MakeSource(&MakeConstantClip(0.5f));
    source.SetSpatialBlend(0.0f);
    GameObject& gameObject = source.GetGameObject();
    auto& lowPass = AddComponent<AudioLowPassFilter>(gameObject, TypeOf::AudioLowPassFilter);
    // Adding the component already made a unit. Without this release, Play would find that one and
    // the path that creates a unit for a disabled filter would not be tested.
    lowPass.ReleaseDSP();
    lowPass.SetEnabled(false);
    // Building the chain asks for the missing unit. AddToManager does not run for a disabled
    // filter, so the bypass must come from CreateDSP, which sets it from GetEnabled().
    source.Play(0);
    ASSERT_NE(nullptr, lowPass.GetDSP());
    bool bypass = false;
    ASSERT_EQ(audiokit::kOk, lowPass.GetDSP()->getBypass(&bypass));
    EXPECT_TRUE(bypass);
}

class AudioFilterDisabledAudioTest : public audiotests::AudioManagerTest
{
protected:
    void SetUp() override
    {
        // The base sets up the manager first; the record loaded afterwards then switches its audio
        // off.
        AudioManagerTest::SetUp();
        AudioManagerRecord record;
        record.disableAudio = true;
        Load(record);
        EnsureGameObjectClassesInitialized();
    }
};

TEST_F(AudioFilterDisabledAudioTest, NoUnitIsEverMadeAndDestroyingDoesNothing)
{
    GameObject& holder = CreateGameObject("Disabled", {"Transform"});
    EngineString error;
    auto* echo =
        static_cast<AudioEchoFilter*>(AddComponentInternal(holder, TypeOf::AudioEchoFilter.persistentTypeID, &error));
    ASSERT_NE(nullptr, echo) << error.c_str();
    EXPECT_EQ(nullptr, echo->GetDSP());
    // Asking outright gives null as well, because CreateDSP returns before it turns to the kit.
    EXPECT_EQ(nullptr, echo->GetOrCreateDSP());
    // Takes the component through RemoveFromManager and AddToManager, both of which must cope with
    // a null unit.
    echo->SetEnabled(false);
    echo->SetEnabled(true);
    EXPECT_EQ(nullptr, echo->GetDSP());
    DestroyGameObjectHierarchy(holder);
}

// A unit never points into a closed kit, even with no source or listener to release it.
TEST_F(AudioFilterTest, AKitRestartReleasesTheUnitOfAFilterWithoutOwner)
{
    GameObject& holder = MakeHolder();
    auto& echo = AddComponentUnchecked<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
    ASSERT_NE(nullptr, echo.GetDSP());
    // Nothing owns this unit's place in a chain, so it is reached through ReleaseAllDSPs, which
    // finds filters by type in the object registry.
    m_Manager->ResetSoundSystem();
    EXPECT_EQ(nullptr, echo.GetDSP());
    // A restart does not make the unit again by itself; the next enabling does, through
    // AddToManager.
    echo.SetEnabled(false);
    echo.SetEnabled(true);
    ASSERT_NE(nullptr, echo.GetDSP());
    // A new unit knows nothing of the component, so the default delay of 500 shows that the
    // parameters were sent again.
    EXPECT_EQ(500.0f, FilterParameter(echo, 0));
}

// A scene loading on another thread makes filters while the main thread makes and destroys its own;
// a kit restart afterwards reaches every filter alive and none that is gone.
TEST_F(AudioFilterTest, FiltersMadeOnALoadingThreadWhileTheMainThreadDestroysOthers)
{
    constexpr int kCount = 400;
    // The ids run in steps of two from 268435456 to 268436254, so no two loaded filters share one.
    constexpr int32_t kFirstLoadedID = 1 << 28;
    // Sized before the thread starts: the loader then writes to existing elements without
    // reallocation, and the main thread does not read them until after the join.
    std::vector<Object*> loaded(size_t(kCount), nullptr);
    std::atomic<bool> go{false};
    std::thread loader(
        [&]
        {
            // Holds the loader back until the holder exists, so that both loops run at the same
            // time.
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kCount; ++i)
                loaded[size_t(i)] = Object::Produce(&TypeOf::AudioEchoFilter, kFirstLoadedID + 2 * i, kMemTest,
                                                    kCreateObjectFromNonMainThread);
        });
    GameObject& holder = MakeHolder();
    go = true;
    // Each round makes a filter with its unit and destroys it again, changing the registry while
    // the loader produces objects.
    for (int i = 0; i < kCount; ++i)
        DestroyObjectWithChecks(&AddComponentUnchecked<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter));
    loader.join();
    // Made after the churn, so the restart has a live unit to release.
    auto& kept = AddComponentUnchecked<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
    ASSERT_NE(nullptr, kept.GetDSP());
    m_Manager->ResetSoundSystem();
    EXPECT_EQ(nullptr, kept.GetDSP());
    for (Object* object : loaded)
    {
        ASSERT_NE(nullptr, object);
        // The loader merely produced these filters; they were never awakened or added to a
        // manager, so they have no unit.
        EXPECT_EQ(nullptr, static_cast<AudioFilter*>(object)->GetDSP());
        // Producing an object off the main thread leaves it unregistered, so that is made up for
        // before it is destroyed.
        object->RegisterInstanceID();
        DestroyAndFreeObject(object);
    }
}

// Released, the unit leaves the chain it sat in.
TEST_F(AudioFilterTest, DestroyingAFilterReleasesItsUnit)
{
    GameObject& holder = MakeHolder();
    auto& echo = AddComponentUnchecked<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
    audiokit::DSP* unit = echo.GetDSP();
    ASSERT_NE(nullptr, unit);
    // The group serves as a witness: the unit's departure from a chain can be seen without
    // touching the unit itself.
    audiokit::ChannelGroup* probe = nullptr;
    ASSERT_EQ(audiokit::kOk, System().createChannelGroup("probe", &probe));
    ASSERT_EQ(audiokit::kOk, probe->addDSP(unit, nullptr));
    audiokit::DSP* head = nullptr;
    ASSERT_EQ(audiokit::kOk, probe->getDSPHead(&head));
    ASSERT_EQ(unit, head);
    // The release goes through DeferAudioKitWork; on the main thread it runs at once or when the
    // registry's lock is let go, so the chain can be inspected right after.
    DestroyObjectWithChecks(&echo);
    ASSERT_EQ(audiokit::kOk, probe->getDSPHead(&head));
    // The unit is gone by now, so its pointer may be compared but no longer used.
    EXPECT_NE(unit, head);
    EXPECT_EQ(audiokit::kOk, probe->release());
}

TEST_F(AudioFilterTest, LowPassResetAndTheScriptingSetterLeaveOneKey)
{
    GameObject& holder = MakeHolder();
    auto& lowPass = AddComponentUnchecked<AudioLowPassFilter>(holder, TypeOf::AudioLowPassFilter);
    // Two keys, so that Reset has to replace the curve and not just leave a single key alone.
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    lowPass.m_LowpassLevelCustomCurve.Assign(keys, keys + 2);
    lowPass.Reset();
    ASSERT_EQ(1, lowPass.m_LowpassLevelCustomCurve.GetKeyCount());
    EXPECT_EQ(0.0f, lowPass.m_LowpassLevelCustomCurve.GetKey(0).time);
    EXPECT_FLOAT_EQ(0.22727273f, lowPass.m_LowpassLevelCustomCurve.GetKey(0).value);

    lowPass.SetCutoffFrequency(5000.0f);
    ASSERT_EQ(1, lowPass.m_LowpassLevelCustomCurve.GetKeyCount());
    // The setter maps 10 to 22000 Hz onto 0 to 1, so 5000 Hz gives 4990 / 21990, about 0.2269. The
    // default key is 5000 / 22000, about 0.2273, so the two differ although both stand for 5000.
    EXPECT_FLOAT_EQ((5000.0f - 10.0f) / 21990.0f, lowPass.m_LowpassLevelCustomCurve.GetKey(0).value);
    // A curve left without keys gets the default key back; one with keys is kept.
    lowPass.m_LowpassLevelCustomCurve.RemoveKeys(0, 1);
    lowPass.CheckConsistency();
    ASSERT_EQ(1, lowPass.m_LowpassLevelCustomCurve.GetKeyCount());
    EXPECT_FLOAT_EQ(5.0f / 22.0f, lowPass.m_LowpassLevelCustomCurve.GetKey(0).value);
    // Levels beyond 0 to 1 stop at the limits. Inverting the setter's mapping without a clamp
    // would give -10985 Hz for -0.5 and 43990 Hz for 2.
    EXPECT_FLOAT_EQ(10.0f, AudioLowPassFilter::CutoffForLevel(-0.5f));
    EXPECT_FLOAT_EQ(22000.0f, AudioLowPassFilter::CutoffForLevel(2.0f));
}

// Stored data of version 2 keeps its curve over absolute distance until a source gives the maximum.
TEST_F(AudioFilterTest, AVersionTwoLowPassCurveIsRescaledByTheSourcesMaximumDistanceOnce)
{
    AudioSource& source = MakeSource();
    // This is the divisor the old curve's times are expected to be scaled by.
    source.SetMaxDistance(500.0f);
    auto& lowPass = AddComponent<AudioLowPassFilter>(source.GetGameObject(), TypeOf::AudioLowPassFilter);
    // Stored next to the source: the read keeps the filter on its game object.
    StoredLowPass stored(2);
    stored.SetGameObjectInternal(&source.GetGameObject());
    // Dividing the times by 500 gives 0, 0.5 and 1. Slopes are value per time and so grow by the
    // same factor: -0.002 * 500 = -1.
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f, 0.0f, -0.002f), Keyframe(250.0f, 0.5f), Keyframe(500.0f, 0.0f)};
    stored.curve.Assign(keys, keys + 3);
    ASSERT_TRUE(SafeReadObject(stored, lowPass));
    lowPass.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(3, lowPass.m_LowpassLevelCustomCurve.GetKeyCount());
    EXPECT_FLOAT_EQ(0.5f, lowPass.m_LowpassLevelCustomCurve.GetKey(1).time);
    EXPECT_FLOAT_EQ(1.0f, lowPass.m_LowpassLevelCustomCurve.GetKey(2).time);
    EXPECT_FLOAT_EQ(-1.0f, lowPass.m_LowpassLevelCustomCurve.GetKey(0).outSlope);
    // Awaking again must not rescale: a second division would move the last key from 1 to 0.002.
    lowPass.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(1.0f, lowPass.m_LowpassLevelCustomCurve.GetKey(2).time);

    // Data of today's version is over distance / maximum distance already.
    StoredLowPass current(3);
    current.SetGameObjectInternal(&source.GetGameObject());
    // The same keys as before, so the version is what decides that the last one stays at 500.
    current.curve.Assign(keys, keys + 3);
    ASSERT_TRUE(SafeReadObject(current, lowPass));
    lowPass.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(500.0f, lowPass.m_LowpassLevelCustomCurve.GetKey(2).time);
}

// The stored layout: the base's two fields, then each filter's own in its serialized order and types.
TEST_F(AudioFilterTest, EachFilterStoresItsFieldsInItsOrderAndReadsThemBack)
{
    GameObject& holder = MakeHolder();
    // Writes the root's type and then "name:type " per direct child. The space follows the last
    // child too, which is why the expected strings end in one; nested fields, such as the curve's,
    // are not listed.
    auto fields = [](Object& object)
    {
        TypeTree tree(kMemTest);
        GenerateTypeTree(object, tree, 0);
        std::string names;
        for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.Next())
            names += std::string(child.GetName()) + ":" + child.GetType() + " ";
        return std::string(tree.Root().GetType()) + " " + names;
    };
    auto& echo = AddComponentUnchecked<AudioEchoFilter>(holder, TypeOf::AudioEchoFilter);
    EXPECT_EQ("AudioEchoFilter m_GameObject:PPtr<GameObject> m_Enabled:UInt8 m_Delay:unsigned int m_DecayRatio:float "
              "m_WetMix:float m_DryMix:float ",
              fields(echo));
    auto& lowPass = AddComponentUnchecked<AudioLowPassFilter>(holder, TypeOf::AudioLowPassFilter);
    EXPECT_EQ("AudioLowPassFilter m_GameObject:PPtr<GameObject> m_Enabled:UInt8 m_LowpassResonanceQ:float "
              "lowpassLevelCustomCurve:AnimationCurve ",
              fields(lowPass));
    // The listener adds no field of its own to the two of the base.
    AudioListener& listener = AddComponent<AudioListener>(holder, TypeOf::AudioListener);
    EXPECT_EQ("AudioListener m_GameObject:PPtr<GameObject> m_Enabled:UInt8 ", fields(listener));

    // Every reverb field comes back where it was written.
    auto& reverb = AddComponentUnchecked<AudioReverbFilter>(holder, TypeOf::AudioReverbFilter);
    // This array and the one for the copy must list the fields in the same order, since they are
    // compared by position.
    float* const values[] = {
        &reverb.m_DryLevel,    &reverb.m_Room,         &reverb.m_RoomHF,           &reverb.m_RoomRolloff,
        &reverb.m_DecayTime,   &reverb.m_DecayHFRatio, &reverb.m_ReflectionsLevel, &reverb.m_ReflectionsDelay,
        &reverb.m_ReverbLevel, &reverb.m_ReverbDelay,  &reverb.m_Diffusion,        &reverb.m_Density,
        &reverb.m_HFReference, &reverb.m_RoomLF,       &reverb.m_LFReference};
    // The values run from 0.5 to 14.5 without repeats, so swapped fields show up. Some lie outside
    // their range, such as 3.5 for the room rolloff, whose upper limit is 0, so they come back
    // intact only if nothing clamps them on the way.
    for (size_t i = 0; i < std::size(values); ++i)
        *values[i] = float(i) + 0.5f;
    // UpdateParameters is not called after this, as the preset would overwrite the values just
    // set.
    reverb.m_ReverbPreset = 12;
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(reverb);
    // The copy sits on the same holder, so the game object reference among the bytes is the one it
    // already has.
    auto& copy = AddComponentUnchecked<AudioReverbFilter>(holder, TypeOf::AudioReverbFilter);
    ReadObjectBytes(copy, bytes);
    const float* const copied[] = {
        &copy.m_DryLevel,    &copy.m_Room,         &copy.m_RoomHF,           &copy.m_RoomRolloff,
        &copy.m_DecayTime,   &copy.m_DecayHFRatio, &copy.m_ReflectionsLevel, &copy.m_ReflectionsDelay,
        &copy.m_ReverbLevel, &copy.m_ReverbDelay,  &copy.m_Diffusion,        &copy.m_Density,
        &copy.m_HFReference, &copy.m_RoomLF,       &copy.m_LFReference};
    for (size_t i = 0; i < std::size(copied); ++i)
        EXPECT_EQ(float(i) + 0.5f, *copied[i]) << i;
    EXPECT_EQ(12, copy.m_ReverbPreset);
}
} // namespace
