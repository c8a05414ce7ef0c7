/*
 * Turns the bytes of a sound into layouts, and a layout into interleaved float samples.
 * ParseSoundBytes picks a parser by the leading bytes; the parser checks the container and records
 * shape, offset and size for each sub-sound, without copying audio. BlockDecoder then opens one
 * layout over the same bytes, which must outlive it, and Read hands out blocks from its current
 * position. PCM is converted straight from the bytes, while Vorbis goes through libvorbisfile,
 * whose callbacks read memory at m_VorbisCursor. DecodeAll runs such a decoder from start to end.
 */
#include "Shims/AudioKit/Internal/Decoders.h"

#include <algorithm>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "Shims/AudioKit/SoundBank.h"

namespace audiokit::detail
{
// Reads of the Ogg bytes for libvorbisfile, through the decoder's cursor.
struct VorbisMemoryAccess
{
    // Works like fread: it copies whole items and returns their number, so 100 bytes left give 100
    // for a request of 8500 items of size 1. The cursor counts from the start of the layout's
    // bytes, not of the whole buffer. The test for size 0 protects the division below.
    static size_t Read(void* out, size_t size, size_t count, void* source)
    {
        BlockDecoder& decoder = *static_cast<BlockDecoder*>(source);
        if (size == 0)
            return 0;
        const size_t available = decoder.m_Layout.size - decoder.m_VorbisCursor;
        const size_t items = std::min(count, available / size);
        std::memcpy(out, decoder.m_Bytes + decoder.m_Layout.offset + decoder.m_VorbisCursor, items * size);
        decoder.m_VorbisCursor += items * size;
        return items;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence)
    {
        BlockDecoder& decoder = *static_cast<BlockDecoder*>(source);
        ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? ogg_int64_t(decoder.m_VorbisCursor)
                                                : ogg_int64_t(decoder.m_Layout.size);
        const ogg_int64_t target = base + offset;
        // A target equal to the size is allowed, because libvorbisfile seeks to the end and asks
        // Tell for the position to learn the length. A refused seek leaves the cursor where it
        // was.
        if (target < 0 || target > ogg_int64_t(decoder.m_Layout.size))
            return -1;
        decoder.m_VorbisCursor = size_t(target);
        return 0;
    }
    static long Tell(void* source) { return long(static_cast<BlockDecoder*>(source)->m_VorbisCursor); }
};
} // namespace audiokit::detail

