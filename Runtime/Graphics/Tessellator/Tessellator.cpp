/*
 * Turns contours into polygons or boundary outlines. AppendContour adds closed edge loops to a
 * mesh; Run projects them onto a plane, sweeps them, shapes the inside faces and copies the result
 * into arrays obtained through the allocator hooks. The mesh lives from the first accepted contour
 * to the end of the next Run, which releases it even on failure. A failed allocation in
 * AppendContour is remembered in m_OutOfMemory and makes that Run return 0. The output arrays last
 * until FreeOutput, which both Run and Destroy call.
 */
#include "Runtime/Graphics/Tessellator/Tessellator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Tessellator/HalfEdgeMesh.h"
#include "Runtime/Graphics/Tessellator/TessellatorSweep.h"

namespace
{
constexpr int kDefaultRegionsPerBucket = 256;
constexpr size_t kTessellatorAlignment = 16;

// The three default hooks share one label, so a block is allocated, resized and freed under
// kMemGeometry.
void* TessellatorDefaultAllocate(void*, size_t size)
{
    return VANTO_MALLOC_NULL(kMemGeometry, size, kTessellatorAlignment);
}

void* TessellatorDefaultReallocate(void*, void* block, size_t size)
{
    return ReallocateWithLabel(block, size, kTessellatorAlignment, kMemGeometry, kAllocateOptionReturnNullIfOutOfMemory,
                               "", __LINE__);
}

void TessellatorDefaultFree(void*, void* block)
{
    VANTO_FREE(kMemGeometry, block);
}

// x, then y, then z on ties.
int LongestAxis(const double v[3])
{
    int axis = 0;
    if (std::fabs(v[1]) > std::fabs(v[axis]))
        axis = 1;
    if (std::fabs(v[2]) > std::fabs(v[axis]))
        axis = 2;
    return axis;
}

bool IsUsableCoordinate(float value)
{
    // The finite test matters because bounds and vertex order rest on comparisons, which a NaN
    // would defeat.
    return std::isfinite(value) && std::fabs(value) <= Tessellator::kMaxCoordinate;
}

// count × each × factor without overflow; false when it would not fit the output's int indices either.
bool OutputSize(int64_t count, int64_t each, size_t& size)
{
    // Dividing avoids an overflow in the test itself. With each = 3 the largest accepted count is
    // 715827882, giving 2147483646. When each is 0 the division is skipped and the size is 0.
    if (count < 0 || each < 0 || (each != 0 && count > INT_MAX / each))
        return false;
    size = static_cast<size_t>(count * each);
    return true;
}
} // namespace

const TessellatorAllocator& GetDefaultTessellatorAllocator()
{
    // Built on the first call and kept for the rest of the program, so the reference can be held.
    static const TessellatorAllocator s_Default = {
        &TessellatorDefaultAllocate, &TessellatorDefaultReallocate, &TessellatorDefaultFree, nullptr, 0, 0, 0, 0, 0, 0};
    return s_Default;
}

Tessellator::Tessellator(const TessellatorAllocator& allocator) : m_Hooks(allocator) {}

Tessellator* Tessellator::Create(const TessellatorAllocator* allocator)
{
    const TessellatorAllocator& hooks = allocator != nullptr ? *allocator : GetDefaultTessellatorAllocator();
    Tessellator* tessellator = NewWithHooks<Tessellator>(hooks, hooks);
    if (tessellator == nullptr)
        return nullptr;
    // The pools refer to the copy of the hooks the instance keeps.
    tessellator->m_RegionPool =
        BucketPool::Create(tessellator->m_Hooks, "Regions", sizeof(SweepRegion),
                           ClampBucketCount(tessellator->m_Hooks.regionBucketSize, kDefaultRegionsPerBucket));
    if (tessellator->m_RegionPool == nullptr)
    {
        Destroy(tessellator);
        return nullptr;
    }
    return tessellator;
}

