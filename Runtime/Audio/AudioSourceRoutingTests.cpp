// A source's dry and wet groups under its output target, with its game object's built-in filters on
// the wet group, rendered manually from a constant clip.
#include <cmath>
#include <vector>

#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::AudioSourceTest;

// Returns null for a null group after recording a failure, so the calling test carries on to its
// own comparison instead of crashing.
audiokit::ChannelGroup* RoutingParent(audiokit::ChannelGroup* group)
{
    audiokit::ChannelGroup* parent = nullptr;
    EXPECT_NE(nullptr, group);
    if (group != nullptr)
    {
        EXPECT_EQ(audiokit::kOk, group->getParentGroup(&parent));
    }
    return parent;
}

class AudioSourceRoutingTest : public AudioSourceTest
{
protected:
    // Starts a looped-through level check: the blend of zero keeps the source two-dimensional, so
    // tests can compare the rendered level with the clip's value directly. One audio frame has run
    // by the time the source is returned.
    AudioSource& PlayConstant(float value)
    {
        AudioSource& source = MakeSource(&MakeConstantClip(value));
        source.SetSpatialBlend(0.0f);
        source.Play(0);
        AudioFrame();
        return source;
    }
};

TEST_F(AudioSourceRoutingTest, ChannelsMixThroughTheDryGroupUnderTheWetGroupUnderTheManagersGroup)
{
    AudioSource& source = PlayConstant(0.25f);
    ASSERT_NE(nullptr, source.GetDryGroup());
    ASSERT_NE(nullptr, source.GetWetGroup());
    EXPECT_EQ(source.GetWetGroup(), RoutingParent(source.GetDryGroup()));
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), RoutingParent(source.GetWetGroup()));
    int channels = 0;
    ASSERT_EQ(audiokit::kOk, source.GetDryGroup()->getNumChannels(&channels));
    EXPECT_EQ(1, channels);
    // The clip is constant, so the last rendered sample stands for the level of the whole path.
    EXPECT_FLOAT_EQ(0.25f, Render(256).back());

    // The table of the manager's groups.
    struct Case
    {
        bool bypassListenerEffects, ignoreListenerVolume;
        audiokit::ChannelGroup* expected;
    };
    const Case cases[] = {
        {false, false, m_Manager->GetChannelGroup_FX_UseVolume()},
        {true, false, m_Manager->GetChannelGroup_NoFX_UseVolume()},
    };
    for (const Case& c : cases)
    {
        // The setter itself moves the wet group, so the new parent is visible without an audio
        // frame in between, and the level must not change with it.
        source.SetBypassListenerEffects(c.bypassListenerEffects);
        EXPECT_EQ(c.expected, RoutingParent(source.GetWetGroup())) << c.bypassListenerEffects;
        EXPECT_FLOAT_EQ(0.25f, Render(256).back());
    }
}

// The wet group stays under the target, silent, with its filters on it.
TEST_F(AudioSourceRoutingTest, BypassingEffectsPutsTheDryGroupUnderTheTarget)
{
    AudioSource& source = PlayConstant(0.25f);
    auto& distortion = AddComponent<AudioDistortionFilter>(source.GetGameObject(), TypeOf::AudioDistortionFilter);
    distortion.m_DistortionLevel = 0.9f;
    distortion.UpdateParameters();
    // The clip alone gives 0.25, so a level above 0.5 shows that the sound passes through the
    // distortion. The same threshold is used again once the bypass is lifted.
    EXPECT_GT(Render(256).back(), 0.5f);

    source.SetBypassEffects(true);
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), RoutingParent(source.GetDryGroup()));
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), RoutingParent(source.GetWetGroup()));
    // Bypassing reparents the dry group only; the unit must still be the head of the wet group's
    // chain.
    audiokit::DSP* head = nullptr;
    ASSERT_EQ(audiokit::kOk, source.GetWetGroup()->getDSPHead(&head));
    EXPECT_EQ(distortion.GetDSP(), head);
    // Starts at the opposite of the expected value, so a query that wrote nothing could not pass.
    // The unit is switched off through UpdateEffectsActive(false), which writes flags only while
    // the manager virtualises effects, so this check depends on that setting.
    bool active = true;
    ASSERT_EQ(audiokit::kOk, distortion.GetDSP()->getActive(&active));
    EXPECT_FALSE(active);
    EXPECT_FLOAT_EQ(0.25f, Render(256).back());

    source.SetBypassEffects(false);
    EXPECT_EQ(source.GetWetGroup(), RoutingParent(source.GetDryGroup()));
    EXPECT_GT(Render(256).back(), 0.5f);
}

