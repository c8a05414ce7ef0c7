/*
 * Allocates GL texture storage and fills it, turning pixel data into a format the device can
 * sample on the way. UploadTextureGLES is the main path: it picks the upload format, refuses data
 * that is too short, allocates storage where the format or dimension needs it, then decodes or
 * converts each level into a scratch buffer and hands it to UploadTextureLevel. Two numberings run
 * side by side: texture formats, which describe the caller's data, and GL format rows, which index
 * the translation table, and the same number means different things in each. Functions that take a
 * GL name bind it for their own duration, while the parameter and swizzle setters act on whatever
 * texture is bound on the active unit.
 */
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/PixelConversionGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Texture formats run from 0 to 61. Entry points check against this before the format indexes the
// capability table.
constexpr int kTextureFormatCount = 62;

// Decodes every slice of a level of a format the device cannot sample into RGBA32 for upload. A format
// without a decoder uploads transparent black, never what the buffer held before.
void DecompressLevelForUpload(int textureFormat, const uint8_t* source, size_t sourceLevelSize, int width, int height,
                              int depth, uint8_t* destination, size_t uploadLevelSize)
{
    // Slices are packed without gaps on both sides, but with different strides: slice 2 is read at
    // 2 * sourceLevelSize and written at 2 * uploadLevelSize.
    for (int z = 0; z < depth; ++z)
    {
        uint8_t* slice = destination + static_cast<size_t>(z) * uploadLevelSize;
        if (!DecompressTextureLevel(textureFormat, kTexFormatRGBA32, width, height,
                                    source + static_cast<size_t>(z) * sourceLevelSize, width, height, slice))
            std::memset(slice, 0, uploadLevelSize);
    }
}
// These values also index translate.textureTarget, so they cannot be renumbered on their own.
constexpr int kDimension2D = 2, kDimension3D = 3, kDimensionCube = 4, kDimension2DArray = 5, kDimensionCubeArray = 6;

// Takes a GL format row, not a texture format: 45 is PVRTC here, yet ETC2 in DecompressionFamily.
bool IsPVRTC2bppRow(int row)
{
    return row == 45 || row == 46 || row == 49 || row == 50;
}

bool IsPVRTC4bppRow(int row)
{
    return row == 47 || row == 48 || row == 51 || row == 52;
}

// Twelve rows, two for each of the six block sizes in ascending order. GetTextureLevelSizeGLES
// relies on that pairing to find the block edge.
bool IsASTCRow(int row)
{
    return row >= 67 && row <= 78;
}

// These dimensions go through the 3D calls of GL. A cube does not, because each of its faces is a
// 2D image of its own.
bool IsLayered(int dimension)
{
    return dimension == kDimension3D || dimension == kDimension2DArray || dimension == kDimensionCubeArray;
}

// Binds a texture on the active unit for the scope and binds the unit's previous texture again after.
class ScopedTextureBindGLES
{
public:
    // The previous binding is read in the initialisers, which run before the body replaces it.
    ScopedTextureBindGLES(ApiGLES& api, GLuint name, int dimension)
        : m_Api(api), m_Name(api.GetActiveUnitTexture()), m_Dimension(api.GetActiveUnitDimension())
    {
        api.BindTexture(name, dimension);
    }
    // Restores on whichever unit is active at this point, so code inside the scope must not switch
    // units.
    ~ScopedTextureBindGLES() { m_Api.BindTexture(m_Name, m_Dimension); }
    // A copy would restore the old binding a second time, possibly over a newer one.
    ScopedTextureBindGLES(const ScopedTextureBindGLES&) = delete;
    ScopedTextureBindGLES& operator=(const ScopedTextureBindGLES&) = delete;

private:
    ApiGLES& m_Api;
    GLuint m_Name;
    int m_Dimension;
};

// The internal format a level is specified with: ES 2 wants the pixel format there.
GLenum SpecifiedInternalFormat(const ApiGLES& api, const GLESFormatDesc& row)
{
    return api.GetLevel() == 1 ? row.format : row.internalFormat;
}

