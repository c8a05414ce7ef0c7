#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"

// Sampler settings of one texture, stored in files as four 32-bit values in this order.
struct TextureSettings
{
    int32_t m_FilterMode; // 0 point, 1 bilinear, 2 trilinear
    int32_t m_Aniso;      // requested anisotropy; 0 or 1 means none
    float m_MipBias;
    int32_t m_WrapMode; // 0 repeat, 1 clamp

    TextureSettings();

    // Stored as "GLTextureSettings": "m_FilterMode", "m_Aniso", "m_MipBias", "m_WrapMode".
    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }

    // Brings values read from a file into range: filter 0..2, wrap 0..1.
    void CheckConsistency();
    // Point filtering for half and float formats that the device cannot filter.
    void ApplyFormatLimits(int format);
    // Point filtering for render-texture formats that the device cannot filter.
    static void RestrictFilterForRenderFormat(int& filterMode, int renderTextureFormat);

    // Sends the settings to `device`. A non-power-of-two 2D texture is clamped when the device
    // supports such textures only restricted; anisotropy is kept within the global limits.
    void Apply(GfxDevice& device, TextureID texture, int dimension, bool hasMipMaps, bool sRGB, int compareMode,
               bool nonPowerOfTwo) const;
    // The same on the current device; nothing happens while there is none.
    void Apply(TextureID texture, int dimension, bool hasMipMaps, bool sRGB, int compareMode, bool nonPowerOfTwo) const;
};

static_assert(sizeof(TextureSettings) == 16, "TextureSettings is stored as four 32-bit values");

// Engine-wide anisotropy limits, set by the quality settings. Out-of-range values are reported
// and stored all the same.
void SetGlobalAnisoLimits(int minimum, int maximum);
void GetGlobalAnisoLimits(int& minimum, int& maximum);
