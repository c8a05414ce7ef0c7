/*
 * Checks a channel in its two states, attached to a kit channel and still waiting for one, by
 * playing the same samples from a loaded and from a loading sound. Values are mostly read back
 * from the kit channel itself, so the tests see what was really sent and not just what the buffer
 * holds. For a pending channel the order matters: set parameters, let the loading finish, then
 * inspect the kit. The last tests cover how a channel ends and what its owner hears.
 */
#include "Runtime/Audio/TestData/SoundCoreTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::SoundCoreTest;

constexpr unsigned kChannelSampleMode = audiokit::kCreateSample | audiokit::kLoopOff | audiokit::k3D;

// A loaded sound and a loading one of the same samples, for playing and pending channels.
class SoundChannelTest : public SoundCoreTest
{
protected:
    void SetUp() override
    {
        SoundCoreTest::SetUp();
        // The ramp has 48000 samples, one second at the 48000 Hz expected below, so the positions
        // used in these tests lie inside it.
        const StreamedResource resource =
            WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(48000)));
        m_Loaded = Sounds()->GetHandle(resource, 0, kChannelSampleMode, 0, nullptr, false);
        // Differs from the loaded sound only by the non-blocking flag, which leaves its channels
        // without a kit channel until FinishLoading.
        m_Loading = Sounds()->GetHandle(resource, 0, kChannelSampleMode | audiokit::kNonBlocking, 0, nullptr, false);
    }

    // Two frames open the loading sound and start its pending channels.
    void FinishLoading()
    {
        AudioFrame();
        AudioFrame();
    }

    SoundHandle m_Loaded;
    SoundHandle m_Loading;
};

TEST_F(SoundChannelTest, DirectCallsClampWhatBufferedOnesSendAsStored)
{
    SoundChannel playing = m_Loaded.CreateChannel(true);
    ASSERT_NE(nullptr, playing->GetFMODChannel());
    // The kit would refuse 400, as the second half of the test shows, so an OK here proves the
    // clamp to 360.
    EXPECT_EQ(audiokit::kOk, playing->set3DSpread(400.0f));
    EXPECT_EQ(audiokit::kOk, playing->set3DMinMaxDistance(10.0f, 5.0f));
    EXPECT_EQ(audiokit::kOk, playing->set3DPanLevel(2.0f));
    float spread = 0, minDistance = 0, maxDistance = 0, panLevel = 0;
    audiokit::Channel& kit = *playing->GetFMODChannel();
    EXPECT_EQ(audiokit::kOk, kit.get3DSpread(&spread));
    EXPECT_EQ(audiokit::kOk, kit.get3DMinMaxDistance(&minDistance, &maxDistance));
    EXPECT_EQ(audiokit::kOk, kit.get3DPanLevel(&panLevel));
    EXPECT_EQ(360.0f, spread);
    EXPECT_EQ(10.0f, minDistance);
    EXPECT_EQ(10.0f, maxDistance);
    EXPECT_EQ(1.0f, panLevel);

    // Set before the channel exists, 400 is what the kit is sent when it attaches (and refuses).
    SoundChannel pending = m_Loading.CreateChannel(true);
    EXPECT_EQ(audiokit::kOk, pending->set3DSpread(400.0f));
    // The buffer keeps the raw value; clamping belongs to the direct path only.
    EXPECT_EQ(400.0f, pending->GetParameters().spread);
    // Capturing has to begin before the frames that attach the channel, because the refusal is
    // logged during that step.
    LogCapture log;
    FinishLoading();
    ASSERT_NE(nullptr, pending->GetFMODChannel());
    EXPECT_TRUE(audiotests::SoundCoreLogHas(log, std::string("Error executing channel->set3DSpread(spread) (") +
                                                     audiokit::ErrorString(audiokit::kErrInvalidParam) + ")"));
}