namespace
{
using audiokit::Result;
using namespace audiokit;
using audiokit::detail::SubSoundLayout;

uint32_t ReadLE32(const uint8_t* p)
{
    // Built byte by byte, so neither the host's byte order nor the alignment of p matters. The
    // casts come before the shifts because a byte of 0x80 or more shifted by 24 would overflow an
    // int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t ReadLE64(const uint8_t* p)
{
    return uint64_t(ReadLE32(p)) | uint64_t(ReadLE32(p + 4)) << 32;
}

// The limit of 8 channels also sizes the block buffer in DecodeAll, so the two must change
// together.
bool ValidPCMShape(int channels, int rate)
{
    return channels >= 1 && channels <= 8 && rate >= 1 && rate <= 384000;
}

// The layout of a PCM block whose frame count follows from its size.
Result PCMLayout(size_t offset, size_t size, SoundFormat format, int channels, int rate, SubSoundLayout& layout)
{
    const int bytes = audiokit::detail::BytesPerSample(format);
    if (bytes == 0 || !ValidPCMShape(channels, rate))
        return kErrFormat;
    const size_t frameBytes = size_t(bytes) * size_t(channels);
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames and a size of 8.
    layout = {format, channels, rate, size / frameBytes, offset, size - size % frameBytes};
    if (layout.frames * uint64_t(channels) > audiokit::detail::kMaxDecodedSamples)
        return kErrMemory;
    return kOk;
}

Result VorbisLayout(const uint8_t* data, size_t offset, size_t size, SubSoundLayout& layout)
{
    audiokit::detail::BlockDecoder probe;
    // Zero channels tell Open to accept whatever shape the stream has. The probe gets a pointer
    // already moved to the stream and an offset of 0, so the real offset is put into the layout
    // afterwards.
    if (probe.Open({kFormatVorbis, 0, 0, 0, 0, size}, data + offset) != kOk)
        return kErrFormat;
    layout = probe.Layout();
    layout.offset = offset;
    return kOk;
}

// Walks the RIFF chunks until the data chunk, which ends the search. The format chunk has to come
// before it, and a file without a data chunk is refused.
Result ParseWav(const uint8_t* data, size_t size, SubSoundLayout& layout)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return kErrFormat;
    int channels = 0, rate = 0;
    SoundFormat format = kFormatNone;
    bool haveFormat = false;
    size_t cursor = 12;
    // Room for the 8-byte chunk header is required here, which also keeps the subtraction for
    // available from wrapping.
    while (cursor + 8 <= size)
    {
        const uint8_t* chunk = data + cursor;
        const uint64_t chunkSize = ReadLE32(chunk + 4);
        const size_t body = cursor + 8;
        const size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // The 16 bytes cover the fields read below, up to the bit depth in bytes 14 and 15 of
            // the chunk's body. This size must be exact, unlike that of the data chunk.
            if (chunkSize < 16 || chunkSize > available)
                return kErrFormat;
            unsigned tag = chunk[8] | chunk[9] << 8;
            channels = chunk[10] | chunk[11] << 8;
            // Clearing the top bit keeps the int from going negative; a rate that is too high is
            // refused later by ValidPCMShape.
            rate = int(ReadLE32(chunk + 12) & 0x7FFFFFFF);
            const unsigned bits = chunk[22] | chunk[23] << 8;
            // 0xFFFE marks the extensible form, where the real tag opens the sub-format field, at
            // byte 24 of the body. The usual tags follow: 1 is integer PCM and 3 is floating
            // point.
            if (tag == 0xFFFE && chunkSize >= 40)
                tag = chunk[32] | chunk[33] << 8; // the sub-format's first word
            if (tag == 1)
                format = bits == 8    ? kFormatPCM8
                         : bits == 16 ? kFormatPCM16
                         : bits == 24 ? kFormatPCM24
                         : bits == 32 ? kFormatPCM32
                                      : kFormatNone;
            else if (tag == 3 && bits == 32)
                format = kFormatPCMFloat;
            if (format == kFormatNone)
                return kErrFormat;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return kErrFormat;
            // A data chunk that claims more than is there is cut to what is there.
            return PCMLayout(body, size_t(std::min<uint64_t>(chunkSize, available)), format, channels, rate, layout);
        }
        if (chunkSize > available)
            return kErrFormat;
        // Chunks are padded to an even length, so one of 5 bytes moves the cursor by 6. If the pad
        // byte is missing at the end of the file, the cursor lands one past size and the loop
        // ends.
        cursor = body + size_t(chunkSize) + size_t(chunkSize & 1);
    }
    return kErrFormat;
}