GLenum LevelTarget(const ApiGLES& api, int dimension, int face)
{
    // GL numbers the six face targets consecutively from positive X, so face 3 is negative Y.
    // Other dimensions have one target and ignore `face`.
    if (dimension == kDimensionCube)
        return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face);
    return api.translate.textureTarget[dimension];
}

// Takes a texture format, not a row. Null also serves IsCompressedFormatUnsupported as the sign
// that a format needs no decoding, so a compressed format missing from these ranges would never
// take the fallback.
const char* DecompressionFamily(int format)
{
    if (format >= 10 && format <= 12)
        return "DXT";
    if (format == 24 || format == 25)
        return "BC6H/BC7";
    if (format == 26 || format == 27)
        return "BC4/BC5";
    if (format == 28 || format == 29)
        return "Crunch";
    if (format >= 30 && format <= 33)
        return "PVRTC";
    if (format == 34)
        return "ETC";
    if (format == 35 || format == 36)
        return "ATC";
    if (format >= 41 && format <= 44)
        return "EAC";
    if (format >= 45 && format <= 47)
        return "ETC2";
    if (format >= 48 && format <= 59)
        return "ASTC";
    return nullptr;
}
} // namespace

// Gives the number of levels to use once those smaller than the format's minimum edge are dropped.
// The count works back from the end of the chain, so it assumes that `requested` runs down to 1x1.
int GetTextureStorageMipCount(const GLTranslationGLES& translate, int formatIndex, int dimension, int requested)
{
    if (requested < 2)
        return requested;
    // An edge of 1 gives a tail of one level, which leaves the request unchanged.
    int minimumEdge = 1;
    if (IsPVRTC2bppRow(formatIndex))
        minimumEdge = 16;
    else if (IsPVRTC4bppRow(formatIndex))
        minimumEdge = dimension == kDimension2D ? 8 : 16;
    else if ((translate.GetGLFormat(formatIndex).flags & kGLESFormatETC) != 0)
        minimumEdge = 4;
    // The tail includes the level at the minimum edge itself, which is kept, hence the + 1. With
    // edge 4 the tail is 4, 2, 1, so 9 requested levels of a 256 texture become 9 - 3 + 1 = 7,
    // ending at 4x4. With edge 16 the same request gives 5.
    const int tail = CalculateMipMapCount(minimumEdge, minimumEdge, 1);
    return std::max(requested - tail + 1, 1);
}

// Byte size of one 2D slice of a level. Volumes multiply it by their depth. The upload checks,
// source strides and scratch buffers all depend on it, so an error here shifts every later level.
size_t GetTextureLevelSizeGLES(const GLTranslationGLES& translate, int formatIndex, int width, int height)
{
    const GLESFormatDesc& row = translate.GetGLFormat(formatIndex);
    // Sizes below 1 count as 1, and the products are taken in size_t so that large levels do not
    // overflow int.
    const size_t w = static_cast<size_t>(std::max(width, 1));
    const size_t h = static_cast<size_t>(std::max(height, 1));
    if ((row.flags & kGLESFormatCompressed) == 0)
        return w * h * row.bytes;
    // A 2 bpp level never takes less than 16 by 8 pixels: 4x4 still needs 16 * 8 * 2 / 8 = 32
    // bytes.
    if (IsPVRTC2bppRow(formatIndex))
        return std::max<size_t>(w, 16) * std::max<size_t>(h, 8) * 2 / 8;
    // At 4 bpp the minimum is 8 by 8 pixels, which again comes to 32 bytes.
    if (IsPVRTC4bppRow(formatIndex))
        return std::max<size_t>(w, 8) * std::max<size_t>(h, 8) * 4 / 8;
    size_t edge = 4;
    if (IsASTCRow(formatIndex))
    {
        static const size_t kASTCEdges[6] = {4, 5, 6, 8, 10, 12};
        // Integer division folds each pair of rows onto one edge: rows 71 and 72 both give index
        // 2, an edge of 6.
        edge = kASTCEdges[(formatIndex - 67) / 2];
    }
    // Partial blocks count as whole ones: 13x7 with an edge of 6 takes 3 * 2 = 6 blocks.
    return ((w + edge - 1) / edge) * ((h + edge - 1) / edge) * row.bytes;
}

