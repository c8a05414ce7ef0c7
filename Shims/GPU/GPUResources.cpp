/*
 * Keeps GPU resources in plain CPU memory: buffers, textures, shader functions and built states.
 * The format functions at the top decide the texture layout, since the constructor sizes one byte
 * vector per slice and level from them and the copy, fill and mipmap methods index into the same
 * tightly packed rows. A pixel size of 0 is what sends a copy down the block-format path. The
 * built states copy plain values out of their descriptors, so a descriptor can be changed or
 * reused afterwards. Levels, slices and regions are not range-checked, so callers must pass ones
 * the texture has.
 */
#include "Shims/GPU/GPUResources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Shims/GPU/GPUDescriptors.h"

size_t GPUPixelFormatSize(int format)
{
    switch (format)
    {
    case kGPUPixelFormatA8Unorm:
    case kGPUPixelFormatR8Unorm:
    case kGPUPixelFormatR8Unorm_sRGB:
    case kGPUPixelFormatStencil8:
        return 1;
    case kGPUPixelFormatR16Unorm:
    case kGPUPixelFormatR16Float:
    case kGPUPixelFormatB5G6R5Unorm:
    case kGPUPixelFormatA1BGR5Unorm:
    case kGPUPixelFormatABGR4Unorm:
        return 2;
    case kGPUPixelFormatRGBA8Unorm:
    case kGPUPixelFormatRGBA8Unorm_sRGB:
    case kGPUPixelFormatBGRA8Unorm:
    case kGPUPixelFormatBGRA8Unorm_sRGB:
    case kGPUPixelFormatRGB10A2Unorm:
    case kGPUPixelFormatRG11B10Float:
    case kGPUPixelFormatR32Uint:
    case kGPUPixelFormatR32Float:
    case kGPUPixelFormatRG16Float:
    case kGPUPixelFormatDepth32Float:
        return 4;
    case kGPUPixelFormatRGBA16Float:
    case kGPUPixelFormatRG32Uint:
    case kGPUPixelFormatRG32Float:
    case kGPUPixelFormatDepth32Float_Stencil8:
        return 8;
    case kGPUPixelFormatRGBA32Float:
    case kGPUPixelFormatRGBA32Uint:
        return 16;
    // Block formats land here too; replaceRegion, getBytes and fill all test for this 0 before
    // they do per-pixel work.
    default:
        return 0;
    }
}

bool GPUPixelFormatBlock(int format, int& blockWidth, int& blockHeight, int& blockBytes)
{
    // These two are written before the format is recognised, so the outputs mean something only
    // when the result is true.
    blockBytes = 8;
    blockHeight = 4;
    // The + 1 takes in the sRGB twin of the last format, which has no enumerator of its own.
    if (format >= kGPUPixelFormatPVRTC_RGB_2BPP && format <= kGPUPixelFormatPVRTC_RGBA_4BPP + 1)
    {
        // Both block shapes come to 8 bytes: 8 x 4 pixels at 2 bits, or 4 x 4 at 4 bits. Format
        // 164 fails the first test but lies in 164 to 165, so its blocks are 8 wide.
        const bool twoBits = format < kGPUPixelFormatPVRTC_RGB_4BPP ||
                             (format >= kGPUPixelFormatPVRTC_RGBA_2BPP && format < kGPUPixelFormatPVRTC_RGBA_4BPP);
        blockWidth = twoBits ? 8 : 4;
        return true;
    }
    if (format >= kGPUPixelFormatEAC_R11Unorm && format <= kGPUPixelFormatETC2_RGB8A1 + 1)
    {
        blockWidth = 4;
        // R11 and the formats from ETC2_RGB8 up take 8 bytes a block; those between, such as RG11
        // and RGBA8, take 16.
        blockBytes = format == kGPUPixelFormatEAC_R11Unorm || format == kGPUPixelFormatEAC_R11Snorm ||
                             format >= kGPUPixelFormatETC2_RGB8
                         ? 8
                         : 16;
        return true;
    }
    // The two tables are read in step: entry i gives the edge of the square block and its distance
    // from the 4x4 format. For i = 3 that is 8 pixels and 186 + 8 = 194, with the LDR form at 212.
    // Numbers that fall between the entries are not recognised.
    static const int kASTCEdges[] = {4, 5, 6, 8, 10, 12};
    static const int kASTCOffsets[] = {0, 2, 4, 8, 12, 14};
    for (int i = 0; i < 6; ++i)
    {
        const int srgb = kGPUPixelFormatASTC_4x4_sRGB + kASTCOffsets[i];
        if (format == srgb || format == srgb + 18)
        {
            blockWidth = blockHeight = kASTCEdges[i];
            blockBytes = 16;
            return true;
        }
    }
    return false;
}

