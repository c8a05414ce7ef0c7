/*
 * Serialises entries into one container: a fixed header, a table of entries, then the data blocks
 * in the same order, so that table offsets can be worked out before any data is written.
 */
#include "Shims/AudioKit/SoundBank.h"

#include <cstring>

namespace
{
// Writes the lowest byte first whatever the host's byte order: 480 in four bytes becomes E0 01 00
// 00.
void AppendSoundBankWord(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
} // namespace

std::vector<uint8_t> audiokit::WriteSoundBank(const std::vector<SoundBankEntry>& entries)
{
    std::vector<uint8_t> out(kSoundBankMagic, kSoundBankMagic + 4);
    AppendSoundBankWord(out, kSoundBankVersion, 4);
    AppendSoundBankWord(out, entries.size(), 4);
    // The first block follows the table: three entries give 12 + 3 * 32 = 108. With 960 bytes
    // each, the next ones start at 1068 and 2028.
    uint64_t offset = kSoundBankHeaderSize + kSoundBankEntrySize * entries.size();
    for (const SoundBankEntry& entry : entries)
    {
        AppendSoundBankWord(out, entry.format, 4);
        AppendSoundBankWord(out, entry.channels, 4);
        AppendSoundBankWord(out, entry.rate, 4);
        AppendSoundBankWord(out, entry.frames, 4);
        AppendSoundBankWord(out, offset, 8);
        AppendSoundBankWord(out, entry.bytes.size(), 8);
        offset += entry.bytes.size();
    }
    for (const SoundBankEntry& entry : entries)
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    return out;
}
