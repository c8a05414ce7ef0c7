/*
 * Keeps one record per texture identifier, holding a retained GPU texture and its sampler
 * settings, and creates, fills and binds Metal textures through it. Records come from a paged pool
 * and are found through TextureIdMap. The upload entry points end in UploadMetalTexture, which
 * picks formats, checks the data size, makes or reuses the texture and copies each slice and
 * level; UploadTextureSubData2D alone writes into an existing texture directly. SetTextureParams
 * needs a record, so it has effect only after an upload or registration. Binding reads the record
 * and takes its sampler from a cache shared by textures with equal settings.
 */
#include "Runtime/GfxDevice/Metal/TextureMetal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "Runtime/Core/Image/ImageBlit.h"
#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

// The records take 255 * 16 = 4080 bytes, the link 8 and the two counters 2, which makes 4090; the
// 16-byte alignment pads the page to 4096. Both counters fit a byte because a page holds at most
// 255 records.
struct alignas(16) MetalTextureRecordPool::Page
{
    // Raw bytes rather than record objects, since a slot holds a live record only between Allocate
    // and Free. While a slot is free, its first byte holds the index of the next free slot, so the
    // free list takes no extra room.
    uint8_t records[kRecordsPerPage][sizeof(MetalTextureRecord)];
    Page* next;
    uint8_t firstFree; // kNoFreeRecord when the page is full
    uint8_t freeCount;
};

MetalTextureRecordPool::~MetalTextureRecordPool()
{
    static_assert(sizeof(Page) == 4096);
    for (Page* page = m_First; page != nullptr;)
    {
        // Read before the page is freed, because the link lives inside the page.
        Page* next = page->next;
        VANTO_FREE(kMemGfxDevice, page);
        page = next;
    }
}

namespace
{
// Ends a page's free list. It cannot clash with a slot, whose indices run from 0 to 254.
constexpr uint8_t kNoFreeRecord = 0xFF;

bool IsPVRTC(int textureFormat)
{
    return textureFormat >= kTexFormatPVRTC_RGB2 && textureFormat <= kTexFormatPVRTC_RGBA4;
}

// Bytes of one row of a level in the upload format (0 for PVRTC, whose rows the device does not take).
size_t UploadRowBytes(int uploadFormat, int width)
{
    // Zero goes straight on to replaceRegion as the row size, so PVRTC level sizes are checked
    // through PVRTCDeviceLevelBytes instead.
    if (IsPVRTC(uploadFormat))
        return 0;
    // A negative row size is raised to 0 first, as the cast to size_t would turn it into a huge
    // number.
    if (!IsCompressedTextureFormat(uploadFormat))
        return static_cast<size_t>(std::max(GetTextureFormatRowBytes(width, uploadFormat), 0));
    // A row of a compressed format is a row of blocks, so its size is that of an image one block
    // high. For ASTC 8x8 at width 64 that is a 64 x 8 image: 8 blocks of 16 bytes, or 128 bytes.
    const int edge = std::max(GetASTCBlockEdge(uploadFormat), GetTextureFormatBlockSize(uploadFormat));
    return static_cast<size_t>(CalculateImageSize(width, edge, uploadFormat));
}

// What the device reads of a PVRTC level, which goes without a row size: its whole grid of 8 x 4 (2 bits per
// pixel) or 4 x 4 blocks of 8 bytes, at least 2 x 2 blocks; more than the engine's size at sides that are not
// multiples of the block.
size_t PVRTCDeviceLevelBytes(int format, int width, int height)
{
    const int blockWidth = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2 ? 8 : 4;
    // At 4 bits per pixel a 10 x 10 level has 3 x 3 blocks and takes 72 bytes. A 2 x 2 level would
    // have a single block, but the minimum of two each way brings it to 4 blocks, or 32 bytes.
    const size_t across = static_cast<size_t>(std::max((width + blockWidth - 1) / blockWidth, 2));
    const size_t down = static_cast<size_t>(std::max((height + 3) / 4, 2));
    return across * down * 8;
}

// Where a texture of `kind` keeps layer k of level j: 3D textures by depth plane, the others by slice.
int TextureTypeOfKind(int kind)
{
    switch (kind)
    {
    case kMetalTexture3D:
        return kGPUTextureType3D;
    case kMetalTextureCube:
        return kGPUTextureTypeCube;
    case kMetalTexture2DArray:
        return kGPUTextureType2DArray;
    case kMetalTextureCubeArray:
        // Made as what it is: a default (2D) texture of one slice would take six faces per cube past its end.
        return kGPUTextureTypeCubeArray;
    default:
        return kGPUTextureType2D;
    }
}
} // namespace

