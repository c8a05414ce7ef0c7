/*
 * Builds GI data files from short descriptions, with patterned bytes in place of real lighting
 * data. WriteGISystemFile and WriteGIProbeSetFile append one file's bytes to the caller's array
 * according to the tag. The two folder functions loop over the selected tags, fill a new temporary
 * array for each file and pass it to WriteFile, which derives the path from the hash and the tag.
 * Numbers are copied as they lie in memory, so the output is little-endian when the host is.
 */
#include "Tools/Serialize/GIDataWriter.h"

#include <cstring>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Shims/GIKit/RGBXTexture.h"
#include "Shims/GIKit/Records.h"

namespace
{
// Appends the value's own bytes, so T must be trivially copyable. Callers name T explicitly
// because it fixes the stored width: Put<uint16_t> adds two bytes whatever the argument's type.
template <typename T> void Put(dynamic_array<uint8_t>& out, T value)
{
    // The old size is the write offset, so it is read before the resize; data() is read after it,
    // since growing may move the buffer.
    const size_t at = out.size();
    out.resize_uninitialized(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

void PutBytes(dynamic_array<uint8_t>& out, const void* bytes, size_t count)
{
    const size_t at = out.size();
    out.resize_uninitialized(at + count);
    // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
    if (count != 0)
        std::memcpy(out.data() + at, bytes, count);
}

// Byte i is seed + 7 * i, modulo 256: seed 0x55 gives 0x55, 0x5C, 0x63. As 7 is odd, the sequence
// repeats only after 256 bytes.
void PutPattern(dynamic_array<uint8_t>& out, size_t count, uint8_t seed)
{
    for (size_t i = 0; i < count; ++i)
        Put<uint8_t>(out, static_cast<uint8_t>(seed + i * 7));
}

// Magic, version, the leading part (the identifier first, then `extra` and zeros), then the blocks.
void PutKitRecord(dynamic_array<uint8_t>& out, uint32_t version, const Hash128& guid, size_t leadingBytes,
                  const int32_t* extra, int extraCount, int blockCount, uint16_t platform, int32_t blockBytes)
{
    Put<uint32_t>(out, gikit::kDataMagic);
    Put<uint32_t>(out, version);
    PutBytes(out, guid.bytes, 16);
    for (int i = 0; i < extraCount; ++i)
        Put<int32_t>(out, extra[i]);
    // Zeros fill what the identifier (16 bytes) and the extras leave of the leading part; with two
    // extras they start at byte 24. When leadingBytes is not larger than that start, nothing is
    // added and nothing is cut.
    for (size_t i = 16 + static_cast<size_t>(extraCount) * 4; i < leadingBytes; ++i)
        Put<uint8_t>(out, 0);
    for (int block = 0; block < blockCount; ++block)
    {
        // Each block has an 8-byte header: its index counted from 1, the platform and the payload
        // size.
        Put<uint16_t>(out, static_cast<uint16_t>(block + 1));
        Put<uint16_t>(out, platform);
        Put<int32_t>(out, blockBytes);
        // A negative size stays in the header as given but adds no payload. Seeds are 1, 17, 33
        // and so on, which differ for the first 16 blocks.
        PutPattern(out, static_cast<size_t>(blockBytes > 0 ? blockBytes : 0), static_cast<uint8_t>(block * 16 + 1));
    }
}

void PutChunkHeader(dynamic_array<uint8_t>& out, uint32_t id, uint32_t length)
{
    Put<uint32_t>(out, id);
    Put<uint32_t>(out, length);
}

// Writes nested chunks: an outer one holding a type id, a version chunk and a body chunk with the
// texels. Lengths come before their contents, so they are worked out first.
void PutTexture(dynamic_array<uint8_t>& out, int32_t width, int32_t height)
{
    const uint32_t texels = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    const uint32_t versionChunk = 8 + 4;
    const uint32_t bodyChunk = 8 + 16 + texels;
    // A chunk's length leaves out its own 8-byte header, while the inner chunks count in full. For
    // 4 x 4 texels: 64 texel bytes, a body chunk of 88, a version chunk of 12, so 4 + 12 + 88 =
    // 104 here and 112 bytes in all.
    PutChunkHeader(out, gikit::MakeChunkId('F', 'O', 'R', 'M'), 4 + versionChunk + bodyChunk);
    Put<uint32_t>(out, gikit::MakeChunkId('R', 'T', 'E', 'X'));
    PutChunkHeader(out, gikit::MakeChunkId('V', 'E', 'R', 'S'), 4);
    Put<uint32_t>(out, 1);
    PutChunkHeader(out, gikit::MakeChunkId('B', 'O', 'D', 'Y'), 16 + texels);
    Put<int32_t>(out, width);
    Put<int32_t>(out, height);
    Put<uint32_t>(out, 0);
    Put<uint32_t>(out, 0);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            // Coordinates are cut to a byte, so the values repeat every 256 texels in either
            // direction.
            const uint8_t texel[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0x80, 0};
            PutBytes(out, texel, 4);
        }
    }
}

bool WriteFile(const EngineString& folder, const Hash128& hash, GIFileTag tag, const dynamic_array<uint8_t>& bytes)
{
    const EngineString path = AppendPathName(folder, GetGIFileRelativePath(hash, GetGIFileExtension(tag, -1)));
    // The parent folder has to exist before the file can be written; if creating it fails, the
    // write is not tried.
    return CreateDirectoryRecursive(DeleteLastPathNameComponent(path)) &&
           WriteBytesToFile(bytes.data(), bytes.size(), path);
}
} // namespace

