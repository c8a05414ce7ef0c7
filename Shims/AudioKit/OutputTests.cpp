// The outputs: the WAV writer's file, autodetection headless and in a window, and the threaded null
// output whose mixer and stream threads run beside a caller that keeps changing the mix.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "Shims/AudioKit/Internal/Kit.h"
#include "Shims/AudioKit/TestData/AudioKitTestSupport.h"

namespace
{
using namespace audiokit;
using namespace audiokit::testing;

// The process id in the name keeps test runs going on at the same time from writing to each
// other's file.
std::string OutputTempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("vanto-audiokit-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

// Plays 480 mono samples of 0.5, renders just as many frames into a stereo file, then checks the
// file's size, header fields and last sample.
TEST(AudioKitOutput, WavWriterWritesTheMixAsFloatFrames)
{
    const std::string path = OutputTempPath("mix.wav");
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    // In manual mode the mix advances through renderFrames, so the file's length follows exactly
    // from the 480 frames asked for below.
    ASSERT_EQ(system->setRenderMode(RenderMode::kManual), kOk);
    ASSERT_EQ(system->setOutput(kOutputWavWriter), kOk);
    ASSERT_EQ(system->setWavWriterPath(path.c_str()), kOk);
    ASSERT_EQ(system->setSpeakerMode(kSpeakerModeStereo), kOk);
    ASSERT_EQ(system->init(8, 0, nullptr), kOk);
    const std::vector<uint8_t> bytes = FloatSound(std::vector<float>(480, 0.5f), 1, 48000);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = unsigned(bytes.size());
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()), kOpenMemory, &info, &sound), kOk);
    Sound* sub = nullptr;
    // The sound made from the memory block is a container; what gets played is its first subsound.
    ASSERT_EQ(sound->getSubSound(0, &sub), kOk);
    ASSERT_EQ(system->playSound(-1, sub, false, nullptr), kOk);
    ASSERT_EQ(system->renderFrames(480, nullptr), kOk);
    // The file is read only after the release, by which time the header and all frames must have
    // reached the disk.
    ASSERT_EQ(system->release(), kOk);

    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // A 44-byte header, then 480 frames of two 4-byte floats: 44 + 3840 = 3884 bytes.
    ASSERT_EQ(written.size(), 44u + 480u * 2u * 4u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 4), "RIFF");
    // The RIFF header takes 12 bytes and the format chunk's own header 8, so the format tag starts
    // at byte 20 and the channel count at 22, low byte first.
    EXPECT_EQ(written[20], 3); // float samples
    EXPECT_EQ(written[22], 2); // two channels
    // The last four bytes are the right channel of frame 480. Finding 0.5 there shows that the
    // mono sound reaches that side at full level and is not cut short.
    float last = 0;
    std::memcpy(&last, written.data() + written.size() - 4, 4);
    EXPECT_EQ(last, 0.5f);
}

// Setting the output and a bad path both succeed; the failure shows up in init, and the system can
// still be released afterwards.
TEST(AudioKitOutput, WavWriterWithoutAFileFailsToInitialise)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    ASSERT_EQ(system->setOutput(kOutputWavWriter), kOk);
    ASSERT_EQ(system->setWavWriterPath("/nonexistent-folder/mix.wav"), kOk);
    EXPECT_EQ(system->init(8, 0, nullptr), kErrOutputInit);
    ASSERT_EQ(system->release(), kOk);
}

// The system is asked for its drivers and output without ever being initialised. This relies on
// SDL's video not being up in the process.
TEST(AudioKitOutput, HeadlessAutodetectChoosesTheNullOutput)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    int drivers = 0;
    ASSERT_EQ(system->getNumDrivers(&drivers), kOk);
    EXPECT_EQ(drivers, 1);
    int output = -1;
    ASSERT_EQ(system->getOutput(&output), kOk);
    EXPECT_EQ(output, kOutputNoSound);
    char name[64] = {};
    ASSERT_EQ(system->getDriverInfo(0, name, sizeof(name), nullptr), kOk);
    EXPECT_STREQ(name, "Null output");
    ASSERT_EQ(system->release(), kOk);
}