// Reads a fixed header and then count entries of equal size. One bad entry refuses the whole bank,
// and layouts may then still hold the entries before it, so use them only on kOk.
Result ParseBank(const uint8_t* data, size_t size, audiokit::detail::KitVector<SubSoundLayout>& layouts)
{
    if (size < kSoundBankHeaderSize || std::memcmp(data, kSoundBankMagic, 4) != 0)
        return kErrFormat;
    if (ReadLE32(data + 4) != kSoundBankVersion)
        return kErrFormat;
    const uint32_t count = ReadLE32(data + 8);
    // Dividing the space left by the entry size tests that the table fits without a product that
    // could overflow, and does so before anything is reserved for count entries.
    if (count == 0 || count > kSoundBankMaxSubSounds || (size - kSoundBankHeaderSize) / kSoundBankEntrySize < count)
        return kErrFormat;
    layouts.clear();
    layouts.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = data + kSoundBankHeaderSize + size_t(i) * kSoundBankEntrySize;
        const uint32_t format = ReadLE32(entry);
        const uint32_t channels = ReadLE32(entry + 4);
        const uint32_t rate = ReadLE32(entry + 8);
        const uint32_t frames = ReadLE32(entry + 12);
        const uint64_t offset = ReadLE64(entry + 16);
        const uint64_t length = ReadLE64(entry + 24);
        // Tested by subtraction because offset + length could wrap round in 64 bits.
        if (offset > size || length > size - offset)
            return kErrFormat;
        SubSoundLayout layout;
        if (format == kFormatPCM16 || format == kFormatPCMFloat)
        {
            // A PCM entry must agree with its own data: the frame count has to match, and a length
            // with a partial frame, which a WAV file may have, is refused. Channel counts too
            // large for an int turn negative and fail the shape check.
            if (PCMLayout(size_t(offset), size_t(length), SoundFormat(format), int(channels), int(rate), layout) !=
                    kOk ||
                layout.frames != frames || layout.size != length)
                return kErrFormat;
        }
        else if (format == kFormatVorbis)
        {
            // For Vorbis the shape and frame count come from the stream itself, not from the
            // entry.
            if (VorbisLayout(data, size_t(offset), size_t(length), layout) != kOk)
                return kErrFormat;
        }
        else
            return kErrFormat;
        layouts.push_back(layout);
    }
    return kOk;
}

bool LooksLikeMPEG(const uint8_t* data, size_t size)
{
    // Either an ID3 tag, or a frame header, which opens with 11 set bits: all of the first byte
    // and the top three of the second.
    return (size >= 3 && std::memcmp(data, "ID3", 3) == 0) ||
           (size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0);
}

// Each format has its signature at its own offset, so each test first asks for enough bytes: 1084
// for the four at 1080. ParseSoundBytes reports any match as kSoundTypeIT.
bool LooksLikeTracker(const uint8_t* data, size_t size)
{
    return (size >= 4 && std::memcmp(data, "IMPM", 4) == 0) ||
           (size >= 17 && std::memcmp(data, "Extended Module: ", 17) == 0) ||
           (size >= 48 && std::memcmp(data + 44, "SCRM", 4) == 0) ||
           (size >= 1084 && (std::memcmp(data + 1080, "M.K.", 4) == 0));
}
} // namespace

// Zero means the format isn't plain PCM; PCMLayout and BlockDecoder::Open use it as their test for
// that.
int audiokit::detail::BytesPerSample(SoundFormat format)
{
    switch (format)
    {
    case kFormatPCM8:
        return 1;
    case kFormatPCM16:
        return 2;
    case kFormatPCM24:
        return 3;
    case kFormatPCM32:
    case kFormatPCMFloat:
        return 4;
    default:
        return 0;
    }
}

Result audiokit::detail::ParseRawLayout(size_t size, SoundFormat format, int channels, int rate, SubSoundLayout& layout)
{
    return PCMLayout(0, size, format, channels, rate, layout);
}

// The type is set before the parser runs, so a damaged WAV file still reports kSoundTypeWav along
// with its error. A suggested type matters just for banks: without the bank's magic the call fails
// and leaves type as it was.
Result audiokit::detail::ParseSoundBytes(const uint8_t* data, size_t size, SoundType suggested, SoundType& type,
                                         KitVector<SubSoundLayout>& layouts)
{
    layouts.clear();
    if (size >= 4 && std::memcmp(data, kSoundBankMagic, 4) == 0)
    {
        type = kSoundTypeBank;
        return ParseBank(data, size, layouts);
    }
    if (suggested == kSoundTypeBank)
        return kErrFormat;
    SubSoundLayout layout;
    Result result = kErrFormat;
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0)
    {
        type = kSoundTypeWav;
        result = ParseWav(data, size, layout);
    }
    else if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
    {
        type = kSoundTypeOggVorbis;
        result = VorbisLayout(data, 0, size, layout);
    }
    else
    {
        // MPEG and tracker music are known but not decoded.
        type = LooksLikeMPEG(data, size)      ? kSoundTypeMPEG
               : LooksLikeTracker(data, size) ? kSoundTypeIT
                                              : kSoundTypeUnknown;
        return kErrFormat;
    }
    if (result == kOk)
        layouts.push_back(layout);
    return result;
}