bool IsCompressedFormatUnsupported(int textureFormat)
{
    // The range test has to come first, because the format indexes the capability table below.
    // Uncompressed formats answer false even when unsupported; GetUploadFormat finds their
    // substitutes.
    if (textureFormat < 0 || textureFormat >= kTextureFormatCount || DecompressionFamily(textureFormat) == nullptr)
        return false;
    return !GetGraphicsCaps().supportsTextureFormat[textureFormat];
}

void PrintDecompressionWarning(int textureFormat)
{
    const char* family = DecompressionFamily(textureFormat);
    if (family != nullptr)
        PrintfConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        PrintfConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n",
                      textureFormat);
}

// Returning the input means that the data can go to GL as it is. Any other answer makes the upload
// functions convert, so a new uncompressed mapping also needs a pair that CanConvertPixelsGLES
// accepts, or the upload is dropped.
int GetUploadFormat(int textureFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (IsCompressedFormatUnsupported(textureFormat))
        return textureFormat == 24 && caps.supportsTextureFormat[17] ? 17 : 4;
    if (textureFormat == 1 && caps.glesDesktopContext && caps.glesBGRAMode != 2)
        return 4;
    switch (textureFormat)
    {
    case 2:
        return 13;
    case 5:
        return 4;
    case 6:
        return caps.supportsTextureFormat[6] ? 6 : (caps.supportsTextureFormat[20] ? 20 : 4);
    case 8:
        return 3;
    case 14:
        return caps.supportsTextureFormat[14] ? 14 : 4;
    default:
        return textureFormat;
    }
}

// Returns the number of levels that may be filled, which can be lower than `mipCount`.
// UploadTextureGLES uploads exactly that many, so the two must agree.
int AllocateTextureStorage(ApiGLES& api, GLuint name, int dimension, int formatIndex, int mipCount, int width,
                           int height, int depth)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& gl = api.gl;
    const int used = GetTextureStorageMipCount(api.translate, formatIndex, dimension, mipCount);
    const GLenum target = api.translate.textureTarget[dimension];
    ScopedTextureBindGLES bind(api, name, dimension);
    if (caps.glesHasTextureStorage)
    {
        // Immutable storage cannot be specified again, so a texture that already has it keeps it
        // and only the level count is worked out.
        GLint immutable = 0;
        gl.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        if (immutable == 1)
            return used;
    }
    // GL's default minifying filter expects a mip chain, and a texture with a single level would
    // be incomplete under it.
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, used > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (caps.glesHasTextureBaseLevel)
        gl.glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits completeness to the levels that will be filled: 7 used levels give a maximum of 6, so
    // the dropped tail is not missed.
    if (caps.hasMipMaxLevel)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, used - 1);

    const GLESFormatDesc& row = api.translate.GetGLFormat(formatIndex);
    if ((row.flags & kGLESFormatStorage) != 0)
    {
        // With the maximum level capability the whole requested chain is reserved, for example 9
        // levels where 7 are used. Without it just the used ones exist.
        const GLsizei levels = caps.glesHasTextureMaxLevel ? mipCount : used;
        if (IsLayered(dimension))
            gl.glTexStorage3D(target, levels, row.internalFormat, width, height, depth);
        else
            gl.glTexStorage2D(target, levels, row.internalFormat, width, height);
        return used;
    }
    const int faces = dimension == kDimensionCube ? 6 : 1;
    if ((row.flags & kGLESFormatCompressed) != 0)
    {
        // Compressed 3D and array textures need storage, which this device lacks: they get none.
        if (dimension == kDimension2D || dimension == kDimensionCube)
            for (int face = 0; face < faces; ++face)
                gl.glCompressedTexImage2D(LevelTarget(api, dimension, face), 0, row.internalFormat, width, height, 0, 0,
                                          nullptr);
    }
    else if (IsLayered(dimension))
    {
        gl.glTexImage3D(target, 0, SpecifiedInternalFormat(api, row), width, height, depth, 0, row.format, row.type,
                        nullptr);
    }
    else
    {
        // A cube is complete only when all six faces are specified with the same size and format.
        for (int face = 0; face < faces; ++face)
            gl.glTexImage2D(LevelTarget(api, dimension, face), 0, SpecifiedInternalFormat(api, row), width, height, 0,
                            row.format, row.type, nullptr);
    }
    // Only level 0 was specified above. For uncompressed formats this brings the smaller levels
    // into being, which array textures need because their layers arrive through sub-image calls.
    if (used >= 2)
        gl.glGenerateMipmap(target);
    return used;
}

