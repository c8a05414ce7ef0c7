/*
 * Packs textures into one atlas and reports the place of each as a rectangle in fractions of the
 * atlas size. PackTextures drops nulls and repeats, then PackTexturesIntoAtlas places the largest
 * first in a tree of AtlasNode splits, starting over with a larger atlas or smaller textures until
 * all fit. Only then is the atlas created and filled, by copying compressed blocks where the
 * formats allow it and by blitting pixels otherwise. The tree owns the nodes, so it must outlive
 * the copying that reads them.
 */
#include "Runtime/Graphics/TextureAtlas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
constexpr int kMaximumShrinkSteps = 100;
constexpr size_t kDXT1BlockBytes = 8;
constexpr size_t kDXT5BlockBytes = 16;

// One texture's share of the work: its size once reduced to fit, and its place.
struct Packed
{
    Texture2D* texture;
    // Sorting reorders the entries; this index brings each rectangle back to its texture's slot.
    int index; // in the input
    int width;
    int height;
    // Points into the packing tree, so resetting the tree leaves it dangling until the next Insert
    // assigns it again.
    const AtlasNode* node = nullptr;
};

// Gives the next multiple of 4, the side of a compressed block: 4 stays 4, while 4.2 becomes 5 and
// then 8.
int RoundUpTo4(float value)
{
    return (static_cast<int>(std::ceil(value)) + 3) & ~3;
}

// Halves a side above the maximum until it fits: while the half is still above it (and the side above 9),
// then once more.
bool ReduceSide(int& side, int maximum)
{
    // Returns whether the side changed, which rules out copying compressed blocks. With a maximum
    // of 128, a side of 1000 goes to 500 and 250 in the loop, then to 125 in the final halving.
    if (side <= maximum || side <= 4)
        return false;
    while (side / 2 > maximum && side > 9)
        side /= 2;
    side /= 2;
    return true;
}

uint32_t PowerOfTwoAtLeast(uint64_t value)
{
    return static_cast<uint32_t>(std::bit_ceil(std::max<uint64_t>(value, 1)));
}

// Level `level` of a CPU image: its view, or an empty one when the image does not hold it.
ImageReference LevelImage(SharedTextureData& image, int level)
{
    const int format = image.GetFormat();
    // The size of a chain of `level` levels is the number of bytes before this one, so level 0
    // starts at 0.
    const uint64_t offset = CalculateMipChainSize(image.GetWidth(), image.GetHeight(), format, level);
    const int width = std::max(1, image.GetWidth() >> level);
    const int height = std::max(1, image.GetHeight() >> level);
    // The end of the level is tested, not just its start, so a partly stored level gives an empty
    // view as well.
    if (offset + CalculateImageSize(width, height, format) > image.GetByteCount())
        return {};
    return ImageReference(width, height, GetTextureFormatRowBytes(width, format), format, image.GetBytes() + offset);
}

