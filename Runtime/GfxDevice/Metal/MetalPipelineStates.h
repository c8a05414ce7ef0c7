#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DeviceStateDescs.h"

class GpuProgramMetal;
struct VertexDeclarationMetal;

// What a render pipeline state is built from. Zero-filled before it is filled and compared as bytes, so the
// padding between fields never makes equal states differ.
struct MetalPipelineKey
{
    const GpuProgramMetal* vertexProgram;
    const GpuProgramMetal* fragmentProgram;
    const VertexDeclarationMetal* vertexDeclaration;
    const DeviceBlendState* blendState;
    uint32_t channelMask; // the channels the draw provides to the program
    uint8_t streamStrides[4];
    uint64_t colorPixelFormats[8]; // 0 beyond the colour count
    uint64_t depthPixelFormat;
    uint64_t stencilPixelFormat;
    uint32_t sampleCount;
    uint8_t depthWrite;
    uint8_t hasStencil;
    uint8_t needsDefaultStream;      // a channel of the mask is missing from the declaration
    uint32_t firstVertexBufferIndex; // vertex streams bind from here on, behind the program's own buffers
};

struct MetalDepthStencilKey
{
    const DeviceDepthState* depthState;
    const DeviceStencilState* stencilState;
    uint8_t projectionInverted;
    uint8_t hasDepth;
    uint8_t hasStencil;
};

// The engine's values as the API's.
int MetalBlendOperation(int operation);
int MetalBlendFactor(int factor);
int MetalStencilCompare(int compare);
// The depth range is reversed: less and greater trade places.
int MetalDepthCompare(int compare);
int MetalStencilOperation(int operation);
int MetalCullMode(int cullMode);
int MetalPrimitiveType(int topology);
int MetalVertexFormat(int format, int dimension);
// Primitives a draw of `count` indices or vertices makes with the topology.
int MetalPrimitiveCount(int topology, int count);

constexpr int kMetalDefaultStream = 4;

// Systems before 8.1 take the stencil faces swapped while the projection is inverted; null (unknown) counts as new.
bool MetalSystemSwapsStencilFaces(const char* systemVersion);
