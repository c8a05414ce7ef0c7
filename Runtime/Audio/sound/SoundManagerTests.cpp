/*
 * Exercises the sound manager end to end: WriteResource stores a small generated sound, GetHandle
 * opens it, CreateChannel asks for playback, and AudioFrame steps the updates in which loading,
 * delayed starts and disposal happen. Results are judged by the rendered samples, the captured log
 * text, and the manager's m_Loading, m_Loaded and m_Disposed lists. A sound asked for with
 * kSampleMode is loaded when GetHandle returns, while one asked for with kLoadingMode needs two
 * AudioFrame calls, so the number of frames in a test is part of what it checks.
 */
#include <thread>

#include "Runtime/Audio/TestData/SoundCoreTestSupport.h"
#include "Runtime/Core/Assert.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::SoundCoreTest;

// Without kNonBlocking the load is finished on return, so a test can read the length or start a
// channel with no frame in between.
constexpr unsigned kSampleMode = audiokit::kCreateSample | audiokit::kLoopOff | audiokit::kMode2D;
// Hands the handle back while the sound is still opening, which is what the tests of pending
// channels depend on.
constexpr unsigned kLoadingMode = kSampleMode | audiokit::kNonBlocking;

TEST_F(SoundCoreTest, HandlesOfOneResourceShareAnInstanceUnlessForcedOrUnshareable)
{
    const StreamedResource resource =
        WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(64)));
    const SoundHandle first = Sounds()->GetHandle(resource, 0, kSampleMode, SoundHandle::kShareable, nullptr, false);
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(SoundHandle::kLoaded, SoundHandleAPI::GetLoadState(first));
    EXPECT_EQ(64u, SoundHandleAPI::GetLengthPCM(first));
    EXPECT_EQ(48000.0f, SoundHandleAPI::GetFrequency(first));

    struct Case
    {
        const char* what;
        int32_t subSound;
        unsigned mode;
        uint32_t flags;
        bool forceNew;
        bool shared;
    };
    // Each row after the first departs from the opening GetHandle call in one argument, so a
    // wrongly shared instance points at the one condition that was ignored.
    const Case cases[] = {
        {"same resource, sub-sound and mode", 0, kSampleMode, SoundHandle::kShareable, false, true},
        {"forced new", 0, kSampleMode, SoundHandle::kShareable, true, false},
        {"another mode", 0, kSampleMode | audiokit::k3D, SoundHandle::kShareable, false, false},
        {"another sub-sound", -1, kSampleMode, SoundHandle::kShareable, false, false},
    };
    for (const Case& test : cases)
    {
        const SoundHandle second =
            Sounds()->GetHandle(resource, test.subSound, test.mode, test.flags, nullptr, test.forceNew);
        ASSERT_FALSE(second.IsNull()) << test.what;
        EXPECT_EQ(test.shared, first.GetInstance() == second.GetInstance()) << test.what;
    }
    // An instance made without the share bit is never handed to another clip.
    const SoundHandle own = Sounds()->GetHandle(resource, 0, kSampleMode | audiokit::kLoopNormal, 0, nullptr, false);
    // Both calls pass identical arguments with flags 0 and neither forces a new instance, so the
    // absent share bit is all that keeps them apart.
    const SoundHandle other = Sounds()->GetHandle(resource, 0, kSampleMode | audiokit::kLoopNormal, 0, nullptr, false);
    EXPECT_NE(own.GetInstance(), other.GetInstance());
}

TEST_F(SoundCoreTest, AChannelPlaysTheSoundsSamplesThroughTheGroupTree)
{
    const std::vector<float> ramp = audiotests::SoundCoreRamp(300);
    const StreamedResource resource = WriteResource("ramp.snd", audiotests::SoundCoreBank(ramp));
    SoundHandle handle = Sounds()->GetHandle(resource, 0, kSampleMode, SoundHandle::kShareable, nullptr, false);
    SoundChannel channel = handle.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    ASSERT_NE(nullptr, channel->GetFMODChannel());
    // Rendering 400 samples of a 300-sample sound gives both the whole ramp and a tail after its
    // end. The comparison is exact, so any gain or resampling on the way through the groups would
    // fail it.
    const std::vector<float> left = RenderLeft(400);
    for (size_t i = 0; i < ramp.size(); ++i)
        ASSERT_EQ(ramp[i], left[i]) << i;
    // Sample 350 lies 50 past the end. With looping off it must be silence, not a second run of
    // the ramp.
    EXPECT_EQ(0.0f, left[350]);
    // The kit reports the end in its next update; the channel reference then reads null.
    AudioFrame();
    EXPECT_FALSE(channel.IsValid());
}

