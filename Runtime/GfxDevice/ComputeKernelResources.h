#pragma once

// What the device reports of one linked compute kernel (ResolveComputeProgramResources), for the compute-shader
// code that binds its resources and sets its uniforms.

#include <cstdint>
#include <vector>

// One resource of a kernel: a constant buffer, texture, input buffer or random-write output. For buffers the two
// further values are the counter binding and the counter offset (-1 when none).
struct ComputeResource
{
    int32_t nameId = -1;
    int32_t secondNameId = -1;
    int32_t bindPoint = -1;
    int32_t value1 = -1;
    int32_t value2 = -1;
};

// The built-in sampler a texture is read with: its kind (4: none of the built-in ones) and the unit.
struct ComputeBuiltinSampler
{
    int32_t kind = 4;
    int32_t unit = 0;
};

struct ComputeKernelResources
{
    std::vector<ComputeResource> constantBuffers;
    std::vector<ComputeResource> textures;
    std::vector<ComputeBuiltinSampler> builtinSamplers; // parallel to textures
    std::vector<ComputeResource> inBuffers;
    std::vector<ComputeResource> outputs;
    uint32_t threadGroupSize[3] = {};
};

// Element types of values: 0 float, 1 int, anything else unsigned int.
enum ComputeValueType : int32_t
{
    kComputeValueFloat = 0,
    kComputeValueInt = 1,
    kComputeValueUInt = 2,
};

// A member of a constant buffer.
struct ComputeConstantValue
{
    int32_t nameId = -1;
    int32_t type = kComputeValueFloat;
    int32_t offset = 0;
    int32_t arraySize = 0;
    int32_t rows = 1;
    int32_t cols = 1;
};

struct ComputeConstantBufferDesc
{
    int32_t nameId = -1;
    int32_t size = 0;
    std::vector<ComputeConstantValue> members;
};

// The constant buffers of every kernel of a compute shader, one entry per name.
struct ComputeConstantBufferList
{
    std::vector<ComputeConstantBufferDesc> buffers;
};

// A loose uniform of a kernel, set with SetComputeUniforms.
struct ComputeUniformDesc
{
    int32_t nameId = -1;
    int32_t type = kComputeValueFloat;
    int32_t location = -1;
    int32_t arraySize = 0;
    int32_t rows = 1;
    int32_t cols = 1;
};

struct ComputeUniformList
{
    std::vector<ComputeUniformDesc> uniforms;
};
