/*
 * Checks the 3D values of a source against numbers worked out by hand. Most tests start from
 * PlayingSource, change a curve or a setting, call UpdateChannels to push it and read the result
 * back from the kit channel or the filter's unit. The rolloff tables need no playback, because
 * GetRolloffAttenuation takes its distance as an argument. Rendered samples come from a ramp whose
 * first frame is 1 / 65536, so their value shows both the gain and the frame.
 */
#include <cmath>
#include <vector>

#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/DSP.h"

namespace
{
using audiotests::AudioSourceTest;
using audiotests::kClipRate;

class AudioSource3DTest : public AudioSourceTest
{
protected:
    // A playing fully 3D source of the ramp at `position`.
    AudioSource& PlayingSource(const Vector3f& position)
    {
        // Play only schedules the source; the audio frame after it starts the channel that the
        // tests then inspect.
        AudioSource& source = MakeSource(&MakeClip(), position);
        source.SetSpatialBlend(1.0f);
        source.Play(0);
        AudioFrame();
        return source;
    }
};

// Runs the manager with a rolloff scale other than 1, the one case in which the logarithmic mode
// alters the distance.
class ScaledRolloffTest : public AudioSource3DTest
{
protected:
    float RolloffScale() const override { return 2.0f; }
};

struct RolloffRow
{
    int32_t mode;
    float minDistance;
    float maxDistance;
    float distance;
    float attenuation;
};

TEST_F(AudioSource3DTest, RolloffModesAttenuateByDistance)
{
    AudioSource& source = MakeSource();
    // A straight line from 1 at time 0 to 0 at time 0.5. With a maximum of 100, distance 25 reads
    // it at 0.25 and gets 0.5, while 75 lies past the last key and gets 0.
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f, -2.0f, -2.0f), Keyframe(0.5f, 0.0f, -2.0f, -2.0f)};
    source.GetRolloffCurve().Assign(keys, keys + 2);
    // Beside the plain cases, the rows cover a distance inside the minimum, a minimum and distance
    // of 0, a linear range of no width, a custom curve with a maximum of 0, and mode 7, which
    // matches no case and stays at 1.
    const RolloffRow rows[] = {
        {kRolloffLogarithmic, 1, 500, 0.5f, 1.0f}, {kRolloffLogarithmic, 1, 500, 1, 1.0f},
        {kRolloffLogarithmic, 1, 500, 2, 0.5f},    {kRolloffLogarithmic, 1, 500, 100, 0.01f},
        {kRolloffLogarithmic, 0, 500, 0, 0.0f},    {kRolloffLinear, 10, 110, 60, 0.5f},
        {kRolloffLinear, 10, 110, 200, 0.0f},      {kRolloffLinear, 10, 10, 1000, 1.0f},
        {kRolloffCustom, 1, 100, 25, 0.5f},        {kRolloffCustom, 1, 100, 75, 0.0f},
        {kRolloffCustom, 0, 0, 75, 1.0f},          {7, 1, 100, 75, 1.0f},
    };
    for (const RolloffRow& row : rows)
    {
        source.SetRolloffMode(row.mode);
        source.SetMinDistance(row.minDistance);
        source.SetMaxDistance(row.maxDistance);
        EXPECT_NEAR(row.attenuation, source.GetRolloffAttenuation(row.distance), 1e-6f)
            << "mode " << row.mode << " at " << row.distance;
    }
}

TEST_F(ScaledRolloffTest, TheRolloffScaleStretchesTheDistanceBeyondTheMinimum)
{
    AudioSource& source = MakeSource();
    // 1 + 2 * (3 - 1) = 5, and 1 / 5 = 0.2. The distance of 0.5 below is inside the minimum, so it
    // is not stretched.
    EXPECT_NEAR(0.2f, source.GetRolloffAttenuation(3.0f), 1e-6f);
    EXPECT_NEAR(1.0f, source.GetRolloffAttenuation(0.5f), 1e-6f);
}