// Writes one level of one face or layer. Storage that exists already is filled with sub-image
// calls, since immutable storage rejects a new specification; otherwise the full image call
// defines the level and fills it together. `faceOrLayer` selects the target for a cube and is the
// z offset for an array.
void UploadTextureLevel(ApiGLES& api, GLuint name, int dimension, int faceOrLayer, int formatIndex, int level,
                        int width, int height, int depth, size_t dataSize, const void* data)
{
    const GLESEntryPoints& gl = api.gl;
    const GLESFormatDesc& row = api.translate.GetGLFormat(formatIndex);
    const GLenum target = LevelTarget(api, dimension, faceOrLayer);
    // Only the compressed calls take a byte count. The others derive what they read from the size,
    // format and type.
    const GLsizei size = static_cast<GLsizei>(dataSize);
    const bool arrays = dimension == kDimension2DArray || dimension == kDimensionCubeArray;
    ScopedTextureBindGLES bind(api, name, dimension);
    if ((row.flags & kGLESFormatCompressed) != 0)
    {
        // Arrays use the sub-image call whatever the row's storage flag says, because
        // UploadTextureGLES allocates for them before any upload.
        if (arrays)
            gl.glCompressedTexSubImage3D(target, level, 0, 0, faceOrLayer, width, height, depth, row.internalFormat,
                                         size, data);
        else if ((row.flags & kGLESFormatStorage) != 0)
            gl.glCompressedTexSubImage2D(target, level, 0, 0, width, height, row.internalFormat, size, data);
        else
            gl.glCompressedTexImage2D(target, level, row.internalFormat, width, height, 0, size, data);
        return;
    }
    if (arrays)
        gl.glTexSubImage3D(target, level, 0, 0, faceOrLayer, width, height, depth, row.format, row.type, data);
    else if (dimension == kDimension3D && (row.flags & kGLESFormatStorage) != 0)
        gl.glTexSubImage3D(target, level, 0, 0, 0, width, height, depth, row.format, row.type, data);
    else if (dimension == kDimension3D)
        gl.glTexImage3D(target, level, SpecifiedInternalFormat(api, row), width, height, depth, 0, row.format, row.type,
                        data);
    else if ((row.flags & kGLESFormatStorage) != 0)
        gl.glTexSubImage2D(target, level, 0, 0, width, height, row.format, row.type, data);
    else
        gl.glTexImage2D(target, level, SpecifiedInternalFormat(api, row), width, height, 0, row.format, row.type, data);
}

