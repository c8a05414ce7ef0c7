/*
 * Turns a canvas's render elements into material batches, draw calls and one combined vertex and
 * index buffer. ScheduleBatchBuild takes mesh references and notes which materials are alive, then
 * chains the stages: elements are snapshotted into records, the records are given depths and
 * sorted, and the sorted run is merged into batches and draw calls. WriteCanvasGeometry copies the
 * merged meshes into the buffers in that same order. The stages share one CanvasBuildState, which
 * CanvasBatchData holds as its pending build until WaitForBatches frees it. Batches, draw calls
 * and bounds may be read once the batch fence is synced; a new build or a release first waits for
 * the previous one.
 */
#include "Runtime/UI/CanvasBatching.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/HalfConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/UI/CanvasGeometryJob.h"

namespace UI
{
namespace
{
// Most canvases fit one snapshot block.
constexpr size_t kMinimumElementsPerBlock = 1024;
// Cell edge used when there are fewer than two records or their bounds are not valid, so no size
// can be derived from them.
constexpr int32_t kDefaultCellSize = 120;
constexpr float kClipTolerance = 0.000001f;

struct CanvasPropertyNames
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName mainTexTexelSize{"_MainTex_TexelSize"};
    FastPropertyName alphaTex{"_AlphaTex"};
    FastPropertyName textureSampleAdd{"_TextureSampleAdd"};
    FastPropertyName useClipRect{"_UseClipRect"};
    FastPropertyName clipRect{"_ClipRect"};
};

// Resolved on the main thread before the first build; the batch job only reads it.
const CanvasPropertyNames& GetCanvasPropertyNames()
{
    static const CanvasPropertyNames s_Names;
    return s_Names;
}

// Sort key of one record. Sorting these small entries and copying each record once afterwards
// avoids moving whole records about during the sort.
struct DepthSortEntry
{
    int32_t recordIndex;
    int32_t depth;
    int32_t materialID;
    int32_t textureID;
};

// A flat record as entered in a cell: its rect as (min x, min y, max x, max y), its depth relative
// to the grid's base, and its index in the record list.
struct GridEntry
{
    Vector4f rect;
    int32_t depth;
    int32_t record;
};

// Cells keyed by (x, y), x first.
struct DepthGrid
{
    std::map<std::pair<int64_t, int64_t>, std::vector<GridEntry>> cells;
    // Added to the depths found in the cells. It is raised after each run of placeholder or
    // non-flat records, so the flat records that follow sort behind everything before them.
    int32_t baseDepth = 0;
};

// The comparisons are strict, so rects that merely touch do not overlap: (0, 0, 100, 50) and (100,
// 0, 200, 50) share an edge and may keep the same depth.
bool RectsOverlap(const Vector4f& a, const Vector4f& b)
{
    return a.x < b.z && a.y < b.w && a.z > b.x && a.w > b.y;
}

// With clipping off on both sides the stored rects are ignored, since they have no effect on the
// draw. Otherwise each component may differ by the tolerance.
bool SameClip(const BatchRecord& a, const BatchRecord& b)
{
    if (a.clipEnabled != b.clipEnabled)
        return false;
    if (!a.clipEnabled)
        return true;
    return std::fabs(a.clipRect.x - b.clipRect.x) <= kClipTolerance &&
           std::fabs(a.clipRect.y - b.clipRect.y) <= kClipTolerance &&
           std::fabs(a.clipRect.width - b.clipRect.width) <= kClipTolerance &&
           std::fabs(a.clipRect.height - b.clipRect.height) <= kClipTolerance;
}

// What has to match for two records to share one draw call, because the draw call has a single
// property sheet, filled from its first record. The merge loop compares each record with that
// first one, not with its neighbour, so small clip differences cannot add up along a run.
bool SameDrawCallKey(const BatchRecord& first, const BatchRecord& other)
{
    return first.materialID == other.materialID && first.textureID == other.textureID &&
           first.alphaOnly == other.alphaOnly && SameClip(first, other);
}

// A box with its x minimum above its maximum counts as empty and is skipped; encapsulating its
// corners would blow up the target.
void MergeBounds(MinMaxAABB& into, const MinMaxAABB& from)
{
    if (from.m_Min.x > from.m_Max.x)
        return;
    into.Encapsulate(from.m_Min);
    into.Encapsulate(from.m_Max);
}

bool BoundsValid(const MinMaxAABB& bounds)
{
    return bounds.m_Min.x <= bounds.m_Max.x && bounds.m_Min.y <= bounds.m_Max.y;
}

// Sub-mesh descriptors come from data and may name vertices or indices the mesh lacks.
bool RangesInsideMesh(const BatchRecord& record)
{
    const SharedMeshData& mesh = *record.meshData;
    // The sums are made in 64 bits so that a huge start plus a count cannot wrap around and pass
    // the test. Indices are 16-bit, hence the halved byte offset and buffer size.
    return uint64_t(record.firstVertex) + record.vertexCount <= mesh.vertexData.GetVertexCount() &&
           uint64_t(record.firstIndexByte / 2) + record.indexCount <= mesh.indexBuffer.size() / 2;
}

} // namespace

