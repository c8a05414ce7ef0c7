#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GLESIncludes.h"

class ApiGLES;
struct GLTranslationGLES;
struct TextureGLES;

// The levels storage gets for `requested` levels: compressed rows keep their smallest level at least
// a block (16 for PVRTC 2 bpp, 8 for 2D PVRTC 4 bpp, 4 for ETC).
int GetTextureStorageMipCount(const GLTranslationGLES& translate, int formatIndex, int dimension, int requested);
// Bytes of one level of a GL format row (blocks for compressed rows).
size_t GetTextureLevelSizeGLES(const GLTranslationGLES& translate, int formatIndex, int width, int height);

// A compressed engine format the device cannot sample; such uploads print the decompression warning and
// upload each level decoded on the CPU (transparent black for a format without a decoder).
bool IsCompressedFormatUnsupported(int textureFormat);
void PrintDecompressionWarning(int textureFormat);
// The engine format uploaded for `textureFormat` (after conversion).
int GetUploadFormat(int textureFormat);

// Each of these binds the texture on the active unit and binds the unit's previous texture again.
int AllocateTextureStorage(ApiGLES& api, GLuint name, int dimension, int formatIndex, int mipCount, int width,
                           int height, int depth);
void UploadTextureLevel(ApiGLES& api, GLuint name, int dimension, int faceOrLayer, int formatIndex, int level,
                        int width, int height, int depth, size_t dataSize, const void* data);
void UploadTextureSubImage(ApiGLES& api, GLuint name, int dimension, int formatIndex, int level, int x, int y, int z,
                           int width, int height, int depth, size_t dataSize, const void* data);
void GenerateMipmaps(ApiGLES& api, GLuint name, int dimension);

// The full upload of the device's upload slots: bytes uploaded (0 when refused, also for data shorter
// than the levels it claims: `sliceSize` bytes per face or layer).
size_t UploadTextureGLES(ApiGLES& api, TextureGLES& texture, int textureFormat, const uint8_t* data, size_t sliceSize,
                         int width, int height, int depthOrLayers, int mipCount, bool sRGB);
void UploadTextureSubData2DGLES(ApiGLES& api, GLuint name, int textureFormat, const uint8_t* data, size_t dataSize,
                                int level, int x, int y, int width, int height, bool sRGB);

// Sampling parameters of the texture bound to the active unit.
void SetTextureParameters(ApiGLES& api, int dimension, int filter, int wrapMode, int anisotropy, bool hasMipmaps,
                          int shadowMode, float mipBias, int colorSpace);
void SetTextureSwizzle(ApiGLES& api, int dimension, int swizzleRow);
// A sampler object without mip filtering (filter 0 point, else bilinear).
GLuint CreateSamplerGLES(ApiGLES& api, int filter, int wrapMode, int anisotropy);
// Deletes a name other than 0 and -1 and sets it to -1.
void DeleteSamplerGLES(ApiGLES& api, GLuint& sampler);

// Copies `layers` layers (or faces) of `mipCount` levels, each level half the size of the one before (at
// least 1); a 3D destination takes `depth` slices per level, halved too. Only with image copies.
struct TextureCopyRegionGLES
{
    GLuint name = 0;
    int dimension = 2;
    int x = 0;
    int y = 0;
    int z = 0;
    int level = 0;
};
void CopyTextureRegionGLES(ApiGLES& api, const TextureCopyRegionGLES& source, const TextureCopyRegionGLES& destination,
                           int width, int height, int depthOrLayers, int mipCount);
