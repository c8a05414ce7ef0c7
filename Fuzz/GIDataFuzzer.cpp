// The GI module's readers of a scene's GI data files: the input as one file, read through the page-cached
// stream by every tag's reader in turn (the kit containers with all their blocks and with the masks the runtime
// uses, visibility data, the chunked texture, the chart map and the probe positions).

#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIBlockReaders.h"
#include "Runtime/GI/Enlighten/ProbeSetPositions.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"
#include "Runtime/GI/Enlighten/VantoGeoStream.h"
#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/RGBXTexture.h"

// Writes the input to a scratch file once, then has one reader after another parse that file from
// its start. WithStream gives each reader an accessor and stream of its own, so no read position
// carries over between them. Apart from the visibility data, which is only read and freed, what a
// reader produced is then read back, so that a length or pointer that disagrees with the real
// storage can show up in a memory-checked run. Those reads end in s_Sink.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    InstallGIKitHooks();
    return 0;
}

namespace
{
// Volatile, so the compiler must perform the stores and cannot drop the reads that feed them. The
// value itself is not used.
volatile uint32_t s_Sink;

// Reads every byte the blocks claim to hold. A block with null data or a length of zero or less
// contributes nothing, and the unsigned sum may wrap without harm.
void Touch(const gikit::DataBlock* blocks, int count)
{
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i)
    {
        for (int32_t b = 0; b < blocks[i].length && blocks[i].data != nullptr; ++b)
            sum += static_cast<const uint8_t*>(blocks[i].data)[b];
    }
    s_Sink = sum;
}

// A stream of its own over the file for each reader, as each loader opens the file anew.
template <typename Read> void WithStream(const std::string& path, Read read)
{
    // Declared before the stream, so it is destroyed after it. The stream is valid only during the
    // callback, and a file that does not open skips the reader silently.
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kFileModeRead))
        return;
    VantoGeoStream stream(accessor);
    read(stream);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzScratchPath("gi_data.bin");
    if (!WriteWholeFile(path, data, size))
        return 0;
    // All bits, bit 2 alone, and none. Only the three readers in this loop take a mask, so the
    // others run once, after it.
    for (uint32_t mask : {0xFFFFFFFFu, 4u, 0u})
    {
        WithStream(path,
                   [mask](VantoGeoStream& stream)
                   {
                       gikit::InputWorkspace* record = ReadInputWorkspace(stream, mask);
                       if (record != nullptr)
                           Touch(record->blocks, gikit::InputWorkspace::kBlockCount);
                       // Outside the null check, so a refused file passes null here as well.
                       gikit::FreeInputWorkspace(record);
                   });
        WithStream(path,
                   [mask](VantoGeoStream& stream)
                   {
                       gikit::RadSystemCore* record = ReadRadSystemCore(stream, mask);
                       if (record != nullptr)
                           Touch(record->blocks, gikit::RadSystemCore::kBlockCount);
                       gikit::FreeRadSystemCore(record);
                   });
        WithStream(path,
                   [mask](VantoGeoStream& stream)
                   {
                       gikit::RadProbeSetCore* record = ReadRadProbeSetCore(stream, mask);
                       if (record != nullptr)
                           Touch(record->blocks, gikit::RadProbeSetCore::kBlockCount);
                       gikit::FreeRadProbeSetCore(record);
                   });
    }
    WithStream(path,
               [](VantoGeoStream& stream)
               {
                   gikit::ClusterAlbedoWorkspaceMaterialData* record = ReadClusterAlbedoWorkspaceMaterialData(stream);
                   if (record != nullptr)
                       Touch(record->blocks, gikit::ClusterAlbedoWorkspaceMaterialData::kBlockCount);
                   gikit::FreeClusterAlbedoWorkspaceMaterialData(record);
               });
    WithStream(path, [](VantoGeoStream& stream) { gikit::Free(ReadVisibilityData(stream)); });
    WithStream(path,
               [](VantoGeoStream& stream)
               {
                   gikit::GeoRGBXTexture texture;
                   if (texture.Load(stream) && texture.GetTexels() != nullptr)
                   {
                       // Widened before multiplying, so large dimensions do not overflow int. A 16
                       // by 8 texture gives 512 bytes, and reading index 511 shows that the
                       // storage reaches its full size.
                       const size_t bytes =
                           static_cast<size_t>(texture.GetWidth()) * static_cast<size_t>(texture.GetHeight()) * 4;
                       s_Sink = texture.GetTexels()[bytes - 1];
                   }
               });
    WithStream(path,
               [](VantoGeoStream& stream)
               {
                   EcmMap map;
                   if (map.Read(stream) && map.data != nullptr)
                       s_Sink = static_cast<uint32_t>(
                           map.data[static_cast<size_t>(map.width) * static_cast<size_t>(map.height) - 1]);
                   // Runs whether or not Read succeeded.
                   map.FreeData();
               });
    WithStream(path,
               [](VantoGeoStream& stream)
               {
                   ProbeSetPositions positions;
                   // The empty check comes first because back() needs an element.
                   if (positions.Read(stream) && !positions.GetPositions().empty())
                       s_Sink = positions.GetPositions().back().bytes[15];
               });
    return 0;
}