// Passes the signal through unchanged while counting frames: a block of 128 stereo frames adds 128
// to the counter and copies 1024 bytes. The counter is atomic because the mixer thread adds to it
// while the test thread reads it.
Result OutputCountingRead(DSPState* state, float* in, float* out, unsigned length, int channels, int)
{
    void* userData = nullptr;
    (void)state->instance->getUserData(&userData);
    static_cast<std::atomic<unsigned>*>(userData)->fetch_add(length);
    std::memcpy(out, in, sizeof(float) * length * unsigned(channels));
    return kOk;
}

TEST(AudioKitOutput, ThreadedMixerAndStreamsRunBesideACallerChangingTheMix)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    ASSERT_EQ(system->setRenderMode(RenderMode::kThreaded), kOk);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
    ASSERT_EQ(system->setDSPBufferSize(128, 4), kOk);
    ASSERT_EQ(system->init(32, 0, nullptr), kOk);
    // The DSP holds a pointer to this counter, so it has to stay in scope until the system is
    // released at the end of the test.
    std::atomic<unsigned> mixed{0};
    DSPDescription description = {};
    std::strcpy(description.name, "counter");
    description.read = &OutputCountingRead;
    description.userData = &mixed;
    DSP* counter = nullptr;
    ASSERT_EQ(system->createDSP(&description, &counter), kOk);
    ChannelGroup* master = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), kOk);
    // Sitting on the master group, the counter sees the mix as a whole and not one channel's share
    // of it.
    ASSERT_EQ(master->addDSP(counter, nullptr), kOk);

    // One second of a sawtooth that climbs from 0 to 1999 and starts over, 24 times in all.
    std::vector<int16_t> ramp;
    for (int i = 0; i < 48000; ++i)
        ramp.push_back(int16_t(i % 2000));
    const std::vector<uint8_t> wav = WavBytes(ramp, 1, 48000);
    const std::vector<uint8_t> ogg = EncodeVorbis(Sine(440, 48000, 24000, 0.5f), 48000, 0.4f);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    Sound* sounds[3] = {};
    info.length = unsigned(wav.size());
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kOpenMemory | kCreateStream | kLoopNormal,
                                  &info, &sounds[0]),
              kOk);
    info.length = unsigned(ogg.size());
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(ogg.data()), kOpenMemory | kCreateStream | kLoopNormal,
                                  &info, &sounds[1]),
              kOk);
    // The same Vorbis data again, this time as a compressed sample instead of a stream;
    // info.length still holds its size from the call before.
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(ogg.data()),
                                  kOpenMemory | kCreateCompressedSample | kLoopNormal, &info, &sounds[2]),
              kOk);
    ChannelGroup* group = nullptr;
    ASSERT_EQ(system->createChannelGroup("busy", &group), kOk);
    std::vector<Channel*> channels;
    for (Sound* sound : sounds)
    {
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, sound, false, &channel), kOk);
        // The channel is already playing when it is moved, so the regrouping itself happens beside
        // the running mixer.
        ASSERT_EQ(channel->setChannelGroup(group), kOk);
        channels.push_back(channel);
    }
    // Each round sleeps at least 2 ms, so 300 ms allows about 150 rounds at most.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (int round = 0; std::chrono::steady_clock::now() < until; ++round)
    {
        for (Channel* channel : channels)
        {
            // Volume steps through 0.0 to 0.9 and pan through -1, 0 and 1. Round 13, for example,
            // sets volume 0.3 and pan 0.
            EXPECT_EQ(channel->setVolume(float(round % 10) / 10.0f), kOk);
            EXPECT_EQ(channel->setPan(float(round % 3) - 1.0f), kOk);
        }
        // The group is paused for one round in seven, starting with round 0, and resumed in the
        // next.
        EXPECT_EQ(group->setPaused(round % 7 == 0), kOk);
        if (round % 13 == 0)
        {
            // Seeks the PCM stream while it may be decoding: round 13 goes to sample 481, round 26
            // to 962. The modulus keeps the target inside the 48000 samples.
            EXPECT_EQ(channels[0]->setPosition(unsigned(round * 37 % 40000), kTimeUnitPCM), kOk);
        }
        EXPECT_EQ(system->update(), kOk);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Nothing here calls renderFrames, so a clock past zero means the mixer thread has been
    // advancing it.
    unsigned hi = 0, lo = 0;
    ASSERT_EQ(system->getDSPClock(&hi, &lo), kOk);
    EXPECT_GT(lo, 0u);
    EXPECT_GT(mixed.load(), 0u);
    for (Channel* channel : channels)
    {
        bool playing = false;
        // The loop may end on a round that paused the group, so a paused channel has to count as
        // playing too.
        EXPECT_EQ(channel->isPlaying(&playing), kOk);
        EXPECT_TRUE(playing); // looping
    }
    ASSERT_EQ(system->release(), kOk);
}
} // namespace