// Replaces a rectangle of a level that must exist already. `z` and `depth` matter only to
// uncompressed volumes.
void UploadTextureSubImage(ApiGLES& api, GLuint name, int dimension, int formatIndex, int level, int x, int y, int z,
                           int width, int height, int depth, size_t dataSize, const void* data)
{
    const GLESEntryPoints& gl = api.gl;
    const GLESFormatDesc& row = api.translate.GetGLFormat(formatIndex);
    const GLenum target = api.translate.textureTarget[dimension];
    ScopedTextureBindGLES bind(api, name, dimension);
    // GL accepts only whole blocks here: with 4x4 blocks, x and y must be multiples of 4, and so
    // must the size unless the rectangle reaches the level's edge.
    if ((row.flags & kGLESFormatCompressed) != 0)
        gl.glCompressedTexSubImage2D(target, level, x, y, width, height, row.internalFormat,
                                     static_cast<GLsizei>(dataSize), data);
    else if (dimension == kDimension3D)
        gl.glTexSubImage3D(target, level, x, y, z, width, height, depth, row.format, row.type, data);
    else
        gl.glTexSubImage2D(target, level, x, y, width, height, row.format, row.type, data);
}

// Recomputes the levels below the base one from it, overwriting what they held, so the base level
// has to be uploaded first.
void GenerateMipmaps(ApiGLES& api, GLuint name, int dimension)
{
    ScopedTextureBindGLES bind(api, name, dimension);
    api.gl.glGenerateMipmap(api.translate.textureTarget[dimension]);
}

