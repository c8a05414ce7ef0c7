#pragma once

#include <cstdint>

struct GpuProgramParameters;

// A compiled program of one shader stage set, made by the device's GPU-program factory with the
// graphics-device label; DestroyGpuProgram deletes it through its destructor.
class GpuProgram
{
public:
    static constexpr int kVertexChannelCount = 8;

    GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
    virtual ~GpuProgram() = default;

    // False when the program failed to build or must not be used.
    virtual bool IsSupported() const { return !m_NotSupported; }

    int32_t GetStage() const { return m_Stage; }
    bool GetNotSupported() const { return m_NotSupported; }
    int32_t GetImplementation() const { return m_Implementation; }
    int32_t GetChannelInput(int channel) const { return m_ChannelInputs[channel]; }
    void SetChannelInputs(const int32_t (&inputs)[kVertexChannelCount])
    {
        for (int i = 0; i < kVertexChannelCount; ++i)
            m_ChannelInputs[i] = inputs[i];
    }

protected:
    // The stage index (1 vertex, 2 fragment; 6 for a GL program holding every stage); -1 until set.
    int32_t m_Stage = -1;
    bool m_NotSupported = false;
    // Which back-end made the program: 1 GL programs, 2 the phone GPU API's.
    int32_t m_Implementation = 1;
    // Per vertex channel, the program's input slot, or -1 when the channel is not read.
    int32_t m_ChannelInputs[kVertexChannelCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// A shader variant as the device sees it: the shader code's variants derive from it, and a device deletes
// one when told to (DestroySubProgram), a threaded one after the commands recorded before. Devices set
// shaders from its program and the parameters that program reads.
struct SubProgram
{
    SubProgram() = default;
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;
    virtual ~SubProgram() = default;

    // Null while the program is not made, or when it could not be.
    virtual GpuProgram* GetGpuProgram() const = 0;
    virtual const GpuProgramParameters& GetParameters() const = 0;
};
