#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "Shims/GPU/GPUObject.h"

class GPUBuffer;
class GPUCommandQueue;
class GPUCompileOptions;
class GPUComputePipelineDescriptor;
class GPUComputePipelineState;
class GPUError;
class GPULibrary;
class GPURenderPipelineDescriptor;
class GPURenderPipelineState;
class GPUDepthStencilDescriptor;
class GPUDepthStencilState;
class GPUSamplerDescriptor;
class GPUSamplerState;
class GPUTexture;
class GPUTextureDescriptor;

// What a test makes the device claim.
struct GPUDeviceConfig
{
    std::string name = "Stand-in GPU";
    std::set<int> featureSets = {0, 1, 2, 3, 4}; // family 3 by default
    std::set<int> sampleCounts = {1, 2, 4};
    // Older systems lack the sample-count query: respondsToSelector answers false for it.
    bool answersSampleCountQuery = true;
    // What every compute pipeline answers for its largest thread group.
    unsigned maxThreadsPerThreadgroup = 512;
    // The largest buffer the device makes; longer requests answer nil.
    size_t maxBufferLength = size_t{256} << 20;
};

class GPUDevice : public GPUObject
{
public:
    explicit GPUDevice(GPUDeviceConfig config = {}) : m_Config(std::move(config)) {}

    const std::string& name() const { return m_Config.name; }
    bool supportsFeatureSet(int featureSet) const { return m_Config.featureSets.count(featureSet) != 0; }
    bool supportsTextureSampleCount(int count) const { return m_Config.sampleCounts.count(count) != 0; }
    // Only the optional messages are asked about; everything else answers true.
    bool respondsToSelector(const char* selector) const;

    // New objects, retain count 1, owned by the caller.
    GPUCommandQueue* newCommandQueue();
    GPUBuffer* newBufferWithBytes(const void* bytes, size_t length, unsigned options);
    GPUBuffer* newBufferWithLength(size_t length, unsigned options);
    // Nil for an invalid pixel format, as the device refuses one.
    GPUTexture* newTextureWithDescriptor(const GPUTextureDescriptor* descriptor);
    GPUSamplerState* newSamplerStateWithDescriptor(const GPUSamplerDescriptor* descriptor);
    GPUDepthStencilState* newDepthStencilStateWithDescriptor(const GPUDepthStencilDescriptor* descriptor);
    // Compiling keeps the text. A line starting with "#error" fails the compile (nil library, error set);
    // one starting with "#warning" gives a library and an error object holding the warning.
    GPULibrary* newLibraryWithSource(const std::string& source, const GPUCompileOptions* options, GPUError** error);

    // Nil with an error when the descriptor has no vertex function or colour 0 has no pixel format.
    GPURenderPipelineState* newRenderPipelineStateWithDescriptor(const GPURenderPipelineDescriptor* descriptor,
                                                                 GPUError** error);

    // Nil with an error when the descriptor has no function.
    GPUComputePipelineState* newComputePipelineStateWithDescriptor(const GPUComputePipelineDescriptor* descriptor,
                                                                   unsigned options, GPUError** error);

    int BuffersMade() const { return m_BuffersMade; }
    int PipelinesMade() const { return m_PipelinesMade; }
    int SamplersMade() const { return m_SamplersMade; }
    int TexturesMade() const { return m_TexturesMade; }

private:
    GPUDeviceConfig m_Config;
    int m_BuffersMade = 0;
    int m_PipelinesMade = 0;
    int m_SamplersMade = 0;
    int m_TexturesMade = 0;
};

// The system's default device: the stand-in has none, so the shell reports the API unavailable and
// picks OpenGL ES. Tests make devices themselves.
GPUDevice* GPUCreateSystemDefaultDevice();