TEST_F(AudioSource3DTest, TheKitsRolloffAsksTheSourceForItsOwnDistance)
{
    // The expected 0.25 is a minimum distance of 1 over the 4 units; the 100 passed to the
    // callback would give 0.01.
    AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 4.0f));
    const SoundChannelInstance* channel = source.GetMainChannel().Get();
    // The kit's distance is ignored: the source is 4 units from the listener.
    EXPECT_NEAR(0.25f, SoundChannelInstance::RolloffCallback(channel->GetFMODChannel(), 100.0f), 1e-6f);
    std::vector<float> stereo = Render(8);
    // Straight ahead: both sides at full gain, times the attenuation.
    EXPECT_NEAR(0.25f * 1.0f / 65536.0f, stereo[0], 1e-9f);
}

TEST_F(AudioSource3DTest, DopplerPitchFollowsTheRadialSpeedAndTheSpatialBlend)
{
    AudioSource& source = PlayingSource(Vector3f(10.0f, 0.0f, 0.0f));
    // The listener moves away from the source at 34 units/s.
    m_Listener.m_Velocity = Vector3f(-34.0f, 0.0f, 0.0f);
    // The source has not moved, so the relative velocity is the listener's alone: 34 units/s apart
    // gives (340 - 34) / 340 = 0.9.
    source.UpdateChannels();
    float frequency = 0.0f;
    ASSERT_EQ(audiokit::kOk, KitChannel(source.GetMainChannel()).getFrequency(&frequency));
    EXPECT_NEAR(0.9f * float(kClipRate), frequency, 0.01f);

    // With no spatial blend the doppler branch is skipped, and the update must replace the earlier
    // 0.9 with 1.
    source.SetSpatialBlend(0.0f);
    source.UpdateChannels();
    ASSERT_EQ(audiokit::kOk, KitChannel(source.GetMainChannel()).getFrequency(&frequency));
    EXPECT_FLOAT_EQ(float(kClipRate), frequency);

    // The blend goes back to 1 first, so that the doppler level alone accounts for the unshifted
    // frequency.
    source.SetSpatialBlend(1.0f);
    source.SetDopplerLevel(0.0f);
    source.UpdateChannels();
    ASSERT_EQ(audiokit::kOk, KitChannel(source.GetMainChannel()).getFrequency(&frequency));
    EXPECT_FLOAT_EQ(float(kClipRate), frequency);
}

TEST_F(AudioSource3DTest, ASourceAtTheListenersLeftIsHeardLeftUnlessSpreadAllAround)
{
    AudioSource& source = PlayingSource(Vector3f(-10.0f, 0.0f, 0.0f));
    // The minimum now equals the distance, which makes the attenuation exactly 1 and lets the
    // samples be compared without a tolerance.
    source.SetMinDistance(10.0f);
    AudioFrame();
    audiokit::Channel& channel = KitChannel(source.GetMainChannel());
    // Each variable starts at a value the checks reject, so a getter that writes nothing fails the
    // test.
    float level = 0.0f, spread = -1.0f, pan = -2.0f;
    channel.get3DPanLevel(&level);
    channel.get3DSpread(&spread);
    channel.getPan(&pan);
    EXPECT_EQ(1.0f, level);
    EXPECT_EQ(0.0f, spread);
    EXPECT_EQ(0.0f, pan);
    std::vector<float> stereo = Render(4);
    EXPECT_EQ(1.0f / 65536.0f, stereo[0]);
    EXPECT_EQ(0.0f, stereo[1]);

    // A single key is read as a constant at any distance, and a spread of 1 becomes 360 degrees.
    const Keyframe all[] = {Keyframe(0.0f, 1.0f)};
    source.GetSpreadCurve().Assign(all, all + 1);
    source.UpdateChannels();
    channel.get3DSpread(&spread);
    EXPECT_EQ(360.0f, spread);
    // Four frames were rendered above, so this render begins with the fifth frame of the ramp.
    stereo = Render(2);
    EXPECT_EQ(stereo[0], stereo[1]);
    EXPECT_EQ(5.0f / 65536.0f, stereo[0]);
}