MetalTextureRecordPool& MetalTextureRecordPool::Get()
{
    // Built on first use and destroyed at exit. The language guards only this construction:
    // Allocate and Free take no lock, so calls to them must not overlap.
    static MetalTextureRecordPool pool;
    return pool;
}

MetalTextureRecord* MetalTextureRecordPool::Allocate()
{
    // The page that served the last allocation is tried first, which spares the walk through the
    // list while it has room.
    Page* page = m_LastUsed != nullptr && m_LastUsed->freeCount != 0 ? m_LastUsed : nullptr;
    Page* last = nullptr;
    for (Page* scan = m_First; page == nullptr && scan != nullptr; scan = scan->next)
    {
        if (scan->freeCount != 0)
            page = scan;
        // If no page has room, the walk has covered the whole list and this is its tail, where the
        // new page is linked. It stays null only for an empty list, and the new page then becomes
        // the first.
        last = scan;
    }
    if (page == nullptr)
    {
        page = static_cast<Page*>(VANTO_MALLOC_ALIGNED(kMemGfxDevice, sizeof(Page), 16));
        // Clearing the page also sets its link to null, which ends the page list here.
        std::memset(page, 0, sizeof(Page));
        // Chains the slots in order: slot 0 names 1, slot 253 names 254, and slot 254 holds the
        // end mark.
        for (int i = 0; i < kRecordsPerPage; ++i)
            page->records[i][0] = static_cast<uint8_t>(i + 1 < kRecordsPerPage ? i + 1 : kNoFreeRecord);
        page->freeCount = kRecordsPerPage;
        page->firstFree = 0;
        if (last != nullptr)
            last->next = page;
        else
            m_First = page;
    }
    m_LastUsed = page;
    uint8_t* slot = page->records[page->firstFree];
    // The next free index has to be read before the record is constructed, since the record
    // overwrites the byte that holds it.
    page->firstFree = slot[0];
    --page->freeCount;
    return new (slot) MetalTextureRecord();
}

void MetalTextureRecordPool::Free(MetalTextureRecord* record)
{
    // Null is ignored, and so is a pointer that lies in none of the pool's pages. A record must be
    // freed only once: freeing it twice in a row would make its slot name itself as the next free
    // one.
    if (record == nullptr)
        return;
    // Addresses compared as integers: the records of a page are not one array of bytes.
    const auto address = reinterpret_cast<uintptr_t>(record);
    const auto contains = [address](const Page* page)
    {
        const auto first = reinterpret_cast<uintptr_t>(page->records);
        return address >= first && address < first + sizeof(page->records);
    };
    Page* page = m_LastUsed != nullptr && contains(m_LastUsed) ? m_LastUsed : nullptr;
    for (Page* scan = m_First; page == nullptr && scan != nullptr; scan = scan->next)
        if (contains(scan))
            page = scan;
    if (page == nullptr)
        return;
    record->~MetalTextureRecord();
    // The byte offset divided by the record size of 16 gives the slot: a record 32 bytes into the
    // page is slot 2.
    const auto index =
        static_cast<uint8_t>((address - reinterpret_cast<uintptr_t>(page->records)) / sizeof(MetalTextureRecord));
    // The slot goes to the front of the page's list, so it is the next one handed out from this
    // page. The write has to follow the destructor call, as it reuses the record's first byte.
    page->records[index][0] = page->firstFree;
    page->firstFree = index;
    ++page->freeCount;
}

int MetalTextureRecordPool::GetPageCount() const
{
    int count = 0;
    for (const Page* page = m_First; page != nullptr; page = page->next)
        ++count;
    return count;
}

// A full page adds 0. The records in use are the page count times 255 less this sum: one page with
// 3 live records reports 252.
int MetalTextureRecordPool::GetFreeCount() const
{
    int count = 0;
    for (const Page* page = m_First; page != nullptr; page = page->next)
        count += page->freeCount;
    return count;
}

MetalTextureRecord* QueryMetalTextureRecord(TextureID texture)
{
    if (!TextureIdMap::IsCreated())
        return nullptr;
    const TextureIdMap::Iterator found = TextureIdMap::QueryNativeTexture(texture);
    // The map stores the record's address as its native texture, not the GPU texture itself, so
    // whatever reads the map directly must treat the value as a MetalTextureRecord.
    return found == TextureIdMap::End() ? nullptr : static_cast<MetalTextureRecord*>(found->second);
}