TEST_F(AudioSourceRoutingTest, AMixerGroupNoMixerMapsFallsBackToTheManagersGroup)
{
    AudioSource& source = MakeSource(&MakeConstantClip(0.25f));
    source.SetOutputAudioMixerGroupID(987654);
    source.Play(0);
    // Checked right after Play, with no audio frame run, so the fallback has to be in place as
    // soon as playback starts.
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), RoutingParent(source.GetWetGroup()));
}

// No spatializer plug-in is registered: an empty name asks for none quietly, a named one is not found.
// Without a spatializer unit every row of the volume path is the plain one: the channels take the
// volume, the dry group is fully audible (the volume setter writes it, whatever it was), and the
// groups sit where the effects switch puts them.
TEST_F(AudioSourceRoutingTest, SpatializeWithoutAPluginKeepsTheVolumePathPlain)
{
    struct Case
    {
        bool spatialize, postEffects, bypassEffects;
        float volume;
    };
    // The rows run in order on one source, so they also test the changes between them: the fourth
    // row turns the bypass on and the last turns both it and spatialisation off again.
    const Case cases[] = {
        {false, false, false, 0.5f}, {true, false, false, 0.5f}, {true, true, false, 0.5f},
        {true, true, true, 0.25f},   {true, false, true, 1.0f},  {false, true, false, 0.75f},
    };
    AudioSource& source = PlayConstant(0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "spatialize " << c.spatialize << " post " << c.postEffects << " bypass "
                                        << c.bypassEffects);
        // A value no row expects is planted before each pass, so reading 1 afterwards proves that
        // the setters wrote the factor.
        ASSERT_EQ(audiokit::kOk, source.GetDryGroup()->setAudibilityFactor(0.125f));
        LogCapture log;
        source.SetSpatializePostEffects(c.postEffects);
        source.SetBypassEffects(c.bypassEffects);
        source.SetSpatialize(c.spatialize);
        source.SetVolume(c.volume);
        // SetSpatialize(true) runs SetupGroups, which would warn if the manager reported a
        // spatializer plug-in.
        EXPECT_EQ(0u, log.Count());
        EXPECT_EQ(c.spatialize, source.GetSpatialize());
        float audibility = 0.0f;
        ASSERT_EQ(audiokit::kOk, source.GetDryGroup()->getAudibilityFactor(&audibility));
        EXPECT_EQ(1.0f, audibility);
        EXPECT_EQ(c.bypassEffects ? m_Manager->GetChannelGroup_FX_UseVolume() : source.GetWetGroup(),
                  RoutingParent(source.GetDryGroup()));
        // The clip's 0.5 is scaled by the source volume alone; the last row, for example, gives
        // 0.5 * 0.75 = 0.375.
        EXPECT_FLOAT_EQ(0.5f * c.volume, Render(256).back());
    }
}

TEST_F(AudioSourceRoutingTest, ANamedSpatializerThatIsNotRegisteredWarnsOnSpatialize)
{
    AudioManagerRecord record;
    record.sampleRate = audiotests::kClipRate;
    record.spatializerPlugin = "Missing Spatializer";
    // The record has to be loaded before the flag is set, since SetupGroups asks the manager about
    // the plug-in at that moment.
    Load(record);
    AudioSource& source = MakeSource(&MakeConstantClip(0.5f));
    // Capturing starts after the source is made, so the single warning counted comes from
    // SetSpatialize, without any call to Play.
    LogCapture log;
    source.SetSpatialize(true);
    EXPECT_EQ(1u, log.CountOf("Audio source failed to initialize audio spatializer. An audio spatializer is specified "
                              "in the audio project settings, but the associated plugin was not found or initialized "
                              "properly. Please make sure that the selected spatializer is compatible with the "
                              "target."));
}