// Copies the texture's blocks into the atlas level by level, halving its place, while the place stays on
// block boundaries.
void CopyCompressedBlocks(Texture2D& atlas, const Packed& packed, int atlasFormat)
{
    SharedTextureData* source = packed.texture->GetImage();
    if (source == nullptr)
    {
        // The other textures are still packed; this one's place keeps the zeros the atlas was
        // cleared to.
        ErrorStringObject(Format("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                                 "enabled in the texture importer advanced settings\n",
                                 packed.texture->GetName())
                              .c_str(),
                          packed.texture->GetInstanceID());
        return;
    }
    SharedTextureData& target = *atlas.GetImage();
    const int sourceFormat = source->GetFormat();
    // Any format other than DXT1 counts as DXT5 here, which relies on the caller choosing block
    // copies only when all inputs are one of the two.
    const size_t sourceBlock = sourceFormat == kTexFormatDXT1 ? kDXT1BlockBytes : kDXT5BlockBytes;
    const size_t targetBlock = atlasFormat == kTexFormatDXT1 ? kDXT1BlockBytes : kDXT5BlockBytes;
    const int mipCount = std::min(packed.texture->GetMipmapCount(), atlas.GetMipmapCount());
    int x = static_cast<int>(packed.node->x);
    int y = static_cast<int>(packed.node->y);
    int nodeWidth = static_cast<int>(packed.node->width);
    int nodeHeight = static_cast<int>(packed.node->height);
    for (int level = 0; level < mipCount; ++level)
    {
        // Sides stop at 4 because a level smaller than a block still occupies a whole one: a 2 × 2
        // level is stored as one 4 × 4 block.
        const int sourceWidth = std::max(4, source->GetWidth() >> level);
        const int sourceHeight = std::max(4, source->GetHeight() >> level);
        const int targetWidth = std::max(4, target.GetWidth() >> level);
        const int targetHeight = std::max(4, target.GetHeight() >> level);
        const uint64_t sourceOffset =
            CalculateMipChainSize(source->GetWidth(), source->GetHeight(), sourceFormat, level);
        const uint64_t targetOffset = CalculateMipChainSize(target.GetWidth(), target.GetHeight(), atlasFormat, level);
        const int sourceColumns = sourceWidth / 4;
        const int targetColumns = targetWidth / 4;
        // Only the blocks of the texture's level that lie inside its place and inside the atlas level.
        const int columns = std::min({sourceColumns, std::max(1, nodeWidth / 4), targetColumns - x / 4});
        // The vertical counterpart of the line above. The last term counts the block rows left
        // below y: at y = 24 in a 32-high level, 8 - 6 = 2.
        const int rows = std::min({sourceHeight / 4, std::max(1, nodeHeight / 4), targetHeight / 4 - y / 4});
        // Both levels must be stored in full before a block is touched. Later levels lie further
        // on in their blocks, so the copy ends here instead of skipping one level.
        if (sourceOffset + static_cast<uint64_t>(sourceColumns) * (sourceHeight / 4) * sourceBlock >
                source->GetByteCount() ||
            targetOffset + static_cast<uint64_t>(targetColumns) * (targetHeight / 4) * targetBlock >
                target.GetByteCount())
            return;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
            {
                // Blocks are stored row by row, so the stride is the full width of the level in
                // blocks, even when fewer columns are copied.
                const uint8_t* from = source->GetBytes() + sourceOffset +
                                      (static_cast<size_t>(row) * sourceColumns + column) * sourceBlock;
                uint8_t* to = target.GetBytes() + targetOffset +
                              (static_cast<size_t>(y / 4 + row) * targetColumns + (x / 4 + column)) * targetBlock;
                // Equal block sizes are copied as they are. The other branch serves a DXT1 texture
                // in a DXT5 atlas, the format chosen for a mix of the two.
                if (sourceBlock == targetBlock)
                    std::memcpy(to, from, targetBlock);
                else
                {
                    // A widened block: fully opaque alpha (both end points 255, every index 0), then the colours.
                    const uint8_t opaque[8] = {255, 255, 0, 0, 0, 0, 0, 0};
                    std::memcpy(to, opaque, sizeof opaque);
                    std::memcpy(to + 8, from, kDXT1BlockBytes);
                }
            }
        // Taken before the halving below: a place narrower or lower than 8 would shrink to less
        // than one block on the next level.
        const bool lastBlockLevel = nodeWidth < 8 || nodeHeight < 8;
        x /= 2;
        y /= 2;
        nodeWidth /= 2;
        nodeHeight /= 2;
        // A position off the block grid would need blocks to be encoded anew. A place at x = 8 is
        // copied at 8 and at 4, then ends because 2 is not a multiple of 4.
        if (x % 4 != 0 || y % 4 != 0 || lastBlockLevel)
            return;
    }
}