size_t GPUPixelFormatLevelSize(int format, int width, int height)
{
    int blockWidth = 1, blockHeight = 1, blockBytes = 0;
    if (!GPUPixelFormatBlock(format, blockWidth, blockHeight, blockBytes))
        return GPUPixelFormatSize(format) * static_cast<size_t>(width) * static_cast<size_t>(height);
    const bool pvrtc = format >= kGPUPixelFormatPVRTC_RGB_2BPP && format <= kGPUPixelFormatPVRTC_RGBA_4BPP + 1;
    // Rounds up to whole blocks: a width of 10 with 4-pixel blocks gives (10 + 3) / 4 = 3.
    size_t across = (static_cast<size_t>(width) + blockWidth - 1) / blockWidth;
    size_t down = (static_cast<size_t>(height) + blockHeight - 1) / blockHeight;
    // A 4 x 4 level at 4 bits would be one block of 8 bytes; the minimum makes it 2 x 2 blocks, 32
    // bytes.
    if (pvrtc)
        across = std::max<size_t>(across, 2), down = std::max<size_t>(down, 2);
    return across * down * static_cast<size_t>(blockBytes);
}

GPUSamplerState::GPUSamplerState(const GPUSamplerDescriptor& descriptor)
    : minFilter(descriptor.minFilter), magFilter(descriptor.magFilter), mipFilter(descriptor.mipFilter),
      maxAnisotropy(descriptor.maxAnisotropy), sAddressMode(descriptor.sAddressMode),
      tAddressMode(descriptor.tAddressMode), rAddressMode(descriptor.rAddressMode), label(descriptor.label)
{
}

GPUBuffer::GPUBuffer(const void* bytes, size_t length) : m_Bytes(length)
{
    // The vector starts zeroed, so a buffer made without bytes reads as zeros.
    if (bytes != nullptr && length != 0)
        std::memcpy(m_Bytes.data(), bytes, length);
}

// Sizes and counts below 1 are raised to 1, so there is at least one slice and one level. A cube
// has 6 slices whatever its arrayLength, a cube array of 2 has 12, and a 3D texture has one per
// depth plane.
GPUTexture::GPUTexture(const GPUTextureDescriptor& descriptor)
    : m_Type(descriptor.textureType), m_Format(descriptor.pixelFormat), m_Width(std::max(descriptor.width, 1)),
      m_Height(std::max(descriptor.height, 1)), m_Levels(std::max(descriptor.mipmapLevelCount, 1)),
      m_Samples(std::max(descriptor.sampleCount, 1)),
      m_Slices(descriptor.textureType == kGPUTextureTypeCube        ? 6
               : descriptor.textureType == kGPUTextureTypeCubeArray ? 6 * std::max(descriptor.arrayLength, 1)
               : descriptor.textureType == kGPUTextureType3D        ? std::max(descriptor.depth, 1)
                                                                    : std::max(descriptor.arrayLength, 1))
{
    m_Storage.resize(static_cast<size_t>(m_Slices) * m_Levels);
    for (int slice = 0; slice < m_Slices; ++slice)
    {
        for (int level = 0; level < m_Levels; ++level)
        {
            // Each level halves the one above, rounding down but not below 1: 5 x 3 goes to 2 x 1,
            // then 1 x 1.
            const int w = std::max(m_Width >> level, 1), h = std::max(m_Height >> level, 1);
            m_Storage[static_cast<size_t>(slice) * m_Levels + level].assign(GPUPixelFormatLevelSize(m_Format, w, h), 0);
        }
    }
}

uint8_t* GPUTexture::levelBytes(int level, int slice)
{
    // The vectors are sized once, in the constructor, so this pointer holds for the life of the
    // texture. With 4 levels, slice 1 level 2 is entry 6.
    return m_Storage[static_cast<size_t>(slice) * m_Levels + level].data();
}

