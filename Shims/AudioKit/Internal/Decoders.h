#pragma once

// Readers of sound bytes: the kit's container, RIFF/WAVE and Ogg Vorbis, and the block decoder
// that turns one sub-sound's bytes into float frames. Readers check every size and count against
// the bytes before using it and fail whole (kErrFormat).
#include <cstddef>
#include <cstdint>

#include "Shims/AudioKit/Internal/Memory.h"
#include "Shims/AudioKit/Types.h"

struct OggVorbis_File;

namespace audiokit::detail
{
// Decoded sounds are capped (frames x channels floats), and so is every decoded block.
inline constexpr uint64_t kMaxDecodedSamples = uint64_t(1) << 26;
inline constexpr unsigned kMaxDecodeBlockFrames = 4096;

struct SubSoundLayout
{
    SoundFormat format = kFormatNone;
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0;
    size_t offset = 0; // of the sub-sound's bytes within the parsed block
    size_t size = 0;
};

// `type` gets the container's kind; `containerHasData` is true for a bare stream, whose parent sound
// plays as well as its one sub-sound. A suggested kSoundTypeBank accepts only the kit's container.
Result ParseSoundBytes(const uint8_t* data, size_t size, SoundType suggested, SoundType& type,
                       KitVector<SubSoundLayout>& layouts);
Result ParseRawLayout(size_t size, SoundFormat format, int channels, int rate, SubSoundLayout& layout);

int BytesPerSample(SoundFormat format);

// Sequential decoding of one sub-sound, with seeking; PCM is converted, Vorbis decoded.
class BlockDecoder
{
public:
    BlockDecoder() = default;
    BlockDecoder(const BlockDecoder&) = delete;
    BlockDecoder& operator=(const BlockDecoder&) = delete;
    ~BlockDecoder();

    Result Open(const SubSoundLayout& layout, const uint8_t* bytes);
    // `bytes` is the block the layout's offset counts from.
    // Up to `frames` (capped at kMaxDecodeBlockFrames) interleaved frames; 0 at the end or on a
    // decoding error.
    unsigned Read(float* out, unsigned frames);
    bool Seek(uint64_t frame);
    uint64_t Position() const { return m_Position; }
    // The layout given to Open, with a Vorbis stream's shape and length filled in.
    const SubSoundLayout& Layout() const { return m_Layout; }

private:
    void Close();

    SubSoundLayout m_Layout;
    const uint8_t* m_Bytes = nullptr;
    uint64_t m_Position = 0;
    OggVorbis_File* m_Vorbis = nullptr;
    size_t m_VorbisCursor = 0;
    friend struct VorbisMemoryAccess;
};

// Decodes a whole sub-sound. A stream that decodes to fewer frames than it announced keeps what
// it gave (`frames`).
Result DecodeAll(const SubSoundLayout& layout, const uint8_t* bytes, KitVector<float, kMemorySampleData>& out,
                 uint64_t& frames);
} // namespace audiokit::detail
