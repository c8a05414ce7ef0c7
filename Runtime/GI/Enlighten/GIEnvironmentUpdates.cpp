#include "Runtime/GI/Enlighten/GIEnvironmentUpdates.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/Graphics/LightmapSettings.h"

namespace
{
constexpr uint32_t kEnvironmentHashTag = 0x0C02D526u;

ColorRGBAf Linear(const ColorRGBAf& colour)
{
    return ColorRGBAf(GammaToLinearSpace(colour.r), GammaToLinearSpace(colour.g), GammaToLinearSpace(colour.b),
                      colour.a);
}

void Chain(const void* data, size_t length, uint64_t& first, uint64_t& second)
{
    SpookyHash::Hash128(data, length, &first, &second);
}

// A 16-byte piece: the colours hashed on their own, from seeds 0, 0.
void ChainColours(const ColorRGBAf* colours, int count, uint64_t& first, uint64_t& second)
{
    uint64_t a = 0;
    uint64_t b = 0;
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBAf linear = Linear(colours[i]);
        Chain(&linear, sizeof(linear), a, b);
    }
    const uint64_t piece[2] = {a, b};
    Chain(piece, sizeof(piece), first, second);
}

void FillFace(float* texels, int32_t resolution, const float value[4])
{
    for (int32_t i = 0; i < resolution * resolution; ++i)
        std::memcpy(texels + static_cast<size_t>(i) * 4, value, 4 * sizeof(float));
}

// A colour as an 8-bit image would hold it, converted to linear with the gamma flag set; alpha 1.
void FaceValueFrom8Bit(const ColorRGBAf& colour, float value[4])
{
    const float channels[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i)
    {
        const float clamped = channels[i] < 0.0f ? 0.0f : (channels[i] > 1.0f ? 1.0f : channels[i]);
        value[i] = GammaToLinearSpace(std::round(clamped * 255.0f) / 255.0f);
    }
    value[3] = 1.0f;
}
} // namespace

Hash128 GetEnvironmentHash()
{
    LightmapSettings* lightmaps = GetLightmapSettings();
    const RenderSettings* render = GetRenderSettingsPtr();
    if (lightmaps == nullptr || render == nullptr || !lightmaps->GetGISettings().IsEnvironmentLightingRealtime())
        return Hash128();
    return HashEnvironment(*render);
}

Hash128 HashEnvironment(const RenderSettings& settings)
{
    uint64_t first = 0;
    uint64_t second = 0;
    if (settings.m_AmbientMode == kAmbientTrilight)
    {
        const ColorRGBAf colours[3] = {settings.m_AmbientSkyColor, settings.m_AmbientEquatorColor,
                                       settings.m_AmbientGroundColor};
        ChainColours(colours, 3, first, second);
    }
    else
    {
        const ColorRGBAf& sky = settings.m_AmbientSkyColor;
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
            ChainColours(&sky, 1, first, second);
    }
    Chain(&settings.m_AmbientMode, sizeof(settings.m_AmbientMode), first, second);
    Chain(&kEnvironmentHashTag, sizeof(kEnvironmentHashTag), first, second);
    Hash128 hash;
    std::memcpy(hash.bytes, &first, 8);
    std::memcpy(hash.bytes + 8, &second, 8);
    return hash;
}

bool RenderEnvironmentCube(const RenderSettings& settings, int32_t resolution, float* texels)
{
    const size_t face = static_cast<size_t>(resolution) * static_cast<size_t>(resolution) * 4;
    if (settings.m_AmbientMode == kAmbientSkybox && settings.m_SkyboxMaterial != 0)
        return false;
    if (settings.m_AmbientMode == kAmbientTrilight)
    {
        float equator[4];
        float sky[4];
        float ground[4];
        FaceValueFrom8Bit(settings.m_AmbientEquatorColor, equator);
        FaceValueFrom8Bit(settings.m_AmbientSkyColor, sky);
        FaceValueFrom8Bit(settings.m_AmbientGroundColor, ground);
        const float* faces[6] = {equator, equator, sky, ground, equator, equator};
        for (int i = 0; i < 6; ++i)
            FillFace(texels + face * static_cast<size_t>(i), resolution, faces[i]);
        return true;
    }
    const ColorRGBAf linear = Linear(settings.m_AmbientSkyColor);
    const float value[4] = {linear.r, linear.g, linear.b, linear.a};
    for (int i = 0; i < 6; ++i)
        FillFace(texels + face * static_cast<size_t>(i), resolution, value);
    return true;
}