// Blits the texture's levels into its place, scaling where its level size and the place differ; a texture
// without directly addressable pixels is decoded first.
void CopyPixels(Texture2D& atlas, const Packed& packed, int padding)
{
    SharedTextureData& target = *atlas.GetImage();
    Texture2D& texture = *packed.texture;
    SharedTextureData* source = texture.GetImage();
    // Pixels can be viewed in place only when a CPU image exists and is not compressed; otherwise
    // every level goes through ExtractImage.
    const bool addressable = source != nullptr && !IsCompressedTextureFormat(source->GetFormat());
    const int mipCount = std::min(texture.GetMipmapCount(), atlas.GetMipmapCount());
    int x = static_cast<int>(packed.node->x);
    int y = static_cast<int>(packed.node->y);
    // The node includes the padding: a 30-wide texture with padding 2 gets a 32-wide node, and 32
    // - 2 leaves 30 to copy. The lower bound of 1 keeps a texture from vanishing at level 0.
    int copyWidth = std::max(1, std::min(packed.width, static_cast<int>(packed.node->width) - padding));
    int copyHeight = std::max(1, std::min(packed.height, static_cast<int>(packed.node->height) - padding));
    int levelWidth = texture.GetDataWidth();
    int levelHeight = texture.GetDataHeight();
    std::vector<uint8_t> decoded;
    for (int level = 0; level < mipCount; ++level)
    {
        // The view is limited to the texture's place, so the blit cannot write into a neighbour.
        ImageReference place = LevelImage(target, level).ClipImage(x, y, copyWidth, copyHeight);
        ImageReference image = addressable ? LevelImage(*source, level) : ImageReference();
        // Also reached for an addressable texture whose image does not hold this level.
        if (image.GetImageData() == nullptr)
        {
            // Resized before the view is made, because growing the vector can move its storage.
            // The buffer takes 4 bytes for each RGBA32 pixel of the level.
            decoded.resize(static_cast<size_t>(levelWidth) * static_cast<size_t>(levelHeight) * 4);
            image = ImageReference(levelWidth, levelHeight, levelWidth * 4, kTexFormatRGBA32, decoded.data());
            if (!texture.ExtractImage(image, kImageBlitBilinear, true, 0))
                image = ImageReference();
        }
        // A level missing on either side is skipped and the loop goes on, since its smaller levels
        // may still be available.
        if (place.GetImageData() != nullptr && image.GetImageData() != nullptr)
        {
            // Sizes differ once a texture has been reduced or shrunk to fit, and then the blit has
            // to filter.
            const bool sameSize = image.GetWidth() == place.GetWidth() && image.GetHeight() == place.GetHeight();
            place.BlitImage(image, sameSize ? kImageBlitCopy : kImageBlitBilinear);
        }
        x /= 2;
        y /= 2;
        copyWidth /= 2;
        copyHeight /= 2;
        // The source sides stay at 1 as real mip levels do, while the place may reach 0, which
        // ends the loop below.
        levelWidth = std::max(1, levelWidth / 2);
        levelHeight = std::max(1, levelHeight / 2);
        if (copyWidth == 0 || copyHeight == 0)
            return;
    }
}
} // namespace