void Tessellator::Destroy(Tessellator* tessellator)
{
    if (tessellator == nullptr)
        return;
    // A copy, because m_Hooks disappears with the instance that is released through it. The steps
    // before that still use the member, so deleting the instance comes last.
    const TessellatorAllocator hooks = tessellator->m_Hooks;
    tessellator->FreeOutput();
    tessellator->ReleaseMesh();
    BucketPool::Destroy(tessellator->m_RegionPool);
    DeleteWithHooks(hooks, tessellator);
}

bool Tessellator::AllocateOutput(int elementCount, size_t elementInts, int vertexCount, size_t vertexFloats)
{
    m_ElementCount = elementCount;
    m_VertexCount = vertexCount;
    // Nothing to fill is a successful run with no arrays.
    if (elementCount == 0)
        return true;
    // If only some of the arrays can be had, they stay in the members, and Run's FreeOutput gives
    // them back.
    m_Elements = static_cast<int*>(m_Hooks.allocate(m_Hooks.userData, elementInts * sizeof(int)));
    m_Vertices = static_cast<float*>(m_Hooks.allocate(m_Hooks.userData, vertexFloats * sizeof(float)));
    m_VertexIndices =
        static_cast<int*>(m_Hooks.allocate(m_Hooks.userData, static_cast<size_t>(vertexCount) * sizeof(int)));
    return m_Elements != nullptr && m_Vertices != nullptr && m_VertexIndices != nullptr;
}

void Tessellator::FreeOutput()
{
    for (void* block :
         {static_cast<void*>(m_Vertices), static_cast<void*>(m_VertexIndices), static_cast<void*>(m_Elements)})
    {
        if (block != nullptr)
            m_Hooks.free(m_Hooks.userData, block);
    }
    // Cleared so that the call at the start of the next Run does not free the same blocks again.
    m_Vertices = nullptr;
    m_VertexIndices = nullptr;
    m_Elements = nullptr;
    m_VertexCount = 0;
    m_ElementCount = 0;
}

void Tessellator::ReleaseMesh()
{
    HalfEdgeMesh::Destroy(m_Mesh);
    m_Mesh = nullptr;
}

// An empty or null contour is ignored and is not an error. After a failed allocation further calls
// do nothing until Run has reported the failure and reset the flag.
void Tessellator::AppendContour(int size, const void* vertices, int stride, int count)
{
    if (count <= 0 || vertices == nullptr || m_OutOfMemory)
        return;
    if (m_Mesh == nullptr)
    {
        m_Mesh = HalfEdgeMesh::Create(m_Hooks);
        if (m_Mesh == nullptr)
        {
            m_OutOfMemory = true;
            return;
        }
    }
    // Components that are not supplied stay 0, so size 2 gives z = 0; a size above 3 still reads 3
    // floats.
    const size_t floats = static_cast<size_t>(std::clamp(size, 0, 3));
    const unsigned char* bytes = static_cast<const unsigned char*>(vertices);
    HalfEdge* edge = nullptr;
    for (int i = 0; i < count; ++i)
    {
        // Keeps the increment below from overflowing; the limit is reported in the same way as a
        // failed allocation.
        if (m_VertexCounter == INT_MAX)
        {
            m_OutOfMemory = true;
            return;
        }
        if (edge == nullptr)
        {
            // The first vertex: a loop of one edge.
            edge = m_Mesh->NewLoopEdge();
            // Splicing the edge onto its own twin joins its two ends into one vertex and splits
            // its single face, so the loop has a face on each side.
            if (edge == nullptr || !m_Mesh->SpliceOrbits(edge, edge->twin))
            {
                m_OutOfMemory = true;
                return;
            }
        }
        else
        {
            // Every further vertex splits the last edge, following it around the loop.
            if (m_Mesh->SplitEdge(edge) == nullptr)
            {
                m_OutOfMemory = true;
                return;
            }
            // The second half returned by SplitEdge is also edge->leftNext, and its origin is the
            // new vertex. A contour of 4 vertices is thus one loop and 3 splits.
            edge = edge->leftNext;
        }
        MeshVertex* vertex = edge->origin;
        vertex->coords[0] = vertex->coords[1] = vertex->coords[2] = 0.0f;
        // The byte offset and memcpy allow any stride, without requiring the floats to be aligned.
        std::memcpy(vertex->coords, bytes + static_cast<ptrdiff_t>(i) * stride, floats * sizeof(float));
        // The count runs on across contours: after a first contour of 4 vertices the next one
        // starts at index 4. Run sets it back to 0.
        vertex->inputIndex = m_VertexCounter++;
        // Crossing from the right face to the left adds 1: a counter-clockwise contour adds 1 inside it.
        edge->winding = 1;
        edge->twin->winding = -1;
    }
}