GPUTexture* QueryMetalTexture(TextureID texture)
{
    const MetalTextureRecord* record = QueryMetalTextureRecord(texture);
    return record != nullptr ? record->texture : nullptr;
}

void RegisterMetalTexture(TextureID texture, GPUTexture* gpuTexture)
{
    if (!TextureIdMap::IsCreated())
        return;
    // The new texture is retained before the old one is released. When both are the same object
    // and the record holds its last reference, the other order would destroy it before it was
    // stored again.
    GPURetain(gpuTexture);
    if (MetalTextureRecord* record = QueryMetalTextureRecord(texture))
    {
        GPURelease(record->texture);
        // Only the texture changes here; the sampler settings already in the record stay as they
        // were.
        record->texture = gpuTexture;
        return;
    }
    MetalTextureRecord* record = MetalTextureRecordPool::Get().Allocate();
    record->texture = gpuTexture;
    TextureIdMap::Set(texture, record);
}

void UnregisterMetalTexture(TextureID texture)
{
    MetalTextureRecord* record = QueryMetalTextureRecord(texture);
    if (record == nullptr)
        return;
    // The sampler settings go with the record. An identifier registered again later starts from
    // zero settings until SetTextureParams is called.
    GPURelease(record->texture);
    MetalTextureRecordPool::Get().Free(record);
    TextureIdMap::Erase(texture);
}

int MetalPixelFormatForTexture(int textureFormat, int colorSpace, int& uploadFormat)
{
    // Added to a linear pixel format below, which works because Metal numbers the sRGB variant of
    // these formats one above the linear one. Any color space other than 1 counts as linear.
    const int srgb = colorSpace == 1 ? 1 : 0;
    uploadFormat = textureFormat;
    switch (textureFormat)
    {
    case kTexFormatAlpha8:
        return kGPUPixelFormatA8Unorm;
    case kTexFormatARGB4444:
        uploadFormat = kTexFormatRGBA4444;
        return kGPUPixelFormatABGR4Unorm;
    case kTexFormatRGBA4444:
        return kGPUPixelFormatABGR4Unorm;
    case kTexFormatRGB24:
    case kTexFormatARGB32:
    case kTexFormatBGR24:
        // Metal has no 24-bit pixel formats, so the three-channel formats are widened to four
        // bytes per pixel. ARGB32 already has four and only needs its channels reordered.
        uploadFormat = kTexFormatRGBA32;
        return kGPUPixelFormatRGBA8Unorm + srgb;
    case kTexFormatRGBA32:
        return kGPUPixelFormatRGBA8Unorm + srgb;
    case kTexFormatARGBFloat:
    case kTexFormatRGBAFloat:
        return kGPUPixelFormatRGBA32Float;
    case kTexFormatRGB565:
        return kGPUPixelFormatB5G6R5Unorm;
    case kTexFormatR16:
        return kGPUPixelFormatR16Unorm;
    case kTexFormatBGRA32:
        return kGPUPixelFormatBGRA8Unorm + srgb;
    case kTexFormatRHalf:
        return kGPUPixelFormatR16Float;
    case kTexFormatRGHalf:
        return kGPUPixelFormatRG16Float;
    case kTexFormatRGBAHalf:
        return kGPUPixelFormatRGBA16Float;
    case kTexFormatRFloat:
        return kGPUPixelFormatR32Float;
    case kTexFormatRGFloat:
        return kGPUPixelFormatRG32Float;
    case kTexFormatPVRTC_RGB2:
        return kGPUPixelFormatPVRTC_RGB_2BPP + srgb;
    case kTexFormatPVRTC_RGBA2:
        return kGPUPixelFormatPVRTC_RGBA_2BPP + srgb;
    case kTexFormatPVRTC_RGB4:
        return kGPUPixelFormatPVRTC_RGB_4BPP + srgb;
    case kTexFormatPVRTC_RGBA4:
        return kGPUPixelFormatPVRTC_RGBA_4BPP + srgb;
    case kTexFormatEAC_R:
        return kGPUPixelFormatEAC_R11Unorm;
    case kTexFormatEAC_R_SIGNED:
        return kGPUPixelFormatEAC_R11Snorm;
    case kTexFormatEAC_RG:
        return kGPUPixelFormatEAC_RG11Unorm;
    case kTexFormatEAC_RG_SIGNED:
        return kGPUPixelFormatEAC_RG11Snorm;
    case kTexFormatETC2_RGB:
        return kGPUPixelFormatETC2_RGB8 + srgb;
    case kTexFormatETC2_RGBA1:
        return kGPUPixelFormatETC2_RGB8A1 + srgb;
    case kTexFormatETC2_RGBA8:
        return kGPUPixelFormatEAC_RGBA8 + srgb;
    default:
        break;
    }
    if (textureFormat >= kTexFormatASTC_RGB_4x4 && textureFormat <= kTexFormatASTC_RGBA_12x12)
    {
        // Indexed by block size, in the order of the engine's formats. The RGB and RGBA runs have
        // six sizes each, so the remainder maps both onto one entry: offset 7 gives 7 % 6 = 1, the
        // 5x5 format.
        static const int kSRGB[] = {kGPUPixelFormatASTC_4x4_sRGB,   kGPUPixelFormatASTC_5x5_sRGB,
                                    kGPUPixelFormatASTC_6x6_sRGB,   kGPUPixelFormatASTC_8x8_sRGB,
                                    kGPUPixelFormatASTC_10x10_sRGB, kGPUPixelFormatASTC_12x12_sRGB};
        const int format = kSRGB[(textureFormat - kTexFormatASTC_RGB_4x4) % 6];
        // The linear formats lie at the same distance from their sRGB partners for each block
        // size, so the 4x4 pair supplies the offset for all of them.
        return srgb != 0 ? format : format + (kGPUPixelFormatASTC_4x4_LDR - kGPUPixelFormatASTC_4x4_sRGB);
    }
    return kGPUPixelFormatInvalid;
}

