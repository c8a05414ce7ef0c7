// The mixer: sums, gains, groups, pause and mute, the DSP clock, delays, loops, units and the 3D
// rolloff callback, on a manually rendered null output.
#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

#include "Shims/AudioKit/TestData/AudioKitTestSupport.h"

namespace
{
using namespace audiokit;
using namespace audiokit::testing;

// Equal samples make the mixed output equal to the gain times this value at every frame, wherever
// playback stands.
std::vector<float> MixerConstant(float value, int frames)
{
    return std::vector<float>(size_t(frames), value);
}

// One change to a common scene of two channels in a group, and the level the mono output must then
// have.
struct MixerGainCase
{
    const char* name;
    std::function<void(ManualSystem&, Channel*, Channel*, ChannelGroup*)> setUp;
    float expected;
};

// The unchanged scene gives 0.25 x 1 + 0.5 x 0.5 = 0.5, so each channel contributes 0.25. Losing
// either one, or halving a volume above both, leaves 0.25.
TEST(AudioKitMixer, ConstantChannelsMixByVolumesGroupsPauseAndMute)
{
    const std::vector<MixerGainCase> cases = {
        {"two channels at volumes 1 and 0.5", [](ManualSystem&, Channel*, Channel*, ChannelGroup*) {}, 0.5f},
        {"group volume 0.5", [](ManualSystem&, Channel*, Channel*, ChannelGroup* g) { g->setVolume(0.5f); }, 0.25f},
        {"first channel paused", [](ManualSystem&, Channel* a, Channel*, ChannelGroup*) { a->setPaused(true); }, 0.25f},
        {"first channel muted", [](ManualSystem&, Channel* a, Channel*, ChannelGroup*) { a->setMute(true); }, 0.25f},
        {"group paused", [](ManualSystem&, Channel*, Channel*, ChannelGroup* g) { g->setPaused(true); }, 0.0f},
        {"group muted", [](ManualSystem&, Channel*, Channel*, ChannelGroup* g) { g->setMute(true); }, 0.0f},
        {"master volume 0.5", [](ManualSystem& s, Channel*, Channel*, ChannelGroup*) { s.master->setVolume(0.5f); },
         0.25f},
    };
    for (const MixerGainCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ManualSystem s;
        // 4800 frames outlast the 1000 rendered, so a zero can come only from the case and not
        // from the end of the sound.
        Sound* quarter = s.Make(FloatSound(MixerConstant(0.25f, 4800), 1, 48000));
        Sound* half = s.Make(FloatSound(MixerConstant(0.5f, 4800), 1, 48000));
        ChannelGroup* group = nullptr;
        ASSERT_EQ(s.system->createChannelGroup("group", &group), kOk);
        Channel* a = s.Play(s.Sub(quarter), true);
        Channel* b = s.Play(s.Sub(half), true);
        ASSERT_EQ(a->setChannelGroup(group), kOk);
        ASSERT_EQ(b->setChannelGroup(group), kOk);
        ASSERT_EQ(b->setVolume(0.5f), kOk);
        ASSERT_EQ(a->setPaused(false), kOk);
        ASSERT_EQ(b->setPaused(false), kOk);
        c.setUp(s, a, b, group);
        // Exact comparison works because these values and their products are sums of powers of
        // two, which floats hold without rounding.
        for (float sample : s.Render(1000))
            ASSERT_EQ(sample, c.expected);
    }
}

TEST(AudioKitMixer, PausedGroupHoldsItsChannelsWhereTheyAreAndMutedOneRunsOn)
{
    ManualSystem s;
    std::vector<float> ramp(4800);
    // Dividing by 8192 keeps each sample exact and distinct, so a single output value tells which
    // source frame was played.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / 8192.0f;
    Sound* sound = s.Make(FloatSound(ramp, 1, 48000));
    ChannelGroup* group = nullptr;
    ASSERT_EQ(s.system->createChannelGroup("held", &group), kOk);
    Channel* channel = s.Play(s.Sub(sound));
    ASSERT_EQ(channel->setChannelGroup(group), kOk);
    s.Render(100);
    ASSERT_EQ(group->setPaused(true), kOk);
    // ProcessUnit returns from a paused fader before it pulls the inputs, so 300 frames pass and
    // the channel stays at 100.
    s.Render(300);
    unsigned position = 0;
    ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOk);
    EXPECT_EQ(position, 100u);
    ASSERT_EQ(group->setPaused(false), kOk);
    ASSERT_EQ(group->setMute(true), kOk);
    // A muted fader still pulls its inputs and multiplies by zero, so the position runs on to 150.
    s.Render(50);
    ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOk);
    EXPECT_EQ(position, 150u);
    ASSERT_EQ(group->setMute(false), kOk);
    // The first audible frame is number 150, which shows that the muted frames were consumed and
    // not put off.
    EXPECT_EQ(s.Render(1)[0], ramp[150]);
}

