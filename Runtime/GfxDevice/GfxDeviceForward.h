#pragma once

#include <cstdint>

// Types that cross the device interface but belong to the code that fills them (shaders and GPU
// programs, meshes and vertex formats, geometry jobs, skinning, compute, images). The device layer
// only passes pointers to them along.
class GpuProgram;
struct GpuProgramParameters;
struct GpuProgramSource;
struct CreateGpuProgramOutput;
class ShaderPropertySheet;
class SharedShaderPropertySheet;
struct SubProgram;

struct ChannelInfoArray;
struct VertexDeclaration;
struct VertexStreamSource;
struct DrawBuffersRange;
struct DrawBuffersExtra;
struct ChannelAssignments;
struct VertexDataSource;

struct GeometryJobInstruction;
struct GeometryJobOutput;
struct DynamicBatchMeshInfo;
struct DynamicVBOChunkHandle;
class DynamicVBO;
using GeometryJobFunc = void (*)(void* jobData);
using DynamicVBOGeometryJobFunc = void (*)(void* jobData, unsigned index);
using DynamicVBOCombineFunc = void (*)(void* jobData);

class ThreadSharedObject;
struct JobFence;

struct GPUSkinPoseBuffer;
struct SkinMeshInfo;
struct VertexSkinSource;

class ImageReference;

struct ComputeProgram;
using ComputeProgramHandle = ComputeProgram*;
struct ComputeKernelResources;
struct ComputeConstantBufferList;
struct ComputeUniformList;
struct ComputeUniformDesc;
using ComputeConstantBufferID = uint32_t;
struct ComputeResourceBindings;

struct AsyncUploadCommand;
class GfxDeviceAsyncCommandArg;
using GfxDeviceAsyncFunc = void (*)(GfxDeviceAsyncCommandArg* command, void* userData);
using GfxPluginRenderCallback = void (*)(int eventId);