void GPUTexture::replaceRegion(int x, int y, int width, int height, int level, int slice, const void* bytes,
                               size_t bytesPerRow)
{
    const size_t pixel = GPUPixelFormatSize(m_Format);
    const int levelWidth = std::max(m_Width >> level, 1);
    uint8_t* target = levelBytes(level, slice);
    if (pixel == 0)
    {
        // Block formats: whole rows of blocks, or the whole level for a format that takes no row size.
        int blockWidth = 1, blockHeight = 1, blockBytes = 0;
        size_t length = levelSize(level, slice);
        // A row size of 0 copies the whole level. Otherwise the height is rounded up to rows of
        // blocks: height 8 with 4-pixel blocks and 32 bytes a row copies 64 bytes, capped at the
        // level's size.
        if (bytesPerRow != 0 && GPUPixelFormatBlock(m_Format, blockWidth, blockHeight, blockBytes))
            length = std::min(length, bytesPerRow * static_cast<size_t>((height + blockHeight - 1) / blockHeight));
        std::memcpy(target, bytes, length);
        return;
    }
    // The source steps by bytesPerRow and the target by the level's own width. With 4-byte pixels
    // in a level 8 wide, x = 2 and y = 3 start at (3 * 8 + 2) * 4 = 104.
    for (int row = 0; row < height; ++row)
        std::memcpy(target + ((static_cast<size_t>(y) + row) * levelWidth + x) * pixel,
                    static_cast<const uint8_t*>(bytes) + row * bytesPerRow, width * pixel);
}

void GPUTexture::getBytes(void* bytes, size_t bytesPerRow, int x, int y, int width, int height, int level,
                          int slice) const
{
    const size_t pixel = GPUPixelFormatSize(m_Format);
    const int levelWidth = std::max(m_Width >> level, 1);
    const uint8_t* source = m_Storage[static_cast<size_t>(slice) * m_Levels + level].data();
    if (pixel == 0)
    {
        // The destination needs room for the whole level, however small the region asked for.
        std::memcpy(bytes, source, levelSize(level, slice));
        return;
    }
    // Mirror of replaceRegion: when bytesPerRow is wider than the region, the gap after each
    // destination row is left untouched.
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(bytes) + row * bytesPerRow,
                    source + ((static_cast<size_t>(y) + row) * levelWidth + x) * pixel, width * pixel);
}

void GPUTexture::fill(int level, int slice, const void* pixel)
{
    const size_t size = GPUPixelFormatSize(m_Format);
    std::vector<uint8_t>& storage = m_Storage[static_cast<size_t>(slice) * m_Levels + level];
    // The size test also ends the loop for block formats: with a size of 0 the offset would never
    // advance.
    for (size_t offset = 0; size != 0 && offset + size <= storage.size(); offset += size)
        std::memcpy(storage.data() + offset, pixel, size);
}

