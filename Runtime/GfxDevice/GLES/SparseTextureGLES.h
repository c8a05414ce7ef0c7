#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;
class GfxDevice;

// The tiles of a sparse texture, as the driver reports them.
struct SparseTextureTileSize
{
    int width = 1;
    int height = 1;
};

// Makes `texture` a 2D sparse texture of the GL format row `formatIndex` with `mipCount` levels; the mip
// tail the driver cannot page is committed whole. A size that is not whole tiles is reported and gets
// nothing (tile size 1 by 1, false). `device` binds the texture for the GL calls.
bool CreateSparseTextureGLES(ApiGLES& api, GfxDevice& device, TextureID texture, int width, int height, int formatIndex,
                             int mipCount, SparseTextureTileSize& tile);
// Commits the tile's pages and writes its pixels, or releases them for null data; nothing for a texture
// that is not sparse.
void UploadSparseTextureTileGLES(ApiGLES& api, GfxDevice& device, TextureID texture, int tileX, int tileY, int level,
                                 const void* data, size_t dataSize);
// Forgets the texture's sparse bookkeeping (its deletion does).
void ForgetSparseTexture(TextureID texture);
bool IsSparseTextureGLES(TextureID texture);