// Checks flat and placeholder on the earlier record alone; AssignBatchDepths asks only for a later
// record that has already passed both tests.
bool CanBatchRecords(const BatchRecord& earlier, const BatchRecord& later)
{
    return earlier.flat && !earlier.placeholder && SameDrawCallKey(earlier, later);
}

// The cell edge is a fraction of the longer side of the bounds, but not less than the reference
// cell or 1. With a bucket size of 0.25, bounds of 1000 by 600 and a reference cell of 100 the
// result is 250. AssignBatchDepths works out the same value itself, so the two must change
// together.
int32_t ComputeDepthCellSize(size_t recordCount, const MinMaxAABB& bounds, float bucketSize, int32_t referenceCell)
{
    int32_t bucket = kDefaultCellSize;
    if (recordCount >= 2 && BoundsValid(bounds))
        bucket = static_cast<int32_t>(bucketSize *
                                      std::max(bounds.m_Max.x - bounds.m_Min.x, bounds.m_Max.y - bounds.m_Min.y));
    // A zero-sized cell would put every record in no cell at all.
    return std::max(std::max(referenceCell, bucket), 1);
}

// Gives each record the lowest depth that still draws it after what it covers. A flat record looks
// up the cells under its rect, takes the topmost overlapped depth, and either joins that depth, if
// it can batch with all it overlaps there, or goes one above. Records that do not overlap can thus
// share a depth and be grouped by material later. The result is indexed like the input, whose
// order is the draw order.
std::vector<int32_t> AssignBatchDepths(const std::vector<BatchRecord>& records, float bucketSize, int32_t referenceCell,
                                       const MinMaxAABB& bounds)
{
    std::vector<int32_t> depths(records.size(), 0);
    int32_t bucket = kDefaultCellSize;
    if (records.size() >= 2 && BoundsValid(bounds))
        bucket = static_cast<int32_t>(bucketSize *
                                      std::max(bounds.m_Max.x - bounds.m_Min.x, bounds.m_Max.y - bounds.m_Min.y));
    const float cell = static_cast<float>(std::max(std::max(referenceCell, bucket), 1));

    DepthGrid grid;
    int32_t greatest = 0;
    bool inSpecialRun = false;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const BatchRecord& record = records[i];
        if (record.placeholder || !record.flat)
        {
            // Such a record has no usable canvas rect to test, so it gets a depth of its own above
            // all earlier ones and keeps its exact place. Flat, special, special, flat yields 0,
            // 1, 2, 3.
            inSpecialRun = true;
            depths[i] = ++greatest;
            continue;
        }
        if (inSpecialRun)
        {
            // First flat record after a special run: the old cells are dropped, because nothing
            // may batch across the run, and the new base lies above every depth given so far.
            inSpecialRun = false;
            grid.cells.clear();
            grid.baseDepth = greatest + 1;
            greatest = grid.baseDepth;
        }
        const Vector4f& rect = record.canvasRect;
        // The last cell is the ceiling minus one, so a rect ending exactly on a cell edge stays
        // out of the next cell. With a cell of 120, x from 0 to 240 covers cells 0 and 1. A rect
        // of zero width on an edge covers no cell and gets the base depth.
        const int64_t x0 = static_cast<int64_t>(std::floor(rect.x / cell));
        const int64_t x1 = static_cast<int64_t>(std::ceil(rect.z / cell)) - 1;
        const int64_t y0 = static_cast<int64_t>(std::floor(rect.y / cell));
        const int64_t y1 = static_cast<int64_t>(std::ceil(rect.w / cell)) - 1;
        int32_t gridDepth = 0;
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
            {
                auto found = grid.cells.find({x, y});
                if (found == grid.cells.end())
                    continue;
                // Stays -1 when nothing in this cell overlaps, which makes the answer 0, the
                // bottom of the grid.
                int32_t top = -1;
                for (const GridEntry& entry : found->second)
                    if (RectsOverlap(rect, entry.rect))
                        top = std::max(top, entry.depth);
                int32_t answer = top + 1;
                if (top >= 0)
                {
                    // One unbatchable record at the top depth is enough to force a step up. Say A
                    // has depth 0 and B, with another texture, lies over it at depth 1. A record C
                    // with B's texture that covers both sees top 1, can batch with B and also gets
                    // 1; with A's texture it would get 2.
                    bool allBatch = true;
                    for (const GridEntry& entry : found->second)
                        if (entry.depth == top && RectsOverlap(rect, entry.rect) &&
                            !CanBatchRecords(records[static_cast<size_t>(entry.record)], record))
                            allBatch = false;
                    answer = allBatch ? top : top + 1;
                }
                // The highest answer of all cells wins, as the record must lie above what it
                // covers in each of them.
                gridDepth = std::max(gridDepth, answer);
            }
        // Entered after the lookup, so the record cannot find itself, and in every cell it
        // touches, so later records meet it wherever they overlap it.
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                grid.cells[{x, y}].push_back(GridEntry{rect, gridDepth, static_cast<int32_t>(i)});
        depths[i] = grid.baseDepth + gridDepth;
        greatest = std::max(greatest, depths[i]);
    }
    return depths;
}