TEST(AudioKitMixer, DSPClockCountsFramesAndStartDelayIsSampleExact)
{
    ManualSystem s;
    EXPECT_EQ(s.Clock(), 0u);
    // Three blocks of 256 make 768 and a short one of 232 completes 1000, so the clock counts
    // frames and not blocks.
    s.Render(1000); // not a whole number of 256-frame blocks
    EXPECT_EQ(s.Clock(), 1000u);
    Sound* sound = s.Make(FloatSound(MixerConstant(0.5f, 4800), 1, 48000));
    Channel* channel = s.Play(s.Sub(sound), true);
    const uint64_t start = s.Clock() + 100;
    // The 64-bit clock value is handed over as its high and low 32-bit halves. Channels are
    // created paused here so that the delay is in place before the first frame.
    ASSERT_EQ(channel->setDelay(kDelayTypeDSPClockStart, unsigned(start >> 32), unsigned(start)), kOk);
    ASSERT_EQ(channel->setPaused(false), kOk);
    const std::vector<float> out = s.Render(300);
    // The start at 1100 falls inside the block that begins at 1000, so `begin` is 100 and the
    // switch comes within a block.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i < 100 ? 0.0f : 0.5f) << "frame " << i;
    EXPECT_EQ(s.Clock(), 1300u);
    unsigned position = 0;
    ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOk);
    // 300 rendered frames less 100 of delay: waiting does not move the position.
    EXPECT_EQ(position, 200u);
}

TEST(AudioKitMixer, EndAndPauseDelaysOnTheClock)
{
    ManualSystem s;
    Sound* sound = s.Make(FloatSound(MixerConstant(0.5f, 48000), 1, 48000));
    Channel* ending = s.Play(s.Sub(sound));
    // The end is exclusive: frames 0 to 49 sound and frame 50 is silent.
    ASSERT_EQ(ending->setDelay(kDelayTypeDSPClockEnd, 0, 50), kOk);
    const std::vector<float> out = s.Render(100);
    EXPECT_EQ(out[49], 0.5f);
    EXPECT_EQ(out[50], 0.0f);
    bool playing = true;
    // Without an update the handle still answers with kOk and reports that the channel no longer
    // plays.
    ASSERT_EQ(ending->isPlaying(&playing), kOk);
    EXPECT_FALSE(playing);

    Channel* pausing = s.Play(s.Sub(sound));
    // The clock stands at 100 after the first render, so a pause at 130 leaves 30 frames of this
    // one audible.
    ASSERT_EQ(pausing->setDelay(kDelayTypeDSPClockPause, 0, 130), kOk);
    const std::vector<float> more = s.Render(60);
    EXPECT_EQ(more[29], 0.5f);
    EXPECT_EQ(more[30], 0.0f);
    bool paused = false;
    ASSERT_EQ(pausing->getPaused(&paused), kOk);
    // A pause delay sets the ordinary paused flag and leaves the channel alive, unlike the end
    // delay.
    EXPECT_TRUE(paused);
}

TEST(AudioKitMixer, LoopPointsWrapAtTheSample)
{
    ManualSystem s;
    std::vector<float> ramp(10);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / 16.0f;
    Sound* sound = s.Sub(s.Make(FloatSound(ramp, 1, 48000), kLoopNormal | kMode2D));
    // Both points are inclusive, so the loop holds frames 2, 3, 4 and 5. Frames 0 and 1 are heard
    // once, on the way in.
    ASSERT_EQ(sound->setLoopPoints(2, kTimeUnitPCM, 5, kTimeUnitPCM), kOk);
    s.Play(sound);
    const std::vector<float> out = s.Render(12);
    const std::vector<float> expected = {0, 1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], expected[i] / 16.0f) << "frame " << i;

    // A step longer than the loop still lands inside it.
    Channel* fast = s.Play(sound);
    // The step becomes 5: 0, 5, then 10 wraps to 2 + fmod(8, 4) = 2, then 7 wraps to 3, 8 to 4 and
    // 9 to 5. This is the `skipping` sequence below.
    ASSERT_EQ(fast->setFrequency(48000.0f * 5), kOk);
    const std::vector<float> both = s.Render(8);
    // The first channel played up to frame 3 in the twelve frames before, so it continues with 4.
    const std::vector<float> slow = {4, 5, 2, 3, 4, 5, 2, 3}; // the first channel runs on
    const std::vector<float> skipping = {0, 5, 2, 3, 4, 5, 2, 3};
    // Both channels are summed in the output, so each expected value adds one entry from either
    // sequence.
    for (size_t i = 0; i < both.size(); ++i)
        EXPECT_EQ(both[i], (slow[i] + skipping[i]) / 16.0f) << "frame " << i;
}

// 24000 Hz into 48000 Hz steps by 0.5, so each second output frame lies halfway between two
// samples: 0 and 0.5 give 0.25. At 3.5 there is no next sample and the last one is held at 0.5.
TEST(AudioKitMixer, LowerRateSoundIsResampledLinearly)
{
    ManualSystem s;
    Sound* sound = s.Make(FloatSound({0.0f, 0.5f, 1.0f, 0.5f}, 1, 24000));
    s.Play(s.Sub(sound));
    const std::vector<float> out = s.Render(8);
    const std::vector<float> expected = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i], i < 7 ? expected[i] : 0.5f) << "frame " << i;
}