int MetalPixelFormatForRenderTexture(int renderTextureFormat, bool sRGB)
{
    // Changes the result only for the 8-bit BGRA, RGBA and R formats; the others return the same
    // pixel format whatever sRGB says.
    const int srgb = sRGB ? 1 : 0;
    switch (renderTextureFormat)
    {
    case 0:
    case 20:
        return kGPUPixelFormatBGRA8Unorm + srgb;
    case 2:
        return kGPUPixelFormatRGBA16Float;
    case 4:
        return kGPUPixelFormatB5G6R5Unorm;
    case 5:
        return kGPUPixelFormatABGR4Unorm;
    case 6:
        return kGPUPixelFormatA1BGR5Unorm;
    case 7:
        return kGPUPixelFormatRGBA8Unorm + srgb;
    case 8:
        return kGPUPixelFormatRGB10A2Unorm;
    case 9:
    case 22:
        return kGPUPixelFormatRG11B10Float;
    case 11:
        return kGPUPixelFormatRGBA32Float;
    case 12:
        return kGPUPixelFormatRG32Float;
    case 13:
        return kGPUPixelFormatRG16Float;
    case 14:
        return kGPUPixelFormatR32Float;
    case 15:
        return kGPUPixelFormatR16Float;
    case 16:
        return kGPUPixelFormatR8Unorm + srgb;
    case 17:
        return kGPUPixelFormatRGBA32Uint;
    case 18:
        return kGPUPixelFormatRG32Uint;
    case 19:
        return kGPUPixelFormatR32Uint;
    default: // 1, 3, 10, 21 and anything else
        return kGPUPixelFormatInvalid;
    }
}

