/*
 * Makes the objects a CPU-only GPU device hands out, within the limits its config sets. A factory
 * that takes a descriptor or a length checks it first and answers null for a refusal; the counters
 * go up only past those checks, so they count successes. A library gives functions and a function
 * goes into a pipeline, so callers build them in that order. Errors go out autoreleased, so the
 * calling thread needs an open pool when it passes an error pointer.
 */
#include "Shims/GPU/GPUDevice.h"

#include <cstring>
#include <sstream>

#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUResources.h"

bool GPUDevice::respondsToSelector(const char* selector) const
{
    // The match is exact, colon included: the same name without the colon falls through to true.
    if (std::strcmp(selector, "supportsTextureSampleCount:") == 0)
        return m_Config.answersSampleCountQuery;
    return true;
}

GPUCommandQueue* GPUDevice::newCommandQueue()
{
    return new GPUCommandQueue();
}

GPUBuffer* GPUDevice::newBufferWithBytes(const void* bytes, size_t length, unsigned)
{
    // A length equal to the limit passes: with the default of 256 << 20, 268435456 bytes are
    // accepted and one more is refused.
    if (length > m_Config.maxBufferLength)
        return nullptr;
    ++m_BuffersMade;
    return new GPUBuffer(bytes, length);
}

GPUBuffer* GPUDevice::newBufferWithLength(size_t length, unsigned)
{
    if (length > m_Config.maxBufferLength)
        return nullptr;
    ++m_BuffersMade;
    return new GPUBuffer(nullptr, length);
}

GPUTexture* GPUDevice::newTextureWithDescriptor(const GPUTextureDescriptor* descriptor)
{
    // Only the invalid format is refused here; a format of unknown size still gives a texture,
    // whose levels are empty.
    if (descriptor == nullptr || descriptor->pixelFormat == kGPUPixelFormatInvalid)
        return nullptr;
    ++m_TexturesMade;
    return new GPUTexture(*descriptor);
}

GPUSamplerState* GPUDevice::newSamplerStateWithDescriptor(const GPUSamplerDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return nullptr;
    ++m_SamplersMade;
    return new GPUSamplerState(*descriptor);
}

GPULibrary* GPUDevice::newLibraryWithSource(const std::string& source, const GPUCompileOptions*, GPUError** error)
{
    if (error != nullptr)
        *error = nullptr;
    std::istringstream lines(source);
    std::string line, errors, warnings;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        if (line.rfind("#error", 0) == 0)
            errors += "program_source:" + std::to_string(number) + ": error:" + line.substr(6) + "\n";
        else if (line.rfind("#warning", 0) == 0)
            warnings += "program_source:" + std::to_string(number) + ": warning:" + line.substr(8) + "\n";
    }
    // Warnings alone also set the error, so success is told by the returned library, not by a null
    // error.
    if (error != nullptr && (!errors.empty() || !warnings.empty()))
        *error = static_cast<GPUError*>((new GPUError(errors.empty() ? "Compilation succeeded with: \n\n" + warnings
                                                                     : "Compilation failed: \n\n" + warnings + errors,
                                                      errors.empty() ? "" : "Compiler encountered an error"))
                                            ->autorelease());
    return errors.empty() ? new GPULibrary(source) : nullptr;
}

GPURenderPipelineState* GPUDevice::newRenderPipelineStateWithDescriptor(const GPURenderPipelineDescriptor* descriptor,
                                                                        GPUError** error)
{
    if (error != nullptr)
        *error = nullptr;
    // The null test has to come first, as the later ones read through the descriptor; just the
    // first reason that applies is reported.
    const char* reason = descriptor == nullptr                                       ? "No descriptor"
                         : descriptor->vertexFunction() == nullptr                   ? "Vertex function is not set"
                         : descriptor->colorPixelFormat[0] == kGPUPixelFormatInvalid ? "No render target pixel format"
                                                                                     : nullptr;
    if (reason != nullptr)
    {
        if (error != nullptr)
            *error = static_cast<GPUError*>(
                (new GPUError("Failed to create the render pipeline state", reason))->autorelease());
        return nullptr;
    }
    ++m_PipelinesMade;
    return new GPURenderPipelineState(*descriptor);
}

GPUComputePipelineState*
GPUDevice::newComputePipelineStateWithDescriptor(const GPUComputePipelineDescriptor* descriptor, unsigned,
                                                 GPUError** error)
{
    if (error != nullptr)
        *error = nullptr;
    if (descriptor == nullptr || descriptor->computeFunction() == nullptr)
    {
        if (error != nullptr)
            *error = static_cast<GPUError*>(
                (new GPUError("Failed to create the compute pipeline state", "Compute function is not set"))
                    ->autorelease());
        return nullptr;
    }
    ++m_PipelinesMade;
    // The state keeps a copy of the name and no reference to the function.
    return new GPUComputePipelineState(descriptor->computeFunction()->name(), m_Config.maxThreadsPerThreadgroup);
}

GPUDepthStencilState* GPUDevice::newDepthStencilStateWithDescriptor(const GPUDepthStencilDescriptor* descriptor)
{
    return descriptor != nullptr ? new GPUDepthStencilState(*descriptor) : nullptr;
}

GPUDevice* GPUCreateSystemDefaultDevice()
{
    return nullptr;
}
