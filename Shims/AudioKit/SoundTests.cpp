// Sounds: the container and its sub-sounds, RIFF/WAVE, Ogg Vorbis in the three load kinds, readers
// refusing broken bytes, files through the caller's callbacks, non-blocking opens and memory.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "Shims/AudioKit/TestData/AudioKitTestSupport.h"

namespace
{
using namespace audiokit;
using namespace audiokit::testing;

std::vector<int16_t> SoundConstant16(int16_t value, int frames)
{
    return std::vector<int16_t>(size_t(frames), value);
}

// The three entries differ in level, so the output shows which one played. Index 2 is the last of
// them: 16384 / 32768 = 0.5, which a float holds exactly, so the comparison needs no tolerance.
TEST(AudioKitSound, ContainerOfThreeSubSoundsPlaysTheSecond)
{
    ManualSystem s;
    std::vector<SoundBankEntry> entries;
    for (int16_t value : {int16_t(4096), int16_t(8192), int16_t(16384)})
        entries.push_back({kFormatPCM16, 1, 48000, 480, PCM16Bytes(SoundConstant16(value, 480))});
    Sound* bank = s.Make(WriteSoundBank(entries));
    int count = 0;
    ASSERT_EQ(bank->getNumSubSounds(&count), kOk);
    ASSERT_EQ(count, 3);
    Channel* none = nullptr;
    EXPECT_EQ(s.system->playSound(-1, bank, false, &none), kErrInvalidParam); // a container has no samples
    s.Play(s.Sub(bank, 2));
    for (float sample : s.Render(480))
        ASSERT_EQ(sample, 0.5f);
    unsigned length = 0;
    ASSERT_EQ(s.Sub(bank, 1)->getLength(&length, kTimeUnitPCM), kOk);
    EXPECT_EQ(length, 480u);
    Sound* sub = nullptr;
    // Valid indices are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(bank->getSubSound(3, &sub), kErrInvalidParam);
}

// Checks both faces of a bare stream: it lists one sub-sound, yet can be played directly because
// OpenSound gives the parent the same data.
TEST(AudioKitSound, BareWavIsOneSubSoundAndPlaysItself)
{
    ManualSystem s(kSpeakerModeStereo);
    std::vector<int16_t> stereo;
    for (int i = 0; i < 100; ++i)
    {
        stereo.push_back(8192);
        stereo.push_back(-16384);
    }
    Sound* wav = s.Make(WavBytes(stereo, 2, 48000));
    int count = 0;
    ASSERT_EQ(wav->getNumSubSounds(&count), kOk);
    EXPECT_EQ(count, 1);
    float frequency = 0;
    ASSERT_EQ(wav->getDefaults(&frequency, nullptr, nullptr, nullptr), kOk);
    EXPECT_EQ(frequency, 48000.0f);
    s.Play(wav);
    const std::vector<float> out = s.Render(100);
    // Output is interleaved, so out[0] and out[1] are the two channels of the first frame: 8192 /
    // 32768 = 0.25 and -16384 / 32768 = -0.5. Different values would expose swapped or mixed
    // channels.
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[1], -0.5f);
}

// Root of the mean squared difference over the length of a. b must be at least as long, and a must
// not be empty, or the division gives NaN.
double SoundRmsError(const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return std::sqrt(sum / double(a.size()));
}