void WriteGISystemFile(GIFileTag tag, const GISystemFilesRecord& system, dynamic_array<uint8_t>& out)
{
    switch (tag)
    {
    case kGIInputWorkspace:
        PutKitRecord(out, gikit::InputWorkspace::kVersion, system.guid, 16, nullptr, 0,
                     gikit::InputWorkspace::kBlockCount, system.platform, system.blockBytes);
        break;
    case kGIVisibilityData:
        Put<int32_t>(out, system.visibilityBytes);
        PutPattern(out, static_cast<size_t>(system.visibilityBytes > 0 ? system.visibilityBytes : 0), 0x55);
        break;
    case kGIRadSystemCore:
    {
        // These become the extras of the record, right after the identifier, in bytes 16 to 23 of
        // the leading part.
        const int32_t size[2] = {system.outputWidth, system.outputHeight};
        PutKitRecord(out, gikit::RadSystemCore::kVersion, system.guid, gikit::RadSystemCore::kLeadingBytes, size, 2,
                     gikit::RadSystemCore::kBlockCount, system.platform, system.blockBytes);
        break;
    }
    case kGIMaterialData:
        PutKitRecord(out, gikit::ClusterAlbedoWorkspaceMaterialData::kVersion, system.guid, 16, nullptr, 0,
                     gikit::ClusterAlbedoWorkspaceMaterialData::kBlockCount, system.platform, system.blockBytes);
        break;
    case kGIRGBXTexture:
        PutTexture(out, system.textureWidth, system.textureHeight);
        break;
    case kGIEcmMap:
        Put<int32_t>(out, system.chartWidth);
        Put<int32_t>(out, system.chartHeight);
        // The product is taken in 64 bits so that large maps do not overflow a 32-bit int. A 4 x 4
        // map takes 8 + 16 * 4 = 72 bytes.
        for (int64_t i = 0; i < static_cast<int64_t>(system.chartWidth) * system.chartHeight; ++i)
            Put<int32_t>(out, 0);
        break;
    // Other tags append nothing and report nothing; WriteGISystemFiles passes only tags handled
    // above.
    default:
        break;
    }
}

void WriteGIProbeSetFile(GIFileTag tag, const GIProbeSetFilesRecord& probeSet, dynamic_array<uint8_t>& out)
{
    if (tag == kGIRadProbeSetCore)
    {
        PutKitRecord(out, gikit::RadProbeSetCore::kVersion, probeSet.guid, gikit::RadProbeSetCore::kLeadingBytes,
                     nullptr, 0, gikit::RadProbeSetCore::kBlockCount, probeSet.platform, probeSet.blockBytes);
    }
    else if (tag == kGIProbePositions)
    {
        Put<uint32_t>(out, probeSet.probeCount);
        for (uint32_t probe = 0; probe < probeSet.probeCount; ++probe)
        {
            // The probe's index and 12 pattern bytes make 16 bytes per probe, so four probes give
            // a file of 4 + 4 * 16 = 68 bytes.
            Put<uint32_t>(out, probe);
            PutPattern(out, 12, static_cast<uint8_t>(probe));
        }
    }
}

// Stops at the first file that fails and leaves those already written in place. A mask that
// selects no tag writes nothing and still returns true.
bool WriteGISystemFiles(const EngineString& folder, const GISystemFilesRecord& system, uint32_t tags)
{
    const GIFileTag systemTags[] = {kGIInputWorkspace, kGIVisibilityData, kGIRadSystemCore,
                                    kGIRGBXTexture,    kGIEcmMap,         kGIMaterialData};
    for (GIFileTag tag : systemTags)
    {
        if ((tags & (1u << tag)) == 0)
            continue;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteGISystemFile(tag, system, bytes);
        if (!WriteFile(folder, system.hash, tag, bytes))
            return false;
    }
    return true;
}

bool WriteGIProbeSetFiles(const EngineString& folder, const GIProbeSetFilesRecord& probeSet, uint32_t tags)
{
    for (GIFileTag tag : {kGIRadProbeSetCore, kGIProbePositions})
    {
        if ((tags & (1u << tag)) == 0)
            continue;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteGIProbeSetFile(tag, probeSet, bytes);
        if (!WriteFile(folder, probeSet.hash, tag, bytes))
            return false;
    }
    return true;
}
