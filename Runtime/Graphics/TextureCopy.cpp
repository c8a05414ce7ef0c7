/*
 * Copies a rectangle from one mip level of a texture element to another, first between CPU pixels
 * where both sides hold them, then on the graphics device. CopyTexture checks null textures, then
 * mip and element indices, then the region, and writes nothing until all of them pass. The CPU
 * half locates each element's bytes, narrows them to one level and blits between two views of that
 * memory. When it cannot do so it gives up without failing the call, and the device copy still
 * runs.
 */
#include "Runtime/Graphics/TextureCopy.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"

namespace
{
// One element's CPU pixels: its mip chain from level 0, and how many bytes of it the texture holds.
struct ElementData
{
    // Borrowed from the texture and never freed here; null means there are no CPU pixels to copy.
    uint8_t* data = nullptr;
    // Can be less than a full mip chain, so a level must be checked against it before it is
    // addressed.
    uint64_t size = 0;
    int format = -1;
};

// Volumes have none: their levels hold every depth slice, so the 2D addressing below would not reach the
// slice asked for. A volume copies on the device only.
ElementData GetTextureElementData(Texture& texture, int element)
{
    // Serves source and destination alike, so a source texture is unshared too. The image is
    // fetched after unsharing, so that the pointer handed out belongs to the data the texture
    // holds from then on.
    if (auto* texture2D = dynamic_cast<Texture2D*>(&texture))
    {
        texture2D->UnshareTextureData();
        SharedTextureData* image = texture2D->GetImage();
        if (image == nullptr || image->GetImageSize() <= 0)
            return {};
        // Elements lie back to back, one image size apart. With an image size of 1000 and 2500
        // bytes held, element 2 starts at 2000 and has 500 bytes left, while element 3 would start
        // at 3000 and yields nothing. The product is formed in 64 bits so that a large index
        // cannot wrap.
        const uint64_t start = static_cast<uint64_t>(element) * static_cast<uint64_t>(image->GetImageSize());
        if (start >= image->GetByteCount())
            return {};
        const uint64_t size = std::min<uint64_t>(image->GetImageSize(), image->GetByteCount() - start);
        return {image->GetBytes() + start, size, texture2D->GetTextureFormat()};
    }
    if (auto* array = dynamic_cast<Texture2DArray*>(&texture))
    {
        if (array->GetData() == nullptr || array->GetElementSize() == 0)
            return {};
        const uint64_t start = static_cast<uint64_t>(element) * array->GetElementSize();
        if (start >= array->GetDataSize())
            return {};
        return {array->GetData() + start, array->GetElementSize(), array->GetFormat()};
    }
    // Every other texture kind ends here with null data, which CopyCPUPixels takes as nothing to
    // do.
    return {};
}

// The level's pixels inside the element, or an empty view when the element holds fewer levels.
ImageReference LevelView(const ElementData& element, int dataWidth, int dataHeight, int mip)
{
    // The offset is the size of all levels before `mip`. For an 8 × 8 RGBA32 element, level 1
    // starts at 256 and takes 4 × 4 × 4 = 64 bytes, so the element must hold at least 320; with
    // only 256 the view is empty.
    const uint64_t offset = CalculateMipChainSize(dataWidth, dataHeight, element.format, mip);
    const int width = std::max(1, dataWidth >> mip);
    const int height = std::max(1, dataHeight >> mip);
    if (offset + CalculateImageSize(width, height, element.format) > element.size)
        return {};
    return ImageReference(width, height, GetTextureFormatRowBytes(width, element.format), element.format,
                          element.data + offset);
}

// Expects arguments CopyTexture has already checked. It returns nothing because a skipped CPU copy
// is not an error: a texture without readable pixels is passed over silently, a compressed one
// with a warning.
void CopyCPUPixels(Texture& source, int sourceElement, int sourceMip, int sourceX, int sourceY, int width, int height,
                   Texture& destination, int destinationElement, int destinationMip, int destinationX, int destinationY)
{
    const ElementData from = GetTextureElementData(source, sourceElement);
    const ElementData to = GetTextureElementData(destination, destinationElement);
    if (from.data == nullptr || to.data == nullptr)
        return;
    // Compressed formats store whole blocks of texels, so an arbitrary texel rectangle cannot be
    // cut out of them row by row. This test follows the null check, so the warning appears only
    // when both sides really have CPU pixels.
    if (IsCompressedTextureFormat(from.format))
    {
        WarningStringObject(Format("Graphics.CopyTexture with a region will not copy readable texture data for "
                                   "compressed formats (source texture format %i)",
                                   from.format)
                                .c_str(),
                            source.GetInstanceID());
        return;
    }
    if (IsCompressedTextureFormat(to.format))
    {
        WarningStringObject(Format("Graphics.CopyTexture with a region will not copy readable texture data for "
                                   "compressed formats (destination texture format %i)",
                                   to.format)
                                .c_str(),
                            destination.GetInstanceID());
        return;
    }
    const ImageReference sourceLevel = LevelView(from, source.GetDataWidth(), source.GetDataHeight(), sourceMip);
    ImageReference destinationLevel =
        LevelView(to, destination.GetDataWidth(), destination.GetDataHeight(), destinationMip);
    if (sourceLevel.GetImageData() == nullptr || destinationLevel.GetImageData() == nullptr)
        return;
    // The clipped image is a view on the same bytes, so blitting into it writes straight into the
    // destination texture's memory.
    ImageReference target = destinationLevel.ClipImage(destinationX, destinationY, width, height);
    target.BlitImage(sourceLevel.ClipImage(sourceX, sourceY, width, height), kImageBlitCopy);
}

// Bounds only the upper edges; the caller must have refused negative values. The edge itself is
// allowed: in a level 128 wide, x 64 with width 64 ends at 128 and fits, width 65 does not, and an
// empty region at x 128 passes.
bool FitsLevel(int x, int y, int width, int height, int levelWidth, int levelHeight)
{
    // In 64 bits: a sum past 2^31 is outside every level, not a negative that passes.
    const int64_t right = static_cast<int64_t>(x) + width;
    const int64_t top = static_cast<int64_t>(y) + height;
    return right <= levelWidth && top <= levelHeight && x <= levelWidth && y <= levelHeight;
}
} // namespace