TEST(AudioKitMixer, StereoPanBalancesAMonoSource)
{
    ManualSystem s(kSpeakerModeStereo);
    Sound* sound = s.Make(FloatSound(MixerConstant(0.5f, 480), 1, 48000));
    Channel* channel = s.Play(s.Sub(sound));
    ASSERT_EQ(channel->setPan(0.5f), kOk);
    // Two frames of interleaved stereo; the first two values are the left and right of frame 0.
    const std::vector<float> out = s.Render(2);
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[1], 0.5f);
}

// Filled by MixerCountingRead through the unit's user data, so it has to outlive the unit's last
// block.
struct MixerUnitCounter
{
    unsigned blocks = 0;
    unsigned frames = 0;
};

// Doubles its input and counts the calls, so a test can tell both whether the unit ran and what it
// did. The unit must have been given a MixerUnitCounter as its user data.
Result MixerCountingRead(DSPState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    // The state's instance is the unit itself, through which the callback finds its own data.
    void* userData = nullptr;
    (void)state->instance->getUserData(&userData);
    auto& counter = *static_cast<MixerUnitCounter*>(userData);
    ++counter.blocks;
    counter.frames += length;
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] * 2.0f;
    return kOk;
}

// Adding, unlike doubling, gives a sound even for silent input, and does not commute with it. Both
// properties are used below.
Result MixerAddOneRead(DSPState*, float* in, float* out, unsigned length, int inChannels, int)
{
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] + 1.0f;
    return kOk;
}

// A failed creation is reported by the EXPECT and leaves the returned pointer null. `userData` may
// be null for reads that do not ask for it.
DSP* MixerUnit(ManualSystem& s, const char* name, DSPReadCallback read, void* userData)
{
    DSPDescription description = {};
    std::strncpy(description.name, name, sizeof(description.name) - 1);
    description.read = read;
    description.userData = userData;
    DSP* dsp = nullptr;
    EXPECT_EQ(s.system->createDSP(&description, &dsp), kOk);
    return dsp;
}

TEST(AudioKitMixer, MasterUnitSeesEveryBlockAndBypassPassesThrough)
{
    ManualSystem s;
    MixerUnitCounter counter;
    DSP* unit = MixerUnit(s, "MasterDSP", &MixerCountingRead, &counter);
    ASSERT_EQ(s.master->addDSP(unit, nullptr), kOk);
    Sound* sound = s.Make(FloatSound(MixerConstant(0.25f, 4800), 1, 48000));
    s.Play(s.Sub(sound));
    const std::vector<float> doubled = s.Render(1000);
    EXPECT_EQ(counter.frames, 1000u);
    EXPECT_EQ(counter.blocks, 4u); // 256-frame blocks, the last one short
    EXPECT_EQ(doubled[999], 0.5f);
    // A bypassed unit passes its input on, so the level returns to 0.25 and the frame count stays
    // at 1000.
    ASSERT_EQ(unit->setBypass(true), kOk);
    EXPECT_EQ(s.Render(10)[9], 0.25f);
    EXPECT_EQ(counter.frames, 1000u);
    ASSERT_EQ(unit->setBypass(false), kOk);
    // An inactive unit gives silence and does not pull its inputs. As it is the head of the master
    // group, nothing else reaches the output.
    ASSERT_EQ(unit->setActive(false), kOk);
    EXPECT_EQ(s.Render(10)[9], 0.0f);
}

TEST(AudioKitMixer, UnitsAddedToAGroupRunInTheOrderAdded)
{
    ManualSystem s;
    MixerUnitCounter counter;
    DSP* addOne = MixerUnit(s, "add one", &MixerAddOneRead, nullptr);
    DSP* twice = MixerUnit(s, "twice", &MixerCountingRead, &counter);
    ASSERT_EQ(s.master->addDSP(addOne, nullptr), kOk);
    // The unit added last becomes the head, nearest the output, so it works on what the earlier
    // one made. The other order would give 0 x 2 + 1 = 1.
    ASSERT_EQ(s.master->addDSP(twice, nullptr), kOk);
    EXPECT_EQ(s.Render(1)[0], 2.0f); // (0 + 1) x 2
    // Removal joins the unit's source to its target, so addOne keeps sounding, and makes that
    // source the group's head.
    ASSERT_EQ(twice->remove(), kOk);
    EXPECT_EQ(s.Render(1)[0], 1.0f);
    DSP* head = nullptr;
    ASSERT_EQ(s.master->getDSPHead(&head), kOk);
    EXPECT_EQ(head, addOne);
}