void GPUTexture::generateMipmaps()
{
    const size_t pixel = GPUPixelFormatSize(m_Format);
    // For the formats turned away here, the lower levels keep whatever they held.
    if (pixel != 4 || m_Format == kGPUPixelFormatDepth32Float)
        return;
    for (int slice = 0; slice < m_Slices; ++slice)
    {
        // Levels go in rising order because each is filtered from the one just above it, so level
        // 0 must be filled before the call.
        for (int level = 1; level < m_Levels; ++level)
        {
            const int sw = std::max(m_Width >> (level - 1), 1), sh = std::max(m_Height >> (level - 1), 1);
            const int w = std::max(m_Width >> level, 1), h = std::max(m_Height >> level, 1);
            const uint8_t* source = levelBytes(level - 1, slice);
            uint8_t* target = levelBytes(level, slice);
            for (int y = 0; y < h; ++y)
            {
                for (int x = 0; x < w; ++x)
                {
                    for (int c = 0; c < 4; ++c)
                    {
                        int sum = 0;
                        // Averages a 2 x 2 square of source pixels. The clamp repeats the last row
                        // or column when the source is 1 pixel high or wide, where the second
                        // sample would fall outside it.
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                sum +=
                                    source[(std::min(2 * y + dy, sh - 1) * sw + std::min(2 * x + dx, sw - 1)) * 4 + c];
                        // Adding 2 rounds to nearest: 1, 2, 2 and 1 sum to 6 and give 2, where
                        // plain division would give 1.
                        target[(y * w + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                    }
                }
            }
        }
    }
}

GPUFunction::GPUFunction(GPULibrary* library, std::string name) : m_Library(GPURetain(library)), m_Name(std::move(name))
{
}

GPUFunction::~GPUFunction()
{
    // Gives back the reference the constructor took, which may destroy the library if it was the
    // last.
    GPURelease(m_Library);
}

GPUFunction* GPULibrary::newFunctionWithName(const std::string& name)
{
    // An empty string is found at every position, so without this test a bare '(' could pass for a
    // function.
    if (name.empty())
        return nullptr;
    // The cast matters: isalnum is undefined for negative char values, which non-ASCII text can
    // hold.
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // Searching for "blur" in "myblur(a); blur (b)" skips the first hit, as 'y' comes before it,
    // and accepts the second after stepping over the space.
    for (size_t at = m_Source.find(name); at != std::string::npos; at = m_Source.find(name, at + 1))
    {
        if (at > 0 && isWord(m_Source[at - 1]))
            continue;
        size_t after = at + name.size();
        while (after < m_Source.size() && (m_Source[after] == ' ' || m_Source[after] == '\t'))
            ++after;
        // Needing '(' here also rejects longer names such as "blur2(". The match is on text alone,
        // so a call counts as much as a definition.
        if (after < m_Source.size() && m_Source[after] == '(')
            return new GPUFunction(this, name);
    }
    return nullptr;
}

GPURenderPipelineState::GPURenderPipelineState(const GPURenderPipelineDescriptor& descriptor)
    : m_Label(descriptor.label), m_ColorPixelFormat(descriptor.colorPixelFormat[0])
{
    for (int i = 0; i < 8; ++i)
    {
        m_Built.colorPixelFormat[i] = descriptor.colorPixelFormat[i];
        m_Built.blendingEnabled[i] = descriptor.blend[i].blendingEnabled ? 1 : 0;
        m_Built.sourceRGBBlendFactor[i] = descriptor.blend[i].sourceRGBBlendFactor;
        m_Built.destinationRGBBlendFactor[i] = descriptor.blend[i].destinationRGBBlendFactor;
        m_Built.writeMask[i] = descriptor.blend[i].writeMask;
    }
    m_Built.depthPixelFormat = descriptor.depthAttachmentPixelFormat;
    m_Built.stencilPixelFormat = descriptor.stencilAttachmentPixelFormat;
    m_Built.sampleCount = descriptor.sampleCount;
    m_Built.alphaToCoverage = descriptor.alphaToCoverageEnabled;
    // Without a vertex descriptor the attribute and layout arrays stay zero. One loop fills both,
    // so kMaxAttributes must not exceed the 31 entries they have in Built.
    if (const GPUVertexDescriptor* vertex = descriptor.vertexDescriptor())
    {
        for (int i = 0; i < GPUVertexDescriptor::kMaxAttributes; ++i)
        {
            m_Built.attributeFormat[i] = vertex->attributes[i].format;
            m_Built.attributeOffset[i] = vertex->attributes[i].offset;
            m_Built.attributeBuffer[i] = vertex->attributes[i].bufferIndex;
            m_Built.layoutStride[i] = vertex->layouts[i].stride;
            m_Built.layoutStepFunction[i] = vertex->layouts[i].stepFunction;
            m_Built.layoutStepRate[i] = vertex->layouts[i].stepRate;
        }
    }
}

GPUDepthStencilState::GPUDepthStencilState(const GPUDepthStencilDescriptor& descriptor)
    : depthCompareFunction(descriptor.depthCompareFunction), depthWriteEnabled(descriptor.depthWriteEnabled),
      label(descriptor.label)
{
    const auto copy = [](const GPUStencilDescriptor* from, Face& to)
    {
        // A missing face keeps its defaults, with present still false.
        if (from == nullptr)
            return;
        // Values are matched by position, so this order must follow the declaration of Face;
        // swapping two of the ints would still compile.
        to = {true,
              from->stencilCompareFunction,
              from->stencilFailureOperation,
              from->depthFailureOperation,
              from->depthStencilPassOperation,
              from->readMask,
              from->writeMask};
    };
    copy(descriptor.frontFaceStencil(), front);
    copy(descriptor.backFaceStencil(), back);
}
