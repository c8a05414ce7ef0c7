#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::AudioSourceTest;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class AudioSourcePropertiesTest : public AudioSourceTest
{
};

// An audio source as older data stored it: version 1 kept volume limits and a rolloff factor, later
// versions the fields of today, versions 2 and earlier with curves over absolute distance.
class StoredAudioSource final : public Behaviour
{
public:
    // The version decides which fields Transfer writes, and so which layout the reader meets.
    StoredAudioSource(int32_t version) : Behaviour(kMemTest), m_Version(version) {}
    // Presents the object as an AudioSource, so its data is read as that type's although the class
    // is a different one.
    const TypeRecord* GetType() const override { return &TypeOf::AudioSource; }
    // The type tree and the written bytes both come from the same Transfer, so the description
    // matches the data field for field at every version.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "AudioSource", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

    PPtr<AudioClip> clip;
    float volume = 1.0f, pitch = 1.0f;
    float minVolume = 0.0f, maxVolume = 1.0f, rolloffFactor = 1.0f;
    bool loop = true;
    float dopplerLevel = 1.0f, minDistance = 1.0f, maxDistance = 500.0f, stereoPan = 0.0f;
    AnimationCurve rolloff, spatialBlend, spread, reverbMix;

protected:
    // Both hooks are empty, so the object never joins the manager's sources and serves only as
    // data.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        // The version is set ahead of the source's own fields, next to which the reader needs it
        // to choose an upgrade.
        transfer.SetVersion(m_Version);
        transfer.Transfer(clip, "m_audioClip");
        transfer.Transfer(volume, "m_Volume");
        transfer.Transfer(pitch, "m_Pitch");
        // Version 1 ends here: it has no distances or curves, and the loop flag is written in this
        // layout only.
        if (m_Version == 1)
        {
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(loop, "Loop");
            return;
        }
        transfer.Transfer(dopplerLevel, "DopplerLevel");
        transfer.Transfer(minDistance, "MinDistance");
        transfer.Transfer(maxDistance, "MaxDistance");
        transfer.Transfer(stereoPan, "Pan2D");
        transfer.Transfer(rolloff, "rolloffCustomCurve");
        transfer.Transfer(spatialBlend, "panLevelCustomCurve");
        transfer.Transfer(spread, "spreadCustomCurve");
        transfer.Transfer(reverbMix, "reverbZoneMixCustomCurve");
    }

    int32_t m_Version;
};

// Replaces the whole curve, so keys from an earlier call do not remain.
void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.Assign(keys.begin(), keys.end());
}

// Construction and Reset differ on purpose in what is checked: a constructed source has a blend of
// 1 and no rolloff keys, and Reset brings the blend to 0 and fills the curve.
TEST(AudioSourceDefaultsTest, AConstructedSourceIsThreeDimensionalAndAResetOneTwoDimensional)
{
    EnsureAllTypesInitialized();
    AudioSource source(kMemTest);
    EXPECT_EQ(1.0f, source.GetSpatialBlend());
    EXPECT_EQ(0, source.GetRolloffCurve().GetKeyCount());
    source.Reset();
    EXPECT_EQ(0.0f, source.GetSpatialBlend());
    ASSERT_EQ(2, source.GetRolloffCurve().GetKeyCount());
    EXPECT_EQ(1.0f, source.GetRolloffCurve().GetKey(0).value);
    // The last key lies at 1, not at 500: the curve runs over distance as a fraction of the
    // maximum.
    EXPECT_EQ(1.0f, source.GetRolloffCurve().GetKey(1).time);
    EXPECT_EQ(1.0f, source.GetReverbZoneMixCurve().GetKey(0).value);
    EXPECT_EQ(128, source.GetPriority());
    EXPECT_EQ(500.0f, source.GetMaxDistance());
    EXPECT_TRUE(source.GetPlayOnAwake());
}

TEST(AudioSourceDefaultsTest, SettersAndConsistencyKeepTheLimits)
{
    EnsureAllTypesInitialized();
    AudioSource source(kMemTest);
    source.Reset();
    // Values outside a range are clamped to the nearer end, not refused: volume 2 becomes 1,
    // priority -4 becomes 0 and doppler level 9 becomes 5.
    source.SetVolume(2.0f);
    EXPECT_EQ(1.0f, source.GetVolume());
    source.SetPriority(-4);
    EXPECT_EQ(0, source.GetPriority());
    source.SetDopplerLevel(9.0f);
    EXPECT_EQ(5.0f, source.GetDopplerLevel());
    source.SetMinDistance(-1.0f);
    EXPECT_EQ(0.0f, source.GetMinDistance());
    source.SetMinDistance(20.0f);
    // A maximum of 5 below the minimum of 20 is raised to the minimum, so after the setter the two
    // may be equal.
    source.SetMaxDistance(5.0f);
    EXPECT_EQ(20.0f, source.GetMaxDistance());
    source.CheckConsistency();
    // CheckConsistency asks for a maximum strictly above the minimum. At 20 the step between
    // floats is about 1.9e-6, so adding 1e-6 rounds up to the next float and the two stay
    // distinct.
    EXPECT_EQ(20.0f + 1e-6f, source.GetMaxDistance());
    source.SetSpatialBlend(3.0f);
    EXPECT_EQ(1.0f, source.GetSpatialBlend());
}