// Runs one encoded clip through the full decode, the compressed sample and the stream. All three
// must report the same format and length and sound alike, although MakeSoundData decodes the first
// at once and keeps the encoded bytes for the other two.
TEST(AudioKitSound, VorbisSineDecodesWithinTheCodecsToleranceInEveryLoadKind)
{
    const std::vector<float> sine = Sine(440.0, 48000, 48000, 0.5f);
    const std::vector<uint8_t> ogg = EncodeVorbis(sine, 48000, 0.6f);
    // Compares bytes with a count of samples, so it asks for less than one byte per sample.
    ASSERT_LT(ogg.size(), sine.size()); // it is compressed
    for (unsigned kind : {unsigned(kCreateSample), unsigned(kCreateCompressedSample), unsigned(kCreateStream)})
    {
        SCOPED_TRACE(kind);
        ManualSystem s;
        Sound* sound = s.Make(ogg, kind | kLoopOff | kMode2D);
        SoundType type = kSoundTypeUnknown;
        SoundFormat format = kFormatNone;
        int channels = 0;
        ASSERT_EQ(sound->getFormat(&type, &format, &channels, nullptr), kOk);
        EXPECT_EQ(type, kSoundTypeOggVorbis);
        // The format describes the source and stays Vorbis even for the kind that has already been
        // decoded to PCM.
        EXPECT_EQ(format, kFormatVorbis);
        EXPECT_EQ(channels, 1);
        unsigned length = 0;
        ASSERT_EQ(sound->getLength(&length, kTimeUnitPCM), kOk);
        EXPECT_EQ(length, 48000u);
        s.Play(sound);
        const std::vector<float> out = s.Render(48000);
        EXPECT_LT(SoundRmsError(out, sine), 0.01);
    }
}

// Starts halfway through 9600 looping frames and renders 9600, so the output must be frames 4800
// to 9599 followed by 0 to 4799. That covers the seek and the wrap in one pass.
TEST(AudioKitSound, CompressedSampleSeeksAndLoops)
{
    const std::vector<float> sine = Sine(440.0, 48000, 9600, 0.5f);
    ManualSystem s;
    Sound* sound = s.Make(EncodeVorbis(sine, 48000, 0.6f), kCreateCompressedSample | kLoopNormal | kMode2D);
    Channel* channel = s.Play(sound);
    ASSERT_EQ(channel->setPosition(4800, kTimeUnitPCM), kOk);
    const std::vector<float> out = s.Render(9600);
    std::vector<float> expected(sine.begin() + 4800, sine.end());
    expected.insert(expected.end(), sine.begin(), sine.begin() + 4800);
    EXPECT_LT(SoundRmsError(out, expected), 0.02);
}

// Each frame of the ramp has its own value, so an output sample identifies the source frame it
// came from. The largest, 999 * 16 = 15984, still fits 16 bits.
TEST(AudioKitSound, LoopingStreamWrapsAtItsLoopPoints)
{
    std::vector<int16_t> ramp;
    for (int i = 0; i < 1000; ++i)
        ramp.push_back(int16_t(i * 16));
    ManualSystem s;
    Sound* stream = s.Make(WavBytes(ramp, 1, 48000), kCreateStream | kLoopNormal | kMode2D);
    ASSERT_EQ(stream->setLoopPoints(100, kTimeUnitPCM, 199, kTimeUnitPCM), kOk);
    s.Play(stream);
    const std::vector<float> out = s.Render(500);
    for (int i = 0; i < 500; ++i)
    {
        // The end point is inclusive, so the loop is 100 frames long. Output frames 0 to 199 play
        // straight through, 200 goes back to source frame 100, 299 reaches 199, and 300 is at 100
        // again.
        const int source = i < 200 ? i : 100 + (i - 200) % 100;
        ASSERT_EQ(out[size_t(i)], float(source * 16) / 32768.0f) << "frame " << i;
    }
}

struct SoundBrokenCase
{
    const char* name;
    std::vector<uint8_t> bytes;
};

