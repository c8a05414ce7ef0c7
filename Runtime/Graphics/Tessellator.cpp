/*
 * Turns closed contours into triangles by driving the GLU tessellator and gathering what its
 * callbacks deliver. AddContour copies points into one flat vertex array; Tessellate replays them
 * to GLU under their index, and the callbacks append crossing vertices and triangle corners to the
 * same TessellatorState. BuildOutputs then compacts the vertices the triangles use into the float
 * and index arrays behind the getters. Contours survive a run, so a later Tessellate covers them
 * again together with newer ones. An allocation or GLU failure sets a flag that stays set, after
 * which Tessellate returns 0.
 */
#include "Runtime/Graphics/Tessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
void* DefaultAllocate(void*, size_t size)
{
    return VANTO_MALLOC_NULL(kMemGeometry, size, 16);
}

void DefaultFree(void*, void* p)
{
    VANTO_FREE(kMemGeometry, p);
}

constexpr TessellatorAllocHooks kDefaultHooks = {&DefaultAllocate, &DefaultFree, nullptr};

// Growable array of plain values whose storage comes from the allocation hooks.
template <typename T> class HookedArray
{
public:
    void Init(const TessellatorAllocHooks* hooks) { m_Hooks = hooks; }
    ~HookedArray() { Release(); }

    // The hooks offer no reallocation, so growth takes a new block, copies and frees the old one.
    // Pointers into the array die with that, while a failed allocation leaves contents and
    // capacity untouched. The raw copy requires T to be trivially copyable.
    [[nodiscard]] bool Reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return true;
        T* grown = static_cast<T*>(m_Hooks->allocate(m_Hooks->userData, capacity * sizeof(T)));
        if (grown == nullptr)
            return false;
        if (m_Size != 0)
            std::memcpy(grown, m_Data, m_Size * sizeof(T));
        if (m_Data != nullptr)
            m_Hooks->free(m_Hooks->userData, m_Data);
        m_Data = grown;
        m_Capacity = capacity;
        return true;
    }

    // Capacity goes 0, 16, 32 and so on, or doubles from whatever Reserve set. The value must live
    // outside this array, because growth frees the old block before the value is read.
    [[nodiscard]] bool PushBack(const T& value)
    {
        if (m_Size == m_Capacity && !Reserve(m_Capacity == 0 ? 16 : m_Capacity * 2))
            return false;
        m_Data[m_Size++] = value;
        return true;
    }

    // Keeps the storage, so repeated runs refill the same block.
    void Clear() { m_Size = 0; }
    void Truncate(size_t size)
    {
        if (size < m_Size)
            m_Size = size;
    }
    void Release()
    {
        if (m_Data != nullptr)
            m_Hooks->free(m_Hooks->userData, m_Data);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    T* Data() { return m_Data; }
    const T* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }
    T& operator[](size_t i) { return m_Data[i]; }

private:
    const TessellatorAllocHooks* m_Hooks = nullptr;
    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

struct InputVertex
{
    GLdouble coords[3];
};

// GLU hands vertex identities back as opaque pointers; index + 1 keeps index 0 distinct from null.
void* EncodeVertex(size_t index)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(index + 1));
}

// Null wraps round to the largest size_t, which the range check in BuildOutputs rejects.
size_t DecodeVertex(void* data)
{
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(data)) - 1;
}
} // namespace

struct TessellatorState
{
    // The arrays hold this member's address and free through it in their destructors. It is
    // declared first so that it is destroyed after them.
    TessellatorAllocHooks hooks;
    GLUtesselator* glu = nullptr;
    // Callbacks cannot return an error to GLU, so they set this and let the sweep finish;
    // Tessellate looks at it afterwards.
    bool failed = false;

    // Every point of every contour, then the vertices GLU creates where edges cross.
    HookedArray<InputVertex> vertices;
    // Points per contour, in order.
    HookedArray<int> contourSizes;
    // Input vertex per triangle corner, as GLU emits them.
    HookedArray<size_t> corners;
    // Output vertex of each input vertex, -1 while unused.
    HookedArray<int> remap;

    HookedArray<int> elements;
    HookedArray<float> outVertices;
    int outVertexCount = 0;
};