TEST_F(SoundCoreTest, AChannelAskedForWhileLoadingStartsAfterLoadingAndAStoppedOneNever)
{
    const std::vector<float> ramp = audiotests::SoundCoreRamp(256);
    const StreamedResource resource = WriteResource("ramp.snd", audiotests::SoundCoreBank(ramp));
    SoundHandle handle = Sounds()->GetHandle(resource, 0, kLoadingMode, SoundHandle::kShareable, nullptr, false);
    ASSERT_FALSE(handle.IsNull());
    // The handle is already usable here although not even the container is open.
    EXPECT_EQ(SoundHandle::kLoadingContainer, SoundHandleAPI::GetLoadState(handle));

    // Two channels wait on the same instance and only one gets stopped, so a single load shows
    // both outcomes.
    SoundChannel waiting = handle.CreateChannel(false);
    SoundChannel stopped = handle.CreateChannel(false);
    ASSERT_TRUE(waiting.IsValid());
    ASSERT_TRUE(stopped.IsValid());
    // Answered at once, without kit channel: virtual, not playing, parameters buffered.
    EXPECT_EQ(nullptr, waiting->GetFMODChannel());
    EXPECT_TRUE(waiting->isVirtual());
    EXPECT_FALSE(waiting->isPlaying());
    // No kit channel exists yet to take this position. It is kept by the channel, read back on the
    // next line, and proved to reach the output by the ramp[100] check at the end.
    waiting->SetPositionPCM(100);
    EXPECT_EQ(100u, waiting->GetPositionPCM());
    stopped->Stop();
    EXPECT_TRUE(stopped->IsStopped());

    // The kit opens the container in one update and its sub-sound in the next; the sound manager then
    // starts the waiting channel.
    AudioFrame();
    // One frame is not enough: the container is open but the sub-sound is not, so nothing may
    // start yet.
    EXPECT_EQ(SoundHandle::kLoadingSound, SoundHandleAPI::GetLoadState(handle));
    EXPECT_EQ(nullptr, waiting->GetFMODChannel());
    AudioFrame();
    EXPECT_EQ(SoundHandle::kLoaded, SoundHandleAPI::GetLoadState(handle));
    ASSERT_TRUE(waiting.IsValid());
    ASSERT_NE(nullptr, waiting->GetFMODChannel());
    EXPECT_TRUE(waiting->isPlaying());
    // Stopping did not invalidate the reference. The channel is still there, but the load passed
    // it by without giving it a kit channel.
    ASSERT_TRUE(stopped.IsValid());
    EXPECT_EQ(nullptr, stopped->GetFMODChannel());
    // The first rendered sample is ramp[100], not ramp[0], so the buffered position was applied
    // before any sound was mixed.
    const std::vector<float> left = RenderLeft(4);
    EXPECT_EQ(ramp[100], left[0]);
}

// A pending channel whose start fails waits for the next update: the update its sound loads in tries
// it once, and it starts once a voice is free.
TEST_F(SoundCoreTest, APendingChannelWhoseStartFailsIsTriedOncePerUpdateAndStartsWhenAVoiceIsFree)
{
    // With a single voice in total, the first channel to play leaves none for the second.
    AudioManagerRecord oneVoice;
    oneVoice.virtualVoiceCount = 1;
    oneVoice.realVoiceCount = 1;
    Load(oneVoice);
    // The sound has to outlast the three frames before Stop, or its voice would come free early
    // and the pending channel would start too soon. At 48000 samples a second, 4800 samples last
    // 0.1 s.
    const StreamedResource resource =
        WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(4800)));
    SoundHandle loaded = Sounds()->GetHandle(resource, 0, kSampleMode, SoundHandle::kShareable, nullptr, false);
    SoundChannel playing = loaded.CreateChannel(false);
    ASSERT_TRUE(playing.IsValid());
    // Forcing a new instance makes this request load from the beginning, whatever the instance
    // already playing could offer.
    SoundHandle loading = Sounds()->GetHandle(resource, 0, kLoadingMode, SoundHandle::kShareable, nullptr, true);
    SoundChannel pending = loading.CreateChannel(false);
    LogCapture log;
    const char* kNoVoice = "Ran out of virtual channels. Sound will not be played.";
    // The first frame opens the container, the second the sub-sound. The second also makes the
    // first attempt to start, hence exactly one message after both.
    AudioFrame();
    AudioFrame();
    ASSERT_EQ(SoundHandle::kLoaded, SoundHandleAPI::GetLoadState(loading));
    EXPECT_EQ(1u, log.CountOf(kNoVoice));
    EXPECT_EQ(nullptr, pending->GetFMODChannel());
    // One more frame means one more attempt, so the count goes from 1 to 2. A retry loop within
    // the update would push it higher.
    AudioFrame();
    EXPECT_EQ(2u, log.CountOf(kNoVoice));
    // Stopping frees the only voice. The attempt in the next frame then succeeds, which is why the
    // count stays at 2.
    playing->Stop();
    AudioFrame();
    ASSERT_TRUE(pending.IsValid());
    EXPECT_NE(nullptr, pending->GetFMODChannel());
    EXPECT_EQ(2u, log.CountOf(kNoVoice));
}