// Needs at least one vertex, which ProjectPolygon checks first. The length of the result has no
// meaning, as the caller uses only the longest component and its sign, and CheckOrientation may
// still turn t around. For (0,0,0), (4,0,0), (0,3,0) x has the widest range, d1 is (-4,0,0) and
// the result is (0,0,-12).
void Tessellator::ComputeNormal(float normal[3]) const
{
    MeshVertex* head = m_Mesh->VertexHead();
    double minValue[3];
    double maxValue[3];
    const MeshVertex* minVertex[3];
    const MeshVertex* maxVertex[3];
    for (int i = 0; i < 3; ++i)
    {
        minValue[i] = maxValue[i] = head->next->coords[i];
        minVertex[i] = maxVertex[i] = head->next;
    }
    for (const MeshVertex* v = head->next; v != head; v = v->next)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (v->coords[i] < minValue[i])
            {
                minValue[i] = v->coords[i];
                minVertex[i] = v;
            }
            if (v->coords[i] > maxValue[i])
            {
                maxValue[i] = v->coords[i];
                maxVertex[i] = v;
            }
        }
    }
    // Strict comparisons leave ties with the earlier axis.
    int axis = 0;
    if (maxValue[1] - minValue[1] > maxValue[0] - minValue[0])
        axis = 1;
    if (maxValue[2] - minValue[2] > maxValue[axis] - minValue[axis])
        axis = 2;
    if (minValue[axis] >= maxValue[axis])
    {
        // Every vertex at one point: any normal will do.
        normal[0] = 0.0f;
        normal[1] = 0.0f;
        normal[2] = 1.0f;
        return;
    }
    // The third vertex that makes the largest triangle with the two extremes of that axis. Doubles: the
    // products of far-apart floats would overflow.
    const MeshVertex* a = minVertex[axis];
    const MeshVertex* b = maxVertex[axis];
    const double d1[3] = {double(a->coords[0]) - b->coords[0], double(a->coords[1]) - b->coords[1],
                          double(a->coords[2]) - b->coords[2]};
    double longest = 0.0;
    double best[3] = {0.0, 0.0, 0.0};
    for (const MeshVertex* v = head->next; v != head; v = v->next)
    {
        const double d2[3] = {double(v->coords[0]) - b->coords[0], double(v->coords[1]) - b->coords[1],
                              double(v->coords[2]) - b->coords[2]};
        const double cross[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                                 d1[0] * d2[1] - d1[1] * d2[0]};
        const double length = cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2];
        // Squared lengths are enough to pick the largest triangle, so no root is taken. The two
        // extremes themselves give 0 and are never chosen.
        if (length > longest)
        {
            longest = length;
            best[0] = cross[0];
            best[1] = cross[1];
            best[2] = cross[2];
        }
    }
    if (longest <= 0.0)
    {
        // All on one line: the axis along which the line runs longest.
        normal[0] = normal[1] = normal[2] = 0.0f;
        normal[LongestAxis(d1)] = 1.0f;
        return;
    }
    for (int i = 0; i < 3; ++i)
        normal[i] = static_cast<float>(best[i]);
}