TEST_F(AudioSource3DTest, TheReverbSendFollowsTheMixCurve)
{
    AudioSource& source = PlayingSource(Vector3f(1.0f, 0.0f, 0.0f));
    // 2000 * log10(0.5) is -602.06, truncated towards zero. 1.0625 is exact in binary, so 0.0625 *
    // 10000 gives 625 with no rounding, and 2.0 runs into the upper limit.
    const std::pair<float, int> rows[] = {{0.5f, -602}, {1.0625f, 625}, {2.0f, 1000}, {0.0f, -10000}, {1.0f, 0}};
    for (const auto& [mix, room] : rows)
    {
        const Keyframe key(0.0f, mix);
        source.GetReverbZoneMixCurve().Assign(&key, &key + 1);
        source.UpdateChannels();
        audiokit::ReverbChannelProperties props{};
        KitChannel(source.GetMainChannel()).getReverbProperties(&props);
        EXPECT_EQ(room, props.room) << mix;
    }
    // The last row left a mix of 1, which gives 0, so -10000 here can only come from the bypass.
    source.SetBypassReverbZones(true);
    source.UpdateChannels();
    audiokit::ReverbChannelProperties props{};
    KitChannel(source.GetMainChannel()).getReverbProperties(&props);
    EXPECT_EQ(-10000, props.room);
}

TEST_F(AudioSource3DTest, DistanceCurvesAreReadOverDistanceByMaxDistance)
{
    // The curve falls from 1 to 0 over the whole range, so a level of 0.5 at 250 units means a
    // maximum distance of 500.
    AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 250.0f));
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f, -1.0f, -1.0f), Keyframe(1.0f, 0.0f, -1.0f, -1.0f)};
    source.GetSpatialBlendCurve().Assign(keys, keys + 2);
    source.UpdateChannels();
    float level = 0.0f;
    KitChannel(source.GetMainChannel()).get3DPanLevel(&level);
    EXPECT_NEAR(0.5f, level, 1e-6f);
}
// The null check does not end the test, since a fatal assertion cannot be used in a function that
// returns a value; without a unit the cut-off reads 0.
float AudioSource3DCutoff(const AudioLowPassFilter& filter)
{
    float cutoff = 0.0f;
    EXPECT_NE(nullptr, filter.GetDSP());
    if (filter.GetDSP() != nullptr)
        filter.GetDSP()->getParameter(0, &cutoff, nullptr, 0);
    return cutoff;
}

using AudioSourceLowPassTest = AudioSource3DTest;

TEST_F(AudioSourceLowPassTest, AFilterOnTheSourceGetsItsCutOffFromItsLevelAtTheDistance)
{
    AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 250.0f));
    EngineString error;
    // The filter joins the object while the source is already playing, so the next UpdateChannels
    // has to find it.
    auto* filter = dynamic_cast<AudioLowPassFilter*>(
        AddComponentInternal(source.GetGameObject(), TypeOf::AudioLowPassFilter.persistentTypeID, &error));
    ASSERT_NE(nullptr, filter) << error.c_str();
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f, -1.0f, -1.0f), Keyframe(1.0f, 0.0f, -1.0f, -1.0f)};
    filter->m_LowpassLevelCustomCurve.Assign(keys, keys + 2);
    source.UpdateChannels();
    // 250 of 500 units reads the level as 0.5, and 0.5 * 21990 + 10 = 11005.
    EXPECT_NEAR(11005.0f, AudioSource3DCutoff(*filter), 1e-2f);

    // Below 0 the cut-off stays at its floor, above 1 at its ceiling; one key is read as it is.
    const std::pair<float, float> rows[] = {
        {-0.5f, 10.0f}, {0.0f, 10.0f}, {0.25f, 5507.5f}, {1.0f, 22000.0f}, {3.0f, 22000.0f}};
    // Each row replaces the curve with one key, so the distance no longer matters: a level of 0.25
    // gives 0.25 * 21990 + 10 = 5507.5.
    for (const auto& [level, cutoff] : rows)
    {
        const Keyframe key(0.0f, level);
        filter->m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
        source.UpdateChannels();
        EXPECT_NEAR(cutoff, AudioSource3DCutoff(*filter), 1e-2f) << level;
    }
}
} // namespace