namespace
{
void GLAPIENTRY OnBegin(GLenum type, void* user)
{
    // The edge-flag callback makes GLU emit independent triangles only.
    if (type != GL_TRIANGLES)
        static_cast<TessellatorState*>(user)->failed = true;
}

void GLAPIENTRY OnVertex(void* vertex, void* user)
{
    TessellatorState* state = static_cast<TessellatorState*>(user);
    if (!state->corners.PushBack(DecodeVertex(vertex)))
        state->failed = true;
}

// Empty, but it has to stay registered: without an edge-flag callback GLU may emit fans and
// strips, which OnBegin turns into a failure.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

// GLU calls this where edges cross or points coincide. The new vertex takes the next index, so
// after 8 contour points the first one is index 8, handed back as pointer value 9. The blend
// weights are ignored because vertices carry nothing but a position.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outData, void* user)
{
    TessellatorState* state = static_cast<TessellatorState*>(user);
    const InputVertex vertex = {{coords[0], coords[1], coords[2]}};
    if (!state->vertices.PushBack(vertex))
    {
        // GLU needs some vertex back; the result is discarded because the state is failed.
        state->failed = true;
        *outData = EncodeVertex(0);
        return;
    }
    *outData = EncodeVertex(state->vertices.Size() - 1);
}

void GLAPIENTRY OnError(GLenum, void* user)
{
    static_cast<TessellatorState*>(user)->failed = true;
}

// GLU takes callbacks of every kind as one generic function pointer type, so the compiler cannot
// check the signature against the enumerator it is registered for.
template <typename F> _GLUfuncptr AsGluCallback(F* function)
{
    return reinterpret_cast<_GLUfuncptr>(function);
}

GLdouble GluWindingRule(int windingRule)
{
    // Indexed by Tessellator::WindingRule, so the entries must keep that enum's order:
    // kWindingPositive is 2 and picks the third one.
    static const GLdouble kRules[] = {GLU_TESS_WINDING_ODD, GLU_TESS_WINDING_NONZERO, GLU_TESS_WINDING_POSITIVE,
                                      GLU_TESS_WINDING_NEGATIVE, GLU_TESS_WINDING_ABS_GEQ_TWO};
    return kRules[windingRule];
}

void ClearOutputs(TessellatorState& state)
{
    state.corners.Clear();
    state.elements.Clear();
    state.outVertices.Clear();
    state.outVertexCount = 0;
}

// Numbers the vertices in order of first use and writes the triangles against those numbers.
bool BuildOutputs(TessellatorState& state, int vertexSize)
{
    const size_t vertexCount = state.vertices.Size();
    state.remap.Clear();
    // Reserving first is what lets the pushes into remap, and below into elements, ignore their
    // result. outVertices is not reserved, so its pushes are checked.
    if (!state.remap.Reserve(vertexCount))
        return false;
    for (size_t i = 0; i < vertexCount; ++i)
        (void)state.remap.PushBack(-1);
    if (!state.elements.Reserve(state.corners.Size()))
        return false;
    for (size_t i = 0; i < state.corners.Size(); ++i)
    {
        const size_t input = state.corners[i];
        if (input >= vertexCount)
            return false;
        // Corners 4, 2, 4 become elements 0, 1, 0, with vertex 4 written out first and vertex 2
        // second. Points that no triangle uses never reach the output.
        int& output = state.remap[input];
        if (output < 0)
        {
            output = state.outVertexCount++;
            for (int c = 0; c < vertexSize; ++c)
            {
                if (!state.outVertices.PushBack(static_cast<float>(state.vertices[input].coords[c])))
                    return false;
            }
        }
        (void)state.elements.PushBack(output);
    }
    return true;
}
// GLU's sweep cannot order an infinity or a NaN and crashes on one, so such input is refused before it.
bool AreInputsFinite(TessellatorState& state, const float* normal)
{
    for (size_t i = 0; i < state.vertices.Size(); ++i)
    {
        for (double coordinate : state.vertices[i].coords)
        {
            if (!std::isfinite(coordinate))
                return false;
        }
    }
    return normal == nullptr || (std::isfinite(normal[0]) && std::isfinite(normal[1]) && std::isfinite(normal[2]));
}
} // namespace

Tessellator* Tessellator::Create(const TessellatorAllocHooks* hooks)
{
    if (hooks == nullptr)
        hooks = &kDefaultHooks;
    void* faceMemory = hooks->allocate(hooks->userData, sizeof(Tessellator));
    if (faceMemory == nullptr)
        return nullptr;
    void* stateMemory = hooks->allocate(hooks->userData, sizeof(TessellatorState));
    if (stateMemory == nullptr)
    {
        hooks->free(hooks->userData, faceMemory);
        return nullptr;
    }
    TessellatorState* state = new (stateMemory) TessellatorState();
    state->hooks = *hooks;
    state->glu = gluNewTess();
    if (state->glu == nullptr)
    {
        // The arrays have no hooks yet at this point, but they are empty, so their destructors do
        // not call free.
        state->~TessellatorState();
        hooks->free(hooks->userData, stateMemory);
        hooks->free(hooks->userData, faceMemory);
        return nullptr;
    }
    // The arrays point at the state's own copy of the hooks, so the caller's struct need not
    // outlive Create.
    state->vertices.Init(&state->hooks);
    state->contourSizes.Init(&state->hooks);
    state->corners.Init(&state->hooks);
    state->remap.Init(&state->hooks);
    state->elements.Init(&state->hooks);
    state->outVertices.Init(&state->hooks);

    Tessellator* tessellator = new (faceMemory) Tessellator();
    tessellator->m_State = state;
    return tessellator;
}