// `sliceSize` is the byte distance between faces or layers in `data`; a volume is one slice.
// Returns the bytes handed to GL, counted in the upload format, or 0 when the upload is refused.
size_t UploadTextureGLES(ApiGLES& api, TextureGLES& texture, int textureFormat, const uint8_t* data, size_t sliceSize,
                         int width, int height, int depthOrLayers, int mipCount, bool sRGB)
{
    if (textureFormat < 0 || textureFormat >= kTextureFormatCount || data == nullptr)
        return 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLTranslationGLES& translate = api.translate;
    const int sourceIndex = translate.GetTextureFormatGLIndex(textureFormat, sRGB);
    // The texture stays bound on unit 0 after the return: the scoped binds further down restore
    // this binding, not the one the caller had.
    api.ActiveTexture(0);
    api.BindTexture(texture.name, texture.dimension);
    // Has to follow the bind, because SetTextureSwizzle changes the texture bound on the active
    // unit.
    if (caps.glesBGRAMode == 2 &&
        (textureFormat == 1 || textureFormat == 8 || textureFormat == 9 || textureFormat == 14))
        SetTextureSwizzle(api, texture.dimension, static_cast<int>(translate.GetGLFormat(sourceIndex).swizzle));
    const bool decompress = IsCompressedFormatUnsupported(textureFormat);
    if (decompress)
        PrintDecompressionWarning(textureFormat);
    const int uploadFormat = GetUploadFormat(textureFormat);
    // Also true for every decompressed format, since its upload format always differs. That is why
    // the checks below look at `decompress` as well.
    const bool convert = uploadFormat != textureFormat;
    if (convert && !decompress && !CanConvertPixelsGLES(textureFormat, uploadFormat))
        return 0;
    // Levels past the 1×1 one do not exist: asking GL for them leaves the texture without storage.
    mipCount = std::clamp(
        mipCount, 1,
        std::max(CalculateMipMapCount(width, height, texture.dimension == kDimension3D ? depthOrLayers : 1), 1));
    // Data shorter than its levels would have GL read past it: refuse it whole.
    size_t sliceBytes = 0;
    // Adds up one slice with all its levels, using the source format: 8x8 at 4 bytes with two
    // levels needs 256 + 64 = 320 bytes. The depth halves per level only for volumes; array layers
    // have their own slices.
    for (int level = 0; level < mipCount; ++level)
        sliceBytes +=
            static_cast<size_t>(texture.dimension == kDimension3D ? std::max(depthOrLayers >> level, 1) : 1) *
            GetTextureLevelSizeGLES(translate, sourceIndex, std::max(width >> level, 1), std::max(height >> level, 1));
    if (width <= 0 || height <= 0 || sliceBytes > sliceSize)
    {
        ErrorString("Texture upload data is smaller than the texture's levels; nothing uploaded");
        return 0;
    }
    const int uploadIndex = translate.GetTextureFormatGLIndex(uploadFormat, sRGB);
    // The record changes only after every refusal above, so a refused upload leaves it as it was.
    // It stores the upload format's row, which is what GL holds, not the caller's format.
    texture.formatIndex = uploadIndex;
    texture.width = width;
    texture.height = height;
    texture.depth = depthOrLayers;

    const int dimension = texture.dimension;
    const bool arrays = dimension == kDimension2DArray || dimension == kDimensionCubeArray;
    // Array layers are written into existing levels, so arrays are always allocated first, as are
    // formats with the storage flag. Everything else is defined level by level during the upload
    // and keeps the full count.
    int levels = mipCount;
    if (arrays || (translate.GetGLFormat(uploadIndex).flags & kGLESFormatStorage) != 0)
        levels =
            AllocateTextureStorage(api, texture.name, dimension, uploadIndex, levels, width, height, depthOrLayers);
    texture.mipCount = levels;

    // A volume counts as one slice because its depth is handled inside each level.
    const int slices = arrays ? depthOrLayers : (dimension == kDimensionCube ? 6 : 1);
    if (dimension == kDimensionCube)
        texture.depth = 6;
    std::vector<uint8_t> scratch;
    // Sized for level 0, the largest, and reused for every smaller level and every slice.
    if (convert || decompress)
        scratch.resize(GetTextureLevelSizeGLES(translate, uploadIndex, width, height) *
                       static_cast<size_t>(dimension == kDimension3D ? std::max(depthOrLayers, 1) : 1));

    size_t uploaded = 0;
    for (int slice = 0; slice < slices; ++slice)
    {
        // Starting each slice from its own offset skips levels that were dropped from the upload:
        // with 320 bytes per slice, slice 2 starts at 640 however many levels slice 1 used.
        const uint8_t* source = data + static_cast<size_t>(slice) * sliceSize;
        for (int level = 0; level < levels; ++level)
        {
            const int w = std::max(width >> level, 1);
            const int h = std::max(height >> level, 1);
            const int d = dimension == kDimension3D ? std::max(depthOrLayers >> level, 1) : 1;
            const size_t sourceLevelSize = GetTextureLevelSizeGLES(translate, sourceIndex, w, h);
            const size_t uploadLevelSize = GetTextureLevelSizeGLES(translate, uploadIndex, w, h);
            const uint8_t* pixels = source;
            // Must be tested before `convert`, which is true here too but would send compressed
            // blocks to the pixel converter.
            if (decompress)
            {
                DecompressLevelForUpload(textureFormat, source, sourceLevelSize, w, h, d, scratch.data(),
                                         uploadLevelSize);
                pixels = scratch.data();
            }
            else if (convert)
            {
                // Only uncompressed formats get here, so a level divides evenly into its rows.
                const int sourceRow = static_cast<int>(sourceLevelSize / static_cast<size_t>(h));
                const int uploadRow = static_cast<int>(uploadLevelSize / static_cast<size_t>(h));
                for (int z = 0; z < d; ++z)
                    ConvertPixelsGLES(textureFormat, source + z * sourceLevelSize, sourceRow, uploadFormat,
                                      scratch.data() + z * uploadLevelSize, uploadRow, w, h);
                pixels = scratch.data();
            }
            UploadTextureLevel(api, texture.name, dimension, slice, uploadIndex, level, w, h, d,
                               static_cast<size_t>(d) * uploadLevelSize, pixels);
            // The source advances by its own level size while the result counts upload bytes.
            // Going from 3 to 4 bytes per pixel, a 16x16 level moves the source by 768 and adds
            // 1024.
            source += static_cast<size_t>(d) * sourceLevelSize;
            uploaded += static_cast<size_t>(d) * uploadLevelSize;
        }
    }
    return uploaded;
}