// Finds room for a rectangle and returns its leaf, or null when nothing fits. An inner node has
// both children, and its own area is no longer offered. The returned node belongs to this tree,
// and its size may exceed the request by padding or rounding.
AtlasNode* AtlasNode::Insert(float insertWidth, float insertHeight, bool alignTo4, float paddingX, float paddingY)
{
    AtlasNode* node = this;
    while (node->first != nullptr)
    {
        // The first child is searched in full before the second, so space already cut open is used
        // up before the larger remainders.
        if (AtlasNode* placed = node->first->Insert(insertWidth, insertHeight, alignTo4, paddingX, paddingY))
            return placed;
        node = node->second.get();
    }
    // A leaf: split it until the first new leaf fits the rectangle exactly enough to take it.
    for (;;)
    {
        // The half unit of slack absorbs float rounding. A new first leaf keeps at least the
        // rectangle plus its padding, so a refusal comes before any split and leaves the tree as
        // it was.
        if (node->taken || insertWidth > node->width - paddingX + 0.5f || insertHeight > node->height - paddingY + 0.5f)
            return nullptr;
        const float dw = node->width - insertWidth;
        const float dh = node->height - insertHeight;
        // A remainder of up to twice the padding in both directions is not worth a split. For
        // aligned packing, less than one block left over is close enough too.
        if ((dw <= std::max(2.0f * paddingX, 0.00001f) && dh <= std::max(2.0f * paddingY, 0.00001f)) ||
            (alignTo4 && dw < 4.0f && dh < 4.0f))
        {
            node->taken = true;
            return node;
        }
        // Rounded up to a block edge, but never past the leaf.
        const bool columns = dw > dh;
        const float side = columns ? node->width : node->height;
        const float wanted = columns ? insertWidth + paddingX : insertHeight + paddingY;
        const float split = std::min(side, alignTo4 ? static_cast<float>(RoundUpTo4(wanted)) : wanted);
        // Rounding up can span the whole leaf (a 4-wide place with padding 1 in an 8-wide leaf): the first new
        // leaf would be this one again, split without end; the rectangle fits, so the leaf is taken.
        if (split >= side)
        {
            node->taken = true;
            return node;
        }
        node->first = std::make_unique<AtlasNode>();
        node->second = std::make_unique<AtlasNode>();
        AtlasNode& a = *node->first;
        AtlasNode& b = *node->second;
        if (columns)
        {
            a = {nullptr, nullptr, node->x, node->y, split, node->height, false};
            b = {nullptr, nullptr, node->x + split, node->y, node->width - split, node->height, false};
        }
        else
        {
            a = {nullptr, nullptr, node->x, node->y, node->width, split, false};
            b = {nullptr, nullptr, node->x, node->y + split, node->width, node->height - split, false};
        }
        // The first leaf is cut to fit along one axis; the next round takes it or cuts the other
        // axis.
        node = &a;
    }
}

// Frees the subtree and with it every node handed out below this one. The node's own position and
// size remain, so the caller sets them for the next attempt.
void AtlasNode::Reset()
{
    first.reset();
    second.reset();
    taken = false;
}

