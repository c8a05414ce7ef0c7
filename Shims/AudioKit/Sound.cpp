/*
 * Opens sounds, answers for their properties and tears them down. Bytes flow one way:
 * ReadSoundBytes fetches them from memory or through file callbacks, OpenSound splits them into
 * layouts, MakeSoundData decodes or keeps each one, and GiveData attaches the outcome to a sound,
 * with a decoder and ring if it streams. FileSubSounds then enters the sub-sounds in the system's
 * list. RunPendingOpens drives the same path for opens that were put off, and FillStream refills a
 * stream's ring under that stream's own lock. The public methods work under the system's lock.
 */
#include "Shims/AudioKit/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Shims/AudioKit/Internal/Kit.h"

using namespace audiokit;
using namespace audiokit::detail;

namespace
{
// Counted in frames, not samples, so the buffer grows with the channel count. At 48000 Hz this
// holds about 0.34 seconds.
constexpr size_t kStreamRingFrames = 16384;
// 1 GiB still fits a 32-bit signed long, which the casts in StdioOpen and StdioSeek need on
// platforms where long is that small.
constexpr unsigned kMaxSoundFileBytes = 1u << 30;
constexpr unsigned kFileReadChunk = 1u << 16;

// Finds the size by seeking to the end, then rewinds so that reading starts at byte 0. The size is
// capped at kMaxSoundFileBytes, so a longer file is read as if it ended there.
Result StdioOpen(const char* name, int, unsigned* fileSize, void** handle, void**)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return kErrFileNotFound;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        // ReadSoundBytes returns at once when an open fails and does not call close, so the file
        // has to be closed here.
        std::fclose(file);
        return kErrFileBad;
    }
    *fileSize = unsigned(std::min<long>(size, long(kMaxSoundFileBytes)));
    *handle = file;
    return kOk;
}

Result StdioClose(void* handle, void*)
{
    return std::fclose(static_cast<FILE*>(handle)) == 0 ? kOk : kErrFileBad;
}

// A short count answers kErrFileEOF even though some bytes may have arrived; ReadSoundBytes adds
// them to its total before it looks at the result.
Result StdioRead(void* handle, void* buffer, unsigned size, unsigned* bytesRead, void*)
{
    *bytesRead = unsigned(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    return *bytesRead < size ? kErrFileEOF : kOk;
}

Result StdioSeek(void* handle, unsigned position, void*)
{
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? kOk : kErrFileCouldNotSeek;
}

// Returns null exactly when decoding fails, with the reason in result. Otherwise the data owns a
// copy of what it needs, so the caller's bytes may go afterwards.
std::shared_ptr<SoundData> MakeSoundData(const SubSoundLayout& layout, const uint8_t* bytes, unsigned mode,
                                         Result& result)
{
    std::shared_ptr<SoundData> data = MakeShared<SoundData>();
    data->layout = layout;
    // Streams keep their encoded bytes whatever the format. A compressed sample keeps them for
    // Vorbis alone; other formats are decoded in full here, as plain samples are.
    const bool keepBytes =
        (mode & kCreateStream) != 0 || ((mode & kCreateCompressedSample) != 0 && layout.format == kFormatVorbis);
    if (keepBytes)
    {
        data->bytes.assign(bytes + layout.offset, bytes + layout.offset + layout.size);
        // The copy starts at the entry's first byte, so the old offset into the container would
        // point too far in.
        data->layout.offset = 0;
        result = kOk;
        return data;
    }
    uint64_t frames = 0;
    result = DecodeAll(layout, bytes, data->pcm, frames);
    // The decoded count replaces the one from the layout, and loop points and lengths are later
    // worked out from it.
    data->layout.frames = frames;
    data->decoded = true;
    return result == kOk ? data : nullptr;
}

// The new sound is not yet in the system's list; FileSubSounds or the caller has to put it there.
// Null means that the allocation failed.
SoundImpl* NewSound(SystemImpl& system, unsigned mode)
{
    SoundImpl* sound = New<SoundImpl>();
    if (sound)
    {
        sound->system = &system;
        sound->mode = mode;
    }
    return sound;
}

// Sets the sound's rate and loop range from the data, and gives a streaming sound a StreamState of
// its own. Two sounds may share one SoundData, but their read positions and loops stay separate.
Result GiveData(SoundImpl& sound, std::shared_ptr<SoundData> data)
{
    sound.data = std::move(data);
    sound.defaultFrequency = float(sound.data->layout.rate);
    sound.loopStart = 0;
    // The loop end is inclusive: 480 frames give 479. The test for zero keeps the unsigned
    // subtraction from wrapping.
    sound.loopEnd = sound.data->layout.frames > 0 ? sound.data->layout.frames - 1 : 0;
    if ((sound.mode & kCreateStream) != 0)
    {
        sound.stream = MakeShared<StreamState>();
        StreamState& stream = *sound.stream;
        stream.ringFrames = kStreamRingFrames;
        stream.ring.resize(kStreamRingFrames * size_t(sound.data->layout.channels));
        stream.loopEnd = sound.loopEnd;
        stream.loop = (sound.mode & kLoopNormal) != 0;
        // The decoder is opened on the bytes inside this SoundData, so the stream holds a share of
        // it to keep them alive.
        stream.source = sound.data;
        if (stream.decoder.Open(sound.data->layout, sound.data->bytes.data()) != kOk)
            return kErrFormat;
    }
    return kOk;
}
} // namespace

