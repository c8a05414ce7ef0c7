#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"

struct AABB;
class ShaderPropertySheet;
struct RenderNode;
struct RenderNodeBatch;
struct RenderNodeCullEntry;
class RenderNodeQueue;

// The cut-out of one kind of billboard tree, made and owned by the terrain and held by each render node and
// geometry job that draws it.
class BillboardRenderData : public ThreadSharedObject
{
public:
    explicit BillboardRenderData(MemLabelIdentifier label)
        : ThreadSharedObject(label), imageTexCoords(label), vertices(label), indices(label)
    {
    }

    float width = 0.0f;
    float height = 0.0f;
    // Height of the lower edge above the object's origin.
    float bottom = 0.0f;
    // One atlas rectangle per view angle; the count is the number of views.
    dynamic_array<Vector4f> imageTexCoords;
    // The outline in 2D; the shader turns it to face the camera.
    dynamic_array<Vector2f> vertices;
    // Triangles over the outline; an even count (they are copied two at a time).
    dynamic_array<uint16_t> indices;

private:
    ~BillboardRenderData() override = default;
};

// Centre (0, bottom + height / 2, 0), extents (width / 2, height / 2, width / 2).
AABB GetBillboardLocalBounds(const BillboardRenderData& geometry);

// What the terrain puts in a billboard render node's custom data. The node holds a reference to the
// geometry, dropped by BillboardRenderNodeRelease. Not drawn when width or height is not above 0.
struct BillboardNodeData
{
    BillboardRenderData* geometry = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f;
    uint32_t fourth = 0; // passed through to the shader
};

// One billboard of a batch.
struct BillboardInstance
{
    BillboardRenderData* geometry;
    float x, y, z;
    float width, height, rotation;
    uint32_t fourth;
};

// The vertex the billboard shaders read (36 bytes, one stream): position (channel 0), the outline vertex as
// the first texture coordinate (channel 3), and (width, height, rotation, fourth) as the second (channel 4).
struct BillboardVertex
{
    float x, y, z;
    float outlineX, outlineY;
    float width, height, rotation;
    uint32_t fourth;
};
static_assert(sizeof(BillboardVertex) == 36);

// "vanto_BillboardInfo" (views, views / 2π, 0, 0), "vanto_BillboardSize" (width, height, bottom, 0) and the
// vector array "vanto_BillboardImageTexCoords", one rectangle per view.
void SetBillboardShaderProperties(ShaderPropertySheet& sheet, const BillboardRenderData& geometry);

// Vertices and indices of instances [first, end): each instance's outline vertices, its indices moved by
// `baseVertex` plus the vertices before it.
void FillBillboardGeometry(BillboardVertex* vertices, uint16_t* indices, const BillboardRenderData& geometry,
                           const BillboardInstance* instances, int first, int end, uint32_t baseVertex);

// The render-node callbacks the terrain registers with each billboard node.
void BillboardRenderNodeDraw(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh);
void BillboardRenderNodeDrawList(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels);
void BillboardRenderNodeRelease(RenderNode* nodes, int nodeIndex);
// Gives the node `index` just filled its BillboardNodeData and the callbacks above, the node holding its own
// reference to `geometry`; `index`, or -1 when no scratch page is left (the node has then dropped what it holds).
int AttachBillboardNodeData(RenderNodeQueue& queue, const RenderNodeCullEntry& entry, int index,
                            BillboardRenderData& geometry, float width, float height, float rotation, uint32_t fourth);

// Instances of one geometry per draw, so that their vertices stay addressable by 16-bit indices.
int GetBillboardBatchLimit(const BillboardRenderData& geometry);
// Geometry jobs one batch of `instances` is split into: one per full 512 instances, at least one.
int GetBillboardJobCount(int instances);
