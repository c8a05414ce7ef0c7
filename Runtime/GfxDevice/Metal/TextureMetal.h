#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GPUDevice;
class GPUTexture;

// The sampler settings a texture carries (also the key of the sampler cache): four zero bytes, then the
// filter mode (0 point, 1 bilinear, 2 trilinear), wrap mode (0 repeat, 1 clamp), anisotropy and flags
// (bit 0: the texture has mipmaps).
struct MetalSamplerKey
{
    uint8_t zero[4] = {};
    uint8_t filter = 0;
    uint8_t wrap = 0;
    uint8_t anisotropy = 0;
    uint8_t flags = 0;
};
static_assert(sizeof(MetalSamplerKey) == 8);
constexpr uint8_t kMetalSamplerHasMipmaps = 1;

// The device's record of one texture, kept in the texture identifier map under its TextureID.
struct MetalTextureRecord
{
    GPUTexture* texture = nullptr; // retained
    MetalSamplerKey sampler;
};
static_assert(sizeof(MetalTextureRecord) == 16);

// Texture records come from pages of 4096 bytes holding 255 records each; a page is given back only when the
// pool goes (at exit). One pool per process.
class MetalTextureRecordPool
{
public:
    static constexpr int kRecordsPerPage = 255;

    MetalTextureRecordPool() = default;
    ~MetalTextureRecordPool();
    MetalTextureRecordPool(const MetalTextureRecordPool&) = delete;
    MetalTextureRecordPool& operator=(const MetalTextureRecordPool&) = delete;

    static MetalTextureRecordPool& Get();
    // A record with no texture and zero settings.
    MetalTextureRecord* Allocate();
    void Free(MetalTextureRecord* record);
    int GetPageCount() const;
    int GetFreeCount() const;

private:
    struct Page;
    Page* m_First = nullptr;
    Page* m_LastUsed = nullptr;
};

// Null when the identifier has no record (or the map does not exist).
MetalTextureRecord* QueryMetalTextureRecord(TextureID texture);
// The record's texture, or null.
GPUTexture* QueryMetalTexture(TextureID texture);
// Replaces the texture of an existing record (retained), or makes a record with zero settings.
void RegisterMetalTexture(TextureID texture, GPUTexture* gpuTexture);
// Releases the texture, frees the record and forgets the identifier; nothing for one without record.
void UnregisterMetalTexture(TextureID texture);

// The pixel format a texture of the engine format is created with, and the engine format its bytes are
// uploaded as (after conversion); invalid (0) for a format the device cannot hold.
int MetalPixelFormatForTexture(int textureFormat, int colorSpace, int& uploadFormat);
// The pixel format of a render texture of the engine's render-texture format.
int MetalPixelFormatForRenderTexture(int renderTextureFormat, bool sRGB);

// Texture kinds of the one upload routine.
enum MetalTextureKind : int
{
    kMetalTexture2D = 2,
    kMetalTexture3D = 3,
    kMetalTextureCube = 4,
    kMetalTexture2DArray = 5,
    kMetalTextureCubeArray = 6,
};

// Creates the identifier's texture when it has none (or one of another size or format) and uploads every
// slice and level: `sliceStride` bytes apart, `depthOrCount` the 3D depth, the array's slices or the cube
// array's faces. Data shorter than the levels it claims uploads nothing.
void UploadMetalTexture(GPUDevice* device, TextureID texture, int kind, int textureFormat, const uint8_t* data,
                        size_t dataSize, size_t sliceStride, int width, int height, int depthOrCount, int mipCount,
                        int colorSpace);