// Expects non-null textures and room for `count` rectangles, which are written only on success,
// after the atlas has been created. Each rectangle covers the texture's pixels without the
// padding.
bool PackTexturesIntoAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                           int padding, bool forceMipmaps)
{
    // The growth below doubles sides up to the maximum, so the maximum must be a power of two.
    const int maximum = static_cast<int>(std::bit_floor(static_cast<unsigned>(std::max(maximumSize, 8))));
    std::vector<Packed> packed;
    packed.reserve(static_cast<size_t>(count));
    bool reduced = false;
    bool allDXT1 = true;
    bool allDXT = true;
    bool anyDXT5 = false;
    bool allSixteenBit = true;
    bool anyMipMaps = false;
    bool anyWithoutMipMaps = false;
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = textures[i];
        Packed entry{texture, i, texture->GetDataWidth(), texture->GetDataHeight()};
        // The call stands before `||` so that both sides are reduced even when `reduced` is
        // already true.
        reduced = ReduceSide(entry.width, maximum) || reduced;
        reduced = ReduceSide(entry.height, maximum) || reduced;
        packed.push_back(entry);
        const int format = texture->GetTextureFormat();
        allDXT1 = allDXT1 && format == kTexFormatDXT1;
        allDXT = allDXT && (format == kTexFormatDXT1 || format == kTexFormatDXT5);
        anyDXT5 = anyDXT5 || format == kTexFormatDXT5;
        allSixteenBit = allSixteenBit && (format == kTexFormatARGB4444 || format == kTexFormatRGBA4444);
        (texture->HasMipMap() ? anyMipMaps : anyWithoutMipMaps) = true;
    }
    // Mode 1 copies DXT1 blocks, mode 2 builds a DXT5 atlas from DXT5 or mixed input, and mode 0
    // goes through pixels.
    int compressedMode = allDXT1 ? 1 : (allDXT && anyDXT5 ? 2 : 0);
    // Blocks cannot be scaled, so a reduced texture needs the pixel path. So does a mix of
    // textures with and without mips, since the block path fills only the levels a texture has.
    if (reduced || (anyMipMaps && anyWithoutMipMaps))
        compressedMode = 0;
    // Placing the largest first leaves the small ones to fill the gaps. The sort is stable, so
    // equal areas keep their input order and the layout is repeatable; the areas are compared in
    // 64 bits because two int sides can overflow an int.
    std::stable_sort(packed.begin(), packed.end(),
                     [](const Packed& a, const Packed& b)
                     { return int64_t{a.width} * a.height > int64_t{b.width} * b.height; });

    uint64_t totalArea = 0;
    for (const Packed& entry : packed)
        totalArea += static_cast<uint64_t>(entry.width) * static_cast<uint64_t>(entry.height);
    // Starts from the smallest plausible size. Two 64 × 64 textures cover 8192 texels: the root is
    // 90, the width becomes 128, and 8192 / 128 gives a height of 64.
    const auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(totalArea)));
    int width = std::min<int>(maximum, static_cast<int>(PowerOfTwoAtLeast(root)));
    int height = std::min<int>(maximum, static_cast<int>(PowerOfTwoAtLeast((totalArea + width - 1) / width)));

    AtlasNode tree;
    const auto paddingSize = static_cast<float>(padding);
    // Repeats the whole placement until one attempt fits. Both sides are powers of two no larger
    // than the maximum, so doubling reaches it exactly.
    for (int shrinkSteps = 0;;)
    {
        // Each attempt starts from an empty tree, since nodes placed in a smaller atlas would
        // waste the new space.
        tree.Reset();
        tree.x = 0.0f;
        tree.y = 0.0f;
        tree.width = static_cast<float>(width);
        tree.height = static_cast<float>(height);
        bool fits = true;
        for (Packed& entry : packed)
        {
            entry.node = tree.Insert(static_cast<float>(entry.width), static_cast<float>(entry.height),
                                     compressedMode != 0, paddingSize, paddingSize);
            if (entry.node == nullptr)
            {
                fits = false;
                break;
            }
        }
        if (fits)
            break;
        // Textures shrink only once the atlas cannot grow. Each step keeps three quarters of a
        // side, rounded down: 100, 75, 56. A texture with either side at 4 or below stays as it
        // is.
        if (width == maximum && height == maximum)
        {
            for (Packed& entry : packed)
                if (entry.width > 4 && entry.height > 4)
                {
                    entry.width = entry.width * 3 / 4;
                    entry.height = entry.height * 3 / 4;
                }
            // The entries no longer match their stored blocks, so the rest is done with pixels,
            // and the next attempt also drops the alignment to 4.
            compressedMode = 0;
            // The limit is what ends the loop when the textures have become too small to shrink
            // and still do not fit.
            if (++shrinkSteps >= kMaximumShrinkSteps)
                return false;
        }
        else if (width == maximum)
            height *= 2;
        else if (height == maximum)
            width *= 2;
        else if (width < height)
            width *= 2;
        else
            height *= 2;
    }

    const GraphicsCaps& caps = GetGraphicsCaps();
    // The default when blocks are not copied. A 16-bit atlas needs all inputs to be 16-bit and a
    // device that supports the format, with ARGB4444 tried before RGBA4444.
    int format = kTexFormatARGB32;
    if (compressedMode == 1)
        format = kTexFormatDXT1;
    else if (compressedMode == 2)
        format = kTexFormatDXT5;
    else if (allSixteenBit && caps.supportsTextureFormat[kTexFormatARGB4444])
        format = kTexFormatARGB4444;
    else if (allSixteenBit && caps.supportsTextureFormat[kTexFormatRGBA4444])
        format = kTexFormatRGBA4444;
    if (!atlas.InitTexture(width, height, format, anyMipMaps || forceMipmaps ? Texture2D::kMipMaps : 0))
    {
        ErrorString("Unable to init atlas texture");
        return false;
    }
    // Comes before the image is fetched and written, so the writes go to data that no other
    // texture shares.
    atlas.UnshareTextureData();
    SharedTextureData& image = *atlas.GetImage();
    // Gaps, padding and levels the copies leave out read as zero.
    std::memset(image.GetBytes(), 0, image.GetByteCount());

    for (const Packed& entry : packed)
    {
        if (compressedMode != 0)
            CopyCompressedBlocks(atlas, entry, format);
        else
            CopyPixels(atlas, entry, padding);
        // Divides by the final atlas size. A 30-wide texture at 32 in a 128-wide atlas gets x =
        // 0.25 and a width of 62 / 128 - 0.25 = 0.234375.
        const float x = entry.node->x / static_cast<float>(width);
        const float y = entry.node->y / static_cast<float>(height);
        rectangles[entry.index] = Rectf(x, y, (static_cast<float>(entry.width) + entry.node->x) / width - x,
                                        (static_cast<float>(entry.height) + entry.node->y) / height - y);
    }
    return true;
}