// Fills bytes with the raw contents of a sound and takes no lock itself. With kOpenMemory, name is
// the address of the bytes and not a path, so the length must come from info. Otherwise callbacks
// in info win over those of the system, which win over stdio. After a successful open, close is
// called on every path.
Result audiokit::detail::ReadSoundBytes(SystemImpl& system, const char* name, unsigned mode,
                                        const CreateSoundExInfo* info, KitVector<uint8_t, kMemoryStreamFile>& bytes)
{
    if (!name)
        return kErrInvalidParam;
    if (mode & kOpenMemory)
    {
        if (!info || info->length == 0 || info->length > kMaxSoundFileBytes)
            return kErrInvalidParam;
        const uint8_t* source = reinterpret_cast<const uint8_t*>(name) + info->fileOffset;
        bytes.assign(source, source + info->length);
        return kOk;
    }
    FileOpenCallback open = &StdioOpen;
    FileCloseCallback close = &StdioClose;
    FileReadCallback read = &StdioRead;
    FileSeekCallback seek = &StdioSeek;
    if (info && info->userOpen)
    {
        open = info->userOpen;
        close = info->userClose;
        read = info->userRead;
        seek = info->userSeek;
    }
    else if (system.fileOpen)
    {
        open = system.fileOpen;
        close = system.fileClose;
        read = system.fileRead;
        seek = system.fileSeek;
    }
    // The four callbacks are taken as a set, so one missing member refuses the open instead of
    // being filled in from another set.
    if (!open || !close || !read || !seek)
        return kErrInvalidParam;
    unsigned fileSize = 0;
    void* handle = nullptr;
    void* userData = info ? info->userData : nullptr;
    // The user data goes in by address, so open may replace it; seek, read and close then get the
    // new value.
    if (const Result result = open(name, 0, &fileSize, &handle, &userData); result != kOk)
        return result;
    const unsigned offset = info ? info->fileOffset : 0;
    Result result = kOk;
    if (offset > fileSize)
        result = kErrFileCouldNotSeek;
    else if (offset != 0)
        result = seek(handle, offset, userData);
    // The inner min keeps the subtraction from wrapping when the offset lies past the end. With a
    // 1300-byte file, offset 1000 and length 500, 300 bytes are wanted; a length of 0 means all
    // that follows the offset.
    const unsigned wanted = info && info->length != 0 ? std::min(info->length, fileSize - std::min(offset, fileSize))
                                                      : fileSize - std::min(offset, fileSize);
    if (wanted > kMaxSoundFileBytes)
        result = kErrMemory;
    if (result == kOk)
    {
        bytes.resize(wanted);
        unsigned done = 0;
        // Reads in chunks of at most 65536 bytes: 150000 wanted bytes take reads of 65536, 65536
        // and 18928.
        while (done < wanted)
        {
            unsigned got = 0;
            const Result step =
                read(handle, bytes.data() + done, std::min(kFileReadChunk, wanted - done), &got, userData);
            // Capped so that a callback reporting more than it was asked for cannot push done past
            // the buffer.
            done += std::min(got, wanted - done);
            if (step == kErrFileEOF || got == 0)
                break;
            if (step != kOk)
            {
                result = step;
                break;
            }
        }
        // A file shorter than it said gives what it holds; the readers judge the rest.
        bytes.resize(done);
    }
    const Result closed = close(handle, userData);
    // An earlier error outranks the result of closing.
    return result != kOk ? result : closed;
}