// Updates a rectangle of a 2D texture, converting it when the upload format differs. Nothing is
// decompressed on this path.
void UploadTextureSubData2DGLES(ApiGLES& api, GLuint name, int textureFormat, const uint8_t* data, size_t dataSize,
                                int level, int x, int y, int width, int height, bool sRGB)
{
    if (textureFormat < 0 || textureFormat >= kTextureFormatCount || data == nullptr || width <= 0 || height <= 0)
        return;
    const GLTranslationGLES& translate = api.translate;
    // Checked in the source format, since that is what gets read from `data`. The size assumes
    // tightly packed rows.
    if (GetTextureLevelSizeGLES(translate, translate.GetTextureFormatGLIndex(textureFormat, sRGB), width, height) >
        dataSize)
    {
        ErrorString("Texture upload data is smaller than the rectangle; nothing uploaded");
        return;
    }
    api.ActiveTexture(0);
    // The same choice as in UploadTextureGLES, so the rectangle matches the format of the storage
    // it lands in. `sRGB` has to match that upload too.
    const int uploadFormat = GetUploadFormat(textureFormat);
    const int uploadIndex = translate.GetTextureFormatGLIndex(uploadFormat, sRGB);
    const size_t uploadSize = GetTextureLevelSizeGLES(translate, uploadIndex, width, height);
    if (uploadFormat == textureFormat)
    {
        UploadTextureSubImage(api, name, kDimension2D, uploadIndex, level, x, y, 0, width, height, 1, uploadSize, data);
        return;
    }
    // A pair that the converter does not handle is dropped without a message, leaving the texture
    // unchanged.
    if (!CanConvertPixelsGLES(textureFormat, uploadFormat))
        return;
    const int sourceIndex = translate.GetTextureFormatGLIndex(textureFormat, sRGB);
    // The size of a level one row high is the row's stride.
    const int sourceRow = static_cast<int>(GetTextureLevelSizeGLES(translate, sourceIndex, width, 1));
    const int uploadRow = static_cast<int>(GetTextureLevelSizeGLES(translate, uploadIndex, width, 1));
    std::vector<uint8_t> scratch(uploadSize);
    ConvertPixelsGLES(textureFormat, data, sourceRow, uploadFormat, scratch.data(), uploadRow, width, height);
    UploadTextureSubImage(api, name, kDimension2D, uploadIndex, level, x, y, 0, width, height, 1, uploadSize,
                          scratch.data());
}

// Works on the texture bound on the active unit, so the caller has to bind it first. Parameters
// that the device lacks are skipped, because setting them would raise a GL error.
void SetTextureParameters(ApiGLES& api, int dimension, int filter, int wrapMode, int anisotropy, bool hasMipmaps,
                          int shadowMode, float mipBias, int colorSpace)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& gl = api.gl;
    const GLenum target = api.translate.textureTarget[dimension];
    const GLenum wrap = kGLESWrapMode[std::clamp(wrapMode, 0, 1)];
    // Trilinear filtering of a texture without mip maps is bilinear.
    const int filterIndex = std::min(std::clamp(filter, 0, 2), hasMipmaps ? 2 : 1);
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    if (caps.supports3DTextures)
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_R, static_cast<GLint>(wrap));
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(kGLESMagFilter[filterIndex]));
    // The first index keeps textures without mip maps on filters that read level 0 alone; a mip
    // filter would make them incomplete.
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                       static_cast<GLint>(kGLESMinFilter[hasMipmaps ? 1 : 0][filterIndex]));
    // An anisotropy of 0 leaves the present value alone. Larger requests are capped: 16 on a
    // device with a maximum of 8 sets 8.
    if (anisotropy > 0 && caps.hasAnisoFilter)
        gl.glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                           static_cast<float>(std::min(anisotropy, caps.maxAnisotropy)));
    if (caps.hasMipLevelBias)
        gl.glTexParameterf(target, GL_TEXTURE_LOD_BIAS, mipBias);
    if (caps.hasShadowSamplers)
    {
        // Mode 0 turns depth comparison on, passing where the reference is at most the stored
        // depth. Mode 1 turns it off, and other values leave the texture's state alone.
        if (shadowMode == 0)
        {
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        else if (shadowMode == 1)
        {
            gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        }
    }
    if (caps.glesHasTextureSRGBDecode)
        gl.glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT,
                           static_cast<GLint>(kGLESSRGBDecode[std::clamp(colorSpace, 0, 1)]));
}