TEST(AudioKitMixer, MasterChainCanBeWalkedAsTheReverbRoutingDoes)
{
    ManualSystem s;
    DSP* masterUnit = MixerUnit(s, "MasterDSP", &MixerAddOneRead, nullptr);
    ASSERT_EQ(s.master->addDSP(masterUnit, nullptr), kOk);
    DSP* head = nullptr;
    ASSERT_EQ(s.master->getDSPHead(&head), kOk);
    DSP* parent = nullptr;
    // The master's head feeds the system's output unit, whose name is checked below.
    ASSERT_EQ(head->getOutput(0, &parent, nullptr), kOk);
    DSP* target = nullptr;
    ASSERT_EQ(head->getInput(0, &target, nullptr), kOk);
    // Reuses `target` for the second step: first the head's input, then that unit's own first
    // input.
    ASSERT_EQ(target->getInput(0, &target, nullptr), kOk);
    int inputs = 0;
    ASSERT_EQ(parent->getNumInputs(&inputs), kOk);
    EXPECT_EQ(inputs, 1);
    char name[32] = {};
    ASSERT_EQ(parent->getInfo(name, nullptr, nullptr, nullptr, nullptr), kOk);
    EXPECT_STREQ(name, "Output");
    // A unit joined two inputs below the master's head is mixed in before the master unit.
    DSP* extra = MixerUnit(s, "SFX Reverb", &MixerAddOneRead, nullptr);
    // The extra unit has no input, so it makes 0 + 1. The master unit adds its 1 to that, which
    // gives 2.
    ASSERT_EQ(target->addInput(extra, nullptr), kOk);
    EXPECT_EQ(s.Render(1)[0], 2.0f);
    // `target` already takes its input from `extra`, so the reverse edge is refused by the search
    // through the inputs.
    EXPECT_EQ(extra->addInput(target, nullptr), kErrDSPConnection); // a cycle
}

// Shared by the tests that use MixerEndCallback; each clears it first, because it is static and
// keeps its counts between tests.
struct MixerEndRecord
{
    int ends = 0;
    std::thread::id thread;
};
MixerEndRecord s_MixerEnds;

Result MixerEndCallback(Channel* channel, int type, void*, void*)
{
    if (type == kChannelCallbackEnd)
    {
        ++s_MixerEnds.ends;
        // Kept for comparison, so a test can see which thread the end was delivered on.
        s_MixerEnds.thread = std::this_thread::get_id();
        void* userData = nullptr;
        EXPECT_EQ(channel->getUserData(&userData), kOk); // the channel still answers inside its end
    }
    return kOk;
}

TEST(AudioKitMixer, EndsAreDeliveredByUpdateOrStopAndTheSlotThenAnswersInvalidHandle)
{
    s_MixerEnds = {};
    ManualSystem s;
    Sound* sound = s.Make(FloatSound(MixerConstant(0.5f, 100), 1, 48000));
    Channel* channel = s.Play(s.Sub(sound));
    ASSERT_EQ(channel->setCallback(&MixerEndCallback), kOk);
    // 200 frames run past the sound's 100, so the channel ends during rendering. The callback is
    // held back until the update.
    s.Render(200);
    EXPECT_EQ(s_MixerEnds.ends, 0); // not on the mixer
    ASSERT_EQ(s.system->update(), kOk);
    EXPECT_EQ(s_MixerEnds.ends, 1);
    EXPECT_EQ(s_MixerEnds.thread, std::this_thread::get_id());
    bool playing = false;
    // Once the end has been delivered the old handle is dead, and even a plain query is refused.
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);

    Channel* stopped = s.Play(s.Sub(sound));
    ASSERT_EQ(stopped->setCallback(&MixerEndCallback), kOk);
    // stop delivers the end itself, on this thread, and needs no update.
    ASSERT_EQ(stopped->stop(), kOk);
    EXPECT_EQ(s_MixerEnds.ends, 2); // before stop returned
    EXPECT_EQ(stopped->setVolume(1.0f), kErrInvalidHandle);
}

// An end callback that stops its channel again, or releases the sound it played, ends it once.
struct MixerReentrantEnd
{
    int ends = 0;
    Sound* release = nullptr;
};
// Set up anew for each case. A null `release` selects the branch that stops the channel.
MixerReentrantEnd s_MixerReentrantEnd;

Result MixerReentrantEndCallback(Channel* channel, int type, void*, void*)
{
    if (type != kChannelCallbackEnd || ++s_MixerReentrantEnd.ends > 1)
        return kOk; // a second end shows as a count, not as endless recursion
    // The pointer is taken out before the release, so a nested end could not release the sound
    // twice.
    if (Sound* sound = std::exchange(s_MixerReentrantEnd.release, nullptr))
    {
        EXPECT_EQ(sound->release(), kOk);
    }
    else
    {
        EXPECT_EQ(channel->stop(), kOk);
    }
    return kOk;
}

// Crosses the two things the callback may do with the two ways a channel ends, since stop and
// update deliver the end by different paths.
TEST(AudioKitMixer, StopOrReleaseInsideTheEndCallbackEndsTheChannelOnce)
{
    struct Case
    {
        const char* name;
        bool releaseSound;
        bool endedByTheMixer; // else by stop()
    };
    for (const Case& c : {Case{"stop, ended by stop", false, false}, Case{"stop, ran out", false, true},
                          Case{"release, ended by stop", true, false}, Case{"release, ran out", true, true}})
    {
        SCOPED_TRACE(c.name);
        ManualSystem s;
        Sound* sound = s.Make(FloatSound(MixerConstant(0.5f, 100), 1, 48000));
        Channel* channel = s.Play(s.Sub(sound));
        ASSERT_EQ(channel->setCallback(&MixerReentrantEndCallback), kOk);
        // Must be set before the channel ends, because the callback reads it then.
        s_MixerReentrantEnd = {0, c.releaseSound ? sound : nullptr};
        if (c.endedByTheMixer)
        {
            s.Render(200);
            ASSERT_EQ(s.system->update(), kOk);
        }
        else
        {
            ASSERT_EQ(channel->stop(), kOk);
        }
        EXPECT_EQ(s_MixerReentrantEnd.ends, 1);
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
        // A released sound cannot be played again, so those cases make a new one at another level.
        Sound* next = c.releaseSound ? s.Make(FloatSound(MixerConstant(0.25f, 100), 1, 48000)) : sound;
        s.Play(s.Sub(next));
        // The level of one channel alone: a remainder of the ended one would add to it, and a
        // broken slot would give silence.
        EXPECT_EQ(s.Render(1)[0], c.releaseSound ? 0.25f : 0.5f);
    }
}