// Parses the bytes and builds one sub-sound per layout. A bank gets no samples itself, while any
// other type shares its data with its sub-sound. On failure the sub-sounds made so far stay
// attached to the sound, and none has been entered in the system's list.
Result audiokit::detail::OpenSound(SystemImpl& system, SoundImpl& sound, const uint8_t* bytes, size_t size,
                                   const CreateSoundExInfo* info)
{
    KitVector<SubSoundLayout> layouts;
    if (sound.mode & kOpenRaw)
    {
        // Raw bytes carry no header, so format, channels and rate can come only from info.
        if (!info)
            return kErrInvalidParam;
        SubSoundLayout layout;
        if (const Result result = ParseRawLayout(size, info->format, info->numChannels, info->defaultFrequency, layout);
            result != kOk)
            return result;
        sound.type = kSoundTypeRaw;
        layouts.push_back(layout);
    }
    else if (const Result result =
                 ParseSoundBytes(bytes, size, info ? info->suggestedSoundType : kSoundTypeUnknown, sound.type, layouts);
             result != kOk)
        return result;
    for (const SubSoundLayout& layout : layouts)
    {
        Result result = kOk;
        std::shared_ptr<SoundData> data = MakeSoundData(layout, bytes, sound.mode, result);
        if (!data)
            return result;
        SoundImpl* sub = NewSound(system, sound.mode);
        if (!sub)
            return kErrMemory;
        sub->parent = &sound;
        sub->type = sound.type;
        // Attached before GiveData can fail, so that ReleaseSound on the parent still finds and
        // deletes it.
        sound.subSounds.push_back(sub);
        if ((result = GiveData(*sub, data)) != kOk)
            return result;
        // A bare stream plays as its own sound too, sharing its one sub-sound's samples.
        if (sound.type != kSoundTypeBank && (result = GiveData(sound, data)) != kOk)
            return result;
    }
    return kOk;
}

void audiokit::detail::FileSubSounds(SystemImpl& system, SoundImpl& sound)
{
    for (SoundImpl* sub : sound.subSounds)
        system.sounds.push_back(sub);
}

// Decodes until the ring is full or the stream has ended. readFrame and writeFrame are running
// counts whose difference is the fill level; only the ring index is taken modulo ringFrames.
void audiokit::detail::FillStream(StreamState& stream)
{
    std::lock_guard guard(stream.lock);
    const SubSoundLayout& layout = stream.decoder.Layout();
    const size_t channels = size_t(layout.channels);
    // A seek drops what the ring still holds by setting both counts to zero. It also clears ended,
    // so a finished stream can start again, unless the decoder refuses the position.
    if (stream.seekPending)
    {
        stream.ended = !stream.decoder.Seek(stream.seekFrame);
        stream.decodedUpTo = stream.seekFrame;
        stream.seekPending = false;
        stream.readFrame = stream.writeFrame = 0;
    }
    // Samples are interleaved, so a full block fits for layouts of up to eight channels.
    float block[kMaxDecodeBlockFrames * 8];
    while (!stream.ended)
    {
        const size_t space = stream.ringFrames - (stream.writeFrame - stream.readFrame);
        if (space == 0)
            return;
        uint64_t limit = layout.frames;
        // loopEnd is inclusive, hence the added one: a loop from 100 to 199 stops decoding at 200.
        // Frames before loopStart are heard once, on the first pass.
        if (stream.loop && stream.loopEnd + 1 < limit)
            limit = stream.loopEnd + 1;
        const uint64_t left = limit > stream.decodedUpTo ? limit - stream.decodedUpTo : 0;
        const unsigned want = unsigned(std::min<uint64_t>({space, left, kMaxDecodeBlockFrames}));
        const unsigned got = want > 0 ? stream.decoder.Read(block, want) : 0;
        for (unsigned f = 0; f < got; ++f, ++stream.writeFrame)
            std::memcpy(stream.ring.data() + (stream.writeFrame % stream.ringFrames) * channels, block + f * channels,
                        sizeof(float) * channels);
        stream.decodedUpTo += got;
        // After a wrap decodedUpTo equals loopStart, so a second empty read in a row is recognised
        // below and ends the loop, which would otherwise spin forever while holding the lock.
        if (got == 0)
        {
            // At the end (or the loop's end): round again, or stop. A loop that gives nothing stops.
            if (!stream.loop || stream.decodedUpTo == stream.loopStart || !stream.decoder.Seek(stream.loopStart))
                stream.ended = true;
            else
                stream.decodedUpTo = stream.loopStart;
        }
    }
}