TEST_F(SoundCoreTest, AnInstanceWhosePendingChannelsAllStoppedIsDisposed)
{
    const StreamedResource resource =
        WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(64)));
    SoundHandle handle = Sounds()->GetHandle(resource, 0, kLoadingMode, SoundHandle::kShareable, nullptr, false);
    SoundChannel channel = handle.CreateChannel(false);
    channel->Stop();
    // Two frames complete the load. By then no live channel waits for the instance, so it goes
    // even though `handle` still refers to it, and both references read null.
    AudioFrame();
    AudioFrame();
    EXPECT_TRUE(handle.IsNull());
    EXPECT_FALSE(channel.IsValid());
    // The extra frame lets the manager empty its disposed list, so the instance must not linger in
    // either list.
    AudioFrame();
    EXPECT_TRUE(Sounds()->m_Disposed.IsEmpty());
    EXPECT_TRUE(Sounds()->m_Loaded.IsEmpty());
}

TEST_F(SoundCoreTest, PlayingADisposedInstanceIsRefusedWithItsError)
{
    const StreamedResource resource =
        WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(64)));
    SoundHandle handle = Sounds()->GetHandle(resource, 0, kSampleMode, SoundHandle::kShareable, nullptr, false);
    // The raw pointer has to be taken first, because the handle reads null once the instance is
    // disposed.
    SoundHandle::Instance* instance = handle.GetInstance();
    instance->Dispose();
    EXPECT_TRUE(handle.IsNull());
    LogCapture log;
    // The pointer is used only between Dispose and the next AudioFrame, the frame after which the
    // disposed list is expected to be empty.
    EXPECT_FALSE(instance->CreateChannel(handle, false).IsValid());
    EXPECT_EQ(1u, log.CountOf("Error: Trying to play disposed sound!\n"));
    AudioFrame();
    EXPECT_TRUE(Sounds()->m_Disposed.IsEmpty());
}

TEST_F(SoundCoreTest, ABareFileRefusedUnderTheSuggestedTypeOpensOnTheRetryAndGarbageLeavesNothing)
{
    // This sound is a plain wave file instead of a bank, and it is asked for as a whole with
    // sub-sound -1. A length of 32 shows that its own samples were read.
    const StreamedResource wav = WriteResource("ramp.wav", audiotests::SoundCoreWav(32));
    const SoundHandle handle = Sounds()->GetHandle(wav, -1, kSampleMode, SoundHandle::kShareable, nullptr, false);
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(32u, SoundHandleAPI::GetLengthPCM(handle));

    const StreamedResource garbage = WriteResource("garbage.snd", std::vector<uint8_t>(100, 0x5A));
    LogCapture log;
    EXPECT_TRUE(Sounds()->GetHandle(garbage, 0, kSampleMode, SoundHandle::kShareable, nullptr, false).IsNull());
    EXPECT_EQ(1u, log.CountOf(std::string("Error: Cannot create FMOD::Sound instance for resource ") +
                              garbage.m_Source.c_str() + ", (" + audiokit::ErrorString(audiokit::kErrFormat) + ")"));
    // The one remaining entry belongs to the wave file, which `handle` keeps in use. The failed
    // request added nothing.
    EXPECT_EQ(1u, Sounds()->m_Loaded.GetCount());
}

