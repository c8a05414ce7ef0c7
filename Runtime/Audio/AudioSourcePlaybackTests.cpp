/*
 * Renders short stretches of a ramp clip and checks when, where and how loudly a source is heard.
 * Frame i of the ramp holds (i + 1) / 65536, so one rendered value tells which frame was played
 * and at what gain. The usual order is Play, then AudioFrame to let the manager start what is
 * scheduled, then Render, which returns interleaved stereo and advances the DSP clock. Other tests
 * count the manager's scheduled and active sources to see that none is left behind.
 */
#include <cmath>
#include <vector>

#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::AudioSourceTest;
using audiotests::kClipRate;

class AudioSourcePlaybackTest : public AudioSourceTest
{
protected:
    // The left samples of interleaved stereo output.
    static std::vector<float> Left(const std::vector<float>& stereo)
    {
        std::vector<float> left(stereo.size() / 2);
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = stereo[i * 2];
        return left;
    }

    static bool IsSilent(const std::vector<float>& samples)
    {
        for (float sample : samples)
        {
            if (sample != 0.0f)
                return false;
        }
        return true;
    }
};

TEST_F(AudioSourcePlaybackTest, PlayIsHeardOnlyAfterTheNextAudioUpdateAndFromTheFirstSample)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.Play(0);
    // The schedule alone makes the source count as playing, although the render below is still
    // silent.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(IsSilent(Render(512)));

    AudioFrame();
    const std::vector<float> left = Left(Render(512));
    // Dividing by a power of two is exact for these values, so the samples are compared without a
    // tolerance.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(float(i + 1) / 65536.0f, left[size_t(i)]) << i;
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourcePlaybackTest, HalfVolumeThroughATwoDimensionalSourceRendersExactlyHalfTheRamp)
{
    AudioClip& clip = MakeClip();
    // Logarithmic rolloff from a minimum of 1 would leave 0.02 at 50 units. Exactly half in both
    // ears shows that neither distance nor direction plays a part here.
    AudioSource& source = MakeSource(&clip, Vector3f(50.0f, 0.0f, 0.0f));
    source.SetVolume(0.5f);
    source.Play(0);
    AudioFrame();
    const std::vector<float> stereo = Render(1024);
    for (int i = 0; i < 1024; ++i)
    {
        ASSERT_EQ(0.5f * float(i + 1) / 65536.0f, stereo[size_t(i) * 2]) << i;
        ASSERT_EQ(0.5f * float(i + 1) / 65536.0f, stereo[size_t(i) * 2 + 1]) << i;
    }
}

TEST_F(AudioSourcePlaybackTest, DelaysStartAfterTheUpdateOrAtAnAbsoluteDSPTime)
{
    AudioClip& clip = MakeClip();
    AudioSource& relative = MakeSource(&clip);
    AudioSource& absolute = MakeSource(&clip);
    // Moves the clock off zero, so that a delay counted from the update and an absolute time give
    // different starts.
    Render(1000);
    relative.Play(-0.5);
    absolute.Play(0.25);
    // The delay reaches the channel at the audio update, not in Play.
    EXPECT_EQ(0u, StartDelay(relative));
    AudioFrame();
    EXPECT_EQ(1000u + uint64_t(0.5 * kClipRate), StartDelay(relative));
    EXPECT_EQ(uint64_t(0.25 * kClipRate), StartDelay(absolute));
    EXPECT_TRUE(relative.HasScheduledStart());

    // Nothing before the start, the ramp from its first sample at it.
    absolute.Stop(true);
    // The other source was stopped because its start at clock 11025 falls inside this render. The
    // render begins at clock 1000, so index 22050 is the planned start at 23050.
    const size_t start = size_t(0.5 * kClipRate);
    const std::vector<float> left = Left(Render(unsigned(start) + 2));
    EXPECT_EQ(0.0f, left[start - 1]);
    EXPECT_EQ(1.0f / 65536.0f, left[start]);
    EXPECT_EQ(2.0f / 65536.0f, left[start + 1]);
}

