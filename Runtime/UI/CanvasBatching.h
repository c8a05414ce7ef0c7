#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/UI/CanvasElements.h"

class GfxDevice;
class ShaderPropertySheet;
class SharedGfxBuffer;
struct VertexDeclaration;

namespace UI
{
constexpr uint32_t kCanvasVertexChannels = 0x9F;
constexpr int32_t kCanvasVertexStride = 60;
// A draw call with 16-bit indices reaches at most this many vertices.
constexpr uint32_t kCanvasMaxDrawCallVertices = 65535;

struct CanvasBatch
{
    int32_t nestedCanvasMarker = 0; // 1: the next child canvas's batches are drawn here
    int32_t materialID = 0;
    int32_t firstDrawCall = 0;
    int32_t drawCallCount = 0;
};

struct CanvasDrawCall
{
    ShaderPropertySheet* properties = nullptr; // one reference held
    DrawBuffersRange range;
};

struct CanvasBuildState;

struct CanvasBatchData
{
    std::vector<CanvasBatch> batches;
    std::vector<CanvasDrawCall> drawCalls;
    std::vector<ShaderPropertySheet*> sheetPool;
    int32_t drawCallCount = 0;
    MinMaxAABB bounds;
    // One reference held on each.
    SharedGfxBuffer* vertexBuffer = nullptr;
    SharedGfxBuffer* indexBuffer = nullptr;
    int32_t vertexStride = 0;
    VertexDeclaration* vertexDeclaration = nullptr;
    JobFence batchFence;
    uint32_t geometryJobHandle = 0;
    // The device the geometry job was handed to; its handle is ended there.
    GfxDevice* geometryDevice = nullptr;
    // The build whose geometry is yet to be written; finished by the wait on the geometry job.
    CanvasBuildState* pendingBuild = nullptr;
};

struct CanvasBatchParameters
{
    bool screenSpace = true;
    float bucketSize = 0.1f;
    int32_t referenceCell = 120;
};

void ScheduleBatchBuild(CanvasBatchData& data, int32_t elementCount, const CanvasRenderElement* elements,
                        int32_t vertexTotal, int32_t indexTotal, const CanvasBatchParameters& parameters,
                        float canvasAlpha);
void ReleaseBatchData(CanvasBatchData& data);
// Batch job done and geometry in the device buffers.
void WaitForBatches(CanvasBatchData& data);
void WaitForBatchFence(CanvasBatchData& data);
ShaderPropertySheet* AcquirePropertySheet(CanvasBatchData& data);

// The pieces of the build, exposed for tests and benchmarks: records from elements, depths, batches.
struct BatchRecord
{
    int32_t materialID = 0;
    int32_t textureID = 0;
    int32_t alphaTextureID = 0;
    Vector4f texelSize;
    SharedMeshData* meshData = nullptr;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    int32_t recordIndex = 0;
    Matrix4x4f canvasTransform;
    Vector4f canvasRect;
    MinMaxAABB canvasBounds;
    ColorRGBAf color;
    float inheritedAlpha = 1.0f;
    Rectf clipRect;
    bool alphaOnly = false;
    bool clipEnabled = false;
    bool placeholder = false;
    bool flat = true;
    bool cull = false;
    bool drawable = false;
};

// Grid cell edge: the reference cell or the bucket share of the records' extent, whichever is larger;
// 120 stands in for the extent with fewer than two records.
int32_t ComputeDepthCellSize(size_t recordCount, const MinMaxAABB& bounds, float bucketSize, int32_t referenceCell);
// Depth of each record (in record order) by the grid walk of the sort job.
std::vector<int32_t> AssignBatchDepths(const std::vector<BatchRecord>& records, float bucketSize, int32_t referenceCell,
                                       const MinMaxAABB& bounds);
// Whether the later record may join the earlier one's draw call.
bool CanBatchRecords(const BatchRecord& earlier, const BatchRecord& later);
} // namespace UI