// `main` holds the test's own thread and has to be set before the callback first runs.
struct MixerRolloffRecord
{
    int asked = 0;
    bool otherThread = false;
    std::thread::id main;
};
MixerRolloffRecord s_MixerRolloff;

float MixerRolloff(Channel*, float)
{
    ++s_MixerRolloff.asked;
    // Once true it stays true, so one call on another thread is not hidden by later ones.
    s_MixerRolloff.otherThread = s_MixerRolloff.otherThread || std::this_thread::get_id() != s_MixerRolloff.main;
    return 0.5f;
}

TEST(AudioKitMixer, RolloffIsAskedOncePer3DChannelPerUpdateOnTheCallersThread)
{
    s_MixerRolloff = {0, false, std::this_thread::get_id()};
    ManualSystem s;
    ASSERT_EQ(s.system->set3DRolloffCallback(&MixerRolloff), kOk);
    // The two sounds share their samples and differ only in the 3D and 2D modes.
    Sound* sound = s.Make(FloatSound(MixerConstant(0.5f, 48000), 1, 48000), kLoopOff | k3D);
    Sound* flat = s.Make(FloatSound(MixerConstant(0.5f, 48000), 1, 48000), kLoopOff | kMode2D);
    Channel* first = s.Play(s.Sub(sound));
    s.Play(s.Sub(sound));
    s.Play(s.Sub(flat));
    ASSERT_EQ(s.system->setManualUpdateFrames(256), kOk);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(s.system->update(), kOk);
    // Two 3D channels over three updates make 6; asking for the 2D channel as well would make 9.
    EXPECT_EQ(s_MixerRolloff.asked, 6);
    EXPECT_FALSE(s_MixerRolloff.otherThread);
    // Full 3D pan level: the 3D channels sound at half, the 2D one whole.
    EXPECT_EQ(s.Render(1)[0], 0.25f + 0.25f + 0.5f);
    // At pan level 0 the attenuation has no part in the volume, so this channel returns to 0.5 and
    // the sum rises from 1 to 1.25.
    ASSERT_EQ(first->set3DPanLevel(0.0f), kOk);
    EXPECT_EQ(s.Render(1)[0], 0.5f + 0.25f + 0.5f);
}

TEST(AudioKitMixer, ChannelsBeyondTheSoftwareCountAreVirtualButRunOn)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    ASSERT_EQ(system->setRenderMode(RenderMode::kManual), kOk);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
    ASSERT_EQ(system->setSpeakerMode(kSpeakerModeMono), kOk);
    // One channel may be heard, while init below provides two slots, so the second can play
    // without being audible.
    ASSERT_EQ(system->setSoftwareChannels(1), kOk);
    ASSERT_EQ(system->init(2, 0, nullptr), kOk);
    const std::vector<uint8_t> bytes = FloatSound(MixerConstant(0.5f, 4800), 1, 48000);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    // The sound is passed as a bare pointer into memory, so its size in bytes has to travel in the
    // info.
    info.length = unsigned(bytes.size());
    Sound* container = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()), kOpenMemory, &info, &container), kOk);
    Sound* sound = nullptr;
    ASSERT_EQ(container->getSubSound(0, &sound), kOk);
    Channel* loud = nullptr;
    Channel* quiet = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, false, &loud), kOk);
    ASSERT_EQ(system->playSound(-1, sound, false, &quiet), kOk);
    // A higher number ranks lower, so this channel is the one left over when the single real place
    // is given out.
    ASSERT_EQ(quiet->setPriority(200), kOk);
    Channel* none = nullptr;
    // Virtual channels keep their slots: with both taken, a third play is refused and does not
    // push one out.
    EXPECT_EQ(system->playSound(-1, sound, false, &none), kErrChannelAlloc);
    float out[10];
    ASSERT_EQ(system->renderFrames(10, out), kOk);
    EXPECT_EQ(out[9], 0.5f); // only one is heard
    bool isVirtual = false;
    ASSERT_EQ(quiet->isVirtual(&isVirtual), kOk);
    EXPECT_TRUE(isVirtual);
    unsigned position = 0;
    ASSERT_EQ(quiet->getPosition(&position, kTimeUnitPCM), kOk);
    // The virtual channel is rendered into a scratch buffer that is then dropped, so it moves ten
    // frames like the audible one.
    EXPECT_EQ(position, 10u);
    ASSERT_EQ(system->release(), kOk);
}