// The order matters: mips are rebuilt from the pixels before the atlas gives up being readable,
// and that setting is in place when AwakeFromLoad runs. A compressed atlas keeps the levels copied
// as blocks.
void FinishAtlas(Texture2D& atlas, bool makeNoLongerReadable)
{
    if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
        atlas.RebuildMipMap();
    if (makeNoLongerReadable)
        atlas.SetIsReadable(false);
    atlas.AwakeFromLoad(0);
}

// Packs each distinct texture once, so repeats share a place and a null gets an empty rectangle.
// With nothing to pack the atlas is not resized, yet the call succeeds and still finishes the
// atlas when `apply` is set.
bool PackTextures(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* rectangles,
                  int padding, bool apply, bool makeNoLongerReadable)
{
    const int maximum = std::min(maximumSize, GetGraphicsCaps().maxTextureSize);
    std::vector<Texture2D*> distinct;
    // A negative count would turn into a huge size, so it is treated as 0; the loops then do not
    // run either.
    std::vector<int> distinctOf(static_cast<size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i)
    {
        if (textures[i] == nullptr)
            continue;
        const auto found = std::find(distinct.begin(), distinct.end(), textures[i]);
        // For a new texture, `found` is the end, whose distance is the index it is about to
        // receive. This is computed before push_back, which may invalidate the iterator. The input
        // A, null, B, A gives 0, -1, 1, 0.
        distinctOf[static_cast<size_t>(i)] = static_cast<int>(found - distinct.begin());
        if (found == distinct.end())
            distinct.push_back(textures[i]);
    }
    if (!distinct.empty())
    {
        // Results go to a separate array, one for each distinct texture, so a failed packing
        // leaves the caller's rectangles untouched.
        std::vector<Rectf> packed(distinct.size());
        if (!PackTexturesIntoAtlas(atlas, maximum, static_cast<int>(distinct.size()), distinct.data(), packed.data(),
                                   padding, false))
            return false;
        for (int i = 0; i < count; ++i)
            rectangles[i] = distinctOf[static_cast<size_t>(i)] >= 0 ? packed[static_cast<size_t>(distinctOf[i])]
                                                                    : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    else
        for (int i = 0; i < count; ++i)
            rectangles[i] = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    if (apply)
        FinishAtlas(atlas, makeNoLongerReadable);
    return true;
}