// ---- Per-build state

struct BatchedElement
{
    SharedMeshData* meshData = nullptr;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    Matrix4x4f transform;
    // Where the owning draw call starts in the combined vertex buffer; the written indices count
    // from here.
    uint32_t drawCallFirstVertex = 0;
    ColorRGBAf color;
    // False leaves the element in the list but makes WriteCanvasGeometry pass over it.
    bool drawable = false;
};

// Everything one build needs, from scheduling to the end of the geometry job. ScheduleBatchBuild
// allocates it and FreeBuild deletes it, so neither the jobs nor the geometry writer may outlive
// WaitForBatches.
struct CanvasBuildState
{
    CanvasBatchData* data = nullptr;
    // Borrowed from the caller, not copied: the array has to stay valid and unchanged until the
    // snapshot has run, which a synced batch fence guarantees.
    const CanvasRenderElement* elements = nullptr;
    int32_t elementCount = 0;
    CanvasBatchParameters parameters;
    // Canvas tint in bytes. The colour part stays white and the last entry takes the canvas alpha.
    uint8_t tint[4] = {255, 255, 255, 255};
    bool linear = false;

    JobBlockRange blocks[kMaxJobBlockCount] = {};
    int blockCount = 0;
    // One list per block, so parallel blocks write without locking; CombineSnapshot joins them.
    std::vector<BatchRecord> blockRecords[kMaxJobBlockCount];
    MinMaxAABB blockBounds[kMaxJobBlockCount];

    std::vector<BatchRecord> records;
    MinMaxAABB recordBounds;
    std::vector<BatchedElement> batched;
    // References taken for the jobs, one per element with mesh data, given back when the build ends.
    std::vector<SharedMeshData*> meshReferences;
    // Bit s: the element's material s is alive. Looked up on the main thread: destruction waits on the
    // batch fence while holding the object registry's lock, so the jobs must never take it.
    std::vector<uint8_t> materialsAlive;

    GeometryJobOutput job;
    JobFence batchFence;
};

GeometryJobOutput& GetBuildJobOutput(CanvasBuildState& state)
{
    return state.job;
}

// Left at its default when the build ran inline, as there is then nothing to wait for.
const JobFence& GetBuildBatchFence(const CanvasBuildState& state)
{
    return state.batchFence;
}