TEST_F(AudioSourcePropertiesTest, RefusedPitchesWarnAndKeepTheStoredPitch)
{
    AudioClip::Description streamed;
    streamed.compressionFormat = 1;
    streamed.loadType = kStreaming;
    // The two variants each change one field of the streamed clip, the format or the load type, so
    // the accepted rows show that either change alone is enough for a negative pitch.
    AudioClip::Description pcm = streamed;
    pcm.compressionFormat = 0;
    AudioClip::Description decompressed = streamed;
    decompressed.loadType = kDecompressOnLoad;
    AudioClip& streamedClip = MakeClip(streamed);
    AudioClip& pcmClip = MakeClip(pcm);
    AudioClip& decompressedClip = MakeClip(decompressed);

    struct Row
    {
        AudioClip* clip;
        float pitch;
        const char* warning;
    };
    // A null warning marks a pitch that must be accepted. The rows for infinity and NaN have no
    // clip, so those refusals do not depend on one.
    const Row rows[] = {
        {nullptr, std::numeric_limits<float>::infinity(),
         "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {nullptr, std::nanf(""), "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"},
        {&streamedClip, -1.0f,
         "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for "
         "AudioClips which are stored in an uncompressed format or will be decompressed at load time."},
        {&pcmClip, -1.0f, nullptr},
        {&decompressedClip, -1.0f, nullptr},
    };
    AudioSource& source = MakeSource();
    for (const Row& row : rows)
    {
        source.SetAudioClip(row.clip);
        // Set before the capture starts: 1.25 is the value a refused pitch must leave behind, and
        // nothing logged by this call is counted.
        source.SetPitch(1.25f);
        LogCapture log;
        source.SetPitch(row.pitch);
        if (row.warning != nullptr)
        {
            EXPECT_EQ(1u, log.CountOf(row.warning));
            // The warning has to carry the source's own instance ID, which ties the message to the
            // object.
            EXPECT_EQ(source.GetInstanceID(), log.Messages()[0].instanceID);
            EXPECT_EQ(1.25f, source.GetPitch());
        }
        else
        {
            EXPECT_EQ(0u, log.Count());
            EXPECT_EQ(row.pitch, source.GetPitch());
        }
    }
}

TEST_F(AudioSourcePropertiesTest, NaNSettingsWarnAndKeepTheStoredValue)
{
    // Setter and getter are held as member pointers, so one loop tests four properties; each row's
    // good value lies inside its range and is therefore stored unchanged.
    struct Row
    {
        void (AudioSource::*set)(float);
        float (AudioSource::*get)() const;
        float good;
        const char* warning;
    };
    const Row rows[] = {
        {&AudioSource::SetVolume, &AudioSource::GetVolume, 0.5f,
         "Attempt to set volume to NaN value in AudioSource::SetVolume ignored!"},
        {&AudioSource::SetMinDistance, &AudioSource::GetMinDistance, 3.0f,
         "Attempt to set minDistance to NaN value in AudioSource::SetMinDistance ignored!"},
        {&AudioSource::SetMaxDistance, &AudioSource::GetMaxDistance, 40.0f,
         "Attempt to set maxDistance to NaN value in AudioSource::SetMaxDistance ignored!"},
        {&AudioSource::SetDopplerLevel, &AudioSource::GetDopplerLevel, 2.0f,
         "Attempt to set dopplerLevel to NaN value in AudioSource::SetDopplerLevel ignored!"},
    };
    AudioSource& source = MakeSource();
    for (const Row& row : rows)
    {
        (source.*row.set)(row.good);
        LogCapture log;
        (source.*row.set)(std::nanf(""));
        EXPECT_EQ(1u, log.CountOf(row.warning)) << row.warning;
        EXPECT_EQ(source.GetInstanceID(), log.Messages()[0].instanceID);
        // NaN compares unequal to everything, itself included, so this equality also fails if the
        // NaN was stored.
        EXPECT_EQ(row.good, (source.*row.get)()) << row.warning;
    }
}

// A damaged file's NaN passes every clamp (each comparison is false) and would reach the voices, where
// the setters refuse it and so keep it: the reader turns it into a number inside the range.
TEST_F(AudioSourcePropertiesTest, StoredSettingsThatAreNoNumberReadAsNumbersInTheirRanges)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Version 3 writes the distances and curves under their present names, so the damaged numbers
    // arrive without the rescaling of version 2.
    StoredAudioSource stored(3);
    stored.volume = kNaN;
    stored.pitch = kNaN;
    stored.dopplerLevel = kNaN;
    stored.minDistance = kNaN;
    stored.maxDistance = kNaN;
    stored.stereoPan = kNaN;
    AudioSource read(kMemTest);
    ASSERT_TRUE(SafeReadObject(stored, read));
    // Reading does not repair anything; the numbers below are the work of CheckConsistency.
    ASSERT_TRUE(std::isnan(read.GetVolume())) << "read as stored";
    read.CheckConsistency();
    EXPECT_EQ(0.0f, read.GetVolume()) << "the lowest, as the audio settings read it";
    EXPECT_EQ(1.0f, read.GetPitch()) << "the speed as recorded";
    EXPECT_EQ(0.0f, read.GetDopplerLevel());
    EXPECT_EQ(0.0f, read.GetMinDistance());
    // The minimum has become 0, and the maximum is then set just above it: 0 + 1e-6.
    EXPECT_EQ(1e-6f, read.GetMaxDistance());
    EXPECT_EQ(0.0f, read.GetStereoPan()) << "centred";

    // A number below the distance keeps the distance's rule; the finite ones are untouched.
    stored.volume = 0.25f;
    stored.pitch = -2.0f;
    stored.minDistance = 7.0f;
    // Only the maximum is checked as damaged this time. It follows the stored minimum, 7 + 1e-6,
    // and does not go back to a fixed default.
    stored.maxDistance = kNaN;
    stored.stereoPan = 0.5f;
    AudioSource second(kMemTest);
    ASSERT_TRUE(SafeReadObject(stored, second));
    second.CheckConsistency();
    EXPECT_EQ(0.25f, second.GetVolume());
    EXPECT_EQ(-2.0f, second.GetPitch());
    EXPECT_EQ(7.0f, second.GetMinDistance());
    EXPECT_EQ(7.0f + 1e-6f, second.GetMaxDistance());
    EXPECT_EQ(0.5f, second.GetStereoPan());
}