TEST_F(AudioSourcePlaybackTest, AManagerPauseBeforeTheStartDelaysItByThePausedTime)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    Render(100);
    source.Play(-5.0);
    AudioFrame();
    // 100 + 5 * 44100 = 220600.
    const uint64_t planned = 100u + 5u * kClipRate;
    ASSERT_EQ(planned, StartDelay(source));

    // The clock keeps counting while paused. The 88200 frames rendered here are added to the start
    // on resuming, which moves it to 308800.
    m_Manager->SetApplicationPause(true);
    Render(2 * kClipRate);
    m_Manager->SetApplicationPause(false);
    EXPECT_EQ(planned + 2u * kClipRate, StartDelay(source));
}

TEST_F(AudioSourcePlaybackTest, SetTimeBeforePlayStartsAtThatSample)
{
    // The clip lasts two seconds so that 1.5 seconds falls inside it.
    AudioClip& clip = MakeClip(2.0f, "long.snd");
    AudioSource& source = MakeSource(&clip);
    source.SetTime(1.5f);
    // 1.5 * 44100 = 66150. Nothing plays yet, so this reads the stored start frame.
    EXPECT_EQ(66150u, source.GetTimeSamples());
    EXPECT_FLOAT_EQ(1.5f, source.GetTime());
    source.Play(0);
    AudioFrame();
    // Four frames take the position from 66150 to 66154. The first sample is slightly above 1, so
    // it also shows that the output is not clipped.
    const std::vector<float> left = Left(Render(4));
    EXPECT_EQ(float(66150 + 1) / 65536.0f, left[0]);
    EXPECT_EQ(66154u, source.GetTimeSamples());
}

// A script's time before the clip, not a number or beyond 32 bits of frames starts at the nearest frame.
TEST_F(AudioSourcePlaybackTest, TimesOutsideTheFramesStartAtTheNearestFrame)
{
    AudioSource& source = MakeSource(&MakeClip());
    // 1e12 seconds at 44100 Hz is far beyond 32 bits of frames, so it stops at the largest value,
    // as infinity does.
    const std::pair<float, uint32_t> rows[] = {
        {-1.0f, 0u}, {std::nanf(""), 0u}, {-INFINITY, 0u}, {1e12f, UINT32_MAX}, {INFINITY, UINT32_MAX}};
    for (const auto& [seconds, frame] : rows)
    {
        source.SetTime(seconds);
        EXPECT_EQ(frame, source.GetTimeSamples()) << seconds;
    }
}

TEST_F(AudioSourcePlaybackTest, PauseThenPlayResumesWhereItWasWithoutScheduling)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.Play(0);
    AudioFrame();
    // Frames 1 to 100 are heard here. The paused render below must not use up any, so the first
    // sample after resuming is the 101st.
    Render(100);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(IsSilent(Render(100)));
    // The same instance after the second Play shows that the channel was resumed and not created
    // again.
    const SoundChannelInstance* channel = source.GetMainChannel().Get();
    source.Play(0);
    EXPECT_EQ(channel, source.GetMainChannel().Get());
    EXPECT_EQ(0u, m_Manager->GetScheduledSourceCount());
    EXPECT_EQ(101.0f / 65536.0f, Left(Render(1))[0]);
}

TEST_F(AudioSourcePlaybackTest, PlayingAgainRestartsTheMainChannelAndOneShotsGoOn)
{
    AudioClip& clip = MakeClip();
    AudioClip& effect = MakeClip(0.5f, "effect.snd");
    AudioSource& source = MakeSource(&clip);
    source.Play(0);
    AudioFrame();
    // Uses up 200 frames, so the main channel stands at its 201st when the one-shot joins.
    Render(200);
    const SoundChannelInstance* main = source.GetMainChannel().Get();
    source.PlayOneShot(effect, 0.5f);
    EXPECT_EQ(main, source.GetMainChannel().Get());
    EXPECT_EQ(1u, source.GetOneShotCount());
    // The one-shot starts at once, at half its volume, beside the main channel.
    EXPECT_EQ(201.0f / 65536.0f + 0.5f * 1.0f / 65536.0f, Left(Render(1))[0]);

    // The main channel starts again from its first sample; the one-shot goes on with its second.
    source.Play(0);
    // The new main channel waits for this update, while the one-shot has been running since its
    // call.
    AudioFrame();
    EXPECT_EQ(1.0f / 65536.0f + 0.5f * 2.0f / 65536.0f, Left(Render(1))[0]);
    EXPECT_EQ(1u, source.GetOneShotCount());
}