// Releases a playing stream at varying moments of its decoding, 40 times over on one system, so
// that the release meets the stream thread at different points.
TEST(AudioKitOutput, StreamsReleasedWhileTheStreamThreadDecodesThem)
{
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    ASSERT_EQ(system->setRenderMode(RenderMode::kThreaded), kOk);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
    ASSERT_EQ(system->init(8, 0, nullptr), kOk);
    const std::vector<uint8_t> ogg = EncodeVorbis(Sine(440, 48000, 48000, 0.5f), 48000, 0.2f);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = unsigned(ogg.size());
    for (int round = 0; round < 40; ++round)
    {
        Sound* sound = nullptr;
        ASSERT_EQ(
            system->createSound(reinterpret_cast<const char*>(ogg.data()), kOpenMemory | kCreateStream, &info, &sound),
            kOk);
        ASSERT_EQ(system->playSound(-1, sound, false, nullptr), kOk);
        // The delay cycles through 0, 500, 1000, 1500 and 2000 microseconds, eight times each.
        std::this_thread::sleep_for(std::chrono::microseconds(500 * (round % 5)));
        ASSERT_EQ(sound->release(), kOk);
    }
    ASSERT_EQ(system->release(), kOk);
}

namespace
{
using namespace audiokit;
using namespace audiokit::testing;

// The stream thread held between taking a stream and decoding it, and the sample blocks freed
// meanwhile: the bytes it is about to decode must outlive the sound released under it.
struct OutputStreamHold
{
    // Guards the two flags below. The free counter is atomic instead, so the free callback can
    // count without taking this lock.
    std::mutex lock;
    std::condition_variable changed;
    // The stream thread sets held and the test sets resumed. Both share one condition variable, so
    // each waiter checks its own flag on waking.
    bool held = false, resumed = false;
    std::atomic<int> sampleFrees{0};
};
OutputStreamHold s_OutputStreamHold;

// std::aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up
// to the next 16: 100 becomes 112.
void* OutputHoldAlloc(unsigned size, unsigned, const char*)
{
    return std::aligned_alloc(16, (size + 15u) & ~15u);
}

void* OutputHoldRealloc(void* block, unsigned size, unsigned, const char*)
{
    return std::realloc(block, size);
}

void OutputHoldFree(void* block, unsigned type, const char*)
{
    if (type == kMemorySampleData)
        ++s_OutputStreamHold.sampleFrees;
    std::free(block);
}

// Runs on the stream thread. It reports that the thread has arrived, then blocks until the test
// resumes it; waiting gives up the lock, so the test can take it. Once resumed is set, later calls
// return at once.
void OutputHoldStreamThread(detail::SystemImpl&)
{
    std::unique_lock guard(s_OutputStreamHold.lock);
    if (s_OutputStreamHold.resumed)
        return;
    s_OutputStreamHold.held = true;
    s_OutputStreamHold.changed.notify_all();
    s_OutputStreamHold.changed.wait(guard, [] { return s_OutputStreamHold.resumed; });
}

// The flag changes under the lock, so the stream thread cannot miss the wake-up between checking
// the flag and going to sleep.
void OutputResumeStreamThread()
{
    std::lock_guard guard(s_OutputStreamHold.lock);
    s_OutputStreamHold.resumed = true;
    s_OutputStreamHold.changed.notify_all();
}

TEST(AudioKitOutput, StreamReleasedWhileItsThreadHoldsItKeepsItsBytesUntilTheThreadLetsGo)
{
    // The state outlives a single test run, so flags left from an earlier run in the same process
    // would let the thread straight through.
    s_OutputStreamHold.held = s_OutputStreamHold.resumed = false;
    s_OutputStreamHold.sampleFrees = 0;
    // Installed before the system exists, so that its blocks are both taken and given back through
    // these callbacks.
    ASSERT_EQ(Memory_Initialize(nullptr, 0, &OutputHoldAlloc, &OutputHoldRealloc, &OutputHoldFree, kMemoryAll), kOk);
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    ASSERT_EQ(system->setRenderMode(RenderMode::kThreaded), kOk);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
    // Set before init, so that the hook is in place before there is a stream to decode.
    detail::Impl(system)->streamThreadHook = &OutputHoldStreamThread;
    ASSERT_EQ(system->init(8, 0, nullptr), kOk);
    const std::vector<uint8_t> ogg = EncodeVorbis(Sine(440, 48000, 48000, 0.5f), 48000, 0.2f);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = unsigned(ogg.size());
    Sound* sound = nullptr;
    ASSERT_EQ(
        system->createSound(reinterpret_cast<const char*>(ogg.data()), kOpenMemory | kCreateStream, &info, &sound),
        kOk);
    ASSERT_EQ(system->playSound(-1, sound, false, nullptr), kOk);
    bool held = false;
    {
        std::unique_lock guard(s_OutputStreamHold.lock);
        // The time limit turns a thread that never arrives into a failed check instead of a hang.
        held = s_OutputStreamHold.changed.wait_for(guard, std::chrono::seconds(60),
                                                   [] { return s_OutputStreamHold.held; });
    }
    // This and the next two checks do not end the test on failure, because the thread must still
    // be resumed below.
    EXPECT_TRUE(held);
    // Only frees from here on matter; any made while the sound was being set up are left out by
    // comparing with this count.
    const int freesBefore = s_OutputStreamHold.sampleFrees.load();
    EXPECT_EQ(sound->release(), kOk);
    EXPECT_EQ(s_OutputStreamHold.sampleFrees.load(), freesBefore); // still the thread's to decode
    // Has to come before the system's release, as the stream thread stays blocked in the hook
    // until then.
    OutputResumeStreamThread();
    ASSERT_EQ(system->release(), kOk);
    EXPECT_GT(s_OutputStreamHold.sampleFrees.load(), freesBefore); // and given back once it let go
    // The default allocator returns only after the system is gone, so no block of its own crosses
    // from one allocator to the other.
    ASSERT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kOk);
}

// In a window (SDL's video up) with a device, the mix goes to SDL's audio thread. SDL's dummy
// drivers stand for the screen and the sound card.
TEST(AudioKitOutput, InAWindowTheDeviceThreadMixes)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its drivers as a subsystem starts, so the environment is set before this call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOk);
    int drivers = 0;
    ASSERT_EQ(system->getNumDrivers(&drivers), kOk);
    int output = -1;
    ASSERT_EQ(system->getOutput(&output), kOk);
    ASSERT_EQ(output, kOutputDevice);
    EXPECT_GE(drivers, 1);
    ASSERT_EQ(system->init(8, 0, nullptr), kOk);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    unsigned hi = 0, lo = 0;
    // Polls the clock and stops as soon as it moves, giving up after five seconds. The loop
    // neither updates nor renders, so the progress has to come from the audio thread.
    while (lo == 0 && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(system->getDSPClock(&hi, &lo), kOk);
    }
    EXPECT_GT(lo, 0u);
    ASSERT_EQ(system->release(), kOk);
    // Video is shut down and the driver variables cleared so that the headless test, if it runs
    // later in this process, does not find a window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
}
} // namespace