void SetTextureSwizzle(ApiGLES& api, int dimension, int swizzleRow)
{
    const GLenum target = api.translate.textureTarget[dimension];
    // The table is read at rows 0 to 8, four sources each; clamping keeps a bad row number from
    // reading outside it.
    const GLenum* sources = kGLESSwizzles[std::clamp(swizzleRow, 0, 8)];
    api.gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, static_cast<GLint>(sources[0]));
    api.gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, static_cast<GLint>(sources[1]));
    api.gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, static_cast<GLint>(sources[2]));
    api.gl.glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, static_cast<GLint>(sources[3]));
}

// The caller owns the returned name and gives it back through DeleteSamplerGLES. While bound, a
// sampler object overrides the filter and wrap parameters of the texture on its unit.
GLuint CreateSamplerGLES(ApiGLES& api, int filter, int wrapMode, int anisotropy)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& gl = api.gl;
    GLuint sampler = 0;
    gl.glGenSamplers(1, &sampler);
    const auto wrap = static_cast<GLint>(kGLESWrapMode[std::clamp(wrapMode, 0, 1)]);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    if (caps.supports3DTextures)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrap);
    // Only point and bilinear exist here, and the minifying filter comes from the row without mip
    // maps, so these samplers read the base level alone.
    const int filterIndex = std::clamp(filter, 0, 1);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(kGLESMagFilter[filterIndex]));
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(kGLESMinFilter[0][filterIndex]));
    if (anisotropy > 0 && caps.hasAnisoFilter)
        gl.glSamplerParameteri(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, caps.maxAnisotropy));
    return sampler;
}

void DeleteSamplerGLES(ApiGLES& api, GLuint& sampler)
{
    if (sampler != 0 && sampler != kGLESInvalidName)
        api.gl.glDeleteSamplers(1, &sampler);
    // Marking the name invalid makes a second call do nothing, so GL cannot be asked to delete a
    // name it has since reused.
    sampler = kGLESInvalidName;
}

// Copies by name, so no texture binding is touched. Without the copy capability or its entry point
// the call does nothing, and the destination keeps its contents.
void CopyTextureRegionGLES(ApiGLES& api, const TextureCopyRegionGLES& source, const TextureCopyRegionGLES& destination,
                           int width, int height, int depthOrLayers, int mipCount)
{
    if (!GetGraphicsCaps().glesHasCopyImage || api.gl.glCopyImageSubData == nullptr)
        return;
    const GLenum sourceTarget = api.translate.textureTarget[source.dimension];
    const GLenum destinationTarget = api.translate.textureTarget[destination.dimension];
    const bool volume = destination.dimension == kDimension3D;
    // A volume copies its full depth in one call per level, and that depth halves with each level.
    // Arrays and cubes go layer by layer at depth 1, with cube faces addressed as layers 0 to 5.
    const int layers = volume ? 1 : depthOrLayers;
    for (int layer = 0; layer < layers; ++layer)
        for (int mip = 0; mip < mipCount; ++mip)
            api.gl.glCopyImageSubData(source.name, sourceTarget, source.level + mip, source.x, source.y,
                                      source.z + layer, destination.name, destinationTarget, destination.level + mip,
                                      destination.x, destination.y, destination.z + layer, std::max(width >> mip, 1),
                                      std::max(height >> mip, 1), volume ? std::max(depthOrLayers >> mip, 1) : 1);
}