TEST(AudioKitMixer, ErrorTextsFollowTheCodes)
{
    // Compared by their characters and not by address. The code is printed on failure, since the
    // loop gives no other hint.
    for (int code : {0, 10, 19, 20, 22, 23, 25, 33, 36, 37, 43, 54, 60, 80})
        EXPECT_STRNE(ErrorString(code), "Unknown error.") << code;
    EXPECT_STREQ(ErrorString(96), "Unknown error.");
    EXPECT_STREQ(ErrorString(-1), "Unknown error.");
    EXPECT_STREQ(ErrorString(kErrFormat), "Unsupported sound format.");
}

TEST(AudioKitMixer, FrequenciesThatAreNoRateAreRefused)
{
    ManualSystem s;
    Sound* sound = s.Sub(s.Make(FloatSound(MixerConstant(0.5f, 100), 1, 48000)));
    Channel* channel = s.Play(sound);
    // NaN compares false with everything, so a plain test for negative values would let it
    // through; the infinities need their own check as well.
    for (float frequency : {INFINITY, -INFINITY, NAN, -1.0f})
    {
        EXPECT_EQ(channel->setFrequency(frequency), kErrInvalidParam) << frequency;
        EXPECT_EQ(sound->setDefaults(frequency, 1, 0, 128), kErrInvalidParam) << frequency;
    }
    // A refused call must leave the old frequency in force, and the channel still plays its first
    // frame at full level.
    EXPECT_EQ(s.Render(1)[0], 0.5f);
}

// An infinite gain would turn the whole mix into infinities and NaNs.
TEST(AudioKitMixer, VolumesThatAreNoGainAreRefused)
{
    ManualSystem s;
    Sound* sound = s.Sub(s.Make(FloatSound(MixerConstant(0.5f, 100), 1, 48000)));
    Channel* channel = s.Play(sound);
    // Channel, group and sound defaults each take a volume of their own, so each has to refuse the
    // same four values.
    for (float volume : {INFINITY, -INFINITY, NAN, -1.0f})
    {
        EXPECT_EQ(channel->setVolume(volume), kErrInvalidParam) << volume;
        EXPECT_EQ(s.master->setVolume(volume), kErrInvalidParam) << volume;
        EXPECT_EQ(sound->setDefaults(48000, volume, 0, 128), kErrInvalidParam) << volume;
    }
    EXPECT_EQ(s.Render(1)[0], 0.5f);
}

TEST(AudioKitMixer, CallsOutOfOrderAnswerTheirCodes)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    ChannelGroup* group = nullptr;
    // Creating a group and rendering both need an initialized system and say so with their own
    // code, before it is changed in any way.
    EXPECT_EQ(system->createChannelGroup("early", &group), kErrUninitialized);
    EXPECT_EQ(system->renderFrames(10, nullptr), kErrUninitialized);
    EXPECT_EQ(system->setSoftwareFormat(1000, kFormatPCMFloat, 0, 8, 1), kErrInvalidParam);
    // A refused init leaves the system open to setup: the render mode and the second init below
    // still succeed.
    EXPECT_EQ(system->init(0, 0, nullptr), kErrInvalidParam);
    EXPECT_EQ(system->setRenderMode(RenderMode::kManual), kOk);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
    ASSERT_EQ(system->init(4, 0, nullptr), kOk);
    EXPECT_EQ(system->setSpeakerMode(kSpeakerModeStereo), kErrInvalidParam); // only before init
    unsigned level = 1;
    EXPECT_EQ(Debug_GetLevel(&level), kOk);
    // One more than the current level, so the request is sure to ask for a change.
    EXPECT_EQ(Debug_SetLevel(level + 1), kErrUnsupported);
    ASSERT_EQ(system->release(), kOk);
}
// A unit of the caller's own played on a channel (a script filter played without a clip): the
// channel's volume, pause and 3D mode apply to what the unit makes.
Result MixerHalfSource(DSPState*, float*, float* out, unsigned length, int, int channels)
{
    // Fills all channels of the output and ignores the input, so the unit acts as a source.
    std::fill(out, out + size_t(length) * size_t(channels), 0.5f);
    return kOk;
}

TEST(AudioKitMixer, PlayedUnitMixesAsAChannelWithVolumePauseAnd3D)
{
    s_MixerRolloff = {0, false, std::this_thread::get_id()};
    ManualSystem s;
    ASSERT_EQ(s.system->set3DRolloffCallback(&MixerRolloff), kOk);
    DSPDescription description = {};
    std::strcpy(description.name, "source");
    description.read = &MixerHalfSource;
    DSP* unit = nullptr;
    ASSERT_EQ(s.system->createDSP(&description, &unit), kOk);
    Channel* channel = nullptr;
    // Started paused, which lets the first render prove that the pause holds back a unit that
    // would otherwise sound at once.
    ASSERT_EQ(s.system->playDSP(-1, unit, true, &channel), kOk);
    ASSERT_EQ(channel->setMode(kSoftware | k3D | kLoopNormal), kOk);
    EXPECT_EQ(s.Render(4)[3], 0.0f); // paused
    ASSERT_EQ(channel->setPaused(false), kOk);
    // At pan level 0 only the volume counts: 0.5 x 0.5 = 0.25. Below, volume 1 with an attenuation
    // of 0.5 gives the same level by the other route.
    ASSERT_EQ(channel->set3DPanLevel(0.0f), kOk);
    ASSERT_EQ(channel->setVolume(0.5f), kOk);
    EXPECT_EQ(s.Render(4)[3], 0.25f);
    ASSERT_EQ(channel->setVolume(1.0f), kOk);
    ASSERT_EQ(channel->set3DPanLevel(1.0f), kOk);
    ASSERT_EQ(s.system->update(), kOk);
    // Four-frame renders came before this update and did not ask, so the one call belongs to the
    // update.
    EXPECT_EQ(s_MixerRolloff.asked, 1);
    EXPECT_EQ(s.Render(4)[3], 0.25f); // the rolloff's half
    // Releasing the unit takes the channel's source away; the channel ends with it, and its handle
    // is dead after the update.
    ASSERT_EQ(unit->release(), kOk);
    ASSERT_EQ(s.system->update(), kOk);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(s.Render(4)[3], 0.0f);
}