namespace
{
// Turns one block of elements into records, one per sub-mesh, and keeps those that will draw. It
// writes just its own block's list and bounds, so blocks can run side by side. Dropping undrawn
// records here keeps them from taking up cells, raising depths or splitting batches later.
void SnapshotBlock(void* userData, unsigned blockIndex)
{
    auto& state = *static_cast<CanvasBuildState*>(userData);
    const JobBlockRange& block = state.blocks[blockIndex];
    std::vector<BatchRecord>& out = state.blockRecords[blockIndex];
    MinMaxAABB& bounds = state.blockBounds[blockIndex];
    out.clear();
    bounds = MinMaxAABB();
    for (uint64_t e = block.startIndex; e < block.startIndex + block.count; ++e)
    {
        const CanvasRenderElement& element = state.elements[e];
        // An element without sub-meshes still makes one pass, so that a placeholder gets its
        // record; for other elements the empty record has to fail the drawable test.
        const int32_t subMeshes = std::max(1, element.subMeshCount);
        for (int32_t s = 0; s < subMeshes; ++s)
        {
            BatchRecord record;
            const bool inRange = s < element.subMeshCount;
            record.materialID = inRange ? element.materialIDs[s] : 0;
            if (inRange)
            {
                const SubMesh& subMesh = element.subMeshes[s];
                record.firstIndexByte = subMesh.firstByte;
                record.indexCount = subMesh.indexCount;
                record.firstVertex = subMesh.firstVertex;
                record.vertexCount = subMesh.vertexCount;
            }
            record.textureID = element.textureID;
            record.alphaTextureID = element.alphaTextureID;
            record.texelSize = element.texelSize;
            record.meshData = element.meshData;
            record.canvasTransform = element.canvasTransform;
            record.canvasRect = element.canvasRect;
            record.canvasBounds = element.canvasBounds;
            record.color = element.color;
            record.inheritedAlpha = element.inheritedAlpha;
            record.clipRect = element.clipRect;
            record.alphaOnly = element.alphaOnly;
            record.clipEnabled = element.clipEnabled;
            record.placeholder = element.placeholder;
            record.flat = element.flat;
            record.cull = element.cull;
            if (record.placeholder)
                record.drawable = true;
            else
            {
                // An empty rect rules a record out in screen space alone. The null test on the
                // mesh must come before RangesInsideMesh, which dereferences it.
                const Vector4f& r = record.canvasRect;
                record.drawable = (!state.parameters.screenSpace || (r.x < r.z && r.y < r.w)) &&
                                  record.meshData != nullptr && record.vertexCount != 0 && record.indexCount != 0 &&
                                  // A draw call of 16-bit indices cannot hold it; reported when the mesh was set.
                                  record.vertexCount <= kCanvasMaxDrawCallVertices && RangesInsideMesh(record) &&
                                  record.color.a > 0.0f && record.inheritedAlpha > 0.0f && !record.cull &&
                                  (state.materialsAlive[e] & (1u << s)) != 0;
            }
            if (!record.drawable)
                continue;
            out.push_back(record);
            MergeBounds(bounds, record.canvasBounds);
        }
    }
}

// Runs after all blocks. Joining them in block order restores the element order, so recordIndex,
// numbered here, is the draw order that the sort falls back on.
void CombineSnapshot(void* userData)
{
    auto& state = *static_cast<CanvasBuildState*>(userData);
    state.records.clear();
    state.recordBounds = MinMaxAABB();
    for (int b = 0; b < state.blockCount; ++b)
    {
        state.records.insert(state.records.end(), state.blockRecords[b].begin(), state.blockRecords[b].end());
        MergeBounds(state.recordBounds, state.blockBounds[b]);
        // Swapping with an empty vector gives the memory back at once; clear() would keep the
        // capacity until the build ends.
        std::vector<BatchRecord>().swap(state.blockRecords[b]);
    }
    for (size_t i = 0; i < state.records.size(); ++i)
        state.records[i].recordIndex = static_cast<int32_t>(i);
}

// Orders the records by depth, then material, then texture, to bring those that can share a draw
// call next to each other. Overlapping flat records of equal depth can batch, so they have the
// same material and texture, and the record index keeps them in draw order.
void SortJob(void* userData)
{
    auto& state = *static_cast<CanvasBuildState*>(userData);
    const std::vector<int32_t> depths = AssignBatchDepths(state.records, state.parameters.bucketSize,
                                                          state.parameters.referenceCell, state.recordBounds);
    std::vector<DepthSortEntry> entries(state.records.size());
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] =
            DepthSortEntry{static_cast<int32_t>(i), depths[i], state.records[i].materialID, state.records[i].textureID};
    std::sort(entries.begin(), entries.end(),
              [](const DepthSortEntry& a, const DepthSortEntry& b)
              {
                  if (a.depth != b.depth)
                      return a.depth < b.depth;
                  if (a.materialID != b.materialID)
                      return a.materialID < b.materialID;
                  // Compared as unsigned, so negative IDs come after positive ones: -5 sorts
                  // behind 7.
                  if (a.textureID != b.textureID)
                      return static_cast<uint32_t>(a.textureID) < static_cast<uint32_t>(b.textureID);
                  // Makes the order total; std::sort is not stable and could otherwise swap equal
                  // records from build to build.
                  return a.recordIndex < b.recordIndex;
              });
    std::vector<BatchRecord> sorted;
    sorted.reserve(entries.size());
    for (const DepthSortEntry& entry : entries)
        sorted.push_back(state.records[static_cast<size_t>(entry.recordIndex)]);
    state.records.swap(sorted);
}

// Colour factor for all vertices of a record. In linear colour space tint and element colour are
// each converted before they are multiplied; alpha is not converted. A tint alpha of 51 (0.2) with
// colour alpha 0.5 and inherited alpha 0.5 gives 0.05.
ColorRGBAf ElementColor(const CanvasBuildState& state, const BatchRecord& record)
{
    float tint[3] = {state.tint[0] / 255.0f, state.tint[1] / 255.0f, state.tint[2] / 255.0f};
    float own[3] = {record.color.r, record.color.g, record.color.b};
    if (state.linear)
        for (int c = 0; c < 3; ++c)
        {
            tint[c] = GammaToLinearSpace(tint[c]);
            own[c] = GammaToLinearSpace(own[c]);
        }
    return ColorRGBAf(tint[0] * own[0], tint[1] * own[1], tint[2] * own[2],
                      (state.tint[3] / 255.0f) * record.color.a * record.inheritedAlpha);
}

