/*
 * Creates partly resident 2D textures and commits, fills or releases their tiles one at a time.
 * Creation asks GL for the format's tile size, allocates the storage and notes the layout in a map
 * keyed by texture identifier. Tile uploads depend on that entry and do nothing without it, so
 * creation must have succeeded first. GL calls here act on the bound texture, which is why both
 * paths bind through the device before touching pages.
 */
#include "Runtime/GfxDevice/GLES/SparseTextureGLES.h"

#include <algorithm>
#include <map>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
constexpr int kSparseMessageLine = 1300;

// What a tile upload needs to know later, so that it needn't query GL again. Levels below
// sparseLevels are committed tile by tile; those from it upwards form the mip tail.
struct SparseTextureEntry
{
    int width = 0;
    int height = 0;
    int tileWidth = 1;
    int tileHeight = 1;
    int sparseLevels = 0;
    int formatIndex = 0;
};

// Touched only on the thread that owns the GL context.
std::map<TextureID, SparseTextureEntry>& SparseTextures()
{
    // Allocated once and never freed, so no static destructor can run while other code still uses
    // the map; the cleanup below only empties it.
    static auto* const textures = new std::map<TextureID, SparseTextureEntry>();
    return *textures;
}

const InitCleanupRegistrar s_SparseCleanup(
    nullptr, [](void*) { SparseTextures().clear(); }, 0);

// A tile side of 0 divides nothing, -1 everything.
bool Divides(int tile, int size)
{
    return tile == -1 || (tile > 0 && size % tile == 0);
}

void BindForSparse(GfxDevice& device, TextureID texture)
{
    const GfxTextureBinding binding{0, 0, texture};
    device.SetTextures(0, 1, &binding);
}
} // namespace

bool CreateSparseTextureGLES(ApiGLES& api, GfxDevice& device, TextureID texture, int width, int height, int formatIndex,
                             int mipCount, SparseTextureTileSize& tile)
{
    // Any earlier entry goes first, so after a failed creation the identifier isn't treated as
    // sparse with an outdated layout.
    ForgetSparseTexture(texture);
    tile = SparseTextureTileSize();
    TextureGLES* record = GetOrCreateTextureWithNameGLES(api, texture, 2);
    if (record == nullptr)
        return false;
    record->formatIndex = formatIndex;
    record->width = width;
    record->height = height;
    record->depth = 1;
    record->mipCount = mipCount;
    BindForSparse(device, texture);

    const GLESEntryPoints& gl = api.gl;
    const GLenum internalFormat = api.translate.GetGLFormat(formatIndex).internalFormat;
    // Stays 0 if the query is unavailable or writes nothing; Divides then refuses, and creation
    // ends with the error below.
    GLint tileWidth = 0;
    GLint tileHeight = 0;
    if (gl.glGetInternalformativ != nullptr)
    {
        gl.glGetInternalformativ(GL_TEXTURE_2D, internalFormat, GL_VIRTUAL_PAGE_SIZE_X_EXT, 1, &tileWidth);
        gl.glGetInternalformativ(GL_TEXTURE_2D, internalFormat, GL_VIRTUAL_PAGE_SIZE_Y_EXT, 1, &tileHeight);
    }
    // With tiles 256 wide, a width of 1024 passes, while 1000 leaves 232 over and is refused.
    if (!Divides(tileWidth, width) || !Divides(tileHeight, height))
    {
        ReportLogMessage(Format("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format "
                                "is %ix%i; trying to create texture of size %ix%i",
                                tileWidth, tileHeight, width, height)
                             .c_str(),
                         0, "", kSparseMessageLine, kLogModeError, 0, 0, 0);
        return false;
    }
    // Has to precede glTexStorage2D: the storage is immutable once allocated and can't be made
    // sparse afterwards.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SPARSE_EXT, GL_TRUE);
    if (gl.glTexStorage2D != nullptr)
        gl.glTexStorage2D(GL_TEXTURE_2D, mipCount, internalFormat, width, height);
    GLint sparseLevels = 0;
    gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_NUM_SPARSE_LEVELS_EXT, &sparseLevels);
    // The mip tail is committed once, as a whole, so its levels can be uploaded without further
    // commits. With width 1024 and three sparse levels the region is 1024 >> 3 = 128 wide.
    if (sparseLevels < mipCount && gl.glTexPageCommitment != nullptr)
        gl.glTexPageCommitment(GL_TEXTURE_2D, sparseLevels, 0, 0, 0, std::max(width >> sparseLevels, 1),
                               std::max(height >> sparseLevels, 1), 1, GL_TRUE);
    SparseTextures()[texture] = {width, height, tileWidth, tileHeight, sparseLevels, formatIndex};
    tile.width = tileWidth;
    tile.height = tileHeight;
    return true;
}

void UploadSparseTextureTileGLES(ApiGLES& api, GfxDevice& device, TextureID texture, int tileX, int tileY, int level,
                                 const void* data, size_t dataSize)
{
    const auto found = SparseTextures().find(texture);
    if (found == SparseTextures().end())
        return;
    const SparseTextureEntry& entry = found->second;
    BindForSparse(device, texture);
    const TextureGLES* record = GetOrCreateTextureWithNameGLES(api, texture, 2);
    if (record == nullptr)
        return;
    // Tile indices become texel offsets: tile 3 of a 128-wide grid starts at 384.
    const int x = tileX * entry.tileWidth;
    const int y = tileY * entry.tileHeight;
    // Pages must be committed before the upload below writes to them; null data releases them
    // instead. Tail levels are skipped, having been committed at creation.
    if (level < entry.sparseLevels && api.gl.glTexPageCommitment != nullptr)
        api.gl.glTexPageCommitment(GL_TEXTURE_2D, level, x, y, 0, entry.tileWidth, entry.tileHeight, 1,
                                   data != nullptr ? GL_TRUE : GL_FALSE);
    if (data == nullptr)
        return;
    // Small levels can be narrower than a tile: 1024 >> 4 is 64, so a 128-wide tile uploads only
    // 64 texels.
    const int width = std::min(entry.tileWidth, std::max(entry.width >> level, 1));
    const int height = std::min(entry.tileHeight, std::max(entry.height >> level, 1));
    UploadTextureSubImage(api, record->name, 2, entry.formatIndex, level, x, y, 0, width, height, 1, dataSize, data);
}

void ForgetSparseTexture(TextureID texture)
{
    SparseTextures().erase(texture);
}

bool IsSparseTextureGLES(TextureID texture)
{
    return SparseTextures().count(texture) != 0;
}
