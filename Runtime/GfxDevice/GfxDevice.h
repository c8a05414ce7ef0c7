#pragma once

#include <cstdint>

// The device's name for a texture; 0 means no texture.
using TextureID = uint32_t;

// The graphics device interface that the rest of the engine calls.
class GfxDevice
{
public:
    virtual ~GfxDevice() = default;

    // Sampler state of one texture. hasMipMaps, sRGB and compareMode are the texture's own facts,
    // handed through unchanged.
    virtual void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                  bool hasMipMaps, bool sRGB, float mipBias, int compareMode) = 0;
};

// The current device; callers assume it exists.
GfxDevice& GetGfxDevice();
// The current device or null.
GfxDevice* GetUncheckedGfxDevice();
// Makes `device` (not owned; null for none) the current device.
void SetGfxDevice(GfxDevice* device);