// Finishes the opens that were put off. The loop uses an index and rereads the size because
// FileSubSounds appends to this same list, which may move its storage and would invalidate
// iterators.
void audiokit::detail::RunPendingOpens(SystemImpl& system)
{
    for (size_t i = 0; i < system.sounds.size(); ++i)
    {
        SoundImpl& sound = *system.sounds[i];
        if (!sound.openPending)
            continue;
        sound.openPending = false;
        const CreateSoundExInfo* info = sound.hasPendingInfo ? &sound.pendingInfo : nullptr;
        Result result = kOk;
        // A memory sound has its bytes in pendingBytes already, since the caller's buffer need not
        // last until now.
        if (!(sound.mode & kOpenMemory))
            result = ReadSoundBytes(system, sound.pendingName.data(), sound.mode, info, sound.pendingBytes);
        if (result == kOk)
            result = OpenSound(system, sound, sound.pendingBytes.data(), sound.pendingBytes.size(), info);
        if (result == kOk)
            FileSubSounds(system, sound);
        // OpenSound has decoded or copied what it needs, so the source bytes can be dropped before
        // the new state is published. The state records that an open failed, but not the reason.
        sound.pendingBytes = {};
        sound.openState.store(result == kOk ? kOpenStateReady : kOpenStateError);
    }
}

// Ends the channels that play the sound or a direct sub-sound, releases the sub-sounds, then
// unlinks and deletes the sound itself. The caller must hold the system's lock through held, which
// is passed on to DeliverChannelEnd.
void audiokit::detail::ReleaseSound(SystemImpl& system, SoundImpl& sound, std::unique_lock<std::recursive_mutex>& held)
{
    // Must come before the deletions, because a busy slot still points at its sound.
    for (ChannelSlot* slot : system.slots)
        if (slot->state != ChannelSlot::State::kFree &&
            (slot->sound == &sound || (slot->sound && slot->sound->parent == &sound)))
        {
            EndChannel(system, *slot);
            DeliverChannelEnd(system, *slot, held);
        }
    while (!sound.subSounds.empty())
    {
        SoundImpl* sub = sound.subSounds.back();
        sound.subSounds.pop_back();
        // With no parent set, the nested call leaves this list alone while it is being drained.
        sub->parent = nullptr;
        ReleaseSound(system, *sub, held);
    }
    if (sound.parent)
    {
        KitVector<SoundImpl*>& siblings = sound.parent->subSounds;
        // Releasing a sub-sound directly shifts the later ones down: after index 1 of three is
        // gone, the old index 2 answers to 1.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &sound), siblings.end());
    }
    system.sounds.erase(std::remove(system.sounds.begin(), system.sounds.end(), &sound), system.sounds.end());
    Delete(&sound);
}

// Names the implementation object and holds the system's lock until the calling method returns.
#define AUDIOKIT_SOUND(sound)                                                                                          \
    SoundImpl& sound = *static_cast<SoundImpl*>(this);                                                                 \
    std::lock_guard soundGuard(sound.system->lock)

// Expands to several statements with an early return, so it belongs at the top of a method and not
// under an unbraced if. An open that failed answers kErrFormat here whatever the cause, even a
// missing file.
#define AUDIOKIT_READY(sound)                                                                                          \
    AUDIOKIT_SOUND(sound);                                                                                             \
    if (sound.openState.load() != kOpenStateReady)                                                                     \
    return sound.openState.load() == kOpenStateLoading ? kErrNotReady : kErrFormat

Result Sound::release()
{
    SoundImpl& sound = *static_cast<SoundImpl*>(this);
    // Fetched before the release, since the sound is gone by the time the guard unlocks the
    // system's mutex.
    SystemImpl& system = *sound.system;
    std::unique_lock guard(system.lock);
    ReleaseSound(system, sound, guard);
    return kOk;
}

Result Sound::getSystemObject(System** system)
{
    AUDIOKIT_SOUND(sound);
    AUDIOKIT_OUT(system);
    *system = sound.system;
    return kOk;
}

Result Sound::getOpenState(OpenState* state, unsigned* percentBuffered, bool* starving)
{
    // Skips the readiness test, so a caller can poll a sound that is still loading or has failed.
    AUDIOKIT_SOUND(sound);
    AUDIOKIT_OUT(state);
    *state = OpenState(sound.openState.load());
    if (percentBuffered)
        *percentBuffered = *state == kOpenStateReady ? 100 : 0;
    if (starving)
        *starving = false;
    return kOk;
}

Result Sound::getNumSubSounds(int* count)
{
    AUDIOKIT_READY(sound);
    AUDIOKIT_OUT(count);
    *count = int(sound.subSounds.size());
    return kOk;
}

Result Sound::getSubSound(int index, Sound** subSound)
{
    AUDIOKIT_READY(sound);
    AUDIOKIT_OUT(subSound);
    if (index < 0 || size_t(index) >= sound.subSounds.size())
        return kErrInvalidParam;
    *subSound = sound.subSounds[size_t(index)];
    return kOk;
}

