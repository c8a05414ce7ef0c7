#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The kit's sound container: a versioned header listing sub-sounds, then their bytes. All numbers
// little-endian.
//   "VSND", uint32 version (1), uint32 count,
//   count x { uint32 format (SoundFormat: PCM16, PCM float or Vorbis), uint32 channels, uint32 rate,
//             uint32 frames, uint64 offset (from the container's first byte), uint64 size }
// PCM data is interleaved; a Vorbis entry holds a whole Ogg Vorbis stream. A bare RIFF/WAVE or Ogg
// stream opens as a container of one sub-sound.
namespace audiokit
{
inline constexpr char kSoundBankMagic[4] = {'V', 'S', 'N', 'D'};
inline constexpr uint32_t kSoundBankVersion = 1;
inline constexpr uint32_t kSoundBankMaxSubSounds = 4096;
inline constexpr size_t kSoundBankHeaderSize = 12;
inline constexpr size_t kSoundBankEntrySize = 32;

struct SoundBankEntry
{
    uint32_t format;
    uint32_t channels;
    uint32_t rate;
    uint32_t frames;
    std::vector<uint8_t> bytes;
};

// The container's bytes for the entries, in order.
std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankEntry>& entries);
} // namespace audiokit
