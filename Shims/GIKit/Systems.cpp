#include "Shims/GIKit/Systems.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Shims/GIKit/GpuTexture.h"
#include "Shims/GIKit/Log.h"
#include "Shims/GIKit/Records.h"

namespace gikit
{
namespace
{
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

void EncodeIrradianceTexel(const float irradiance[3], uint8_t texel[4])
{
    const float largest = std::max({irradiance[0], irradiance[1], irradiance[2], 0.0f});
    // The smallest multiplier byte that holds the largest channel (the slack keeps 0.2 × 255 at 51).
    const float multiplier = std::ceil(std::clamp(largest / kRGBMRange, 1.0f / 255.0f, 1.0f) * 255.0f - 1e-3f) / 255.0f;
    for (int channel = 0; channel < 3; ++channel)
        texel[channel] = ToByte(irradiance[channel] / (multiplier * kRGBMRange));
    texel[3] = ToByte(multiplier);
}

void DecodeIrradianceTexel(const uint8_t texel[4], float irradiance[3])
{
    const float scale = static_cast<float>(texel[3]) / 255.0f * kRGBMRange;
    for (int channel = 0; channel < 3; ++channel)
        irradiance[channel] = static_cast<float>(texel[channel]) / 255.0f * scale;
}

SolutionSpace::SolutionSpace(const RadSystemCore& core, IGpuTexture* const textures[kSystemOutputCount], int32_t)
    : m_Core(&core)
{
    for (int i = 0; i < kSystemOutputCount; ++i)
    {
        m_Textures[i] = textures[i];
        if (textures[i] == nullptr || i > 1)
            continue;
        IGpuTextureUpdater* updater = textures[i]->GetUpdater();
        if (updater == nullptr || !updater->IsFormat(kTextureFormatRGBA8))
        {
            Report(kLogError, "SetGpuTexture: incompatible texture format");
            continue;
        }
        m_Updaters[i] = updater;
    }
}

SolutionSpace::~SolutionSpace()
{
    for (IGpuTexture* texture : m_Textures)
    {
        if (texture != nullptr)
            texture->Release();
    }
}

void SolutionSpace::WriteOutputs(const uint8_t texel[4])
{
    const int32_t width = m_Core->GetOutputWidth();
    const int32_t height = m_Core->GetOutputHeight();
    for (IGpuTextureUpdater* updater : m_Updaters)
    {
        if (updater == nullptr || updater->GetTextureData() == nullptr || width <= 0 || height <= 0)
            continue;
        updater->OnBeginUpdate();
        uint8_t* row = updater->GetTextureData();
        const int32_t pitch = updater->GetRowPitch();
        for (int32_t y = 0; y < height; ++y, row += pitch)
        {
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(row + static_cast<size_t>(x) * 4, texel, 4);
        }
        updater->OnEndUpdate();
    }
    m_NewOutput = true;
    m_Solved = true;
}

CpuSystem::CpuSystem(const InputWorkspace& workspace, const void* visibility, int32_t)
    : m_Workspace(&workspace), m_Visibility(visibility), m_Guid(GeoGuid::FromBytes(workspace.id))
{
}

void CpuSystem::UpdateOutput()
{
    if (m_SolutionSpace != nullptr && m_SolutionSpace->HasNewOutput())
        m_SolutionSpace->FinishOutput();
}

void CpuSystem::SetEnvironmentGuid(const GeoGuid& environment)
{
    if (environment == m_Environment)
        return;
    m_Environment = environment;
    MarkChanged();
}

void CpuSystem::SetAlbedoData(const SystemAlbedoData& data)
{
    m_AlbedoData = data;
    MarkChanged();
}

ProbeSet::ProbeSet(const RadProbeSetCore& core, const void* positions, int32_t probeCount, int32_t coefficientCount,
                   float* output)
    : m_Core(&core), m_Positions(positions), m_Output(output), m_Guid(core.GetGuid()), m_ProbeCount(probeCount),
      m_CoefficientCount(coefficientCount)
{
}

void ProbeSet::SetEnvironmentGuid(const GeoGuid& environment)
{
    if (environment == m_Environment)
        return;
    m_Environment = environment;
    MarkChanged();
}

void ProbeSet::WriteOutput(const float irradiance[3], int64_t update)
{
    m_UpdateCounter = update;
    m_OutputChanged = true;
    if (m_Output == nullptr)
        return;
    const size_t perProbe = static_cast<size_t>(m_CoefficientCount) * 3;
    for (int32_t probe = 0; probe < m_ProbeCount; ++probe)
    {
        float* coefficients = m_Output + perProbe * static_cast<size_t>(probe);
        std::memset(coefficients, 0, perProbe * sizeof(float));
        for (int channel = 0; channel < 3; ++channel)
            coefficients[static_cast<size_t>(channel) * static_cast<size_t>(m_CoefficientCount)] = irradiance[channel];
    }
}

bool ProbeSet::TakeOutputChanged()
{
    const bool changed = m_OutputChanged;
    m_OutputChanged = false;
    return changed;
}
} // namespace gikit