audiokit::detail::BlockDecoder::~BlockDecoder()
{
    Close();
}

void audiokit::detail::BlockDecoder::Close()
{
    if (m_Vorbis)
    {
        // ov_clear frees what the library holds inside the struct but not the struct itself, hence
        // the Delete after it. The null pointer makes a second Close do nothing.
        ov_clear(m_Vorbis);
        Delete(m_Vorbis);
        m_Vorbis = nullptr;
    }
}

// The layout's offset and size must lie within bytes, which the parsers above ensure; PCM is
// accepted here on its format alone. A decoder can be opened again, as the old stream is closed
// first.
Result audiokit::detail::BlockDecoder::Open(const SubSoundLayout& layout, const uint8_t* bytes)
{
    Close();
    m_Layout = layout;
    m_Bytes = bytes;
    m_Position = 0;
    if (layout.format != kFormatVorbis)
        return BytesPerSample(layout.format) != 0 ? kOk : kErrFormat;
    m_Vorbis = New<OggVorbis_File>();
    if (!m_Vorbis)
        return kErrMemory;
    // Has to be reset before the open call, which already reads through the callbacks.
    m_VorbisCursor = 0;
    // The null entry is the close callback: the bytes belong to the caller, so there is nothing to
    // close. The library keeps the this pointer passed below as its source, so an open Vorbis
    // decoder must stay at its address.
    const ov_callbacks callbacks = {&VorbisMemoryAccess::Read, &VorbisMemoryAccess::Seek, nullptr,
                                    &VorbisMemoryAccess::Tell};
    // On failure the library has already cleared the struct, so only its memory is left to free.
    if (ov_open_callbacks(this, m_Vorbis, nullptr, 0, callbacks) != 0)
    {
        Delete(m_Vorbis);
        m_Vorbis = nullptr;
        return kErrFormat;
    }
    const vorbis_info* info = ov_info(m_Vorbis, -1);
    const ogg_int64_t total = ov_pcm_total(m_Vorbis, -1);
    // One logical stream of one shape: chained streams that change shape are refused.
    if (!info || !ValidPCMShape(info->channels, int(info->rate)) || total < 0 || ov_streams(m_Vorbis) != 1 ||
        uint64_t(total) * uint64_t(info->channels) > kMaxDecodedSamples ||
        (layout.channels != 0 && (info->channels != layout.channels || info->rate != layout.rate)))
    {
        Close();
        return kErrFormat;
    }
    // The stream's own values replace the zeros that a probing caller passed in.
    m_Layout.channels = info->channels;
    m_Layout.rate = int(info->rate);
    m_Layout.frames = uint64_t(total);
    return kOk;
}