// A caller's unit that releases itself from inside its own read, as a script filter destroying its
// behaviour does: the block finishes on the unit, which goes when the block ends.
Result MixerSelfReleasingRead(DSPState* state, float*, float* out, unsigned length, int, int channels)
{
    // The output is filled before the release, and has to come through whole even though the unit
    // is already on its way out.
    std::fill(out, out + size_t(length) * size_t(channels), 0.5f);
    void* userData = nullptr;
    (void)state->instance->getUserData(&userData);
    // The counter starts at 1: the first read finds 1, lowers it to 0 and releases. A second read
    // would make it -1, so 0 proves that the read ran once.
    if (auto* releases = static_cast<int*>(userData); releases != nullptr && (*releases)-- > 0)
    {
        EXPECT_EQ(state->instance->release(), kOk);
    }
    return kOk;
}

TEST(AudioKitMixer, AUnitReleasedInsideItsOwnReadGoesWhenTheBlockEnds)
{
    // The unit is tried in both its places: as an effect in the master group's chain and as the
    // source of a channel.
    for (bool played : {false, true})
    {
        ManualSystem s;
        int releases = 1;
        DSP* unit = MixerUnit(s, "self releasing", &MixerSelfReleasingRead, &releases);
        Channel* channel = nullptr;
        if (played)
            ASSERT_EQ(s.system->playDSP(-1, unit, false, &channel), kOk);
        else
        {
            ASSERT_EQ(s.master->addDSP(unit, nullptr), kOk);
            s.Play(s.Sub(s.Make(FloatSound(MixerConstant(0.25f, 4800), 1, 48000))));
        }
        EXPECT_EQ(s.Render(4)[3], 0.5f) << played; // the releasing block is whole
        EXPECT_EQ(releases, 0);
        // The group's chain closed up behind it; a played unit's channel ended with it.
        EXPECT_EQ(s.Render(4)[3], played ? 0.0f : 0.25f) << played;
        ASSERT_EQ(s.system->update(), kOk);
        if (played)
        {
            bool playing = true;
            EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
        }
        DSP* head = nullptr;
        ASSERT_EQ(s.master->getDSPHead(&head), kOk);
        // The group must not keep a pointer to the deleted unit as its head.
        EXPECT_NE(head, unit);
    }
}

// A caller's unit whose read stops a channel and releases the group holding it, as a script stopping
// or destroying its source does: the channel is told its end once, at once, and the block finishes.
struct MixerGraphChange
{
    // The two requests are independent and null means nothing to do, so the unit passes sound
    // through until the test fills them in.
    Channel* stop = nullptr;
    ChannelGroup* release = nullptr;
};

Result MixerGraphChangingRead(DSPState* state, float* in, float* out, unsigned length, int, int channels)
{
    // Passes the input on before the graph changes, so the block's samples no longer depend on the
    // channel or its group.
    std::copy(in, in + size_t(length) * size_t(channels), out);
    void* userData = nullptr;
    (void)state->instance->getUserData(&userData);
    auto& change = *static_cast<MixerGraphChange*>(userData);
    // Each pointer is taken out as it is used, so the change happens in one block and later reads
    // only copy.
    if (Channel* channel = std::exchange(change.stop, nullptr))
    {
        EXPECT_EQ(channel->stop(), kOk);
    }
    if (ChannelGroup* group = std::exchange(change.release, nullptr))
    {
        EXPECT_EQ(group->release(), kOk);
    }
    return kOk;
}