// With a computed normal the contours' total signed area is made positive.
void Tessellator::CheckOrientation()
{
    double area = 0.0;
    MeshFace* faceHead = m_Mesh->FaceHead();
    for (const MeshFace* face = faceHead->next; face != faceHead; face = face->next)
    {
        const HalfEdge* edge = face->anEdge;
        // Each contour bounds two faces, one along edges of winding 1 and one along twins of
        // winding -1. Counting both would cancel the sum to 0, so only the first is taken. This
        // runs before the sweep, while contours are still separate loops.
        if (edge->winding <= 0)
            continue;
        do
        {
            // The terms add up to twice the signed area, positive for counter-clockwise loops. The
            // triangle (0,0), (4,0), (0,-3) in s and t gives (4 - 0) * (0 - 3) = -12, so its t
            // values are negated.
            area +=
                (double(edge->origin->s) - edge->Destination()->s) * (double(edge->origin->t) + edge->Destination()->t);
            edge = edge->leftNext;
        } while (edge != face->anEdge);
    }
    if (area >= 0.0)
        return;
    MeshVertex* head = m_Mesh->VertexHead();
    for (MeshVertex* v = head->next; v != head; v = v->next)
        v->t = -v->t;
    // The axis follows the vertices so that it still tells how t was derived from the coordinates.
    for (float& component : m_TAxis)
        component = -component;
}

bool Tessellator::ProjectPolygon()
{
    MeshVertex* head = m_Mesh->VertexHead();
    for (const MeshVertex* v = head->next; v != head; v = v->next)
    {
        if (!IsUsableCoordinate(v->coords[0]) || !IsUsableCoordinate(v->coords[1]) || !IsUsableCoordinate(v->coords[2]))
            return false;
    }
    // Everything below reads head->next as a real vertex.
    if (head->next == head)
        return false;
    float normal[3] = {m_Normal[0], m_Normal[1], m_Normal[2]};
    // A zero normal asks for a computed one. A given normal fixes the viewing side, so the
    // orientation is then left as the contours have it.
    const bool computed = normal[0] == 0.0f && normal[1] == 0.0f && normal[2] == 0.0f;
    if (computed)
        ComputeNormal(normal);
    const double normalAsDouble[3] = {normal[0], normal[1], normal[2]};
    const int axis = LongestAxis(normalAsDouble);
    for (int i = 0; i < 3; ++i)
        m_SAxis[i] = m_TAxis[i] = 0.0f;
    m_SAxis[(axis + 1) % 3] = 1.0f;
    // With the normal longest along positive z, s is x and t is y; along negative z, t is -y.
    // Either way a contour that is counter-clockwise seen from the normal's tip is
    // counter-clockwise in s and t.
    m_TAxis[(axis + 2) % 3] = normal[axis] > 0.0f ? 1.0f : -1.0f;
    // The axes are unit vectors of the coordinate axes, so the projection is exact.
    const int sAxis = (axis + 1) % 3;
    const int tAxis = (axis + 2) % 3;
    for (MeshVertex* v = head->next; v != head; v = v->next)
    {
        v->s = v->coords[sAxis];
        v->t = v->coords[tAxis] * m_TAxis[tAxis];
    }
    // Comes before the bounds, because turning t around changes its range.
    if (computed)
        CheckOrientation();
    m_BoundsMin[0] = m_BoundsMax[0] = head->next->s;
    m_BoundsMin[1] = m_BoundsMax[1] = head->next->t;
    for (const MeshVertex* v = head->next; v != head; v = v->next)
    {
        m_BoundsMin[0] = std::min(m_BoundsMin[0], v->s);
        m_BoundsMax[0] = std::max(m_BoundsMax[0], v->s);
        m_BoundsMin[1] = std::min(m_BoundsMin[1], v->t);
        m_BoundsMax[1] = std::max(m_BoundsMax[1], v->t);
    }
    return true;
}

