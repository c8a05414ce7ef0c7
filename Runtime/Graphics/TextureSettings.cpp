/*
 * Holds a texture's sampler settings within what the file format and the device permit, and sends
 * them to the device. CheckConsistency and ApplyFormatLimits change the stored values, whereas
 * Apply adjusts only local copies on the way out.
 */
#include "Runtime/Graphics/TextureSettings.h"

#include <algorithm>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Read by Apply on the main thread, written by the quality settings on the same thread.
constinit int s_MinAniso = 1;
constinit int s_MaxAniso = 16;
} // namespace

TextureSettings::TextureSettings() : m_FilterMode(1), m_Aniso(1), m_MipBias(0.0f), m_WrapMode(0) {}

void TextureSettings::CheckConsistency()
{
    // Anisotropy and mip bias are left alone; Apply limits anisotropy later.
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

// Overwrites the stored filter mode, so the earlier choice is lost.
void TextureSettings::ApplyFormatLimits(int format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (IsTextureFormatInRange15To17(format) && !caps.hasHalfFloatTextureFiltering)
        m_FilterMode = 0;
    else if (IsTextureFormatInSet6_18_19_20_23(format) && !caps.hasFloatTextureFiltering)
        m_FilterMode = 0;
}

void TextureSettings::RestrictFilterForRenderFormat(int& filterMode, int renderTextureFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    bool canFilter = true;
    switch (renderTextureFormat)
    {
    // Needs both capabilities; either one missing forces point filtering.
    case 1:
        canFilter = caps.hasHalfFloatTextureFiltering && caps.supportsDepthTextures;
        break;
    case 2:
    case 3:
    case 13:
    case 15:
        canFilter = caps.hasHalfFloatTextureFiltering;
        break;
    case 11:
    case 12:
    case 14:
        canFilter = caps.hasFloatTextureFiltering;
        break;
    default:
        break;
    }
    if (!canFilter)
        filterMode = 0;
}

void TextureSettings::Apply(GfxDevice& device, TextureID texture, int dimension, bool hasMipMaps, bool sRGB,
                            int compareMode, bool nonPowerOfTwo) const
{
    int wrapMode = m_WrapMode;
    // Only dimension 2 is affected, and m_WrapMode itself stays as set.
    if (nonPowerOfTwo && dimension == 2 && GetGraphicsCaps().npotSupport < 2)
        wrapMode = 1;

    int aniso = 1;
    // Point filtering or a stored 0 opts out and gives 1. Otherwise the minimum can raise the
    // value: 2 with limits 9 to 16 gives 9. The maximum is applied last, so it wins if the limits
    // cross.
    if (m_FilterMode != 0 && m_Aniso != 0)
        aniso = std::min(std::max(m_Aniso, s_MinAniso), s_MaxAniso);

    device.SetTextureParams(texture, dimension, m_FilterMode, wrapMode, aniso, hasMipMaps, sRGB, m_MipBias,
                            compareMode);
}

void TextureSettings::Apply(TextureID texture, int dimension, bool hasMipMaps, bool sRGB, int compareMode,
                            bool nonPowerOfTwo) const
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    Apply(*device, texture, dimension, hasMipMaps, sRGB, compareMode, nonPowerOfTwo);
}

void SetGlobalAnisoLimits(int minimum, int maximum)
{
    s_MinAniso = minimum;
    s_MaxAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetGlobalAnisoLimits(int& minimum, int& maximum)
{
    minimum = s_MinAniso;
    maximum = s_MaxAniso;
}
