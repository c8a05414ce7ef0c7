#pragma once

#include <cstdint>

#include "Shims/GIKit/Guid.h"

namespace gikit
{
class IGpuTexture;
class IGpuTextureUpdater;
struct AlbedoBuffer;
struct EmissiveBuffer;
struct InputWorkspace;
struct RadProbeSetCore;
struct RadSystemCore;

// The four outputs a system can be given textures for; the kit fills outputs 0 and 1.
inline constexpr int kSystemOutputCount = 4;

// The kit's 4-byte encoding of irradiance in its outputs: RGBM over the range 5 that the realtime lightmap
// decode uses, linear units; red, green, blue, multiplier.
inline constexpr float kRGBMRange = 5.0f;
void EncodeIrradianceTexel(const float irradiance[3], uint8_t texel[4]);
void DecodeIrradianceTexel(const uint8_t texel[4], float irradiance[3]);

// What a system's albedo and emission are solved from: the host's rebuilt buffers.
struct SystemAlbedoData
{
    const void* albedoTexture = nullptr;
    const void* emissiveTexture = nullptr;
    const AlbedoBuffer* albedoBuffer = nullptr;
    const EmissiveBuffer* emissiveBuffer = nullptr;
    const void* transparency = nullptr;
    bool changed = false;
};

// Where a system's solve goes: its core and the output textures bound to it. Made by
// MultithreadCpuUpdateManager::AllocateSystemSolutionSpace; the textures are released with it.
class SolutionSpace
{
public:
    SolutionSpace(const RadSystemCore& core, IGpuTexture* const textures[kSystemOutputCount], int32_t format);
    ~SolutionSpace();
    SolutionSpace(const SolutionSpace&) = delete;
    SolutionSpace& operator=(const SolutionSpace&) = delete;

    const RadSystemCore& GetCore() const { return *m_Core; }
    // The updater of a bound output, null for an output that has none.
    IGpuTextureUpdater* GetOutput(int index) const { return m_Updaters[index]; }
    // True from a solve that wrote the outputs until FinishOutput.
    bool HasNewOutput() const { return m_NewOutput; }
    void FinishOutput() { m_NewOutput = false; }
    // The completeness test: true once a solve wrote the outputs.
    bool IsOutputComplete() const { return m_Solved; }
    // The solve: every texel of every bound output becomes `texel`.
    void WriteOutputs(const uint8_t texel[4]);

private:
    const RadSystemCore* m_Core;
    IGpuTexture* m_Textures[kSystemOutputCount] = {};
    IGpuTextureUpdater* m_Updaters[kSystemOutputCount] = {};
    bool m_NewOutput = false;
    bool m_Solved = false;
};

// A system of the solve, made from its input workspace and visibility data. A host may derive its own class
// (MultithreadCpuUpdateManager::CreateSystem) to follow each finished solve.
class CpuSystem
{
public:
    CpuSystem(const InputWorkspace& workspace, const void* visibility, int32_t precisionHint);
    virtual ~CpuSystem() = default;
    CpuSystem(const CpuSystem&) = delete;
    CpuSystem& operator=(const CpuSystem&) = delete;

    // Called on the kit's thread after each solve of the system: the solution space's new output is done.
    virtual void UpdateOutput();

    const GeoGuid& GetGuid() const { return m_Guid; }
    const InputWorkspace& GetInputWorkspace() const { return *m_Workspace; }
    const void* GetVisibilityData() const { return m_Visibility; }
    const SystemAlbedoData& GetAlbedoData() const { return m_AlbedoData; }
    SolutionSpace* GetSolutionSpace() const { return m_SolutionSpace; }
    void SetSolutionSpace(SolutionSpace* space) { m_SolutionSpace = space; }
    const GeoGuid& GetEnvironmentGuid() const { return m_Environment; }
    // Marks the system changed only when the identifier differs.
    void SetEnvironmentGuid(const GeoGuid& environment);
    // Albedo and emission rebuilt by the host: the next update solves the system again.
    virtual void SetAlbedoData(const SystemAlbedoData& data);
    bool NeedsSolve() const { return m_UpdateCounter < 0; }
    void MarkChanged() { m_UpdateCounter = -1; }
    void MarkSolved(int64_t update) { m_UpdateCounter = update; }

private:
    const InputWorkspace* m_Workspace;
    const void* m_Visibility;
    SolutionSpace* m_SolutionSpace = nullptr;
    GeoGuid m_Guid;
    GeoGuid m_Environment;
    SystemAlbedoData m_AlbedoData;
    int64_t m_UpdateCounter = -1;
};

// A probe set of the solve: its core, the positions of its probes and where its coefficients go
// (`coefficientCount` per channel and probe, three channels, channel after channel).
class ProbeSet
{
public:
    ProbeSet(const RadProbeSetCore& core, const void* positions, int32_t probeCount, int32_t coefficientCount,
             float* output);

    const GeoGuid& GetGuid() const { return m_Guid; }
    const RadProbeSetCore& GetCore() const { return *m_Core; }
    const void* GetPositions() const { return m_Positions; }
    int32_t GetProbeCount() const { return m_ProbeCount; }
    const GeoGuid& GetEnvironmentGuid() const { return m_Environment; }
    void SetEnvironmentGuid(const GeoGuid& environment);
    bool NeedsSolve() const { return m_UpdateCounter < 0; }
    void MarkChanged() { m_UpdateCounter = -1; }
    // The solve: every probe's first coefficient of each channel becomes the channel of `irradiance`, the
    // others 0.
    void WriteOutput(const float irradiance[3], int64_t update);
    // Whether a solve wrote the output since the last ask.
    bool TakeOutputChanged();

private:
    const RadProbeSetCore* m_Core;
    const void* m_Positions;
    float* m_Output;
    GeoGuid m_Guid;
    GeoGuid m_Environment;
    int32_t m_ProbeCount;
    int32_t m_CoefficientCount;
    int64_t m_UpdateCounter = -1;
    bool m_OutputChanged = false;
};
} // namespace gikit