TEST_F(AudioSourcePropertiesTest, StoredFieldsRoundTripAtTheCurrentVersion)
{
    AudioClip& clip = MakeClip(AudioClip::Description());
    AudioSource& stored = MakeSource(&clip);
    stored.SetVolume(0.75f);
    stored.SetPitch(-0.5f);
    stored.SetLoop(true);
    stored.SetPriority(17);
    stored.SetMinDistance(2.0f);
    stored.SetMaxDistance(40.0f);
    stored.SetStereoPan(-0.25f);
    stored.SetRolloffMode(kRolloffLinear);
    stored.SetPlayOnAwake(false);
    stored.SetBypassReverbZones(true);
    SetKeys(stored.GetSpreadCurve(), {Keyframe(0.0f, 0.2f), Keyframe(1.0f, 0.8f)});

    AudioSource read(kMemTest);
    // The first copy is read straight from the written bytes, which works because writer and
    // reader share the current layout.
    ReadObjectBytes(read, WriteObjectBytes(stored));
    EXPECT_EQ(&clip, read.GetAudioClip());
    EXPECT_EQ(0.75f, read.GetVolume());
    EXPECT_EQ(-0.5f, read.GetPitch());
    EXPECT_TRUE(read.GetLoop());
    EXPECT_EQ(17, read.GetPriority());
    EXPECT_EQ(40.0f, read.GetMaxDistance());
    EXPECT_EQ(-0.25f, read.GetStereoPan());
    EXPECT_EQ(kRolloffLinear, read.GetRolloffMode());
    EXPECT_FALSE(read.GetPlayOnAwake());
    EXPECT_TRUE(read.GetBypassReverbZones());
    ASSERT_EQ(2, read.GetSpreadCurve().GetKeyCount());
    EXPECT_EQ(0.8f, read.GetSpreadCurve().GetKey(1).value);

    AudioSource safe(kMemTest);
    // The second copy goes through the safe reader, the path used for older data. At the current
    // version it must not ask for an upgrade, and the spread key's time must stay at 1 without
    // being rescaled.
    ASSERT_TRUE(SafeReadObject(stored, safe));
    EXPECT_FALSE(safe.NeedsUpgrade());
    EXPECT_EQ(40.0f, safe.GetMaxDistance());
    EXPECT_EQ(1.0f, safe.GetSpreadCurve().GetKey(1).time);
}