TEST_F(AudioSourcePlaybackTest, AOneShotWhileTheMainChannelIsPausedResumesItToo)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.Play(0);
    AudioFrame();
    source.Pause();
    // Starting a one-shot clears the pause of the whole source, the main channel included.
    source.PlayOneShot(clip, 1.0f);
    EXPECT_FALSE(source.GetMainChannel()->IsPaused());
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourcePlaybackTest, ChannelEndsReachTheSourceAndStopLeavesTheManagersLists)
{
    AudioClip& clip = MakeClip(0.1f, "short.snd");
    AudioSource& source = MakeSource(&clip);
    source.Play(0);
    source.PlayOneShot(clip, 1.0f);
    AudioFrame();
    // The source has a main channel and a one-shot, yet the manager lists it once.
    EXPECT_EQ(1u, m_Manager->GetActiveSourceCount());
    // 0.2 seconds outlasts the 0.1-second clip. The second audio frame gives the manager another
    // update after both sounds have ended.
    AudioFrame(unsigned(0.2 * kClipRate));
    AudioFrame();
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(0u, source.GetOneShotCount());
    EXPECT_FALSE(source.IsPlaying());

    source.Play(0);
    source.PlayOneShot(clip, 1.0f);
    source.PlayOneShot(clip, 1.0f);
    // Stops the main channel while it still waits for its update, together with two one-shots of
    // the same clip.
    source.Stop(true);
    AudioFrame();
    EXPECT_EQ(0u, source.GetOneShotCount());
    EXPECT_FALSE(source.IsPlaying());
    // Stopping a source that has nothing left must change nothing; the counts below stay at 0.
    source.Stop(true);
    EXPECT_EQ(0u, m_Manager->GetActiveSourceCount());
    EXPECT_EQ(0u, m_Manager->GetScheduledSourceCount());
}

// A source destroyed while its main channel waits for the update and a one-shot plays: the manager
// forgets it, and the channels go on to their end without a source to report to.
TEST_F(AudioSourcePlaybackTest, ASourceDestroyedWithChannelsInFlightLeavesTheManagerAndTheChannelsEnd)
{
    AudioClip& clip = MakeClip(0.1f, "short.snd");
    AudioSource& source = MakeSource(&clip);
    // The one-shot runs at once and Play leaves the main channel scheduled, so the source is in
    // both of the manager's lists when it is destroyed.
    source.PlayOneShot(clip, 1.0f);
    source.Play(0);
    EXPECT_EQ(1u, m_Manager->GetScheduledSourceCount());
    DestroyGameObjectHierarchy(source.GetGameObject());
    EXPECT_EQ(0u, m_Manager->GetScheduledSourceCount());
    EXPECT_EQ(0u, m_Manager->GetActiveSourceCount());
    // Outlasts the short clip, so the silence checked below means that the channels ended by
    // themselves.
    AudioFrame(unsigned(0.2 * kClipRate));
    AudioFrame();
    EXPECT_TRUE(IsSilent(Render(64)));
}

TEST_F(AudioSourcePlaybackTest, ADisabledSourceWarnsAndPlaysNothing)
{
    AudioClip& clip = MakeClip();
    AudioSource& source = MakeSource(&clip);
    source.SetEnabled(false);
    // Capturing begins after the source is disabled, so the two warnings counted are one from Play
    // and one from PlayOneShot.
    LogCapture log;
    source.Play(0);
    source.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(2u, log.CountOf("Can not play a disabled audio source"));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.GetMainChannel().IsValid());
}

TEST_F(AudioSourcePlaybackTest, SettingAnotherClipStopsPlaybackAndTheSameClipDoesNot)
{
    AudioClip& clip = MakeClip();
    AudioClip& other = MakeClip(0.5f, "other.snd");
    AudioSource& source = MakeSource(&clip);
    source.Play(0);
    source.PlayOneShot(clip, 1.0f);
    AudioFrame();
    // Assigning the current clip must leave the running channel alone.
    source.SetAudioClip(&clip);
    EXPECT_TRUE(source.GetMainChannel().IsValid());
    // The main channel is gone at once, while the one-shot count is checked only after another
    // audio frame.
    source.SetAudioClip(&other);
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    AudioFrame();
    EXPECT_EQ(0u, source.GetOneShotCount());
    EXPECT_EQ(&other, source.GetAudioClip());
}
} // namespace
