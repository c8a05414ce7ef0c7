/*
 * Checks audio clips from their stored description through loading, downloading and playback. One
 * group sets descriptions on bare clips and compares the mode bits computed from them; another has
 * the fixture make clips over written resources and follows their load state. Downloads run on a
 * fake stream whose arrived count is raised by hand, which is how partial data, completion and
 * lock balance are tested. The last group writes records with the tools' writers and reads the
 * bytes back into engine objects, so writer and reader must agree on the layout.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClipDownload.h"
#include "Runtime/Audio/TestData/AudioSourceTestSupport.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/AudioClipWriter.h"

namespace
{
using audiotests::AudioSourceTest;

class AudioClipTest : public AudioSourceTest
{
};

// A download whose bytes arrive as the test hands them over.
class FakeDownload final : public IWWWStream
{
public:
    // Locks and unlocks meet in one counter, so a test that finds 0 afterwards knows the calls
    // were balanced; a missing unlock leaves it above 0.
    void LockPartialData() override { ++locks; }
    void UnlockPartialData() override { --locks; }
    // Points at the whole buffer even while part of it is still to arrive, so a reader must bound
    // itself by GetPartialSize.
    const uint8_t* GetPartialData() override { return bytes.data(); }
    size_t GetPartialSize() override { return arrived; }
    uint32_t GetExpectedTotalSize() override
    {
        // Progress is the arrived share of the buffer: 4 of 8 bytes give 0.5, and 4 / 0.5 leads
        // back to 8. An empty buffer reports 0 to avoid dividing 0 by 0.
        return WWWAudio::ExpectedTotalSize(arrived, bytes.empty() ? 0.0f : float(arrived) / float(bytes.size()));
    }
    // An empty buffer with nothing arrived counts as done.
    bool IsDone() override { return arrived == bytes.size(); }

    std::vector<uint8_t> bytes;
    // The test raises this by hand and must keep it at or below bytes.size(), since readers take
    // it as the readable length.
    size_t arrived = 0;
    int locks = 0;
};

// Fills in the four fields that the mode tests vary; the rest keep the defaults of Description.
AudioClip::Description Described(int channels, int32_t loadType, float length, int32_t compressionFormat)
{
    AudioClip::Description description;
    description.channels = channels;
    description.loadType = loadType;
    description.length = length;
    description.compressionFormat = compressionFormat;
    return description;
}

TEST(AudioClipModeTest, TheLoadTypeAndChannelCountChooseSampleCompressedSampleOrStream)
{
    struct Row
    {
        int channels;
        int32_t loadType;
        float length;
        int32_t compressionFormat;
        unsigned creation;
    };
    // The rows work in pairs that differ in one field. The two streaming rows differ in length, so
    // the switch from compressed sample to stream lies above 0.3 and at or below 0.5 seconds. The
    // two six-channel rows differ in compression format, and format 0 keeps the clip a compressed
    // sample where format 1 makes it a stream.
    const Row rows[] = {
        {1, kStreaming, 0.3f, 1, audiokit::kCreateCompressedSample},
        {1, kStreaming, 0.5f, 1, audiokit::kCreateStream},
        {6, kCompressedInMemory, 2.0f, 1, audiokit::kCreateStream},
        {6, kCompressedInMemory, 2.0f, 0, audiokit::kCreateCompressedSample},
        {2, kDecompressOnLoad, 2.0f, 1, audiokit::kCreateSample},
    };
    // Covers the three creation bits together, so the comparison below also fails when a mode
    // carries two of them.
    const unsigned kCreation = audiokit::kCreateStream | audiokit::kCreateSample | audiokit::kCreateCompressedSample;
    for (const Row& row : rows)
    {
        AudioClip clip(kMemTest);
        clip.SetDescription(Described(row.channels, row.loadType, row.length, row.compressionFormat));
        const unsigned mode = clip.GetFMODMode();
        EXPECT_EQ(row.creation, mode & kCreation) << row.channels << " channels, load type " << row.loadType;
        // The low seven bits are compared as a whole: an extra flag fails here just as a missing
        // one does.
        EXPECT_EQ(audiokit::kSoftware | audiokit::k3D | audiokit::kLoopNormal, mode & 0x7Fu);
    }
}

TEST(AudioClipModeTest, HardwareFormatsAndTrackerMusicSetTheirBits)
{
    AudioClip clip(kMemTest);
    clip.SetDescription(Described(2, kDecompressOnLoad, 1.0f, 5));
    EXPECT_EQ(0x32u, clip.GetFMODMode() & 0x7Fu);

    AudioClip::Description tracker = Described(2, kCompressedInMemory, 10.0f, 0);
    tracker.isTrackerFormat = true;
    // Background loading is requested together with the tracker flag to show that the tracker flag
    // wins: the mode stays blocking and a warning is logged.
    tracker.loadInBackground = true;
    clip.SetDescription(tracker);
    // Must exist before GetFMODMode runs, because computing the mode is what logs the warning.
    LogCapture log;
    const unsigned mode = clip.GetFMODMode();
    EXPECT_NE(0u, mode & audiokit::kAccurateTime);
    EXPECT_EQ(0u, mode & audiokit::kNonBlocking);
    EXPECT_EQ(SoundHandle::kOwnInstancePerPlay, clip.GetSoundManagerHint(mode));
    EXPECT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("background loading of tracked music"));

    // The same values without the tracker flag do get the non-blocking bit, which pins its absence
    // above on the tracker flag alone.
    AudioClip::Description background = Described(2, kCompressedInMemory, 10.0f, 0);
    background.loadInBackground = true;
    clip.SetDescription(background);
    EXPECT_NE(0u, clip.GetFMODMode() & audiokit::kNonBlocking);
}

TEST(AudioClipModeTest, DownloadTypesComeFromTheLowerCasedExtension)
{
    // The upper-case OGG row needs the extension to be lower-cased first. In the last row the dot
    // belongs to the host name, so a plain search for the last dot would read a wrong extension
    // out of "ogg/noextension".
    const std::pair<const char*, int32_t> rows[] = {
        {"http://host/music/Theme.OGG", kAudioTypeOGG}, {"file:///data/a.mp3", kAudioTypeMPEG},
        {"file:///data/b.wav", kAudioTypeWAV},          {"http://host/song.xm", kAudioTypeXM},
        {"http://host/song.flac", kAudioTypeUnknown},   {"http://host.ogg/noextension", kAudioTypeUnknown},
    };
    for (const auto& [url, type] : rows)
        EXPECT_EQ(type, AudioTypeFromURL(url)) << url;
    EXPECT_TRUE(IsAudioFormatSupported("a.ogg"));
    // Having a known type is not enough to be supported: mp3 maps to kAudioTypeMPEG above and is
    // still refused.
    EXPECT_FALSE(IsAudioFormatSupported("a.mp3"));
    EXPECT_FALSE(IsAudioFormatSupported("a.flac"));
}

TEST_F(AudioClipTest, SampleCountAndLengthOfAnAssetClipAreItsStoredValues)
{
    AudioClip::Description description;
    description.frequency = 44100;
    description.length = 2.5f;
    AudioClip& clip = MakeClip(description);
    // 44100 frames per second x 2.5 seconds = 110250 frames, taken from the stored fields with no
    // resource given.
    EXPECT_EQ(110250u, clip.GetSampleCount());
    EXPECT_FLOAT_EQ(2.5f, clip.GetLength());
    EXPECT_EQ(44100, clip.GetFrequency());

    // Stored lengths come from files: a negative or NaN one has no frames.
    for (const float length : {-2.5f, std::nanf("")})
    {
        // Converting such a product to an unsigned count is undefined in C++: -2.5 x 44100 =
        // -110250 has no unsigned value, and neither has NaN. The count therefore has to be
        // settled as 0 before the conversion.
        description.length = length;
        EXPECT_EQ(0u, MakeClip(description).GetSampleCount()) << length;
    }
}

TEST_F(AudioClipTest, AClipLoadedWithPreloadHasItsSoundAndUnloadsAndReloads)
{
    AudioClip& clip = MakeClip();
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
    EXPECT_TRUE(clip.CreateChannel(true, 0).IsValid());
    // Unloading drops the sound but leaves the clip usable: the state returns to kLoadNone and
    // LoadAudioData brings the sound back from the same description.
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(SoundHandle::kLoadNone, clip.GetLoadState());
    EXPECT_TRUE(clip.LoadAudioData());
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
}

TEST_F(AudioClipTest, AClipWithoutPreloadGetsItsSoundAtItsFirstChannel)
{
    AudioClip::Description description;
    description.preloadAudioData = false;
    description.frequency = audiotests::kClipRate;
    description.length = 1.0f;
    description.resource =
        WriteResource("lazy.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(audiotests::kClipRate)));
    AudioClip& clip = MakeClip(description);
    EXPECT_EQ(SoundHandle::kLoadNone, clip.GetLoadState());
    // Asking for a channel is what triggers the load here. With background loading off, the sound
    // is complete by the time the call returns, so the channel is valid at once.
    EXPECT_TRUE(clip.CreateChannel(true, 0).IsValid());
    EXPECT_EQ(SoundHandle::kLoaded, clip.GetLoadState());
}

TEST_F(AudioClipTest, UnloadingWhileTheSoundStillLoadsWarnsOnceAndUnloads)
{
    AudioClip::Description description;
    description.loadInBackground = true;
    description.frequency = audiotests::kClipRate;
    description.length = 1.0f;
    description.resource =
        WriteResource("slow.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(audiotests::kClipRate)));
    AudioClip& clip = MakeClip(description);
    // The rest depends on the load still being under way; a clip that had already finished would
    // unload without the warning, so the test stops here in that case.
    ASSERT_EQ(SoundHandle::kLoadingContainer, clip.GetLoadState());
    // Created after MakeClip so that the count covers the unload and the frame after it, not the
    // load.
    LogCapture log;
    EXPECT_TRUE(clip.UnloadAudioData());
    EXPECT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("Dynamically unloading a sound that hasn't finished"));
    EXPECT_EQ(clip.GetInstanceID(), log.Messages()[0].instanceID);
    EXPECT_EQ(SoundHandle::kLoadNone, clip.GetLoadState());
    // Runs a frame after the unload to show that the abandoned load does not log a second message
    // later.
    AudioFrame();
    EXPECT_EQ(1u, log.Count());
}

// A scene's clip names its resource relative to the data folder, which the player makes the engine's
// current directory; the process may run from anywhere else.
TEST_F(AudioClipTest, AResourceNamedRelativelyIsFoundInTheDataFolderFromAnotherWorkingFolder)
{
    TemporaryFolder elsewhere;
    ASSERT_TRUE(elsewhere.Create("vanto-elsewhere"));
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    // The engine keeps a current directory of its own beside the process's. The call returns the
    // previous one, which is kept for the restore; the process is then moved elsewhere, so a
    // lookup through the process's directory would miss the file.
    const EngineString dataFolder = GetFileSystem().SetCurrentDirectory(m_Folder.GetPath().c_str());
    std::filesystem::current_path(elsewhere.GetPath());

    AudioClip::Description description;
    description.frequency = audiotests::kClipRate;
    description.length = 1.0f;
    description.resource =
        WriteResource("relative.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(audiotests::kClipRate)));
    // WriteResource has already stored the file and filled in the resource; replacing just the
    // source leaves the rest of it matching that file.
    description.resource.m_Source = "relative.snd";
    AudioClip& clip = MakeClip(description);
    const int32_t state = clip.GetLoadState();
    const bool played = clip.CreateChannel(true, 0).IsValid();

    // Both directories are restored before any result is checked, and before the temporary folder
    // goes out of scope. They are shared by the whole process, so a leftover change would reach
    // later tests.
    std::filesystem::current_path(workingFolder);
    GetFileSystem().SetCurrentDirectory(dataFolder.c_str());
    EXPECT_EQ(SoundHandle::kLoaded, state);
    EXPECT_TRUE(played);
}

TEST_F(AudioClipTest, AStartClockBecomesTheChannelsStartDelay)
{
    AudioClip& clip = MakeClip();
    // The clock is one 64-bit value that the kit takes as two halves: 3 in the upper 32 bits and 7
    // in the lower. The cast comes before the shift because shifting a 32-bit int by 32 is
    // undefined.
    const SoundChannel channel = clip.CreateChannel(true, (uint64_t(3) << 32) | 7u);
    unsigned high = 0, low = 0;
    channel->getDelay(audiokit::kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ(3u, high);
    EXPECT_EQ(7u, low);
}

TEST_F(AudioClipTest, AFailedSoundGivesNoChannel)
{
    AudioClip::Description description;
    // Eight counting bytes are not a sound bank, so the load has something to read but fails to
    // make a sound of it.
    description.resource = WriteResource("broken.snd", {1, 2, 3, 4, 5, 6, 7, 8});
    LogCapture log;
    AudioClip& clip = MakeClip(description);
    EXPECT_FALSE(clip.CreateChannel(true, 0).IsValid());
}

// Takes a clip through both read paths, the plain one and the safe one. Offset and size hold
// different numbers, so a reader that swapped them would be noticed. A newly stored field needs a
// value here that differs from its default, or losing it would go unseen.
TEST_F(AudioClipTest, StoredFieldsRoundTrip)
{
    AudioClip::Description description;
    description.frequency = 22050;
    description.channels = 2;
    description.bitsPerSample = 16;
    description.isTrackerFormat = true;
    description.length = 3.25f;
    description.loadType = kStreaming;
    description.subsoundIndex = 4;
    description.preloadAudioData = false;
    description.loadInBackground = true;
    description.legacy3D = true;
    description.resource.m_Source = "archive:/CAB-1/clip.resS";
    description.resource.m_Offset = 1234;
    description.resource.m_Size = 5678;
    description.compressionFormat = 6;
    AudioClip stored(kMemTest);
    stored.SetDescription(description);
    AudioClip read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(stored));
    EXPECT_EQ(22050, read.GetFrequency());
    EXPECT_EQ(2, read.GetChannels());
    EXPECT_EQ(16, read.GetBitsPerSample());
    EXPECT_TRUE(read.IsTrackerFormat());
    EXPECT_FLOAT_EQ(3.25f, read.GetLengthSeconds());
    EXPECT_EQ(kStreaming, read.GetLoadType());
    EXPECT_EQ(4, read.GetSubsoundIndex());
    EXPECT_FALSE(read.GetPreloadAudioData());
    EXPECT_TRUE(read.GetLoadInBackground());
    EXPECT_TRUE(read.IsLegacy3D());
    EXPECT_TRUE(description.resource == read.GetResource());
    EXPECT_EQ(6, read.GetCompressionFormat());

    AudioClip safe(kMemTest);
    // The safe read is checked on the resource and the compression format; the remaining fields
    // are compared on the plain path above.
    ASSERT_TRUE(SafeReadObject(stored, safe));
    EXPECT_TRUE(description.resource == safe.GetResource());
    EXPECT_EQ(6, safe.GetCompressionFormat());
}

TEST_F(AudioClipTest, ADownloadOfUnknownOrStreamedTrackerTypeFailsWithItsMessage)
{
    AudioClip& clip = MakeClip(AudioClip::Description());
    LogCapture log;
    // No stream is passed, so the refusal has to come from the URL's type before the stream is
    // used.
    EXPECT_FALSE(clip.InitDownloadStream(nullptr, "http://host/song.flac", false, false, 0));
    EXPECT_TRUE(log.Contains(
        "Unable to determine the audio type from the URL (http://host/song.flac) . Please specify the type."));
    // This type is recognised; it is the third argument, asking for streaming, that gets it
    // refused with a different message.
    EXPECT_FALSE(clip.InitDownloadStream(nullptr, "http://host/song.xm", true, false, 0));
    EXPECT_TRUE(log.Contains("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                             "downloaded before they can play."));
}

TEST_F(AudioClipTest, ADownloadedClipGetsItsSoundOnceTheDownloadIsDone)
{
    AudioClip& clip = MakeClip(AudioClip::Description());
    // Allocated from the audio label and handed to the clip; the test does not free it afterwards.
    auto* download = VANTO_NEW(FakeDownload, kMemAudio)();
    download->bytes = audiotests::SoundCoreWav(4800);
    // With half of the bytes there, the download is accepted and its type determined, but the clip
    // has no sound yet.
    download->arrived = download->bytes.size() / 2;
    ASSERT_TRUE(clip.InitDownloadStream(download, "file:///data/Effect.WAV", false, false, 0));
    EXPECT_EQ(kAudioTypeWAV, clip.GetDownload()->audioType);
    EXPECT_TRUE(clip.GetSound().IsNull());

    download->arrived = download->bytes.size();
    // Nothing tells the clip that the rest has arrived; the test asks for the sound again itself
    // once all bytes are there.
    ASSERT_TRUE(clip.ReloadSound());
    EXPECT_EQ(0, download->locks);
    // The 4800 frames at 48000 per second come from the downloaded data, since the description was
    // left at its defaults; they give the 0.1 seconds below.
    EXPECT_EQ(4800u, clip.GetSampleCount());
    EXPECT_EQ(48000, clip.GetFrequency());
    EXPECT_NEAR(0.1f, clip.GetLength(), 1e-6f);
}

TEST_F(AudioClipTest, TheModuleMakesADownloadClipOrLeavesNoClipBehind)
{
    LogCapture log;
    auto* refused = VANTO_NEW(FakeDownload, kMemAudio)();
    EXPECT_EQ(nullptr, m_Module.CreateAudioClipFromWWW(refused, "http://host/a.flac", false, false, 0));
    EXPECT_TRUE(m_Module.IsFormatSupported("http://host/a.OGG"));
    EXPECT_FALSE(m_Module.IsFormatSupported("http://host/a.mp3"));

    auto* download = VANTO_NEW(FakeDownload, kMemAudio)();
    download->bytes = audiotests::SoundCoreWav(480);
    // All bytes are present from the start, so the clip comes back already loaded, without the
    // reload needed after a partial download.
    download->arrived = download->bytes.size();
    Object* made = m_Module.CreateAudioClipFromWWW(download, "http://host/a.wav", false, false, 0);
    ASSERT_NE(nullptr, made);
    // The module made this clip, not MakeClip, so its ID is added to the fixture's object list by
    // hand.
    m_Objects.push_back(made->GetInstanceID());
    auto* clip = static_cast<AudioClip*>(made);
    EXPECT_EQ(480u, clip->GetSampleCount());
    EXPECT_EQ(SoundHandle::kLoaded, clip->GetLoadState());
}

TEST(AudioClipStreamFileTest, TheExpectedSizeIsNeverBelowTheArrivedBytesNorBeyondThirtyTwoBits)
{
    struct Row
    {
        size_t arrived;
        float progress;
        uint32_t expected;
    };
    // Normally the total is arrived / progress: 100 / 0.25 = 400. A progress of 0 or NaN gives no
    // usable quotient, so the arrived count stands in. In the last row 4000000000 / 0.5 =
    // 8000000000 does not fit 32 bits and is held at 4294967295.
    const Row rows[] = {
        {100, 0.25f, 400},
        {100, 1.0f, 100},
        {100, 0.0f, 100},
        {100, std::nanf(""), 100},
        {4000000000u, 0.5f, 4294967295u},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, WWWAudio::ExpectedTotalSize(row.arrived, row.progress))
            << row.arrived << " " << row.progress;
}

// The kit's reads through the stream callbacks see only the bytes that arrived.
TEST(AudioClipStreamFileTest, ReadsAndSeeksStopAtTheArrivedBytes)
{
    FakeDownload download;
    download.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    // The file callbacks take a name, and the stream's address travels in its place. The cast to
    // IWWWStream comes first because the pointer must be turned back into the same type it was
    // made from.
    const char* name = reinterpret_cast<const char*>(static_cast<IWWWStream*>(&download));
    unsigned size = 0;
    void* handle = nullptr;
    void* cursor = nullptr;
    EXPECT_EQ(audiokit::kErrInvalidParam, AudioClipStreamFile::Open(nullptr, 0, &size, &handle, &cursor));
    // Nothing has arrived yet, which is a different answer from a missing stream: the caller may
    // try again later.
    EXPECT_EQ(audiokit::kErrNotReady, AudioClipStreamFile::Open(name, 0, &size, &handle, &cursor));
    download.arrived = 4;
    ASSERT_EQ(audiokit::kOk, AudioClipStreamFile::Open(name, 0, &size, &handle, &cursor));
    // Open reports the expected total and not the arrived part: 4 bytes at progress 0.5 make 8.
    EXPECT_EQ(8u, size);
    uint8_t buffer[8] = {};
    unsigned got = 0;
    EXPECT_EQ(audiokit::kOk, AudioClipStreamFile::Read(handle, buffer, 3, &got, cursor));
    EXPECT_EQ(3u, got);
    // One of the 4 arrived bytes is left, so a request for 3 delivers that byte and returns end of
    // file. The error code does not mean that nothing was read; callers have to look at the count.
    EXPECT_EQ(audiokit::kErrFileEOF, AudioClipStreamFile::Read(handle, buffer, 3, &got, cursor));
    EXPECT_EQ(1u, got);
    EXPECT_EQ(4, buffer[0]);
    EXPECT_EQ(audiokit::kErrFileCouldNotSeek, AudioClipStreamFile::Seek(handle, 5, cursor));
    // The handle opened earlier sees the new bytes without being reopened, so a seek to 6 succeeds
    // where 5 was refused before.
    download.arrived = 8;
    EXPECT_EQ(audiokit::kOk, AudioClipStreamFile::Seek(handle, 6, cursor));
    // From position 6 of 8, two bytes remain, the values 7 and 8.
    EXPECT_EQ(audiokit::kErrFileEOF, AudioClipStreamFile::Read(handle, buffer, 8, &got, cursor));
    EXPECT_EQ(2u, got);
    EXPECT_EQ(7, buffer[0]);
    EXPECT_EQ(audiokit::kErrFileCouldNotSeek, AudioClipStreamFile::Seek(handle, 9, cursor));
    EXPECT_EQ(audiokit::kOk, AudioClipStreamFile::Close(handle, cursor));
    // Covers the refused opens, short reads and failed seeks too: an early return that skipped its
    // unlock would show here.
    EXPECT_EQ(0, download.locks);
}
} // namespace

namespace
{
using audiotests::AudioSourceTest;

class AudioClipWriterTest : public AudioSourceTest
{
};

// The tools' clip and its resource, read back as a scene's clip and played: the stored samples come out.
TEST_F(AudioClipWriterTest, AWrittenClipAndItsResourceReadBackAndPlayTheirSamples)
{
    std::vector<int16_t> samples(4410);
    // The largest value is 4409 x 7 = 30863, which still fits 16 bits, so the ramp does not wrap
    // and its samples all differ.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(i * 7);
    AudioClipRecord record;
    record.name = "Click";
    // Comes before WriteAudioClip because the record is completed in steps: this call produces the
    // sample data, and the path of the stored file is added next.
    const std::vector<uint8_t> resource = WriteAudioClipResource(record, samples, 1, audiotests::kClipRate);
    record.resourcePath = WriteResource("click.resS", resource).m_Source;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioClip(record, false, bytes);

    AudioClip& clip = MakeClip(AudioClip::Description());
    ReadObjectBytes(clip, bytes);
    // Reading the bytes fills in the fields; this call then acts on them as after a load from
    // disk, and the sound is expected right after it.
    clip.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_STREQ("Click", clip.GetName());
    EXPECT_NEAR(0.1f, clip.GetLength(), 1e-6f);
    EXPECT_EQ(4410u, clip.GetSampleCount());
    ASSERT_EQ(SoundHandle::kLoaded, clip.GetLoadState());

    AudioSource& source = MakeSource(&clip);
    source.Play(0);
    AudioFrame();
    const std::vector<float> stereo = Render(3);
    // The rendered frames are interleaved stereo, so index 2 is the left side of frame 1 and index
    // 4 that of frame 2, holding samples 7 and 14. Frame 0 is skipped because its sample is 0, the
    // same as silence. Dividing by 32768, a power of two, is exact in float, which allows the
    // strict comparison.
    EXPECT_EQ(float(7) / 32768.0f, stereo[2]);
    EXPECT_EQ(float(14) / 32768.0f, stereo[4]);
}

TEST_F(AudioClipWriterTest, AWrittenSourceReadsBackWithItsSettingsAndCurves)
{
    AudioClip& clip = MakeClip(AudioClip::Description());
    AudioSourceRecord record;
    record.volume = 0.5f;
    record.loop = true;
    record.minDistance = 3.0f;
    record.maxDistance = 30.0f;
    record.rolloffMode = kRolloffCustom;
    record.playOnAwake = false;
    const Keyframe spread[] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.5f)};
    // The end pointer is one past the last key, so both keys are taken.
    record.spreadCurve.Assign(spread, spread + 2);
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioSource(record, false, bytes);

    AudioSource& source = MakeSource(&clip);
    ReadObjectBytes(source, bytes);
    EXPECT_EQ(0.5f, source.GetVolume());
    EXPECT_TRUE(source.GetLoop());
    EXPECT_EQ(3.0f, source.GetMinDistance());
    EXPECT_EQ(30.0f, source.GetMaxDistance());
    EXPECT_EQ(kRolloffCustom, source.GetRolloffMode());
    EXPECT_FALSE(source.GetPlayOnAwake());
    // The blend, the rolloff curve and the reverb curve were not set above: these checks pin the
    // record's defaults as they come through the writer.
    EXPECT_EQ(0.0f, source.GetSpatialBlend());
    EXPECT_EQ(2, source.GetRolloffCurve().GetKeyCount());
    ASSERT_EQ(2, source.GetSpreadCurve().GetKeyCount());
    EXPECT_EQ(0.5f, source.GetSpreadCurve().GetKey(1).value);
    EXPECT_EQ(1.0f, source.GetReverbZoneMixCurve().GetKey(0).value);
}
} // namespace