TEST_F(AudioSourcePropertiesTest, VersionTwoCurvesOverAbsoluteDistanceAreRescaled)
{
    StoredAudioSource stored(2);
    // Times are divided by the maximum distance of 500 and slopes multiplied by it, which keeps
    // the curve's shape: 250 / 500 = 0.5 and -0.004 * 500 = -2.
    SetKeys(stored.rolloff, {Keyframe(0.0f, 1.0f, -0.004f, -0.004f), Keyframe(250.0f, 0.0f, -0.004f, -0.004f)});
    SetKeys(stored.spatialBlend, {Keyframe(0.0f, 0.0f), Keyframe(500.0f, 1.0f)});
    SetKeys(stored.spread, {Keyframe(0.0f, 0.0f), Keyframe(100.0f, 1.0f)});
    SetKeys(stored.reverbMix, {Keyframe(0.0f, 1.0f), Keyframe(100.0f, 0.0f)});
    AudioSource read(kMemTest);
    ASSERT_TRUE(SafeReadObject(stored, read));
    EXPECT_TRUE(read.NeedsUpgrade());
    EXPECT_FLOAT_EQ(0.5f, read.GetRolloffCurve().GetKey(1).time);
    EXPECT_FLOAT_EQ(-2.0f, read.GetRolloffCurve().GetKey(1).inSlope);
    EXPECT_FLOAT_EQ(1.0f, read.GetSpatialBlendCurve().GetKey(1).time);
    EXPECT_FLOAT_EQ(0.2f, read.GetSpreadCurve().GetKey(1).time);
    // The reverb zone mix is the exception: its key stays at 100, while the spread key at the same
    // distance moves to 100 / 500 = 0.2.
    EXPECT_FLOAT_EQ(100.0f, read.GetReverbZoneMixCurve().GetKey(1).time);
}

TEST_F(AudioSourcePropertiesTest, OlderDataOfATwoDimensionalClipStaysTwoDimensional)
{
    AudioClip& flat = MakeClip(AudioClip::Description());
    AudioClip::Description authored3D;
    authored3D.legacy3D = true;
    AudioClip& spatial = MakeClip(authored3D);
    // Both rows store the same curves with a value of 1, so the difference in the result comes
    // from the clip's legacy3D flag alone.
    const std::pair<AudioClip*, float> rows[] = {{&flat, 0.0f}, {&spatial, 1.0f}};
    for (const auto& [clip, blend] : rows)
    {
        StoredAudioSource stored(3);
        stored.clip = clip;
        SetKeys(stored.spatialBlend, {Keyframe(0.0f, 1.0f)});
        SetKeys(stored.reverbMix, {Keyframe(0.0f, 1.0f)});
        AudioSource read(kMemTest);
        ASSERT_TRUE(SafeReadObject(stored, read));
        // The blend and the reverb mix are checked after reading and the consistency pass
        // together; for the flat clip both drop from the stored 1 to 0.
        read.CheckConsistency();
        EXPECT_EQ(blend, read.GetSpatialBlend());
        EXPECT_EQ(blend, read.GetReverbZoneMixCurve().GetKey(0).value);
    }
}

TEST_F(AudioSourcePropertiesTest, VersionOneRolloffBecomesACustomCurveOverNormalisedDistance)
{
    // Version 1 stores no maximum distance, so the curve is built over the reading source's own,
    // 500.
    StoredAudioSource stored(1);
    stored.volume = 1.0f;
    stored.rolloffFactor = 1.0f;
    stored.minVolume = 0.0f;
    stored.maxVolume = 1.0f;
    AudioSource read(kMemTest);
    ASSERT_TRUE(SafeReadObject(stored, read));
    EXPECT_TRUE(read.GetLoop());
    EXPECT_EQ(kRolloffCustom, read.GetRolloffMode());
    const AnimationCurve& curve = read.GetRolloffCurve();
    // (0, 1), the doubling distances 0.1 .. 409.6 and the maximum distance.
    ASSERT_EQ(15, curve.GetKeyCount());
    EXPECT_FLOAT_EQ(1.0f, curve.GetKey(curve.GetKeyCount() - 1).time);
    // With a rolloff factor of 1 the volume is one over the distance, held at 1 close to the
    // source.
    EXPECT_FLOAT_EQ(1.0f / 500.0f, curve.GetKey(curve.GetKeyCount() - 1).value);
    // Both distances fall on keys, 25.6 being 0.1 * 256, so the values can be compared closely
    // without an error from interpolating between keys.
    EXPECT_NEAR(1.0f / 409.6f, read.GetRolloffAttenuation(409.6f), 1e-6f);
    EXPECT_NEAR(1.0f / 25.6f, read.GetRolloffAttenuation(25.6f), 1e-6f);
    EXPECT_EQ(1.0f, read.GetRolloffAttenuation(0.0f));
}
} // namespace
