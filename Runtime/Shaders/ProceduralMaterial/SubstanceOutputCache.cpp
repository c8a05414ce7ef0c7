/*
 * Keeps generated textures on disk so that a later run can load them instead of computing them.
 * Each context has an entry folder named from its hash, with one LZ4 file per output and an info
 * record listing the valid files. Read fills the system's generated-output map from those files,
 * and Write saves that map back. Both drop files that fail from disk and from the list, and delete
 * the folder once the list is empty. EncodeFile and DecodeFile must agree on the header byte for
 * byte.
 */
#include "Runtime/Shaders/ProceduralMaterial/SubstanceOutputCache.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Interfaces/ICacheEntries.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Files/Archive/Lz4Compression.h"
#include "Runtime/Files/CacheInfoFiles.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Platform/ShellPaths.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralMaterialData.h"
#include "Runtime/Shaders/ProceduralMaterial/SubstanceSystem.h"

namespace SubstanceOutputCache
{
namespace
{
// LZ4 expands at most this much: a larger stated size is damage, and no memory is taken for it.
constexpr uint64_t kMaxExpansion = 255;

// Assembles the word lowest byte first, whatever the processor's byte order: bytes 1, 2, 0, 0 give
// 513. PutWord is its inverse.
uint32_t ReadWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool IsCachedBehavior(int32_t behavior)
{
    return behavior == ProceduralLoading::kCache || behavior == ProceduralLoading::kDoNothingAndCache;
}

std::string CacheFilePath(const std::string& folder, uint32_t packageIdentifier)
{
    // The name uses the package identifier, which relinking leaves alone, and not the current one:
    // identifier 42 gives "42.cache".
    return folder + "/" + Format("%u.cache", packageIdentifier).c_str();
}

// The entry folder of the context's hash, created when missing; empty when it cannot be made. It lives in the
// download cache when that module runs, else in the system's own folder.
std::string EntryFolder(SubstanceSystem& system, const ProceduralMaterialData& context)
{
    const std::string name = EntryFolderName(context.hash);
    std::string folder = system.GetCacheFolder() + "/" + name;
    if (ICacheEntries* entries = GetICacheEntries())
        folder = entries->GetEntryFolder(EngineString(name.c_str())).c_str();
    return !folder.empty() && CreateDirectoryRecursive(EngineString(folder.c_str())) ? folder : std::string();
}

void RemovePath(std::vector<std::string>& list, const std::string& path)
{
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

bool ReadCacheFile(const std::string& path, GeneratedTexture& texture)
{
    const EngineString name(path.c_str());
    const uint64_t length = GetFileLength(name);
    // The length is bounded before the buffer is allocated, so an oversized file costs no memory.
    if (length < kHeaderSize || length > kHeaderSize + Lz4Compressor::kMaxBlockSize)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    return ReadFromFile(name, bytes.data(), 0, length) && DecodeFile(bytes.data(), bytes.size(), texture);
}

// The data size of the record's pixels in the output's texture format, with its mip chain.
uint64_t ExpectedPixelBytes(const GeneratedTexture& texture, int32_t format)
{
    // A mip count of 0 stands for the full chain down to the smallest level.
    const int mips = texture.mipCount != 0 ? texture.mipCount : CalculateMipMapCount(texture.width, texture.height, 1);
    uint64_t size = 0;
    // Each side is clamped to 1 once it shifts to nothing: an 8x2 image has levels 8x2, 4x1, 2x1
    // and 1x1.
    for (int level = 0; level < mips; ++level)
        size += CalculateImageSize(std::max(texture.width >> level, 1), std::max(texture.height >> level, 1), format);
    return size;
}

bool WriteCacheFile(const std::string& path, const ProceduralTextureOutput& output, const GeneratedTexture& texture)
{
    const EngineString name(path.c_str());
    // Returning true without writing keeps the file in the caller's list. In other upload states
    // an existing file is written again.
    if (IsFileCreated(name) && (output.uploadState == ProceduralTextureOutput::kBakedUploaded ||
                                output.uploadState == ProceduralTextureOutput::kGeneratedUploaded))
        return true;
    const uint64_t pixelBytes = ExpectedPixelBytes(texture, output.formatToGenerate);
    // Never more than the kit delivered.
    if (pixelBytes == 0 || pixelBytes > texture.byteCount || texture.pixels == nullptr)
        return false;
    std::vector<uint8_t> file;
    if (!EncodeFile(texture, static_cast<uint32_t>(pixelBytes), file))
        return false;
    // Room is requested for the compressed size, header included, before the write. Without the
    // cache module there is no such limit.
    if (ICacheEntries* entries = GetICacheEntries(); entries != nullptr && !entries->MakeRoom(file.size()))
        return false;
    if (!WriteBytesToFile(file.data(), file.size(), name))
    {
        ErrorString("Error while writing compressed cache data");
        return false;
    }
    // Regenerable data: kept out of the device's backups.
    (void)SetExcludedFromBackup(path.c_str(), true);
    return true;
}
} // namespace

std::string EntryFolderName(const Hash128& hash)
{
    std::string name;
    // The bytes are joined as decimal numbers without separators: 10, 0, 255 contribute "100255".
    // Changing this would orphan the folders already on disk.
    for (const uint8_t byte : hash.bytes)
        name += std::to_string(byte);
    return name;
}

bool DecodeFile(const uint8_t* bytes, size_t size, GeneratedTexture& texture)
{
    // The size test comes first, because ReadWord would otherwise read past a short buffer.
    if (size < kHeaderSize || ReadWord(bytes) != kMagic)
        return false;
    const uint32_t compressed = ReadWord(bytes + 12);
    const uint32_t uncompressed = ReadWord(bytes + 16);
    // The file must be exactly header plus payload. The expansion test multiplies in 64 bits so
    // that it cannot wrap: 100 compressed bytes may claim at most 25500.
    if (compressed == 0 || uncompressed == 0 || size != uint64_t(compressed) + kHeaderSize ||
        uncompressed > uint64_t(compressed) * kMaxExpansion || uncompressed > Lz4Compressor::kMaxBlockSize)
        return false;
    auto* pixels = static_cast<uint8_t*>(SubstanceSystem::OnMalloc(uncompressed, 16));
    if (pixels == nullptr)
        return false;
    uint64_t sourceSize = compressed;
    // Goes in as the capacity of the buffer and comes back as the bytes written; anything but the
    // stated size counts as damage.
    uint64_t produced = uncompressed;
    Lz4Decompressor decompressor;
    if (!decompressor.DecompressBlock(bytes + kHeaderSize, sourceSize, pixels, produced) || produced != uncompressed)
    {
        VANTO_FREE(kMemSubstance, pixels);
        return false;
    }
    // The caller's record is touched only after decoding succeeded, so a failed read leaves its
    // old pixels in place.
    FreeGeneratedPixels(texture);
    texture.pixels = pixels;
    texture.width = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
    texture.height = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
    texture.kitFormat = bytes[8];
    texture.mipCount = bytes[10];
    texture.byteCount = uncompressed;
    return true;
}

bool EncodeFile(const GeneratedTexture& texture, uint32_t pixelBytes, std::vector<uint8_t>& file)
{
    Lz4Compressor compressor;
    // The worst-case size serves as the working buffer's length; 0 means the compressor cannot
    // take this input.
    const uint64_t bound = compressor.MaxOutputSize(pixelBytes);
    std::vector<uint8_t> compressed;
    if (bound == 0 || bound > Lz4Compressor::kMaxBlockSize)
    {
        ErrorString(Format("Could not allocate %d bytes for cache data compression", static_cast<int>(bound)).c_str());
        return false;
    }
    compressed.resize(static_cast<size_t>(bound));
    uint64_t compressedSize = bound;
    if (!compressor.CompressBlock(texture.pixels, pixelBytes, compressed.data(), compressedSize, 0))
    {
        ErrorString("LZ4 compression failure during cache data compression");
        return false;
    }
    file.clear();
    // The header is 20 bytes: magic, width and height as two bytes each, the kit format at 8, the
    // mip count at 10, zeros at 9 and 11, then the compressed size at 12 and the pixel size at 16.
    // kHeaderSize and the offsets in DecodeFile have to follow any change.
    PutWord(file, kMagic);
    file.push_back(static_cast<uint8_t>(texture.width));
    file.push_back(static_cast<uint8_t>(texture.width >> 8));
    file.push_back(static_cast<uint8_t>(texture.height));
    file.push_back(static_cast<uint8_t>(texture.height >> 8));
    file.push_back(texture.kitFormat);
    file.push_back(0);
    file.push_back(texture.mipCount);
    file.push_back(0);
    PutWord(file, static_cast<uint32_t>(compressedSize));
    PutWord(file, pixelBytes);
    // Appends the bytes actually produced, not the whole worst-case buffer.
    file.insert(file.end(), compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(compressedSize));
    return true;
}

std::vector<std::string> ReadEntryInfo(const std::string& folder)
{
    int64_t time = 0;
    std::vector<EngineString> names;
    std::vector<std::string> files;
    // An unreadable record gives an empty list, which Read treats as a miss and Write as a new
    // entry.
    if (ReadCacheEntryInfo(EngineString(folder.c_str()), time, &names))
        for (const EngineString& name : names)
            files.emplace_back(name.c_str());
    return files;
}

bool WriteEntryInfo(const std::string& folder, const std::vector<std::string>& files)
{
    std::vector<EngineString> names;
    names.reserve(files.size());
    for (const std::string& file : files)
        names.emplace_back(file.c_str());
    return WriteCacheEntryInfo(EngineString(folder.c_str()), names, static_cast<int64_t>(std::time(nullptr))) != 0;
}

// Returns true when every output that has a texture was loaded. On a partial hit it returns false,
// yet `produced` names the outputs that were found and their pixels are in the map.
bool Read(SubstanceSystem& system, ProceduralMaterialData& context, std::set<uint32_t>& produced)
{
    if (!IsCachedBehavior(context.loadingBehavior) || (context.flags & ProceduralFlags::kCacheStale) != 0)
        return false;
    const std::string folder = EntryFolder(system, context);
    if (folder.empty())
        return false;
    std::vector<std::string> list = ReadEntryInfo(folder);
    if (list.empty())
        return false;
    bool result = true;
    std::map<int32_t, GeneratedTexture> read;
    for (const ProceduralTextureOutput& output : context.outputs)
    {
        if (output.textureInstanceID == 0)
            continue;
        const std::string path = CacheFilePath(folder, output.PackageIdentifier());
        GeneratedTexture texture;
        if (ReadCacheFile(path, texture))
        {
            produced.insert(output.PackageIdentifier());
            // If two outputs share a texture, the later one wins and the earlier pixels are freed
            // first.
            FreeGeneratedPixels(read[output.textureInstanceID]);
            read[output.textureInstanceID] = texture;
        }
        else
        {
            // One bad file does not stop the loop; the remaining outputs are still loaded.
            DeleteFileOrDirectory(EngineString(path.c_str()));
            RemovePath(list, path);
            result = false;
        }
    }
    std::map<int32_t, GeneratedTexture>& generated = system.GetGeneratedOutputs();
    // The records hold raw pixel pointers, so the old ones are freed before the map is replaced,
    // even when nothing was read.
    for (auto& [texture, record] : generated)
        FreeGeneratedPixels(record);
    generated = std::move(read);
    if (list.empty())
    {
        DeleteFileOrDirectory(EngineString(folder.c_str()));
        return false;
    }
    // The entry is touched only after its shortened list has been saved.
    if (WriteEntryInfo(folder, list))
        if (ICacheEntries* entries = GetICacheEntries())
            entries->TouchEntry(EngineString(folder.c_str()), static_cast<int64_t>(std::time(nullptr)));
    return result;
}

void Write(SubstanceSystem& system, ProceduralMaterialData& context)
{
    // After a successful write, kCacheWritten makes further calls return here until the flag is
    // cleared.
    if (!IsCachedBehavior(context.loadingBehavior) ||
        (context.flags & (ProceduralFlags::kCacheWritten | ProceduralFlags::kCacheStale)) != 0)
        return;
    const std::string folder = EntryFolder(system, context);
    if (folder.empty())
        return;
    std::vector<std::string> list = ReadEntryInfo(folder);
    for (const auto& [generatedID, texture] : system.GetGeneratedOutputs())
    {
        // A plain copy, because a C++17 lambda cannot capture a structured binding.
        const int32_t textureID = generatedID;
        const auto output =
            std::find_if(context.outputs.begin(), context.outputs.end(),
                         [&](const ProceduralTextureOutput& o) { return o.textureInstanceID == textureID; });
        if (output == context.outputs.end())
            continue;
        const std::string path = CacheFilePath(folder, output->PackageIdentifier());
        if (WriteCacheFile(path, *output, texture))
        {
            // A file rewritten in place is already listed, and must not appear twice.
            if (std::find(list.begin(), list.end(), path) == list.end())
                list.push_back(path);
        }
        else
        {
            DeleteFileOrDirectory(EngineString(path.c_str()));
            RemovePath(list, path);
        }
    }
    if (list.empty())
    {
        DeleteFileOrDirectory(EngineString(folder.c_str()));
        return;
    }
    if (ICacheEntries* entries = GetICacheEntries())
        for (const std::string& path : list)
            entries->AddEntryFile(EngineString(path.c_str()), GetFileLength(EngineString(path.c_str())));
    // The mark is set only once the list is on disk; after a failure the next call tries again.
    if (WriteEntryInfo(folder, list))
        context.flags |= ProceduralFlags::kCacheWritten;
}
} // namespace SubstanceOutputCache