int Tessellator::Run(int fillRule, int outputKind, int polygonSize, int vertexSize, const float* normal)
{
    // The previous result is dropped at once, so it is gone even if this run fails.
    FreeOutput();
    m_VertexCounter = 0;
    // A null normal keeps whatever m_Normal already holds.
    if (normal != nullptr)
        std::memcpy(m_Normal, normal, sizeof(m_Normal));
    m_FillRule = fillRule;
    vertexSize = std::clamp(vertexSize, 2, 3);

    const bool boundary = outputKind == kOutputBoundaryContours;
    const bool known = boundary || outputKind == kOutputPolygons || outputKind == kOutputConnectedPolygons;
    const bool normalUsable = std::isfinite(m_Normal[0]) && std::isfinite(m_Normal[1]) && std::isfinite(m_Normal[2]);
    // The order of the tests matters: ProjectPolygon reads m_Mesh and must follow the null check,
    // and SweepMesh receives the bounds that ProjectPolygon computes. polygonSize is ignored for
    // boundary contours.
    bool succeeded = m_Mesh != nullptr && !m_OutOfMemory && known && (boundary || polygonSize >= 3) && normalUsable &&
                     ProjectPolygon() &&
                     SweepMesh(*m_Mesh, m_Hooks, *m_RegionPool, m_FillRule, m_BoundsMin, m_BoundsMax);
    if (succeeded)
    {
        // The mesh is shaped before it is copied out: into outlines for contours, into triangles
        // for polygons.
        succeeded = boundary ? m_Mesh->KeepBoundaryOnly(1, true) && OutputContours(vertexSize)
                             : m_Mesh->TriangulateInside() && OutputPolygons(outputKind, polygonSize, vertexSize);
    }
    // The mesh belongs to one run, failed or not; the next contour starts a new one.
    ReleaseMesh();
    m_OutOfMemory = false;
    if (!succeeded)
    {
        FreeOutput();
        return 0;
    }
    return 1;
}

// The first pass numbers vertices and faces, the second writes them. An element has polygonSize
// vertex numbers, and connected output adds as many neighbour numbers; unused places hold -1. With
// polygonSize 4 a triangle is written as three corners and -1, then three neighbours and -1, which
// makes 8 ints.
bool Tessellator::OutputPolygons(int outputKind, int polygonSize, int vertexSize)
{
    // The faces arrive as triangles, so a limit of 3 leaves nothing to merge.
    if (polygonSize > 3 && !m_Mesh->MergeIntoConvex(polygonSize))
        return false;
    MeshVertex* vertexHead = m_Mesh->VertexHead();
    for (MeshVertex* v = vertexHead->next; v != vertexHead; v = v->next)
        v->outputNumber = -1;
    // Number the vertices in order of first use and the inside faces in list order.
    int vertexCount = 0;
    int faceCount = 0;
    MeshFace* faceHead = m_Mesh->FaceHead();
    for (MeshFace* face = faceHead->next; face != faceHead; face = face->next)
    {
        face->outputNumber = -1;
        if (!face->inside)
            continue;
        int corners = 0;
        const HalfEdge* edge = face->anEdge;
        do
        {
            MeshVertex* v = edge->origin;
            if (v->outputNumber == -1)
                v->outputNumber = vertexCount++;
            ++corners;
            edge = edge->leftNext;
        } while (edge != face->anEdge);
        // A face with more corners would write past its place in m_Elements.
        if (corners > polygonSize)
            return false;
        // Faces are all numbered before any element is written, because a neighbour can come later
        // in the list.
        face->outputNumber = faceCount++;
    }

    const bool connected = outputKind == kOutputConnectedPolygons;
    size_t elementSize = 0;
    size_t vertexFloats = 0;
    // Widened before the multiplication, so doubling a large polygonSize does not overflow int.
    if (!OutputSize(faceCount, int64_t(polygonSize) * (connected ? 2 : 1), elementSize) ||
        !OutputSize(vertexCount, vertexSize, vertexFloats))
        return false;
    if (!AllocateOutput(faceCount, elementSize, vertexCount, vertexFloats))
        return false;
    if (faceCount == 0)
        return true;

    for (const MeshVertex* v = vertexHead->next; v != vertexHead; v = v->next)
    {
        // Vertices that no inside face uses have no number and are left out.
        if (v->outputNumber == -1)
            continue;
        // The original coordinates are written, not s and t; a vertexSize of 2 drops z.
        std::memcpy(m_Vertices + static_cast<size_t>(v->outputNumber) * vertexSize, v->coords,
                    sizeof(float) * vertexSize);
        m_VertexIndices[v->outputNumber] = v->inputIndex;
    }
    int* out = m_Elements;
    for (const MeshFace* face = faceHead->next; face != faceHead; face = face->next)
    {
        if (!face->inside)
            continue;
        int corners = 0;
        const HalfEdge* edge = face->anEdge;
        do
        {
            *out++ = edge->origin->outputNumber;
            ++corners;
            edge = edge->leftNext;
        } while (edge != face->anEdge);
        // Padding keeps every element the same length, so element i can be found by
        // multiplication.
        out = std::fill_n(out, polygonSize - corners, -1);
        if (!connected)
            continue;
        edge = face->anEdge;
        do
        {
            // The neighbour in place i lies across the edge from corner i to corner i + 1; an edge
            // on the boundary gives -1.
            const MeshFace* across = edge->RightFace();
            *out++ = across != nullptr && across->inside ? across->outputNumber : -1;
            edge = edge->leftNext;
        } while (edge != face->anEdge);
        out = std::fill_n(out, polygonSize - corners, -1);
    }
    return true;
}