TEST_F(SoundCoreTest, APlaybackThatNeedsItsOwnInstanceMakesOneWhileTheFirstPlays)
{
    const StreamedResource resource =
        WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(4800)));
    const uint32_t flags = SoundHandle::kShareable | SoundHandle::kOwnInstancePerPlay;
    SoundHandle handle = Sounds()->GetHandle(resource, 0, kSampleMode, flags, nullptr, false);
    // Remembered now because the second CreateChannel points the handle at another instance.
    SoundHandle::Instance* first = handle.GetInstance();
    SoundChannel one = handle.CreateChannel(false);
    SoundChannel two = handle.CreateChannel(false);
    ASSERT_TRUE(one.IsValid());
    ASSERT_TRUE(two.IsValid());
    // The handle follows the newest playback, while channel `one` goes on with the first instance.
    // The ring link leads from the old instance to the new one, and both count as loaded.
    EXPECT_NE(first, handle.GetInstance());
    EXPECT_EQ(handle.GetInstance(), two->GetSoundHandle().GetInstance());
    EXPECT_EQ(first->m_RingNext, handle.GetInstance());
    EXPECT_EQ(2u, Sounds()->m_Loaded.GetCount());
}

TEST_F(SoundCoreTest, ClipsOfThePrimedFormatLoopPastThePrimingSamples)
{
    audiotests::SoundCoreClip clip;
    clip.compressionFormat = SampleClip::kPrimedCompressionFormat;
    clip.lengthSeconds = 0.05f;
    // The sound is longer than the loop needs: 0.05 s at 48000 is 2400 samples, plus 2112 skipped
    // at the front makes an end of 4512, inside the 6000 available.
    clip.resource = WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(6000)));
    const SoundHandle handle =
        Sounds()->GetHandle(clip.resource, 0, kSampleMode, SoundHandle::kShareable, &clip, false);
    unsigned start = 0, end = 0;
    ASSERT_EQ(audiokit::kOk, handle.GetInstance()->m_Sound->getLoopPoints(&start, audiokit::kTimeUnitPCM, &end,
                                                                          audiokit::kTimeUnitPCM));
    EXPECT_EQ(2112u, start);
    EXPECT_EQ(unsigned(0.05f * 48000.0f + 2112.0f), end);
}

TEST_F(SoundCoreTest, UnloadingAClipThatIsStillOpeningWaitsAndDestroysItsInstance)
{
    audiotests::SoundCoreClip clip;
    clip.resource = WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(64)));
    clip.handle = Sounds()->GetHandle(clip.resource, 0, kLoadingMode, SoundHandle::kShareable, &clip, false);
    Sounds()->RegisterModifiedClip(clip);
    // No AudioFrame runs between the request and this call, so the sound is still opening. Both
    // lists must be empty on return, which means the unload cannot leave the work to a later
    // update.
    Sounds()->UnloadClip(clip);
    EXPECT_TRUE(clip.handle.IsNull());
    EXPECT_TRUE(Sounds()->m_Loading.IsEmpty());
    EXPECT_TRUE(Sounds()->m_Disposed.IsEmpty());
}

// Carries no data because its type alone tells the worker's catch block that the assert handler
// was reached.
struct SoundCoreThreadRefused
{
};

TEST_F(SoundCoreTest, ASoundCoreCallFromAWorkerThreadIsFatalWithItsMessage)
{
    // Throwing from the handler leaves Update at the failed check, so the rest of it does not run
    // on the wrong thread. The exception must be caught inside the worker, since one that escapes
    // a thread's function ends the program.
    const AssertHandler previous =
        SetAssertHandler([](const char*, const char*, int) { throw SoundCoreThreadRefused(); });
    LogCapture log;
    bool refused = false;
    std::thread worker(
        [&]
        {
            try
            {
                Sounds()->Update();
            }
            catch (const SoundCoreThreadRefused&)
            {
                refused = true;
            }
        });
    // Joining first makes the plain bool `refused` readable here, and keeps the throwing handler
    // installed for as long as the worker runs.
    worker.join();
    SetAssertHandler(previous);
    EXPECT_TRUE(refused);
    EXPECT_EQ(1u, log.CountOf("Function void SoundManager::Update() may only be called from main thread!"));
}
} // namespace