void UploadMetalTexture(GPUDevice* device, TextureID id, int kind, int textureFormat, const uint8_t* data,
                        size_t dataSize, size_t sliceStride, int width, int height, int depthOrCount, int mipCount,
                        int colorSpace)
{
    // The format indexes supportsTextureFormat below, so its range has to be checked first. A call
    // refused here leaves the identifier's present texture alone.
    if (width <= 0 || height <= 0 || textureFormat < 0 || textureFormat >= GraphicsCaps::kTextureFormatCount)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Cube arrays only where the device can sample them; elsewhere refused like a format it cannot hold, which
    // leaves the identifier without a texture.
    if (kind == kMetalTextureCubeArray && !caps.supportsCubeArrayTextures)
    {
        UnregisterMetalTexture(id);
        return;
    }

    // 1. Formats: a compressed format the device cannot sample is decoded into RGBA8. The half-float
    // compressed format decodes the same way, so that the rows and the texture agree.
    const bool decompress = IsCompressedTextureFormat(textureFormat) && !caps.supportsTextureFormat[textureFormat];
    int uploadFormat = textureFormat;
    int pixelFormat = 0;
    if (decompress)
    {
        PrintDecompressionWarning(textureFormat);
        uploadFormat = kTexFormatRGBA32;
        pixelFormat = colorSpace == 1 ? kGPUPixelFormatRGBA8Unorm_sRGB : kGPUPixelFormatRGBA8Unorm;
    }
    else
    {
        pixelFormat = MetalPixelFormatForTexture(textureFormat, colorSpace, uploadFormat);
    }

    // 2. Levels below the format's size class are not made; nor are levels past the 1 x 1 one.
    const bool cubes = kind == kMetalTextureCube || kind == kMetalTextureCubeArray;
    const int sizeClass = cubes && (textureFormat == kTexFormatPVRTC_RGB4 || textureFormat == kTexFormatPVRTC_RGBA4)
                              ? 16
                              : GetTextureFormatSizeClass(textureFormat);
    // Only a 3D texture's depth shrinks from level to level and so counts toward the length of the
    // mip chain; array slices and cube faces do not.
    const int layered = kind == kMetalTexture3D ? depthOrCount : 1;
    // Drops the levels smaller than the size class. For class 16 the chain 16, 8, 4, 2, 1 has 5
    // levels, so 4 are dropped: a 64 x 64 texture with 7 levels keeps 3, namely 64, 32 and 16.
    int levels = mipCount - (CalculateMipMapCount(sizeClass, sizeClass, 1) - 1);
    // At least one level is kept, however small the texture. The inner max keeps the upper bound
    // from falling below the lower one, for which std::clamp is undefined.
    levels = std::clamp(levels, 1, std::max(CalculateMipMapCount(width, height, layered), 1));

    // Data shorter than the levels would be read past: refused whole.
    const bool arrays = kind == kMetalTexture2DArray || kind == kMetalTextureCubeArray;
    // Slices lie sliceStride bytes apart in the data. A 3D texture is a single slice whose depth
    // planes follow each other inside each level.
    const int slices = arrays ? depthOrCount : kind == kMetalTextureCube ? 6 : 1;
    if (slices <= 0 || depthOrCount <= 0 || data == nullptr ||
        (kind == kMetalTextureCubeArray && depthOrCount % 6 != 0))
        return;
    // The end of the furthest read, counted from the start of a slice. It is a maximum over the
    // levels rather than a sum, because a block reader may run past the packed end of its level.
    size_t sliceRead = 0;
    for (size_t position = 0, level = 0; level < static_cast<size_t>(levels); ++level)
    {
        const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
        const int d = kind == kMetalTexture3D ? std::max(depthOrCount >> level, 1) : 1;
        const size_t layer = static_cast<size_t>(CalculateImageSize(w, h, textureFormat));
        // Block readers take whole blocks, more than the layer at sides that are not multiples of the block.
        size_t read = IsCompressedTextureFormat(textureFormat)
                          ? std::max<size_t>(layer, CalculateWholeBlockImageSize(w, h, textureFormat))
                          : layer;
        // Only PVRTC data handed to the device as it is needs this larger size; decoded levels are
        // uploaded as RGBA32.
        if (!decompress && IsPVRTC(textureFormat))
            read = std::max(read, PVRTCDeviceLevelBytes(textureFormat, w, h));
        // The last plane of a level starts d - 1 layers in. A 4 x 4 RGBA32 texture with three
        // levels gives 0 + 64, then 64 + 16, then 80 + 4, so sliceRead ends at 84.
        sliceRead = std::max(sliceRead, position + (d - 1) * layer + read);
        position += d * layer;
    }
    // The last slice starts furthest into the data, so checking its end covers the earlier ones.
    // Six cube faces with a stride of 84 and 84 bytes read each need 5 * 84 + 84 = 504 bytes.
    if (sliceStride * static_cast<size_t>(slices - 1) + sliceRead > dataSize)
    {
        ErrorString("Texture upload data is smaller than the texture's levels; nothing uploaded");
        return;
    }

    // 3. The texture: made once per identifier, and again only for another size, format or shape.
    GPUTexture* texture = QueryMetalTexture(id);
    // The descriptor counts whole cubes, while depthOrCount counts faces: 12 faces make an array
    // length of 2.
    const int arrayLength = kind == kMetalTextureCubeArray ? depthOrCount / 6
                            : kind == kMetalTexture2DArray ? depthOrCount
                                                           : 1;
    const int textureSlices = kind == kMetalTexture3D ? depthOrCount : slices;
    if (texture != nullptr &&
        (texture->width() != width || texture->height() != height || texture->pixelFormat() != pixelFormat ||
         texture->mipmapLevelCount() != levels || texture->textureType() != TextureTypeOfKind(kind) ||
         texture->arrayLength() != textureSlices))
    {
        // Texture size, format and level count are fixed at creation, so a mismatch means a new
        // texture. The old record goes too, and with it the sampler settings.
        UnregisterMetalTexture(id);
        texture = nullptr;
    }
    if (texture == nullptr)
    {
        GPUTextureDescriptor descriptor;
        descriptor.width = width;
        descriptor.height = height;
        // Array kinds carry their count in arrayLength, so their depth is 1. Plain 2D and cube
        // uploads pass a depthOrCount of 1, which leaves only 3D textures with a greater depth.
        descriptor.depth = arrays ? 1 : depthOrCount;
        descriptor.pixelFormat = pixelFormat;
        descriptor.arrayLength = arrayLength;
        descriptor.mipmapLevelCount = levels;
        descriptor.textureType = TextureTypeOfKind(kind);
        // A missing device is handled like a failed creation: the identifier is left without a
        // record and nothing is uploaded.
        GPUTexture* made = device != nullptr ? device->newTextureWithDescriptor(&descriptor) : nullptr;
        if (made == nullptr)
        {
            UnregisterMetalTexture(id);
            return;
        }
        // Has to come before the release below, which gives up the reference from creation; the
        // record's own retain is what keeps the texture.
        RegisterMetalTexture(id, made);
        made->release(); // the record holds it
        texture = made;
    }

    // 4. Every slice, level and layer; converted ones through a buffer sized for level 0.
    const bool convert = uploadFormat != textureFormat;
    for (int slice = 0; slice < slices; ++slice)
    {
        const uint8_t* source = data + sliceStride * static_cast<size_t>(slice);
        std::vector<uint8_t> scratch;
        // Level 0 is the largest, so one buffer serves all levels and planes of the slice.
        // Decoding implies conversion, since RGBA32 is never the compressed source format, so both
        // branches below find the buffer allocated.
        if (convert)
            scratch.resize(static_cast<size_t>(CalculateImageSize(width, height, uploadFormat)));
        for (int level = 0; level < levels; ++level)
        {
            const int w = std::max(width >> level, 1), h = std::max(height >> level, 1);
            const int d = kind == kMetalTexture3D ? std::max(depthOrCount >> level, 1) : 1;
            const size_t layer = static_cast<size_t>(CalculateImageSize(w, h, textureFormat));
            // The source pointer runs on from plane to plane and from level to level without
            // padding. This walk must match the sizes summed before the bounds check, or that
            // check would no longer cover what is read.
            for (int k = 0; k < d; ++k, source += layer)
            {
                const uint8_t* pixels = source;
                if (decompress)
                {
                    // A layer the decoder cannot read uploads transparent black, never stale memory.
                    if (!DecompressTextureLevel(textureFormat, kTexFormatRGBA32, w, h, source, w, h, scratch.data()))
                        std::memset(scratch.data(), 0, static_cast<size_t>(w) * h * 4);
                    pixels = scratch.data();
                }
                else if (convert)
                {
                    // ImageReference takes a writable pointer, hence the cast; this one is the
                    // source of the copy.
                    ImageReference from(w, h, GetTextureFormatRowBytes(w, textureFormat), textureFormat,
                                        const_cast<uint8_t*>(source));
                    ImageReference to(w, h, GetTextureFormatRowBytes(w, uploadFormat), uploadFormat, scratch.data());
                    ConvertImage(from, to, kImageBlitCopy);
                    pixels = scratch.data();
                }
                // A 3D texture has one slice and addresses its planes by depth, while the other
                // kinds have one plane per level and address the slice.
                const int target = kind == kMetalTexture3D ? k : slice;
                texture->replaceRegion(0, 0, w, h, level, target, pixels, UploadRowBytes(uploadFormat, w));
            }
        }
    }
}

