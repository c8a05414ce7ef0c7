/*
 * Lets the kit play a sound from a web stream while its bytes are still arriving. CreateSound
 * passes the stream pointer where a file name is expected, along with four file callbacks. Open
 * turns that pointer back into a stream and allocates a cursor, Read and Seek move the cursor over
 * the bytes that have arrived, and Close frees it. Every access to the partial data happens under
 * the stream's lock.
 */
#include "Runtime/Audio/AudioClipDownload.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr unsigned kDownloadDecodeBufferSize = 16384;

// Where the kit reads in a stream it opened.
struct StreamCursor
{
    // Byte offset of the next Read, counted from the start of the stream.
    size_t position = 0;
    IWWWStream* stream = nullptr;
    // Expected total taken once at Open; Seek refuses positions beyond it.
    unsigned size = 0;
};

// Holds the stream's partial data for one callback.
class PartialDataLock
{
public:
    explicit PartialDataLock(IWWWStream& stream) : m_Stream(stream) { m_Stream.LockPartialData(); }
    ~PartialDataLock() { m_Stream.UnlockPartialData(); }
    // A copy would unlock the same stream a second time.
    PartialDataLock(const PartialDataLock&) = delete;
    PartialDataLock& operator=(const PartialDataLock&) = delete;

private:
    IWWWStream& m_Stream;
};
} // namespace

unsigned AudioClipDownload::GetMode() const
{
    unsigned mode = audiokit::kSoftware | audiokit::k3D | audiokit::kLoopOff;
    mode |= audioType == kAudioTypeMPEG ? audiokit::kMPEGSearch : audiokit::kIgnoreTags;
    // Streaming wins over compressed when both flags are set. Unlike an asset's mode, a download's
    // mode starts with looping off.
    if (stream)
        mode |= audiokit::kCreateStream;
    else if (compressed)
        mode |= audiokit::kCreateCompressedSample;
    else
        mode |= audiokit::kCreateSample;
    // Raw samples carry no header, so the format, channel count and rate that CreateSound fills in
    // have to describe them.
    if (audioType == kAudioTypeRaw)
        mode |= audiokit::kOpenRaw;
    return mode;
}

SoundHandle AudioClipDownload::CreateSound(AudioClip& clip)
{
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr || source == nullptr)
        return SoundHandle();
    audiokit::CreateSoundExInfo info;
    // Fields not set below must reach the kit as zero rather than as stack garbage.
    std::memset(&info, 0, sizeof(info));
    info.size = sizeof(info);
    info.format = audiokit::SoundFormat(soundFormat);
    info.decodeBufferSize = kDownloadDecodeBufferSize;
    info.suggestedSoundType = audiokit::SoundType(audioType);
    info.numChannels = clip.GetChannels();
    // ReloadSound has released the old handle by now, so this is the clip's stored rate and not
    // that of an earlier sound.
    info.defaultFrequency = clip.GetFrequency();
    AudioClipStreamFile::Fill(info);
    SoundHandle handle;
    // The name is really the stream's address, not text; only Open may interpret it, and the
    // stream must outlive the kit's reads.
    sounds->CreateSoundInternal(reinterpret_cast<const char*>(source), GetMode(), &info, handle, 0, &clip);
    return handle;
}

void AudioClipStreamFile::Fill(audiokit::CreateSoundExInfo& info)
{
    info.userOpen = &Open;
    info.userClose = &Close;
    info.userRead = &Read;
    info.userSeek = &Seek;
}

audiokit::Result AudioClipStreamFile::Open(const char* name, int, unsigned* fileSize, void** handle, void** userData)
{
    auto* stream = reinterpret_cast<IWWWStream*>(const_cast<char*>(name));
    if (stream == nullptr)
        return audiokit::kErrInvalidParam;
    PartialDataLock lock(*stream);
    const size_t arrived = stream->GetPartialSize();
    // With no bytes yet the kit is told to try later. The cursor is allocated only after this
    // check, so a failed open leaves nothing to free.
    if (arrived == 0)
        return audiokit::kErrNotReady;
    auto* cursor = VANTO_NEW(StreamCursor, kMemAudio)();
    cursor->stream = stream;
    cursor->size = stream->GetExpectedTotalSize();
    *fileSize = cursor->size;
    *handle = stream;
    *userData = cursor;
    return audiokit::kOk;
}

audiokit::Result AudioClipStreamFile::Close(void* handle, void* userData)
{
    if (handle == nullptr)
        return audiokit::kErrInvalidParam;
    // Frees only the cursor; the stream belongs to the clip.
    VantoDelete(static_cast<StreamCursor*>(userData), kMemAudio);
    return audiokit::kOk;
}

audiokit::Result AudioClipStreamFile::Read(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead,
                                           void* userData)
{
    auto* cursor = static_cast<StreamCursor*>(userData);
    if (handle == nullptr || cursor == nullptr)
        return audiokit::kErrInvalidParam;
    PartialDataLock lock(*cursor->stream);
    const size_t arrived = cursor->stream->GetPartialSize();
    *bytesRead = 0;
    // Checked first because the unsigned subtraction below would wrap to a huge count.
    if (arrived < cursor->position)
        return audiokit::kErrNotReady;
    // With 1000 bytes arrived, the cursor at 900 and 256 asked for, 100 are copied, the cursor
    // moves to 1000 and the result is kErrFileEOF with 100 in bytesRead. A full read returns kOk.
    const size_t count = std::min<size_t>(arrived - cursor->position, sizeBytes);
    if (count != 0)
        std::memcpy(buffer, cursor->stream->GetPartialData() + cursor->position, count);
    cursor->position += count;
    *bytesRead = unsigned(count);
    return count < sizeBytes ? audiokit::kErrFileEOF : audiokit::kOk;
}

audiokit::Result AudioClipStreamFile::Seek(void* handle, unsigned position, void* userData)
{
    auto* cursor = static_cast<StreamCursor*>(userData);
    if (handle == nullptr || cursor == nullptr)
        return audiokit::kErrInvalidParam;
    PartialDataLock lock(*cursor->stream);
    // Only bytes that have arrived can be reached. A position equal to the arrived size is
    // accepted, and a Read there gets 0 bytes unless more have come in.
    if (position > cursor->stream->GetPartialSize() || position > cursor->size)
        return audiokit::kErrFileCouldNotSeek;
    cursor->position = position;
    return audiokit::kOk;
}