bool ValidateCopyTextureArgs(const Texture* source, const Texture* destination)
{
    if (source == nullptr)
    {
        ErrorString("Graphics.CopyTexture called with null source texture");
        return false;
    }
    if (destination == nullptr)
    {
        ErrorString("Graphics.CopyTexture called with null destination texture");
        return false;
    }
    return true;
}

// The null check comes first because everything after it dereferences both textures. Indices are
// zero-based, so a texture with 9 mips accepts levels 0 to 8.
bool ValidateCopyTextureElementArgs(const Texture* source, int sourceElement, int sourceMip, const Texture* destination,
                                    int destinationElement, int destinationMip)
{
    if (!ValidateCopyTextureArgs(source, destination))
        return false;
    if (sourceMip < 0 || sourceMip >= source->GetMipmapCount())
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with invalid source mip level (got %i, have %i mips)",
                                 sourceMip, source->GetMipmapCount())
                              .c_str(),
                          source->GetInstanceID());
        return false;
    }
    if (destinationMip < 0 || destinationMip >= destination->GetMipmapCount())
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with invalid destination mip level (got %i, have %i "
                                 "mips)",
                                 destinationMip, destination->GetMipmapCount())
                              .c_str(),
                          destination->GetInstanceID());
        return false;
    }
    if (sourceElement < 0 || sourceElement >= source->GetImageCount())
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with invalid source element index (got %i, have %i "
                                 "elements/layers)",
                                 sourceElement, source->GetImageCount())
                              .c_str(),
                          source->GetInstanceID());
        return false;
    }
    if (destinationElement < 0 || destinationElement >= destination->GetImageCount())
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with invalid destination element index (got %i, "
                                 "have %i elements/layers)",
                                 destinationElement, destination->GetImageCount())
                              .c_str(),
                          destination->GetInstanceID());
        return false;
    }
    // Copying within one texture is allowed as long as the mip or the element differs, such as
    // level 0 to level 1. The same level of the same element is refused even when the two
    // rectangles would not overlap. Textures are compared by device ID, not by pointer.
    if (sourceMip == destinationMip && sourceElement == destinationElement &&
        source->GetTextureID() == destination->GetTextureID())
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with identical source and destination element "
                                 "(srcElement %i, srcMip %i, dstElement %i, dstMip %i).",
                                 sourceElement, sourceMip, destinationElement, destinationMip)
                              .c_str(),
                          source->GetInstanceID());
        return false;
    }
    return true;
}

bool CopyTexture(Texture* source, int sourceElement, int sourceMip, int sourceX, int sourceY, int width, int height,
                 Texture* destination, int destinationElement, int destinationMip, int destinationX, int destinationY)
{
    if (!ValidateCopyTextureElementArgs(source, sourceElement, sourceMip, destination, destinationElement,
                                        destinationMip))
        return false;
    // Must precede the FitsLevel calls: x -4 with width 4 ends at 0 and would pass there. A width
    // or height of 0 is accepted.
    if (sourceX < 0 || sourceY < 0 || width < 0 || height < 0 || destinationX < 0 || destinationY < 0)
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with negative region coordinate or size (srcX %i, "
                                 "srcY %i, srcWidth %i, srcHeight %i, dstX %i, dstY %i)",
                                 sourceX, sourceY, width, height, destinationX, destinationY)
                              .c_str(),
                          source->GetInstanceID());
        return false;
    }
    // Level sizes come from the GPU dimensions, halved per mip and never below 1: a 256 × 4
    // texture at mip 3 is 32 × 1, where the plain shift would give a height of 0.
    if (!FitsLevel(sourceX, sourceY, width, height, std::max(1, source->GetGPUWidth() >> sourceMip),
                   std::max(1, source->GetGPUHeight() >> sourceMip)))
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with region not fitting in source element (srcX %i, "
                                 "srcY %i, srcWidth %i, srcHeight %i, srcMip %i)",
                                 sourceX, sourceY, width, height, sourceMip)
                              .c_str(),
                          source->GetInstanceID());
        return false;
    }
    if (!FitsLevel(destinationX, destinationY, width, height, std::max(1, destination->GetGPUWidth() >> destinationMip),
                   std::max(1, destination->GetGPUHeight() >> destinationMip)))
    {
        ErrorStringObject(Format("Graphics.CopyTexture called with region not fitting in destination element (dstX "
                                 "%i, dstY %i, srcWidth %i, srcHeight %i, dstMip %i)",
                                 destinationX, destinationY, width, height, destinationMip)
                              .c_str(),
                          source->GetInstanceID());
        return false;
    }
    // Runs only after every check has passed, and its outcome is not looked at.
    CopyCPUPixels(*source, sourceElement, sourceMip, sourceX, sourceY, width, height, *destination, destinationElement,
                  destinationMip, destinationX, destinationY);
    // Issued whether or not CPU pixels were copied, so textures without them are still copied on
    // the device.
    GetGfxDevice().CopyTextureRegion(source->GetTextureID(), sourceElement, sourceMip, sourceX, sourceY, width, height,
                                     destination->GetTextureID(), destinationElement, destinationMip, destinationX,
                                     destinationY);
    // True means the arguments were accepted; it does not tell whether the CPU pixels were updated
    // as well.
    return true;
}