void Tessellator::Destroy(Tessellator* tessellator)
{
    if (tessellator == nullptr)
        return;
    TessellatorState* state = tessellator->m_State;
    // Copied out because the original lies inside the state, which is freed before the last use of
    // the hooks.
    const TessellatorAllocHooks hooks = state->hooks;
    gluDeleteTess(state->glu);
    state->~TessellatorState();
    hooks.free(hooks.userData, state);
    tessellator->~Tessellator();
    hooks.free(hooks.userData, tessellator);
}

void Tessellator::AddContour(int coordsPerPoint, const void* firstPoint, int strideBytes, int pointCount)
{
    VANTO_ASSERT(coordsPerPoint == 2 || coordsPerPoint == 3);
    VANTO_ASSERT(pointCount >= 0);
    TessellatorState& state = *m_State;
    if (pointCount == 0)
        return;
    // Both allocations that can fail come before any point is stored, so a failure leaves neither
    // a size without points nor points without a size.
    if (!state.vertices.Reserve(state.vertices.Size() + static_cast<size_t>(pointCount)) ||
        !state.contourSizes.PushBack(pointCount))
    {
        state.failed = true;
        return;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(firstPoint);
    for (int i = 0; i < pointCount; ++i)
    {
        // Two-coordinate points keep z = 0. The byte copy places no alignment demand on the
        // source, and the offset is computed in ptrdiff_t: stride 12 puts point 2 at byte 24.
        float point[3] = {0.0f, 0.0f, 0.0f};
        std::memcpy(point, bytes + static_cast<ptrdiff_t>(i) * strideBytes, sizeof(float) * coordsPerPoint);
        (void)state.vertices.PushBack(InputVertex{{point[0], point[1], point[2]}});
    }
}

int Tessellator::Tessellate(int windingRule, int elementType, int polygonSize, int vertexSize, const float* normal)
{
    VANTO_ASSERT(windingRule >= kWindingOdd && windingRule <= kWindingAbsGeqTwo);
    VANTO_ASSERT(elementType == kElementPolygons && polygonSize == 3);
    VANTO_ASSERT(vertexSize == 2 || vertexSize == 3);
    TessellatorState& state = *m_State;
    ClearOutputs(state);
    if (state.failed || !AreInputsFinite(state, normal))
        return 0;

    // Vertices that GLU combines at crossings are appended after the contour points.
    const size_t inputCount = state.vertices.Size();
    GLUtesselator* glu = state.glu;
    gluTessCallback(glu, GLU_TESS_BEGIN_DATA, AsGluCallback(&OnBegin));
    gluTessCallback(glu, GLU_TESS_VERTEX_DATA, AsGluCallback(&OnVertex));
    gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, AsGluCallback(&OnEdgeFlag));
    gluTessCallback(glu, GLU_TESS_COMBINE_DATA, AsGluCallback(&OnCombine));
    gluTessCallback(glu, GLU_TESS_ERROR_DATA, AsGluCallback(&OnError));
    gluTessProperty(glu, GLU_TESS_WINDING_RULE, GluWindingRule(windingRule));
    // GLU keeps the last normal, so each run sets one. A zero normal makes GLU derive it from the
    // points. Fixing +z for two-coordinate output gives counterclockwise contours winding +1 and
    // clockwise ones -1, which the positive and negative rules depend on.
    if (normal != nullptr)
        gluTessNormal(glu, normal[0], normal[1], normal[2]);
    else if (vertexSize == 2)
        gluTessNormal(glu, 0.0, 0.0, 1.0);
    else
        gluTessNormal(glu, 0.0, 0.0, 0.0);

    // The state passed here comes back as the user argument of each _DATA callback.
    gluTessBeginPolygon(glu, &state);
    // Contour points lie back to back in the order they were added: sizes 4 and 3 give index
    // ranges 0..3 and 4..6. Crossing vertices left behind would shift the contours added later.
    size_t first = 0;
    for (size_t c = 0; c < state.contourSizes.Size(); ++c)
    {
        gluTessBeginContour(glu);
        const size_t count = static_cast<size_t>(state.contourSizes[c]);
        for (size_t i = first; i < first + count; ++i)
            gluTessVertex(glu, state.vertices[i].coords, EncodeVertex(i));
        gluTessEndContour(glu);
        first += count;
    }
    gluTessEndPolygon(glu);

    // Must run before the truncation, since corners may refer to crossing vertices at or beyond
    // inputCount.
    const bool built = !state.failed && BuildOutputs(state, vertexSize);
    // Crossing vertices belong to this run only; the next run combines afresh.
    state.vertices.Truncate(inputCount);
    if (!built)
    {
        // BuildOutputs can stop halfway, so partial results are dropped.
        ClearOutputs(state);
        return 0;
    }
    return 1;
}

int Tessellator::GetElementCount() const
{
    return static_cast<int>(m_State->elements.Size() / 3);
}

// Points into storage that the next Tessellate refills and may move, and that Destroy frees. Null
// if no triangle has been stored yet.
const int* Tessellator::GetElements() const
{
    return m_State->elements.Data();
}

int Tessellator::GetVertexCount() const
{
    return m_State->outVertexCount;
}

const float* Tessellator::GetVertices() const
{
    return m_State->outVertices.Data();
}