// Returns the frames written, which may be fewer than asked, so callers loop until they get 0. The
// buffer needs room for frames times channels floats.
unsigned audiokit::detail::BlockDecoder::Read(float* out, unsigned frames)
{
    frames = std::min(frames, kMaxDecodeBlockFrames);
    if (m_Position >= m_Layout.frames)
        return 0;
    frames = unsigned(std::min<uint64_t>(frames, m_Layout.frames - m_Position));
    const int channels = m_Layout.channels;
    if (!m_Vorbis)
    {
        const int bytes = BytesPerSample(m_Layout.format);
        const uint8_t* source = m_Bytes + m_Layout.offset + m_Position * uint64_t(channels) * uint64_t(bytes);
        const size_t samples = size_t(frames) * size_t(channels);
        for (size_t i = 0; i < samples; ++i, source += bytes)
        {
            switch (m_Layout.format)
            {
            case kFormatPCM8:
                // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 about
                // 0.992.
                out[i] = (float(source[0]) - 128.0f) / 128.0f;
                break;
            case kFormatPCM16:
                out[i] = float(int16_t(source[0] | source[1] << 8)) / 32768.0f;
                break;
            case kFormatPCM24:
                // The three bytes go into the top of a 32-bit value so that the sample's sign bit
                // becomes the int's. FF FF FF turns into -256, which divided by 2^31 is the
                // smallest negative 24-bit step.
                out[i] =
                    float(int32_t(uint32_t(source[0]) << 8 | uint32_t(source[1]) << 16 | uint32_t(source[2]) << 24)) /
                    2147483648.0f;
                break;
            case kFormatPCM32:
                out[i] = float(int32_t(ReadLE32(source))) / 2147483648.0f;
                break;
            default:
            {
                // Just kFormatPCMFloat gets here, since Open refuses formats without a sample
                // size. The bits are taken over unchanged, so values outside -1 to 1 stay as they
                // are.
                const uint32_t bits = ReadLE32(source);
                float value;
                std::memcpy(&value, &bits, 4);
                out[i] = value;
            }
            }
        }
        m_Position += frames;
        return frames;
    }
    unsigned done = 0;
    while (done < frames)
    {
        float** planes = nullptr;
        int section = 0;
        // One call may give fewer frames than asked, hence the loop. Samples come as one array per
        // channel and are interleaved below: in stereo, frame 3 of channel 1 goes to index 7.
        const long got = ov_read_float(m_Vorbis, &planes, int(frames - done), &section);
        // Zero is the end of the stream and a negative value an error; both end the block with
        // what has been decoded so far.
        if (got <= 0)
            break;
        for (long f = 0; f < got; ++f)
            for (int c = 0; c < channels; ++c)
                out[(done + unsigned(f)) * unsigned(channels) + unsigned(c)] = planes[c][f];
        done += unsigned(got);
    }
    // Advances by what was really decoded, so the position stays in step with the stream after a
    // short read.
    m_Position += done;
    return done;
}

bool audiokit::detail::BlockDecoder::Seek(uint64_t frame)
{
    // The frame just past the last one is a valid target, after which Read returns 0. PCM needs
    // nothing but the new position, as Read works out the address from it. A failed seek leaves
    // the position unchanged.
    if (frame > m_Layout.frames)
        return false;
    if (m_Vorbis && ov_pcm_seek(m_Vorbis, ogg_int64_t(frame)) != 0)
        return false;
    m_Position = frame;
    return true;
}

// Reports in frames what was really decoded, which for a Vorbis stream that breaks off is less
// than the layout says, still with kOk. If Open fails, out and frames are left untouched.
Result audiokit::detail::DecodeAll(const SubSoundLayout& layout, const uint8_t* bytes,
                                   KitVector<float, kMemorySampleData>& out, uint64_t& frames)
{
    BlockDecoder decoder;
    if (const Result result = decoder.Open(layout, bytes); result != kOk)
        return result;
    const SubSoundLayout& shape = decoder.Layout();
    // Grown as frames come, not sized by the count a stream claims: a few bytes may claim millions.
    out.clear();
    out.reserve(size_t(std::min<uint64_t>(shape.frames, kMaxDecodeBlockFrames)) * size_t(shape.channels));
    // Sized for the 8 channels that ValidPCMShape allows at most, so a full block fits for every
    // shape that Open accepts.
    float block[kMaxDecodeBlockFrames * 8];
    uint64_t done = 0;
    while (done < shape.frames)
    {
        const unsigned got = decoder.Read(block, kMaxDecodeBlockFrames);
        if (got == 0)
            break;
        out.insert(out.end(), block, block + size_t(got) * size_t(shape.channels));
        done += got;
    }
    frames = done;
    return kOk;
}