// The record takes its own reference to the caller's texture, and UnregisterNativeTexture gives
// back just that one.
void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, void* nativeTexture, int)
{
    RegisterMetalTexture(texture, static_cast<GPUTexture*>(nativeTexture));
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture)
{
    UnregisterMetalTexture(texture);
}

void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    UnregisterMetalTexture(texture);
}

void GfxDeviceMetal::UploadTexture2D(TextureID texture, int, const void* data, size_t dataSize, int width, int height,
                                     int format, int mipCount, unsigned, int, int colorSpace)
{
    // With a single slice the stride is multiplied by 0, so dataSize merely fills the parameter.
    // The count must be 1, as 0 would be refused.
    UploadMetalTexture(GetMetalShellDevice(), texture, kMetalTexture2D, format, static_cast<const uint8_t*>(data),
                       dataSize, dataSize, width, height, 1, mipCount, colorSpace);
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize,
                                       int size, int format, int mipCount, unsigned, int, int colorSpace)
{
    // The count of 1 only has to be positive here: the six faces follow from the kind, each
    // faceDataSize bytes after the last.
    UploadMetalTexture(GetMetalShellDevice(), texture, kMetalTextureCube, format, static_cast<const uint8_t*>(data),
                       dataSize, faceDataSize, size, size, 1, mipCount, colorSpace);
}