Result Sound::getLength(unsigned* length, unsigned timeUnit)
{
    AUDIOKIT_READY(sound);
    AUDIOKIT_OUT(length);
    // A bank has no data of its own and reports a length of 0. The 64-bit product matters for
    // milliseconds: 100 seconds at 48000 Hz is 4.8 million frames, and a thousand times that
    // overflows 32 bits. Byte lengths count four bytes a sample whatever the stored format, so 480
    // mono frames give 1920.
    const uint64_t frames = sound.data ? sound.data->layout.frames : 0;
    if (timeUnit == kTimeUnitPCM)
        *length = unsigned(frames);
    else if (timeUnit == kTimeUnitMS)
        *length = sound.data ? unsigned(frames * 1000 / uint64_t(sound.data->layout.rate)) : 0;
    else if (timeUnit == kTimeUnitPCMBytes)
        *length = sound.data ? unsigned(frames * uint64_t(sound.data->layout.channels) * 4) : 0;
    else
        return kErrInvalidParam;
    return kOk;
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    AUDIOKIT_READY(sound);
    if (frequency)
        *frequency = sound.defaultFrequency;
    if (volume)
        *volume = sound.defaultVolume;
    if (pan)
        *pan = sound.defaultPan;
    if (priority)
        *priority = sound.defaultPriority;
    return kOk;
}

Result Sound::setDefaults(float frequency, float volume, float pan, int priority)
{
    AUDIOKIT_READY(sound);
    // The comparisons are negated so that NaN, which fails each of them, is refused too. Nothing
    // is stored unless all four values pass.
    if (!(frequency >= 0) || std::isinf(frequency) || !(volume >= 0) || std::isinf(volume) ||
        !(pan >= -1 && pan <= 1) || priority < 0 || priority > 256)
        return kErrInvalidParam;
    sound.defaultFrequency = frequency;
    sound.defaultVolume = volume;
    sound.defaultPan = pan;
    sound.defaultPriority = priority;
    return kOk;
}

Result Sound::getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits)
{
    AUDIOKIT_READY(sound);
    if (type)
        *type = sound.type;
    if (format)
        *format = sound.data ? sound.data->layout.format : kFormatNone;
    if (channels)
        *channels = sound.data ? sound.data->layout.channels : 0;
    if (bits)
        *bits = sound.data ? BytesPerSample(sound.data->layout.format) * 8 : 0;
    return kOk;
}

Result Sound::getMode(unsigned* mode)
{
    AUDIOKIT_SOUND(sound);
    AUDIOKIT_OUT(mode);
    *mode = sound.mode;
    return kOk;
}

// Accepts PCM units only. With 1000 frames, an end of 5000 is cut to 999, but a start of 1000 is
// refused. A bare sound and its sub-sound have separate loop points, and this changes just the one
// it is called on.
Result Sound::setLoopPoints(unsigned start, unsigned startUnit, unsigned end, unsigned endUnit)
{
    AUDIOKIT_READY(sound);
    if (!sound.data || startUnit != kTimeUnitPCM || endUnit != kTimeUnitPCM || start > end)
        return kErrInvalidParam;
    const uint64_t frames = sound.data->layout.frames;
    if (frames == 0 || start >= frames)
        return kErrInvalidParam;
    sound.loopStart = start;
    sound.loopEnd = std::min<uint64_t>(end, frames - 1);
    if (sound.stream)
    {
        // FillStream reads these copies under the stream's lock and not the system's. The order is
        // system first, then stream. Frames already in the ring are left as they are.
        std::lock_guard streamGuard(sound.stream->lock);
        sound.stream->loopStart = sound.loopStart;
        sound.stream->loopEnd = sound.loopEnd;
    }
    return kOk;
}

Result Sound::getLoopPoints(unsigned* start, unsigned startUnit, unsigned* end, unsigned endUnit)
{
    AUDIOKIT_READY(sound);
    if (startUnit != kTimeUnitPCM || endUnit != kTimeUnitPCM)
        return kErrInvalidParam;
    if (start)
        *start = unsigned(sound.loopStart);
    if (end)
        *end = unsigned(sound.loopEnd);
    return kOk;
}

Result Sound::setUserData(void* userData)
{
    AUDIOKIT_SOUND(sound);
    sound.userData = userData;
    return kOk;
}

Result Sound::getUserData(void** userData)
{
    AUDIOKIT_SOUND(sound);
    AUDIOKIT_OUT(userData);
    *userData = sound.userData;
    return kOk;
}