void FillDrawCallProperties(const CanvasBuildState& state, ShaderPropertySheet& sheet, const BatchRecord& record)
{
    const CanvasPropertyNames& names = GetCanvasPropertyNames();
    (void)state;
    // Sheets are reused from the pool, so values of an earlier draw call have to go first.
    sheet.Clear(true);
    sheet.Reserve(6);
    sheet.SetTextureProperty(names.mainTex, record.textureID, kTexDim2D, 0);
    sheet.SetVector(names.mainTexTexelSize, record.texelSize, 0);
    sheet.SetTextureProperty(names.alphaTex, record.alphaTextureID, kTexDim2D, 0);
    sheet.SetVector(names.textureSampleAdd,
                    record.alphaOnly ? Vector4f(1.0f, 1.0f, 1.0f, 0.0f) : Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0);
    sheet.SetFloat(names.useClipRect, 0, record.clipEnabled ? 1.0f : 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Passed as minimum and maximum corners: x 10, y 20, width 100, height 50 becomes (10, 20,
    // 110, 70). With clipping off the rect is infinite and contains every point.
    sheet.SetVector(names.clipRect,
                    record.clipEnabled
                        ? Vector4f(record.clipRect.x, record.clipRect.y, record.clipRect.x + record.clipRect.width,
                                   record.clipRect.y + record.clipRect.height)
                        : Vector4f(-inf, -inf, inf, inf),
                    0);
}

// Walks the sorted records once. A batch is a run with one material, split into draw calls
// wherever the key changes or the vertex limit is reached. The running vertex and index totals fix
// where each draw call lies in the buffers, so WriteCanvasGeometry has to emit the elements of the
// batched list in exactly this order.
void BatchJob(void* userData)
{
    auto& state = *static_cast<CanvasBuildState*>(userData);
    CanvasBatchData& data = *state.data;
    const std::vector<BatchRecord>& records = state.records;
    data.batches.clear();
    data.drawCalls.clear();
    state.batched.clear();
    state.batched.reserve(records.size());
    uint32_t vertices = 0;
    uint32_t indices = 0;
    size_t i = 0;
    while (i < records.size())
    {
        if (records[i].placeholder)
        {
            // A placeholder becomes a batch of its own without draw calls, which also ends the
            // material run before it.
            data.batches.push_back(CanvasBatch{1, 0, static_cast<int32_t>(data.drawCalls.size()), 0});
            ++i;
            continue;
        }
        CanvasBatch batch{0, records[i].materialID, static_cast<int32_t>(data.drawCalls.size()), 0};
        while (i < records.size() && !records[i].placeholder && records[i].materialID == batch.materialID)
        {
            const BatchRecord& first = records[i];
            CanvasDrawCall call;
            call.range.topology = kPrimitiveTriangles;
            // A byte offset, two bytes per index, while indexCount below counts indices.
            call.range.firstIndex = indices * 2;
            // Indices are relative to the draw call's first vertex, so 16 bits suffice even when
            // the whole canvas has more vertices than they can address.
            call.range.baseVertex = static_cast<int32_t>(vertices);
            call.range.firstVertex = vertices;
            uint32_t callVertices = 0;
            uint32_t callIndices = 0;
            while (i < records.size() && !records[i].placeholder && SameDrawCallKey(first, records[i]))
            {
                const BatchRecord& record = records[i];
                BatchedElement element;
                if (record.drawable)
                {
                    // No record reaching this far exceeds the limit alone (the snapshot drops those), so
                    // an empty draw call always takes its first record.
                    if (callVertices + record.vertexCount >= kCanvasMaxDrawCallVertices + 1)
                        break;
                    element.drawable = true;
                    element.meshData = record.meshData;
                    element.firstVertex = record.firstVertex;
                    element.vertexCount = record.vertexCount;
                    element.firstIndexByte = record.firstIndexByte;
                    element.indexCount = record.indexCount;
                    element.transform = record.canvasTransform;
                    element.drawCallFirstVertex = call.range.firstVertex;
                    element.color = ElementColor(state, record);
                    vertices += record.vertexCount;
                    indices += record.indexCount;
                    callVertices += record.vertexCount;
                    callIndices += record.indexCount;
                    MergeBounds(data.bounds, record.canvasBounds);
                }
                state.batched.push_back(element);
                ++i;
            }
            call.range.vertexCount = callVertices;
            call.range.indexCount = callIndices;
            call.properties = AcquirePropertySheet(data);
            // Must happen before the next AcquirePropertySheet, which would otherwise see the
            // sheet as free and hand it out again.
            call.properties->AddRef();
            FillDrawCallProperties(state, *call.properties, first);
            data.drawCalls.push_back(call);
        }
        batch.drawCallCount = static_cast<int32_t>(data.drawCalls.size()) - batch.firstDrawCall;
        data.batches.push_back(batch);
    }
    data.drawCallCount = static_cast<int32_t>(data.drawCalls.size());
}

// Reads up to four components of a channel as floats; false when the mesh lacks the channel.
bool ReadChannel(const VertexData& vertexData, int channel, uint32_t vertex, float out[4])
{
    if (!vertexData.HasChannel(channel))
        return false;
    const uint8_t* base = vertexData.GetChannelPointer(channel);
    if (base == nullptr)
        return false;
    const ChannelInfo& info = vertexData.GetChannel(channel);
    const uint8_t* at = base + size_t(vertex) * vertexData.GetChannelStride(channel);
    // Components the channel lacks keep what the caller put in out, so callers preset their
    // defaults: a two-component position keeps z at 0.
    const int dims = std::min<int>(info.dimension, 4);
    for (int c = 0; c < dims; ++c)
        switch (info.format)
        {
        case kElementFloat32:
            std::memcpy(&out[c], at + c * 4, 4);
            break;
        case kElementFloat16:
        {
            uint16_t half;
            std::memcpy(&half, at + c * 2, 2);
            const uint32_t bits = g_HalfToFloatTable[half];
            std::memcpy(&out[c], &bits, 4);
            break;
        }
        case kElementUNorm8:
            out[c] = at[c] / 255.0f;
            break;
        case kElementSNorm8:
            // -128 / 127 is slightly below -1, hence the clamp.
            out[c] = std::max(static_cast<int8_t>(at[c]) / 127.0f, -1.0f);
            break;
        default:
            out[c] = 0.0f;
            break;
        }
    return true;
}

uint8_t ToByte(float value)
{
    return ColorRGBA32::UnitFloatToByte(value);
}

// Rotates and scales a direction, leaving out the translation, then divides by the given scale.
Vector3f TransformDirection(const Matrix4x4f& m, float inverseScale, const Vector3f& v)
{
    return m.MultiplyVector3(v) * inverseScale;
}
} // namespace

// Writes the final vertices and indices into the geometry job's output, in canvas space. It reads
// the batched list and the source meshes, so the batch job must be done and the build's mesh
// references still held. Without output memory it does nothing.
void WriteCanvasGeometry(CanvasBuildState& state)
{
    auto* vertexOut = static_cast<uint8_t*>(state.job.vertexData);
    auto* indexOut = static_cast<uint16_t*>(state.job.indexData);
    if (vertexOut == nullptr || indexOut == nullptr)
        return;
    const size_t vertexCapacity = state.job.vertexSize / kCanvasVertexStride;
    const size_t indexCapacity = state.job.indexSize / 2;
    size_t v = 0;
    size_t k = 0;
    for (const BatchedElement& element : state.batched)
    {
        if (!element.drawable)
            continue;
        const SharedMeshData& mesh = *element.meshData;
        const VertexData& vertexData = mesh.vertexData;
        // Capacities come from the sizes actually handed to the job; an element that would run
        // past them or past its mesh is passed over.
        if (v + element.vertexCount > vertexCapacity || k + element.indexCount > indexCapacity ||
            size_t(element.firstVertex) + element.vertexCount > vertexData.GetVertexCount())
            continue;
        // Taken from the x axis, so directions keep their length under uniform scale: with an axis
        // length of 2 the normal (0, 0, -1) becomes (0, 0, -2) and is halved back. A near-zero
        // axis uses 1 to avoid dividing by zero.
        const float axisLength = Magnitude(element.transform.GetAxisX());
        const float inverseScale = axisLength > 0.000001f ? 1.0f / axisLength : 1.0f;
        const bool colors32 = vertexData.HasChannel(kVertexChannelColor) &&
                              vertexData.GetChannel(kVertexChannelColor).format == kElementUNorm8;
        for (uint32_t i = 0; i < element.vertexCount; ++i)
        {
            const uint32_t source = element.firstVertex + i;
            uint8_t* out = vertexOut + (v + i) * kCanvasVertexStride;
            // Vertex layout in bytes: position at 0, normal at 12, colour at 24, two UV sets at 28
            // and 36, tangent at 44, 60 in total. The offsets must agree with kCanvasVertexStride
            // and with the layout built from kCanvasVertexChannels.
            float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            ReadChannel(vertexData, kVertexChannelPosition, source, value);
            const Vector3f position = element.transform.MultiplyPoint3(Vector3f(value[0], value[1], value[2]));
            std::memcpy(out, &position, 12);
            float normal[4] = {0.0f, 0.0f, -1.0f, 0.0f};
            ReadChannel(vertexData, kVertexChannelNormal, source, normal);
            const Vector3f n =
                TransformDirection(element.transform, inverseScale, Vector3f(normal[0], normal[1], normal[2]));
            std::memcpy(out + 12, &n, 12);
            float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (colors32 || (vertexData.HasChannel(kVertexChannelColor) &&
                             vertexData.GetChannel(kVertexChannelColor).format == kElementFloat32))
            {
                ReadChannel(vertexData, kVertexChannelColor, source, color);
                // Float colours are rounded to byte steps first, so they give the same result as
                // the equivalent byte colours.
                if (!colors32)
                    for (float& c : color)
                        c = ToByte(c) / 255.0f;
            }
            // Done before the multiplication, because the element colour is already linear by
            // then.
            if (state.linear)
                for (int c = 0; c < 3; ++c)
                    color[c] = GammaToLinearSpace(color[c]);
            const uint8_t rgba[4] = {ToByte(color[0] * element.color.r), ToByte(color[1] * element.color.g),
                                     ToByte(color[2] * element.color.b), ToByte(color[3] * element.color.a)};
            std::memcpy(out + 24, rgba, 4);
            float uv[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            ReadChannel(vertexData, kVertexChannelTexCoord0, source, uv);
            std::memcpy(out + 28, uv, 8);
            float uv1[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            ReadChannel(vertexData, kVertexChannelTexCoord1, source, uv1);
            std::memcpy(out + 36, uv1, 8);
            float tangent[4] = {1.0f, 0.0f, 0.0f, -1.0f};
            ReadChannel(vertexData, kVertexChannelTangent, source, tangent);
            const Vector3f t =
                TransformDirection(element.transform, inverseScale, Vector3f(tangent[0], tangent[1], tangent[2]));
            const float t4[4] = {t.x, t.y, t.z, tangent[3]};
            std::memcpy(out + 44, t4, 16);
        }
        const size_t firstIndex = element.firstIndexByte / 2;
        const size_t available = mesh.indexBuffer.size() / 2;
        // Moves an index from the mesh's numbering to the draw call's. For a sub-mesh starting at
        // vertex 4, written at v = 108 in a draw call starting at 100, the offset is 108 - 100 - 4
        // = 4, so mesh index 5 becomes 9, the element's second vertex.
        const int32_t offset = static_cast<int32_t>(v) - static_cast<int32_t>(element.drawCallFirstVertex) -
                               static_cast<int32_t>(element.firstVertex);
        for (uint32_t i = 0; i < element.indexCount; ++i)
        {
            uint16_t index = 0;
            if (firstIndex + i < available)
                std::memcpy(&index, mesh.indexBuffer.data() + (firstIndex + i) * 2, 2);
            indexOut[k + i] = static_cast<uint16_t>(static_cast<int32_t>(index) + offset);
        }
        v += element.vertexCount;
        k += element.indexCount;
    }
}

namespace
{
// Gives back the mesh references taken at scheduling, then the state itself. Nothing may still be
// reading either.
void FreeBuild(CanvasBuildState* state)
{
    for (SharedMeshData* mesh : state->meshReferences)
        mesh->Release();
    VantoDelete(state, kMemTempJobAlloc);
}

// Drops the draw calls' references, which returns their sheets to the pool; the pool keeps its
// own.
void ReleaseDrawCallSheets(CanvasBatchData& data)
{
    for (CanvasDrawCall& call : data.drawCalls)
        if (call.properties != nullptr)
            call.properties->Release();
    data.drawCalls.clear();
    data.batches.clear();
    data.drawCallCount = 0;
}

void EnsureBuffer(GfxDevice& device, SharedGfxBuffer*& shared, bool vertex, size_t bytes)
{
    // The geometry is written into a buffer nobody else reads.
    shared = shared != nullptr ? shared->Unshare() : SharedGfxBuffer::Create(!vertex);
    GfxBuffer* buffer = shared != nullptr ? shared->GetBuffer() : nullptr;
    // Grows the buffer without supplying data. One that is large enough is kept, so a shrinking
    // canvas causes no reallocation.
    if (buffer != nullptr && buffer->size < bytes)
        device.UpdateBuffer(buffer, 1, 0, bytes, nullptr, false);
}
} // namespace

ShaderPropertySheet* AcquirePropertySheet(CanvasBatchData& data)
{
    // The pool holds one reference and each user another, so a count below two means the sheet is
    // free. The caller must add its own reference before asking again. The batch job uses the pool
    // too, so other threads must wait for the batch fence.
    for (ShaderPropertySheet* sheet : data.sheetPool)
        if (sheet->GetRefCount() < 2)
            return sheet;
    auto* sheet = VANTO_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    data.sheetPool.push_back(sheet);
    return sheet;
}

// Enough for reading batches, draw calls and bounds. The geometry may still be being written, and
// the pending build stays allocated.
void WaitForBatchFence(CanvasBatchData& data)
{
    SyncFence(data.batchFence);
}

// Ends the build completely and frees its state; with nothing pending it has no effect. The order
// matters: the geometry job reads the state and the referenced meshes, so it has to end before
// FreeBuild.
void WaitForBatches(CanvasBatchData& data)
{
    SyncFence(data.batchFence);
    if (data.geometryJobHandle != 0)
    {
        // Ended on the device that was stored at scheduling, as the handle belongs to that one.
        if (data.geometryDevice != nullptr)
            data.geometryDevice->EndGeometryJob(data.geometryJobHandle);
        data.geometryJobHandle = 0;
        data.geometryDevice = nullptr;
    }
    if (data.pendingBuild != nullptr)
    {
        FreeBuild(data.pendingBuild);
        data.pendingBuild = nullptr;
    }
}

// Returns the data to its empty state. Waiting comes first because running jobs still use the
// sheets and buffers. The zeroed stride makes the next build set up the vertex declaration again.
void ReleaseBatchData(CanvasBatchData& data)
{
    WaitForBatches(data);
    ReleaseDrawCallSheets(data);
    for (ShaderPropertySheet* sheet : data.sheetPool)
        sheet->Release();
    data.sheetPool.clear();
    // Draws that still read the geometry keep it; the last reference deletes the buffers.
    if (data.vertexBuffer != nullptr)
        data.vertexBuffer->Release();
    if (data.indexBuffer != nullptr)
        data.indexBuffer->Release();
    data.vertexBuffer = nullptr;
    data.indexBuffer = nullptr;
    data.vertexStride = 0;
    data.vertexDeclaration = nullptr;
    data.bounds = MinMaxAABB();
}

// Starts a build and returns, normally before it has finished; results go into data. The caller
// keeps elements valid until the batch fence is synced, and the totals must cover all the geometry
// that will be drawn, as they size the buffers. Without a device the batches are still built, but
// no geometry is written.
void ScheduleBatchBuild(CanvasBatchData& data, int32_t elementCount, const CanvasRenderElement* elements,
                        int32_t vertexTotal, int32_t indexTotal, const CanvasBatchParameters& parameters,
                        float canvasAlpha)
{
    // The previous build may still be writing to data, so it has to end before the sheets and
    // bounds are reset.
    WaitForBatches(data);
    ReleaseDrawCallSheets(data);
    data.bounds = MinMaxAABB();

    GfxDevice* device = IsGfxDeviceCreated() ? &GetGfxDevice() : nullptr;
    if (device != nullptr)
    {
        // Done once; a stride of zero marks the declaration as not yet built.
        if (data.vertexStride == 0)
        {
            ChannelInfoArray layout{};
            data.vertexStride =
                static_cast<int32_t>(BuildVertexChannels(kCanvasVertexChannels, GetDefaultVertexFormats(), layout));
            data.vertexDeclaration = device->GetVertexDeclaration(layout);
        }
        EnsureBuffer(*device, data.vertexBuffer, true, size_t(std::max(vertexTotal, 0)) * kCanvasVertexStride);
        EnsureBuffer(*device, data.indexBuffer, false, size_t(std::max(indexTotal, 0)) * 2);
    }
    // Placed after the reset, so an empty canvas ends up with no batches, no draw calls and no
    // pending build.
    if (elementCount <= 0 || vertexTotal <= 0 || indexTotal <= 0)
        return;

    GetCanvasPropertyNames();
    auto* state = VANTO_NEW(CanvasBuildState, kMemTempJobAlloc)();
    data.pendingBuild = state;
    state->data = &data;
    state->elements = elements;
    state->elementCount = elementCount;
    state->parameters = parameters;
    state->tint[3] = ColorRGBA32::UnitFloatToByte(canvasAlpha);
    state->linear = IsActiveColorSpaceLinear();
    state->meshReferences.reserve(size_t(elementCount));
    state->materialsAlive.assign(size_t(elementCount), 0);
    int32_t lastAlive = 0;
    for (int32_t i = 0; i < elementCount; ++i)
    {
        const CanvasRenderElement& element = elements[i];
        if (SharedMeshData* mesh = element.meshData)
        {
            // Keeps the mesh alive for the jobs even if its owner lets go of it meanwhile.
            mesh->AddRef();
            state->meshReferences.push_back(mesh);
        }
        for (int32_t s = 0; s < std::min(element.subMeshCount, int32_t(kMaxCanvasSubMeshes)); ++s)
        {
            const int32_t id = element.materialIDs[s];
            // Neighbouring elements often share a material, so remembering the last one found
            // saves registry lookups.
            if (id != 0 && (id == lastAlive || FindObjectInRegistry(id) != nullptr))
            {
                lastAlive = id;
                // One bit per sub-mesh in a byte, so kMaxCanvasSubMeshes may not exceed 8.
                state->materialsAlive[size_t(i)] |= static_cast<uint8_t>(1u << s);
            }
        }
    }
    state->records.reserve(size_t(elementCount) * kMaxCanvasSubMeshes);
    state->blockCount = SplitRangeIntoJobBlocks(state->blocks, size_t(elementCount), kMinimumElementsPerBlock);

    // Without a job queue the same stages run here in the same order, and the batch fence has
    // nothing to wait for.
    if (!HasJobQueue())
    {
        for (int b = 0; b < state->blockCount; ++b)
            SnapshotBlock(state, static_cast<unsigned>(b));
        CombineSnapshot(state);
        SortJob(state);
        BatchJob(state);
    }
    else
    {
        JobFence snapshot;
        ScheduleJobForEachWithCombine(snapshot, &SnapshotBlock, state, state->blockCount, JobFence(), &CombineSnapshot);
        JobFence sorted;
        ScheduleJobDepends(sorted, &SortJob, state, snapshot);
        ScheduleJobDepends(data.batchFence, &BatchJob, state, sorted);
        // The state keeps a copy, so code that is handed just the state can still wait for the
        // batches.
        state->batchFence = data.batchFence;
    }
    if (device != nullptr && data.vertexBuffer != nullptr && data.indexBuffer != nullptr)
    {
        data.geometryDevice = device;
        // Scheduled after the batch job's fence has been stored in the state, since the geometry
        // can be written only once the batched list is complete.
        data.geometryJobHandle = ScheduleCanvasGeometryJob(
            *device, *state, data.vertexBuffer->GetBuffer(), static_cast<uint32_t>(vertexTotal) * kCanvasVertexStride,
            data.indexBuffer->GetBuffer(), static_cast<uint32_t>(indexTotal) * 2);
    }
}
} // namespace UI