void GfxDeviceMetal::UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height,
                                     int depth, int format, int mipCount, unsigned)
{
    // The color space is fixed at 0, so 3D textures are created with linear pixel formats.
    UploadMetalTexture(GetMetalShellDevice(), texture, kMetalTexture3D, format, static_cast<const uint8_t*>(data),
                       dataSize, dataSize, width, height, depth, mipCount, 0);
}

void GfxDeviceMetal::UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                          int width, int height, int depth, int format, int mipCount, unsigned,
                                          int colorSpace)
{
    UploadMetalTexture(GetMetalShellDevice(), texture, kMetalTexture2DArray, format, static_cast<const uint8_t*>(data),
                       dataSize, elementSize, width, height, depth, mipCount, colorSpace);
}

void GfxDeviceMetal::UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                            int width, int height, int depth, int format, int mipCount, unsigned,
                                            int colorSpace)
{
    // `depth` counts cubes; the upload counts their faces.
    if (depth <= 0 || depth > std::numeric_limits<int>::max() / 6)
        return;
    // Slices are faces here, so elementSize is the distance from one face to the next: with two
    // cubes the last face starts at 11 * elementSize.
    UploadMetalTexture(GetMetalShellDevice(), texture, kMetalTextureCubeArray, format,
                       static_cast<const uint8_t*>(data), dataSize, elementSize, width, height, depth * 6, mipCount,
                       colorSpace);
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const void* data, size_t dataSize, int mipLevel, int x,
                                            int y, int width, int height, int format, unsigned, int, int)
{
    GPUTexture* gpuTexture = QueryMetalTexture(texture);
    if (gpuTexture == nullptr || data == nullptr || width <= 0 || height <= 0 || mipLevel < 0 ||
        mipLevel >= gpuTexture->mipmapLevelCount())
        return;
    // The bytes go in unconverted: a rectangle outside the level or data shorter than its rows is refused.
    const int levelWidth = std::max(gpuTexture->width() >> mipLevel, 1);
    const int levelHeight = std::max(gpuTexture->height() >> mipLevel, 1);
    int uploadFormat = format;
    // Called only for the upload format it sets; the returned pixel format is dropped, so the
    // color space does not matter. An RGB24 rectangle 10 pixels wide is therefore measured as
    // RGBA32, and its data must supply 40 bytes per row.
    MetalPixelFormatForTexture(format, 0, uploadFormat);
    const size_t rowBytes = UploadRowBytes(uploadFormat, width);
    const size_t pixelBytes = GPUPixelFormatSize(gpuTexture->pixelFormat());
    // Rows narrower than the texture's own pixels are refused too: 10 pixels of R16 are 20 bytes,
    // but an RGBA8 texture takes 40. So is a texture whose pixel format reports a size of 0.
    if (x < 0 || y < 0 || x + width > levelWidth || y + height > levelHeight || pixelBytes == 0 ||
        rowBytes < pixelBytes * width || rowBytes * height > dataSize)
        return;
    // Writes to slice 0 only, so other array slices and cube faces cannot be reached this way.
    gpuTexture->replaceRegion(x, y, width, height, mipLevel, 0, data, rowBytes);
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, int, int filterMode, int wrapMode, int anisoLevel,
                                      bool hasMipMaps, bool, float, int)
{
    // Settings for an identifier without a record are dropped, not kept for later. Stored ones
    // reach an encoder the next time BindTexture runs for this texture.
    MetalTextureRecord* record = QueryMetalTextureRecord(texture);
    if (record == nullptr)
        return;
    record->sampler.filter = static_cast<uint8_t>(filterMode);
    record->sampler.wrap = static_cast<uint8_t>(wrapMode);
    // Clamped to fit the byte: without this, 256 would wrap to 0 and turn anisotropy off.
    record->sampler.anisotropy = static_cast<uint8_t>(std::clamp(anisoLevel, 0, 255));
    record->sampler.flags = hasMipMaps ? kMetalSamplerHasMipmaps : 0;
}

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    // The label belongs to the GPU texture and not to the record, so a texture that an upload
    // makes anew has to be named again.
    if (GPUTexture* gpuTexture = QueryMetalTexture(texture); gpuTexture != nullptr && name != nullptr)
        gpuTexture->setLabel(name);
}