// Builds a valid bank of one entry and overwrites fields of its table in place. The arguments 1
// channel, 4 frames, offset 44 and size 8 with PCM16 would leave it valid, so a case can bend a
// single field.
std::vector<uint8_t> SoundBankWithEntry(uint32_t format, uint32_t channels, uint32_t frames, uint64_t offset,
                                        uint64_t size)
{
    std::vector<uint8_t> bank = WriteSoundBank({{kFormatPCM16, 1, 48000, 4, PCM16Bytes({1, 2, 3, 4})}});
    auto put = [&](size_t at, uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            bank[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    // The entry starts right after the 12-byte header, with the rate left untouched at 20. Its 32
    // bytes end at 44, where the data begins; four 16-bit samples make the whole bank 52 bytes
    // long.
    put(12, format, 4);
    put(16, channels, 4);
    put(24, frames, 4);
    put(28, offset, 8);
    put(36, size, 8);
    return bank;
}

// Damages one thing at a time and expects the same kErrFormat and no sound for each case,
// whichever reader rejects the bytes.
TEST(AudioKitSound, BrokenBytesAreRefusedWhole)
{
    std::vector<uint8_t> badVersion = WriteSoundBank({{kFormatPCM16, 1, 48000, 1, PCM16Bytes({1})}});
    // Byte 4 is the low byte of the version, which follows the four magic bytes.
    badVersion[4] = 2;
    std::vector<uint8_t> manyEntries = WriteSoundBank({{kFormatPCM16, 1, 48000, 1, PCM16Bytes({1})}});
    // Bytes 8 and 9 are the low half of the count, which becomes 65535. That is more than the
    // bytes can hold and also above kSoundBankMaxSubSounds.
    manyEntries[8] = 0xFF;
    manyEntries[9] = 0xFF;
    std::vector<uint8_t> wavDataFirst = WavBytes({1, 2}, 1, 48000);
    // The first chunk's name stands at byte 12, after RIFF, the size and WAVE. Renaming it makes
    // the data chunk come before any format chunk.
    std::memcpy(wavDataFirst.data() + 12, "data", 4);
    std::vector<uint8_t> cutOgg = EncodeVorbis(Sine(440, 48000, 4800, 0.5f), 48000, 0.4f);
    cutOgg.resize(60);
    // Two cases turn on arithmetic. Five mono 16-bit frames need 10 bytes, not the 8 given. The
    // overflowing offset is 2^64 - 3, and adding its size of 8 wraps round to 5, so a plain check
    // of the sum against the end would let it through.
    const std::vector<SoundBrokenCase> cases = {
        {"too short for a header", {'V', 'S', 'N', 'D', 1, 0}},
        {"unknown version", badVersion},
        {"more entries than bytes", manyEntries},
        {"data beyond the end", SoundBankWithEntry(kFormatPCM16, 1, 4, 44, 4000)},
        {"size not the frames'", SoundBankWithEntry(kFormatPCM16, 1, 5, 44, 8)},
        {"unknown format", SoundBankWithEntry(99, 1, 4, 44, 8)},
        {"no channels", SoundBankWithEntry(kFormatPCM16, 0, 4, 44, 8)},
        {"offset overflowing", SoundBankWithEntry(kFormatPCM16, 1, 4, ~uint64_t(0) - 2, 8)},
        {"wav data before its format", wavDataFirst},
        {"cut ogg", cutOgg},
        {"mpeg", {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}},
        {"tracker music", {'I', 'M', 'P', 'M', 0, 0, 0, 0}},
        {"nothing known", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    ManualSystem s;
    for (const SoundBrokenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.Make(c.bytes, kCreateSample, kErrFormat), nullptr);
    }
}

// A suggested type is binding: WAV bytes offered as a bank are refused instead of being detected.
// The same bytes then open with the type left unknown, which shows that the refusal came from the
// suggestion.
TEST(AudioKitSound, SuggestedContainerTypeRefusesOtherBytesSoTheCallerCanRetry)
{
    ManualSystem s;
    const std::vector<uint8_t> wav = WavBytes({100, 200}, 1, 48000);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    // An address says nothing about its extent, so a memory open has to be told the length.
    info.length = unsigned(wav.size());
    info.suggestedSoundType = kSoundTypeBank;
    Sound* sound = nullptr;
    EXPECT_EQ(s.system->createSound(reinterpret_cast<const char*>(wav.data()), kOpenMemory, &info, &sound), kErrFormat);
    info.suggestedSoundType = kSoundTypeUnknown;
    EXPECT_EQ(s.system->createSound(reinterpret_cast<const char*>(wav.data()), kOpenMemory, &info, &sound), kOk);
    EXPECT_NE(sound, nullptr);
}

// The caller's file system: a map of names to bytes, counting its calls.
struct SoundFiles
{
    std::vector<uint8_t> bytes;
    int opens = 0, closes = 0, reads = 0;
    // One cursor serves whatever is open, so this file system copes with a single open file at a
    // time.
    size_t cursor = 0;
};
// Global because the callbacks are plain function pointers and cannot capture a test's locals.
// Tests that use it reset it first.
SoundFiles s_SoundFiles;

// Knows a single name. A refused open is not counted, which keeps opens and closes comparable.
Result SoundFileOpen(const char* name, int, unsigned* size, void** handle, void**)
{
    if (std::string(name) != "clip.resS")
        return kErrFileNotFound;
    ++s_SoundFiles.opens;
    *size = unsigned(s_SoundFiles.bytes.size());
    *handle = &s_SoundFiles;
    s_SoundFiles.cursor = 0;
    return kOk;
}
Result SoundFileClose(void*, void*)
{
    ++s_SoundFiles.closes;
    return kOk;
}
Result SoundFileRead(void* handle, void* out, unsigned size, unsigned* read, void*)
{
    // Open hands out a non-null handle, so a null one here would mean that the kit did not pass it
    // through.
    if (!handle)
        return kErrInvalidFileHandle;
    ++s_SoundFiles.reads;
    // Relies on the cursor staying within the bytes, which the seek's range check and this clamp
    // both keep. A short read delivers its bytes along with kErrFileEOF.
    const size_t count = std::min<size_t>(size, s_SoundFiles.bytes.size() - s_SoundFiles.cursor);
    std::memcpy(out, s_SoundFiles.bytes.data() + s_SoundFiles.cursor, count);
    s_SoundFiles.cursor += count;
    *read = unsigned(count);
    return count < size ? kErrFileEOF : kOk;
}
Result SoundFileSeek(void*, unsigned position, void*)
{
    if (position > s_SoundFiles.bytes.size())
        return kErrFileCouldNotSeek;
    s_SoundFiles.cursor = position;
    return kOk;
}

// Puts the clip between 1000 bytes of one filler and 300 of another. A wrong offset would hand the
// reader filler instead of the bank's magic, and since bank is the suggested type, no other format
// can be detected by chance.
TEST(AudioKitSound, ResourceBytesAreReadThroughTheInstalledFileSystemAtTheirOffset)
{
    s_SoundFiles = {};
    const std::vector<uint8_t> clip = FloatSound(std::vector<float>(100, 0.5f), 1, 48000);
    s_SoundFiles.bytes.assign(1000, 0xAB); // another clip's bytes first
    s_SoundFiles.bytes.insert(s_SoundFiles.bytes.end(), clip.begin(), clip.end());
    s_SoundFiles.bytes.resize(s_SoundFiles.bytes.size() + 300, 0xCD);
    ManualSystem s;
    ASSERT_EQ(
        s.system->setFileSystem(&SoundFileOpen, &SoundFileClose, &SoundFileRead, &SoundFileSeek, nullptr, nullptr, -1),
        kOk);
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.fileOffset = 1000;
    info.length = unsigned(clip.size());
    info.suggestedSoundType = kSoundTypeBank;
    Sound* sound = nullptr;
    ASSERT_EQ(s.system->createSound("clip.resS", kCreateSample, &info, &sound), kOk);
    EXPECT_EQ(s_SoundFiles.opens, 1);
    // The close must happen during createSound itself, not when the sound is released.
    EXPECT_EQ(s_SoundFiles.closes, 1);
    s.Play(s.Sub(sound));
    // Checks the last of the 100 frames, so the clip has to have been read to its end.
    EXPECT_EQ(s.Render(100)[99], 0.5f);
    EXPECT_EQ(s.system->createSound("missing.resS", kCreateSample, &info, &sound), kErrFileNotFound);
}

// A file system whose read holds until the test's main thread has had its turn: a sound made on
// a loading thread must not hold the kit while its bytes are read.
struct SoundSlowFile
{
    std::mutex lock;
    std::condition_variable changed;
    // mainDoneWhileReading keeps the outcome of the wait: true if the main thread finished during
    // the read, false if the wait timed out.
    bool reading = false, mainDone = false, mainDoneWhileReading = false;
};
SoundSlowFile s_SoundSlowFile;

// Announces that a read has begun, then blocks until the main thread is done. The 20-second limit
// turns a deadlock into a failed test instead of a hang. The guard's scope ends before the real
// read, so the lock is not held during it.
Result SoundSlowRead(void* handle, void* out, unsigned size, unsigned* read, void* userData)
{
    {
        std::unique_lock guard(s_SoundSlowFile.lock);
        s_SoundSlowFile.reading = true;
        s_SoundSlowFile.changed.notify_all();
        s_SoundSlowFile.mainDoneWhileReading =
            s_SoundSlowFile.changed.wait_for(guard, std::chrono::seconds(20), [] { return s_SoundSlowFile.mainDone; });
    }
    return SoundFileRead(handle, out, size, read, userData);
}

// Parks a loader thread inside its read, then changes a volume, updates and renders from the main
// thread. If createSound held the system's lock while reading, those calls would block until the
// wait timed out, and mainDoneWhileReading would be false.
TEST(AudioKitSound, SoundMadeOnALoadingThreadHoldsUpNeitherTheMixNorOtherCalls)
{
    s_SoundFiles = {};
    s_SoundFiles.bytes = FloatSound(std::vector<float>(100, 0.5f), 1, 48000);
    s_SoundSlowFile.reading = s_SoundSlowFile.mainDone = s_SoundSlowFile.mainDoneWhileReading = false;
    ManualSystem s;
    ASSERT_EQ(
        s.system->setFileSystem(&SoundFileOpen, &SoundFileClose, &SoundSlowRead, &SoundFileSeek, nullptr, nullptr, -1),
        kOk);
    Channel* playing = s.Play(s.Sub(s.Make(FloatSound(std::vector<float>(1000, 0.25f), 1, 48000))));
    Sound* loaded = nullptr;
    // Starts as a failure, so a loader that never stores its result cannot pass.
    Result loadResult = kErrInvalidParam;
    std::thread loader([&] { loadResult = s.system->createSound("clip.resS", kCreateSample, nullptr, &loaded); });
    {
        // Waits until the loader is really inside the read; without this, the calls below might
        // run before it and prove nothing.
        std::unique_lock guard(s_SoundSlowFile.lock);
        EXPECT_TRUE(
            s_SoundSlowFile.changed.wait_for(guard, std::chrono::seconds(20), [] { return s_SoundSlowFile.reading; }));
    }
    EXPECT_EQ(playing->setVolume(0.5f), kOk);
    EXPECT_EQ(s.system->update(), kOk);
    // The playing sound at half volume: 0.25 * 0.5 = 0.125. The parked sound adds nothing yet.
    EXPECT_EQ(s.Render(10)[9], 0.125f);
    {
        std::lock_guard guard(s_SoundSlowFile.lock);
        s_SoundSlowFile.mainDone = true;
        s_SoundSlowFile.changed.notify_all();
    }
    // The join comes before loadResult and loaded are read, so the two threads do not race on
    // them.
    loader.join();
    EXPECT_TRUE(s_SoundSlowFile.mainDoneWhileReading);
    ASSERT_EQ(loadResult, kOk);
    s.Play(s.Sub(loaded));
    // The first sound has 1000 frames and has used 10, so it still plays and the two add up to
    // 0.625.
    EXPECT_EQ(s.Render(1)[0], 0.125f + 0.5f);
}

// A non-blocking sound exists at once but refuses to be played or inspected until update has
// opened it. Broken bytes are likewise accepted at creation, and the failure shows up later in the
// open state.
TEST(AudioKitSound, NonBlockingSoundOpensAtTheNextUpdate)
{
    ManualSystem s;
    const std::vector<uint8_t> bytes = FloatSound(std::vector<float>(100, 0.5f), 1, 48000);
    Sound* sound = s.Make(bytes, kCreateSample | kNonBlocking);
    // Starts as ready, so the check for loading fails if the call leaves it unwritten.
    OpenState state = kOpenStateReady;
    ASSERT_EQ(sound->getOpenState(&state, nullptr, nullptr), kOk);
    EXPECT_EQ(state, kOpenStateLoading);
    Channel* channel = nullptr;
    EXPECT_EQ(s.system->playSound(-1, sound, false, &channel), kErrNotReady);
    int count = 0;
    EXPECT_EQ(sound->getNumSubSounds(&count), kErrNotReady);
    ASSERT_EQ(s.system->update(), kOk);
    ASSERT_EQ(sound->getOpenState(&state, nullptr, nullptr), kOk);
    EXPECT_EQ(state, kOpenStateReady);
    ASSERT_EQ(sound->getNumSubSounds(&count), kOk);
    EXPECT_EQ(count, 1);

    Sound* broken = s.Make({1, 2, 3, 4}, kCreateSample | kNonBlocking);
    ASSERT_EQ(s.system->update(), kOk);
    ASSERT_EQ(broken->getOpenState(&state, nullptr, nullptr), kOk);
    EXPECT_EQ(state, kOpenStateError);
}

// Counts the kit's blocks by memory type; every block comes back by the end.
struct SoundMemory
{
    // Allocations minus frees. The counters are atomic because the callbacks may run on more than
    // one thread.
    std::atomic<long> live{0};
    std::atomic<long> sampleBlocks{0};
};
SoundMemory s_SoundMemory;

void* SoundAlloc(unsigned size, unsigned type, const char*)
{
    ++s_SoundMemory.live;
    if (type == kMemorySampleData)
        ++s_SoundMemory.sampleBlocks;
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up to the
    // next 16: 100 becomes 112, and 112 stays.
    return std::aligned_alloc(16, (size + 15) & ~15u);
}
// Provides no memory and touches no counter, so the balance rests on the other two callbacks
// alone.
void* SoundRealloc(void*, unsigned, unsigned, const char*)
{
    return nullptr;
}
void SoundFree(void* block, unsigned, const char*)
{
    --s_SoundMemory.live;
    std::free(block);
}

// Installs the counting callbacks before the system exists and removes them after it is gone, so
// that blocks are freed by the same set that allocated them.
TEST(AudioKitSound, EveryBlockGoesThroughTheMemoryCallbacksAndComesBack)
{
    s_SoundMemory.live = 0;
    s_SoundMemory.sampleBlocks = 0;
    ASSERT_EQ(Memory_Initialize(nullptr, 0, &SoundAlloc, &SoundRealloc, &SoundFree, kMemoryAll), kOk);
    {
        ManualSystem s;
        // The same call succeeds at the end of the test, so what refuses it here is the living
        // system and not the null callbacks.
        EXPECT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kErrInvalidParam);
        s.Play(s.Sub(s.Make(FloatSound(std::vector<float>(100, 0.5f), 1, 48000))));
        s.Render(10);
        EXPECT_GT(s_SoundMemory.live.load(), 0);
        EXPECT_GT(s_SoundMemory.sampleBlocks.load(), 0);
    }
    // The inner scope has destroyed the system by now, so a count above zero would be a block that
    // was not given back.
    EXPECT_EQ(s_SoundMemory.live.load(), 0);
    // Restores the default allocator, so that later tests do not run through these counters.
    ASSERT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kOk);
}
} // namespace