TEST(AudioKitMixer, AReadThatStopsAChannelAndReleasesItsGroupLeavesTheBlockWhole)
{
    s_MixerEnds = {};
    ManualSystem s;
    ChannelGroup* group = nullptr;
    ASSERT_EQ(s.system->createChannelGroup("inner", &group), kOk);
    ASSERT_EQ(s.master->addGroup(group), kOk);
    MixerGraphChange change;
    DSP* unit = MixerUnit(s, "graph changing", &MixerGraphChangingRead, &change);
    ASSERT_EQ(group->addDSP(unit, nullptr), kOk);
    Channel* channel = s.Play(s.Sub(s.Make(FloatSound(MixerConstant(0.25f, 4800), 1, 48000))));
    ASSERT_EQ(channel->setChannelGroup(group), kOk);
    ASSERT_EQ(channel->setCallback(&MixerEndCallback), kOk);
    EXPECT_EQ(s.Render(4)[3], 0.25f);
    // Read by the unit in the next render. `change` lives in this test, which releases the unit
    // before it ends.
    change = {channel, group};
    EXPECT_EQ(s.Render(4)[3], 0.25f); // the changing block was mixed before the change
    // Counted before any update: stop tells the end at once, even from inside a block, while a
    // sound that runs out waits for the update.
    EXPECT_EQ(s_MixerEnds.ends, 1);
    EXPECT_EQ(s.Render(4)[3], 0.0f);
    ASSERT_EQ(s.system->update(), kOk);
    // The update has nothing left to deliver, so the count stays at one.
    EXPECT_EQ(s_MixerEnds.ends, 1);
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    // Releasing the group did not release the caller's unit in it, so its handle is still good
    // here.
    EXPECT_EQ(unit->release(), kOk);
}
} // namespace

namespace
{
TEST(AudioKitMixer, GroupPitchesScaleThePlaybackRateOfEveryChannelBelowThem)
{
    ManualSystem s;
    std::vector<float> ramp(4800);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / 8192.0f;
    Sound* sound = s.Make(FloatSound(ramp, 1, 48000));
    ChannelGroup* outer = nullptr;
    ChannelGroup* inner = nullptr;
    ASSERT_EQ(s.system->createChannelGroup("outer", &outer), kOk);
    ASSERT_EQ(s.system->createChannelGroup("inner", &inner), kOk);
    ASSERT_EQ(outer->addGroup(inner), kOk);
    ASSERT_EQ(outer->setPitch(2.0f), kOk);
    ASSERT_EQ(inner->setPitch(1.5f), kOk);
    Channel* channel = s.Play(s.Sub(sound));
    ASSERT_EQ(channel->setChannelGroup(inner), kOk);
    // The pitches multiply along the groups: 2 x 1.5 = 3 source frames per output frame, so 100
    // frames reach position 300.
    s.Render(100);
    unsigned position = 0;
    ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOk);
    EXPECT_EQ(position, 300u);
    float pitch = 0;
    ASSERT_EQ(inner->getPitch(&pitch), kOk);
    // A group reports its own pitch and not the product with its parent's, which would be 3.
    EXPECT_EQ(pitch, 1.5f);
    EXPECT_EQ(inner->setPitch(-1.0f), kErrInvalidParam);
    EXPECT_EQ(inner->setPitch(std::nanf("")), kErrInvalidParam);
}

TEST(AudioKitMixer, AGroupListsItsOwnPlayingChannelsByIndex)
{
    ManualSystem s;
    Sound* sound = s.Make(FloatSound(MixerConstant(0.25f, 4800), 1, 48000));
    ChannelGroup* group = nullptr;
    ASSERT_EQ(s.system->createChannelGroup("group", &group), kOk);
    Channel* a = s.Play(s.Sub(sound));
    Channel* b = s.Play(s.Sub(sound));
    // Only `b` moves, so the group lists one channel although two are playing, and index 0 is `b`.
    ASSERT_EQ(b->setChannelGroup(group), kOk);
    int count = 0;
    ASSERT_EQ(group->getNumChannels(&count), kOk);
    ASSERT_EQ(count, 1);
    Channel* listed = nullptr;
    ASSERT_EQ(group->getChannel(0, &listed), kOk);
    EXPECT_EQ(listed, b);
    EXPECT_EQ(group->getChannel(1, &listed), kErrInvalidParam);
    // A failed lookup clears the result, so the channel found before is not mistaken for the
    // answer.
    EXPECT_EQ(listed, nullptr);
    ASSERT_EQ(a->stop(), kOk);
}

Result CallersParameter(DSPState*, int, float)
{
    return kOk;
}

TEST(AudioKitMixer, ACallersUnitDescribesItsParametersAndNeverSeesANaN)
{
    ManualSystem s;
    // Two entries, matching numParameters, so index 2 is the first one out of range.
    const DSPParameterDescription parameters[2] = {{0, 1, 0.5f, "Gain", "dB", "the gain"},
                                                   {-1, 1, 0, "Pan", "", nullptr}};
    DSPDescription description = {};
    description.numParameters = 2;
    description.parameters = parameters;
    // No read is set, which is allowed: such a unit passes its input through when rendered.
    description.setParameter = &CallersParameter;
    DSP* unit = nullptr;
    ASSERT_EQ(s.system->createDSP(&description, &unit), kOk);
    const DSPParameterDescription* info = nullptr;
    ASSERT_EQ(unit->getParameterInfo(0, &info), kOk);
    EXPECT_STREQ(info->label, "dB");
    EXPECT_EQ(unit->getParameterInfo(2, &info), kErrInvalidParam);
    // Refused with a code of its own before it reaches the caller's callback, while the ordinary
    // value below is accepted for the same parameter.
    EXPECT_EQ(unit->setParameter(1, std::nanf("")), kErrInvalidFloat);
    EXPECT_EQ(unit->setParameter(1, 0.5f), kOk);
    ASSERT_EQ(unit->release(), kOk);
}
} // namespace