void* GfxDeviceMetal::GetNativeTextureHandle(TextureID texture)
{
    // The autoreleased reference keeps the texture alive for the caller until the autorelease pool
    // drains, even if the identifier is unregistered meanwhile.
    return GPURetainAutorelease(QueryMetalTexture(texture));
}

GPUSamplerState* GfxDeviceMetal::GetSamplerState(const MetalSamplerKey& settings)
{
    // The cache owns the states it returns. Callers must not release them, nor use them without a
    // reference of their own after ReleaseSamplerStates.
    const auto found = m_Samplers.find(settings);
    if (found != m_Samplers.end())
        return found->second;
    GPUSamplerDescriptor descriptor;
    const bool linear = settings.filter != 0;
    descriptor.minFilter = descriptor.magFilter =
        linear ? kGPUSamplerMinMagFilterLinear : kGPUSamplerMinMagFilterNearest;
    // Filter 1 blends within a level but picks the nearest level; only 2 blends between levels as
    // well.
    descriptor.mipFilter = settings.filter == 2 ? kGPUSamplerMipFilterLinear : kGPUSamplerMipFilterNearest;
    // Zero leaves the descriptor's default in place. Metal accepts 1 to 16, so a stored 255
    // becomes 16.
    if (settings.anisotropy != 0)
        descriptor.maxAnisotropy = std::min<int>(settings.anisotropy, 16);
    // Any wrap value other than 0 clamps, and all three axes share the mode.
    const int address = settings.wrap == 0 ? kGPUSamplerAddressModeRepeat : kGPUSamplerAddressModeClampToEdge;
    descriptor.sAddressMode = descriptor.tAddressMode = descriptor.rAddressMode = address;
    // Each setting is a byte of at most three digits, so the longest label is 22 characters and
    // the end mark.
    char label[48];
    std::snprintf(label, sizeof(label), "Sampler_flt%i_wrap%i", settings.filter, settings.wrap);
    descriptor.label = label;
    GPUDevice* device = GetMetalShellDevice();
    GPUSamplerState* state = device != nullptr ? device->newSamplerStateWithDescriptor(&descriptor) : nullptr;
    m_Samplers.emplace(settings, state);
    return state;
}

void GfxDeviceMetal::ReleaseSamplerStates()
{
    for (auto& entry : m_Samplers)
        GPURelease(entry.second);
    // Emptied after the releases, so that a later GetSamplerState builds a new state instead of
    // finding a released one.
    m_Samplers.clear();
}

// False means that the identifier has no record. With no matching encoder open the result is still
// true though nothing was bound, and SetTextures relies on that to record the identifier.
bool GfxDeviceMetal::BindTexture(int stage, int textureSlot, int samplerSlot, TextureID texture)
{
    const MetalTextureRecord* record = QueryMetalTextureRecord(texture);
    if (record == nullptr)
        return false;
    constexpr int kComputeStage = 0, kVertexStage = 1, kFragmentStage = 2;
    GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;
    if (stage == kFragmentStage && encoder != nullptr)
    {
        encoder->setFragmentTexture(record->texture, textureSlot);
        encoder->setFragmentSamplerState(GetSamplerState(record->sampler), samplerSlot);
    }
    else if (stage == kVertexStage && encoder != nullptr)
    {
        encoder->setVertexTexture(record->texture, textureSlot);
        encoder->setVertexSamplerState(GetSamplerState(record->sampler), samplerSlot);
    }
    else if (stage == kComputeStage && m_Commands.computeEncoder != nullptr)
    {
        m_Commands.computeEncoder->setTexture(record->texture, textureSlot);
        // For compute the sampler takes the texture's slot number, and samplerSlot is not used.
        m_Commands.computeEncoder->setSamplerState(GetSamplerState(record->sampler), textureSlot);
    }
    return true;
}

void GfxDeviceMetal::SetTextures(int stage, int count, const GfxTextureBinding* bindings)
{
    if (stage < 0 || stage >= kShaderStageCount || bindings == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        // The unit indexes m_BoundTextures, so one out of range is skipped and the remaining
        // bindings still go through.
        if (binding.textureUnit < 0 || binding.textureUnit >= kMetalTextureSlots)
            continue;
        // A reference, so the assignment below updates the table itself. It happens only when
        // BindTexture succeeds: an identifier without a record leaves the old entry, and the next
        // call tries again.
        TextureID& bound = m_BoundTextures[stage][binding.textureUnit];
        // Without an open pass the identifier is only recorded: the next pass's first draw binds it.
        if ((m_TexturesDirty || bound != binding.texture) &&
            BindTexture(stage, binding.textureUnit, binding.samplerUnit, binding.texture))
            bound = binding.texture;
    }
}