TEST_F(SoundChannelTest, APendingChannelAnswersFromItsBufferAndAppliesItWhenItAttaches)
{
    SoundChannel pending = m_Loading.CreateChannel(true);
    EXPECT_TRUE(pending->isVirtual());
    EXPECT_FALSE(pending->isPlaying());
    // A sample position after a millisecond one wins; a velocity waits for a position.
    pending->SetPositionMS(500);
    pending->SetPositionPCM(1000);
    EXPECT_EQ(1000u, pending->GetPositionPCM());
    const audiokit::Vector velocity = {3, 0, 0};
    pending->set3DAttributes(nullptr, &velocity);
    pending->setDelay(audiokit::kDelayTypeEndMS, 0, 250);
    pending->setDelay(audiokit::kDelayTypeDSPClockStart, 0, 96000);
    // Starts at 9 so that the 0 expected for the high word must have been written by the call.
    unsigned high = 9, low = 9;
    pending->getDelay(audiokit::kDelayTypeEndMS, &high, &low);
    EXPECT_EQ(0u, high);
    EXPECT_EQ(250u, low);

    FinishLoading();
    audiokit::Channel* kit = pending->GetFMODChannel();
    ASSERT_NE(nullptr, kit);
    unsigned position = 0;
    EXPECT_EQ(audiokit::kOk, kit->getPosition(&position, audiokit::kTimeUnitPCM));
    EXPECT_EQ(1000u, position);
    // Nonzero starting values again, so a low word of 0 comes from the kit.
    unsigned kitHigh = 1, kitLow = 1;
    EXPECT_EQ(audiokit::kOk, kit->getDelay(audiokit::kDelayTypeEndMS, &kitHigh, &kitLow));
    EXPECT_EQ(0u, kitLow); // the end-after-milliseconds delay is never applied from the buffer
    EXPECT_EQ(audiokit::kOk, kit->getDelay(audiokit::kDelayTypeDSPClockStart, &kitHigh, &kitLow));
    EXPECT_EQ(96000u, kitLow);
    audiokit::Vector kitPosition = {}, kitVelocity = {};
    EXPECT_EQ(audiokit::kOk, kit->get3DAttributes(&kitPosition, &kitVelocity));
    // The velocity of 3 was not sent, since no position was set with it, and its bit is still
    // raised after the flush.
    EXPECT_EQ(0.0f, kitVelocity.x);
    EXPECT_NE(0, pending->GetParameters().flagsA & SoundChannelInstance::kVelocity);
    // getDelay reads the stored values, so it still answers 250 although the kit channel has 0.
    pending->getDelay(audiokit::kDelayTypeEndMS, &high, &low);
    EXPECT_EQ(250u, low);
}

TEST_F(SoundChannelTest, VolumePitchAndPauseMultiplyIntoTheKitChannel)
{
    SoundChannel channel = m_Loaded.CreateChannel(true);
    audiokit::Channel& kit = *channel->GetFMODChannel();
    bool paused = false;
    EXPECT_EQ(audiokit::kOk, kit.getPaused(&paused));
    EXPECT_TRUE(paused);
    channel->SetSourceVolume(0.5f);
    channel->SetOneShotVolumeScale(0.5f);
    channel->SetPitch(2.0f);
    channel->SetDopplerPitch(0.5f);
    // Replaces the earlier 2.0. If pitches compounded, the frequency below would come out twice as
    // high.
    channel->SetPitch(1.5f);
    channel->SetPaused(false);
    float volume = 0, frequency = 0;
    EXPECT_EQ(audiokit::kOk, kit.getVolume(&volume));
    EXPECT_EQ(audiokit::kOk, kit.getFrequency(&frequency));
    EXPECT_EQ(audiokit::kOk, kit.getPaused(&paused));
    // 0.5 source volume times 0.5 one-shot scale.
    EXPECT_EQ(0.25f, volume);
    // 36000 Hz, from the pitch set last, the doppler factor and the sound's own rate.
    EXPECT_EQ(1.5f * 0.5f * 48000.0f, frequency);
    EXPECT_FALSE(paused);
}

TEST_F(SoundChannelTest, TheEndCallbackTellsTheOwnerAndIgnoresForeignUserData)
{
    audiotests::SoundCoreOwner owner;
    SoundChannel channel = m_Loaded.CreateChannel(false);
    channel->SetOwner(&owner);
    audiokit::Channel* kit = channel->GetFMODChannel();

    // A record of another type: the callback leaves the channel alone.
    SoundUserDataGeneric foreign;
    // Records the sound instance, so the type does not match what the channel callbacks look for.
    foreign.Set(m_Loaded.GetInstance());
    ASSERT_EQ(audiokit::kOk, kit->setUserData(&foreign));
    EXPECT_EQ(audiokit::kOk,
              SoundChannelInstance::FMODChannelCallback(kit, audiokit::kChannelCallbackEnd, nullptr, nullptr));
    EXPECT_TRUE(channel.IsValid());
    // An owner is set, so the 1 comes from the mismatched record and not from a missing owner.
    EXPECT_EQ(1.0f, SoundChannelInstance::RolloffCallback(kit, 5.0f));
    // The channel's own record has to be back before Stop, or the end callback would not find the
    // instance to delete.
    ASSERT_EQ(audiokit::kOk, kit->setUserData(const_cast<SoundUserDataGeneric*>(&channel->GetUserData())));

    owner.attenuation = 0.25f;
    EXPECT_EQ(0.25f, SoundChannelInstance::RolloffCallback(kit, 5.0f));
    channel->Stop(); // the kit delivers the end inside the stop
    EXPECT_FALSE(channel.IsValid());
    // Told once, by the destructor that the end callback runs. The effects count below is only a
    // lower bound.
    EXPECT_EQ(1, owner.stopped);
    EXPECT_LE(1, owner.effectsUpdates);
}

TEST_F(SoundChannelTest, StoppingAPendingChannelLetsItsOwnerGoAtOnce)
{
    audiotests::SoundCoreOwner owner;
    SoundChannel pending = m_Loading.CreateChannel(false);
    pending->SetOwner(&owner);
    // There is no kit channel to deliver an end, so the instance survives the call and can still
    // be asked for its state.
    pending->Stop();
    EXPECT_EQ(1, owner.stopped);
    EXPECT_EQ(nullptr, pending->GetOwner());
    EXPECT_TRUE(pending->IsStopped());
}
} // namespace