// Signal checks through a source's chain: a low-pass near the listener, an echo of 100 ms.
TEST_F(AudioSourceRoutingTest, FiltersOnTheSourceShapeItsSoundSampleBySample)
{
    // A single full-scale sample followed by silence, a quarter of a second in all, makes each
    // repeat of the echo appear as one isolated sample.
    std::vector<float> impulse(size_t(audiotests::kClipRate / 4), 0.0f);
    impulse[0] = 1.0f;
    // The samples are stored as raw 32-bit floats, matching the bank's format and bitsPerSample,
    // so exact equality can be asked for below.
    std::vector<uint8_t> bytes(impulse.size() * sizeof(float));
    std::memcpy(bytes.data(), impulse.data(), bytes.size());
    AudioClip::Description description;
    description.frequency = audiotests::kClipRate;
    description.channels = 1;
    description.bitsPerSample = 32;
    description.length = 0.25f;
    description.resource = WriteResource(
        "impulse.snd", audiokit::WriteSoundBank({{audiokit::kFormatPCMFloat, 1, uint32_t(audiotests::kClipRate),
                                                  uint32_t(impulse.size()), std::move(bytes)}}));
    AudioSource& source = MakeSource(&MakeClip(description));
    source.SetSpatialBlend(0.0f);
    auto& echo = AddComponent<AudioEchoFilter>(source.GetGameObject(), TypeOf::AudioEchoFilter);
    echo.m_Delay = 100;
    echo.m_DecayRatio = 0.5f;
    // The fields were assigned directly, so they are handed on to the unit explicitly before
    // playback.
    echo.UpdateParameters();
    source.Play(0);
    AudioFrame();
    const std::vector<float> out = Render(unsigned(impulse.size()));
    for (size_t frame = 0; frame < out.size() / 2; ++frame)
    {
        // A delay of 100 ms is 4410 frames at 44100 Hz. The impulse comes through at 1, its first
        // echo at 1, and the second, 8820 frames in, at the decay ratio of 0.5. A third would fall
        // at 13230, past the 11025 frames rendered.
        const float expected = frame == 0 ? 1.0f : frame == 4410 ? 1.0f : frame == 8820 ? 0.5f : 0.0f;
        // The output interleaves two channels, so frame * 2 picks the first channel's sample.
        ASSERT_EQ(expected, out[frame * 2]) << "frame " << frame;
    }
}

// With effects virtualised, a source whose channels are all virtual switches its filters off.
TEST_F(AudioSourceRoutingTest, AVirtualSourcesFiltersAreInactiveUntilItIsRealAgain)
{
    AudioSource& source = PlayConstant(0.25f);
    auto& echo = AddComponent<AudioEchoFilter>(source.GetGameObject(), TypeOf::AudioEchoFilter);
    // Starts false so that the first query has to write true.
    bool active = false;
    source.UpdateEffectsActive(false);
    ASSERT_EQ(audiokit::kOk, echo.GetDSP()->getActive(&active));
    EXPECT_TRUE(active);
    source.Stop(true);
    // No channel at all counts as virtual.
    EXPECT_TRUE(source.IsVirtual());
    // Stop does not have to touch the filters by itself; the explicit update reads IsVirtual and
    // writes the flag.
    source.UpdateEffectsActive(false);
    ASSERT_EQ(audiokit::kOk, echo.GetDSP()->getActive(&active));
    EXPECT_FALSE(active);
    // Playing gives the source a real channel again, and the next update turns the same unit back
    // on.
    source.Play(0);
    AudioFrame();
    source.UpdateEffectsActive(false);
    ASSERT_EQ(audiokit::kOk, echo.GetDSP()->getActive(&active));
    EXPECT_TRUE(active);
}

// Disabling the source releases its groups and its filters' units; enabling and playing makes them anew.
TEST_F(AudioSourceRoutingTest, DisablingTheSourceReleasesItsGroupsAndFilterUnits)
{
    AudioSource& source = PlayConstant(0.25f);
    auto& echo = AddComponent<AudioEchoFilter>(source.GetGameObject(), TypeOf::AudioEchoFilter);
    // The unit exists before the source is disabled, so the null found afterwards means that it
    // was released.
    ASSERT_NE(nullptr, echo.GetDSP());
    source.SetEnabled(false);
    EXPECT_EQ(nullptr, source.GetDryGroup());
    EXPECT_EQ(nullptr, source.GetWetGroup());
    EXPECT_EQ(nullptr, echo.GetDSP());
    source.SetEnabled(true);
    source.Play(0);
    AudioFrame();
    // Nothing in the test asks for a new unit: playing sets up the groups, and ApplyFilterChain
    // creates the missing unit and puts it on the new wet group.
    ASSERT_NE(nullptr, echo.GetDSP());
    audiokit::DSP* head = nullptr;
    ASSERT_EQ(audiokit::kOk, source.GetWetGroup()->getDSPHead(&head));
    EXPECT_EQ(echo.GetDSP(), head);
}
} // namespace