// Relies on KeepBoundaryOnly having left one inside face per contour. Each is written as its first
// vertex and its vertex count, so a square followed by a triangle gives 0, 4, 4, 3. A vertex
// shared by contours is written once for each corner, so vertexCount counts corners and not vertex
// records.
bool Tessellator::OutputContours(int vertexSize)
{
    int64_t vertexCount = 0;
    int contourCount = 0;
    MeshFace* faceHead = m_Mesh->FaceHead();
    for (const MeshFace* face = faceHead->next; face != faceHead; face = face->next)
    {
        if (!face->inside)
            continue;
        const HalfEdge* edge = face->anEdge;
        do
        {
            ++vertexCount;
            edge = edge->leftNext;
        } while (edge != face->anEdge);
        ++contourCount;
    }
    size_t elementSize = 0;
    size_t vertexFloats = 0;
    if (!OutputSize(contourCount, 2, elementSize) || !OutputSize(vertexCount, vertexSize, vertexFloats))
        return false;
    // The cast loses nothing: OutputSize has just confirmed that vertexCount times vertexSize fits
    // in an int.
    if (!AllocateOutput(contourCount, elementSize, static_cast<int>(vertexCount), vertexFloats))
        return false;
    if (contourCount == 0)
        return true;

    float* vertexOut = m_Vertices;
    int* indexOut = m_VertexIndices;
    int* elementOut = m_Elements;
    int first = 0;
    for (const MeshFace* face = faceHead->next; face != faceHead; face = face->next)
    {
        if (!face->inside)
            continue;
        int count = 0;
        const HalfEdge* edge = face->anEdge;
        do
        {
            std::memcpy(vertexOut, edge->origin->coords, sizeof(float) * vertexSize);
            vertexOut += vertexSize;
            *indexOut++ = edge->origin->inputIndex;
            ++count;
            edge = edge->leftNext;
        } while (edge != face->anEdge);
        *elementOut++ = first;
        *elementOut++ = count;
        // The next contour starts right after this one, which holds because both passes visit the
        // faces in the same order.
        first += count;
    }
    return true;
}
