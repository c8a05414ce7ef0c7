#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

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

// The device's record of one texture, kept in the texture identifier map under its TextureID.
struct MetalTextureRecord
{
    GPUTexture* texture = nullptr; // retained
    MetalSamplerKey sampler;
};
static_assert(sizeof(MetalTextureRecord) == 16);

// Null when the identifier has no record (or the map does not exist).
MetalTextureRecord* QueryMetalTextureRecord(TextureID texture);
// The record's texture, or null.
GPUTexture* QueryMetalTexture(TextureID texture);
// Replaces the texture of an existing record (retained), or makes a record with zero settings.
void RegisterMetalTexture(TextureID texture, GPUTexture* gpuTexture);
// Releases the texture, frees the record and forgets the identifier; nothing for one without record.
void UnregisterMetalTexture(TextureID texture);
