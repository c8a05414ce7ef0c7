/*
 * Keeps a square grid of height samples and derives from it what drawing, queries and physics
 * need. CheckConsistency fixes the grid size from the level count, and RecomputePatchData then
 * fills two tables, error and height range, indexed by GetPatchIndex over a pyramid of patches.
 * Those tables feed GetPatchError and GetPatchBounds, while the height, normal and vertex
 * functions read the samples directly. The physics field is a separate copy that AwakeFromLoad
 * rebuilds, taking the linked colliders down before and creating them again after. Changed samples
 * therefore need both the tables and the physics field brought up to date.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
constexpr int kHeightmapVersion = 2;
// Counts the intervals along a patch side, not the vertices: a patch has 17 x 17 samples and
// shares its border samples with its neighbours.
constexpr int kPatchSamples = 16;
constexpr float kMinBoxHeight = 0.0001f;
// First material byte of a physics sample: the cell's diagonal runs from this sample to (x + 1, z + 1).
constexpr uint32_t kTessellationFlag = 0x80;

// Number of patches stored before `level`, finest level first. With levels = 2 there are 16
// patches at level 0 and 4 at level 1, so level 1 starts at 16 and level 2 at 20.
int LevelOffset(int levels, int level)
{
    int offset = 0;
    for (int k = 0; k < level; ++k)
        offset += (1 << (levels - k)) * (1 << (levels - k));
    return offset;
}

// The stride is in bytes, not elements, so that positions, normals and uvs can be interleaved in
// one vertex buffer.
template <typename T> T* Advance(T* pointer, int stride)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(pointer) + stride);
}
} // namespace

Heightmap::Heightmap(TerrainData* owner) : m_Owner(owner) {}

// Each Cleanup must take its collider out of m_Colliders, since the loop ends only when the list
// is empty.
Heightmap::~Heightmap()
{
    // No shape may outlive the field it stands on.
    while (!m_Colliders.empty())
        m_Colliders.back()->Cleanup();
    ReleasePhysicsHeightfield();
}

// The same sequence of calls serves reading, writing and remapping through the instantiations at
// the end, so field order and the Align stay in step between writer and reader.
template <typename TransferFunction> void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kHeightmapVersion);
    transfer.TransferSTLStyleArray(m_Heights, "m_Heights");
    transfer.Align();
    transfer.TransferSTLStyleArray(m_PrecomputedError, "m_PrecomputedError");
    transfer.TransferSTLStyleArray(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale");
    // Version 1 stored tables of another layout: they are rebuilt once the sizes hold.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
        {
            // This call rebuilds the tables only when their sizes are wrong. Old tables that
            // happen to have the right size would pass, so the recompute after it is needed as
            // well.
            CheckConsistency();
            RecomputePatchData(0, 0, m_Width, m_Height);
        }
    }
}

// Touches the stored fields only; the physics field and the collider links stay as they are. Both
// width and the sample count become 0 and so agree with each other, which is why readers also test
// m_Heights for being empty.
void Heightmap::ResetStoredFields()
{
    m_Heights.clear_dealloc();
    m_PrecomputedError.clear_dealloc();
    m_MinMaxPatchHeights.clear_dealloc();
    m_Width = 0;
    m_Height = 0;
    m_Levels = 0;
    m_Thickness = 1.0f;
    m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
}

int Heightmap::GetPatchCount(int levels)
{
    // The coarsest level is a single patch, hence the + 1: levels = 2 gives 16 + 4 + 1 = 21, and
    // levels = 0 gives 1.
    return LevelOffset(levels, levels) + 1;
}

int Heightmap::GetPatchIndex(int patchX, int patchZ, int level) const
{
    // Levels as read, before the consistency check holds them, index no table.
    if (m_Levels < 0 || m_Levels > kMaxLevels || level < 0 || level > m_Levels)
        return -1;
    // With m_Levels = 2, patch (1, 1) of level 1 is 16 + 1 + 1 * 2 = 19. Only the level is checked
    // above; patchX and patchZ must lie within the level's 1 << (m_Levels - level) patches a side.
    return LevelOffset(m_Levels, level) + patchX + patchZ * (1 << (m_Levels - level));
}

void Heightmap::CheckConsistency()
{
    // The grid is sized by the levels: stored levels past the limit (or below 0) are held to it first.
    m_Levels = std::clamp(m_Levels, 0, kMaxLevels);
    // The low bit adds the closing border sample: 5 levels give 16 << 5 = 512 intervals and 513
    // samples a side.
    m_Width = (kPatchSamples << m_Levels) | 1;
    m_Height = m_Width;
    const size_t samples = static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height);
    if (m_Heights.size() != samples)
    {
        // Heights of the wrong count cannot be mapped to the grid, so they are dropped and the
        // terrain becomes flat at 0.
        m_Heights.clear_dealloc();
        m_Heights.resize_initialized(samples, 0, true);
    }
    const size_t patches = static_cast<size_t>(GetPatchCount(m_Levels));
    // Tables of the right size are accepted without looking at their values, so after editing
    // heights RecomputePatchData has to be called directly.
    if (m_PrecomputedError.size() == patches && m_MinMaxPatchHeights.size() == patches * 2)
        return;
    m_PrecomputedError.resize_uninitialized(patches, true);
    m_MinMaxPatchHeights.resize_uninitialized(patches * 2, true);
    // The resized tables hold no meaningful values yet; the full extent makes this pass write
    // every entry.
    RecomputePatchData(0, 0, m_Width, m_Height);
}

void Heightmap::RecomputePatchData(int xBase, int zBase, int xExtent, int zExtent)
{
    // Only a consistent grid has tables to fill.
    if (m_Heights.size() != static_cast<size_t>(m_Width) * m_Height ||
        m_PrecomputedError.size() != static_cast<size_t>(GetPatchCount(m_Levels)))
        return;
    // Levels must run from fine to coarse, because the height range of a patch is built from its
    // four children one level below.
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int perSide = 1 << (m_Levels - level);
        const int step = 1 << level;
        for (int pz = 0; pz < perSide; ++pz)
        {
            for (int px = 0; px < perSide; ++px)
            {
                // The bounds are inclusive and reach one step past the patch, so an edit on a
                // shared border updates both sides. At level 0, xBase = 16 with xExtent = 1
                // selects patches 0 and 1 but not 2, which starts at 32.
                const bool touchesX = kPatchSamples * px * step <= xBase + xExtent &&
                                      (kPatchSamples * px + kPatchSamples + 1) * step >= xBase;
                const bool touchesZ = kPatchSamples * pz * step <= zBase + zExtent &&
                                      (kPatchSamples * pz + kPatchSamples + 1) * step >= zBase;
                if (!touchesX || !touchesZ)
                    continue;
                m_PrecomputedError[GetPatchIndex(px, pz, level)] = ComputePatchError(px, pz, level);
                RecomputePatchMinMax(px, pz, level);
            }
        }
    }
}

// Largest vertical gap between the samples and the coarse surface of this level, as a fraction of
// kMaxSample. Level 0 uses each sample, so its error is 0.
float Heightmap::ComputePatchError(int patchX, int patchZ, int level) const
{
    if (level == 0)
        return 0.0f;
    struct Cell
    {
        float c0, cx, cz, cxz;
    };
    // Holds one strip of 16 coarse cells along z. The strip is refilled when x reaches a cell's
    // first column and reused for the columns up to the next one.
    Cell cells[kPatchSamples] = {};
    const int s = 1 << level;
    const int n = kPatchSamples * s;
    const int x0 = n * patchX;
    const int z0 = n * patchZ;
    const float fs = static_cast<float>(s);
    float maximum = 0.0f;
    for (int x = x0; x <= x0 + n; ++x)
    {
        // The last column gets offset s instead of 0, so it is evaluated at the far edge of the
        // last strip and no cell past the patch is opened. At level 1, s = 2 and n = 32: x0 + 31
        // gives 1 and x0 + 32 gives 2.
        const int fx = x == x0 + n ? s : (x - x0) % s;
        int cell = -1;
        for (int z = z0; z <= z0 + n; ++z)
        {
            const int fz = z == z0 + n ? s : (z - z0) % s;
            if (fz == 0)
                ++cell;
            Cell& current = cells[cell];
            if (fx == 0 && fz == 0)
            {
                const float h00 = GetSample(x, z);
                const float h10 = GetSample(x + s, z);
                const float h01 = GetSample(x, z + s);
                const float h11 = GetSample(x + s, z + s);
                current.c0 = h00;
                current.cx = (h10 - h00) / fs;
                current.cz = (h01 - h00) / fs;
                // Twist term of the bilinear form. At fx = fz = s the four terms add up to h11, so
                // the surface passes through all four corners.
                current.cxz = (h11 - h01 - (h10 - h00)) / (fs * fs);
                continue;
            }
            const float interpolated = current.c0 + static_cast<float>(fx) * current.cx +
                                       static_cast<float>(fz) * current.cz +
                                       static_cast<float>(fx) * static_cast<float>(fz) * current.cxz;
            maximum = std::max(maximum, std::fabs(interpolated - static_cast<float>(GetSample(x, z))));
        }
    }
    return maximum / kMaxSample;
}

void Heightmap::RecomputePatchMinMax(int patchX, int patchZ, int level)
{
    const int index = GetPatchIndex(patchX, patchZ, level);
    if (level == 0)
    {
        int minimum = 32767;
        int maximum = -32768;
        // The upper bound is inclusive, so the border samples shared with the next patch count in
        // both ranges and neighbouring boxes leave no gap.
        for (int x = kPatchSamples * patchX; x <= kPatchSamples * patchX + kPatchSamples; ++x)
        {
            for (int z = kPatchSamples * patchZ; z <= kPatchSamples * patchZ + kPatchSamples; ++z)
            {
                minimum = std::min(minimum, static_cast<int>(GetSample(x, z)));
                maximum = std::max(maximum, static_cast<int>(GetSample(x, z)));
            }
        }
        m_MinMaxPatchHeights[2 * index] = static_cast<float>(minimum) / kMaxSample;
        m_MinMaxPatchHeights[2 * index + 1] = static_cast<float>(maximum) / kMaxSample;
        return;
    }
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int child = 0; child < 4; ++child)
    {
        // Bit 0 of `child` picks the x half and bit 1 the z half: child 2 of patch (1, 0) is patch
        // (2, 1) of the finer level. The children's ranges must already be current.
        const int childIndex = GetPatchIndex(2 * patchX + (child & 1), 2 * patchZ + (child >> 1), level - 1);
        minimum = std::min(minimum, m_MinMaxPatchHeights[2 * childIndex]);
        maximum = std::max(maximum, m_MinMaxPatchHeights[2 * childIndex + 1]);
    }
    m_MinMaxPatchHeights[2 * index] = minimum;
    m_MinMaxPatchHeights[2 * index + 1] = maximum;
}

float Heightmap::GetPatchError(int patchX, int patchZ, int level) const
{
    const size_t index = static_cast<size_t>(GetPatchIndex(patchX, patchZ, level));
    // An index of -1 becomes the largest size_t and fails the size test, giving 0. The scale is
    // applied on reading, so a new m_Scale.y needs no table rebuild.
    return index < m_PrecomputedError.size() ? m_PrecomputedError[index] * m_Scale.y : 0.0f;
}

// Box in the terrain's local space. For an index of -1, 2 * index + 1 wraps round to the largest
// size_t again, so the test fails and the box is flat at height 0.
AABB Heightmap::GetPatchBounds(int patchX, int patchZ, int level) const
{
    const size_t index = static_cast<size_t>(GetPatchIndex(patchX, patchZ, level));
    float minimum = 0.0f;
    float maximum = 0.0f;
    if (2 * index + 1 < m_MinMaxPatchHeights.size())
    {
        minimum = m_MinMaxPatchHeights[2 * index];
        maximum = m_MinMaxPatchHeights[2 * index + 1];
    }
    const float span = static_cast<float>((1 << std::clamp(level, 0, kMaxLevels)) * kPatchSamples);
    const Vector3f low(static_cast<float>(patchX) * span * m_Scale.x, minimum * m_Scale.y,
                       static_cast<float>(patchZ) * span * m_Scale.z);
    const Vector3f high(static_cast<float>(patchX + 1) * span * m_Scale.x, maximum * m_Scale.y,
                        static_cast<float>(patchZ + 1) * span * m_Scale.z);
    AABB box((low + high) * 0.5f, (high - low) * 0.5f);
    // m_Extent is half the box, so a flat patch still ends up 0.0002 high instead of having no
    // volume.
    if (box.m_Extent.y < kMinBoxHeight)
        box.m_Extent.y = kMinBoxHeight;
    return box;
}

Vector3f Heightmap::GetSize() const
{
    // There is one interval fewer than samples: 513 samples at a spacing of 2 span 1024. m_Scale.y
    // is already the height of a full sample value, so it is not multiplied.
    return Vector3f(m_Scale.x * static_cast<float>(m_Width - 1), m_Scale.y,
                    m_Scale.z * static_cast<float>(m_Height - 1));
}

float Heightmap::GetClampedHeight(int x, int z) const
{
    if (m_Heights.empty() || m_Heights.size() != static_cast<size_t>(m_Width) * m_Height)
        return 0.0f;
    // Coordinates off the grid read the nearest border sample; the normal filters depend on this
    // at the edges.
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    return static_cast<float>(GetSample(x, z)) * m_Scale.y / kMaxSample;
}

namespace
{
// The sample cell a normalized (u, v) falls in and the position within it.
struct GridCell
{
    int ix;
    int iz;
    float tx;
    float tz;
};

// For u from 0 to 1. With 17 samples, u = 0.53125 gives 8.5, so cell 8 at 0.5. At u = 1 the cell
// is the last sample with position 0, and its ix + 1 is off the grid, so callers have to clamp.
GridCell CellAt(int width, int height, float u, float v)
{
    const float fx = static_cast<float>(width - 1) * u;
    const float fz = static_cast<float>(height - 1) * v;
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    return {ix, iz, fx - static_cast<float>(ix), fz - static_cast<float>(iz)};
}
} // namespace

float Heightmap::InterpolateHeight(float u, float v) const
{
    const auto [ix, iz, tx, tz] = CellAt(m_Width, m_Height, u, v);
    if (m_Heights.empty() || m_Heights.size() != static_cast<size_t>(m_Width) * m_Height)
        return 0.0f;
    // The grid is checked once; each corner index is clamped on its own.
    const int x0 = std::clamp(ix, 0, m_Width - 1);
    const int x1 = std::clamp(ix + 1, 0, m_Width - 1);
    const int z0 = std::clamp(iz, 0, m_Height - 1);
    const int z1 = std::clamp(iz + 1, 0, m_Height - 1);
    const float toLocal = m_Scale.y / kMaxSample;
    const float h00 = static_cast<float>(GetSample(x0, z0)) * toLocal;
    const float h10 = static_cast<float>(GetSample(x1, z0)) * toLocal;
    const float h01 = static_cast<float>(GetSample(x0, z1)) * toLocal;
    const float h11 = static_cast<float>(GetSample(x1, z1)) * toLocal;
    // The cell is split along the diagonal from h00 to h11, the same one kTessellationFlag names
    // for physics, so queries and collisions agree. With h00 = 0, h10 = 4, h11 = 8, tx = 0.75 and
    // tz = 0.25 the height is 3 + 1 = 4. On the diagonal both formulas give the same value.
    if (tx > tz)
        return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

namespace
{
// Sobel over the eight neighbours of a sample; `height` gives the local height of any (x, z).
template <typename HeightOf> Vector3f SobelNormal(int x, int z, const Vector3f& scale, HeightOf height)
{
    const float dx = (height(x + 1, z - 1) + 2.0f * height(x + 1, z) + height(x + 1, z + 1)) -
                     (height(x - 1, z - 1) + 2.0f * height(x - 1, z) + height(x - 1, z + 1));
    const float dz = (height(x - 1, z + 1) + 2.0f * height(x, z + 1) + height(x + 1, z + 1)) -
                     (height(x - 1, z - 1) + 2.0f * height(x, z - 1) + height(x + 1, z - 1));
    // The weights 1, 2, 1 add up to 4 and the sides are two samples apart, so dx / scale.x is 8
    // times the slope. The 8 in y matches that: a slope of 1 gives (-8, 8, 0), which is 45
    // degrees.
    return Normalize(Vector3f(-dx / scale.x, 8.0f, -dz / scale.z));
}
} // namespace

// At a border the clamped height repeats, so the difference there covers one interval instead of
// two and the normal comes out steeper upright than the slope. SampleNormalAcrossNeighbors reads
// the adjoining terrain instead.
Vector3f Heightmap::SampleNormal(int x, int z) const
{
    return SobelNormal(x, z, m_Scale, [this](int sx, int sz) { return GetClampedHeight(sx, sz); });
}

Vector3f Heightmap::InterpolateNormal(float u, float v) const
{
    const auto [ix, iz, tx, tz] = CellAt(m_Width, m_Height, u, v);
    const Vector3f blended = (1.0f - tz) * ((1.0f - tx) * SampleNormal(ix, iz) + tx * SampleNormal(ix + 1, iz)) +
                             tz * ((1.0f - tx) * SampleNormal(ix, iz + 1) + tx * SampleNormal(ix + 1, iz + 1));
    const float length = Magnitude(blended);
    return length > 0.0f ? blended / length : blended;
}

// Crosses x first, then z from whichever map that reached, so a corner sample goes through the x
// neighbour. Without a neighbour the coordinate stays off the grid and is clamped at the end; a
// null renderer always ends that way.
float Heightmap::GetHeightAcrossNeighbors(int x, int z, const TerrainRenderer* renderer) const
{
    const Heightmap* current = this;
    const TerrainRenderer* currentRenderer = renderer;
    // Moves to the neighbour on `side` when it and its data are there.
    auto step = [&](int side)
    {
        if (currentRenderer == nullptr)
            return false;
        const TerrainRenderer* neighbor = currentRenderer->GetNeighbor(side);
        const Heightmap* heightmap = neighbor != nullptr ? neighbor->ResolveHeightmap() : nullptr;
        if (heightmap == nullptr)
            return false;
        current = heightmap;
        currentRenderer = neighbor;
        return true;
    };
    // Adjoining maps share their border samples, so the shift is the width less one: with 17
    // samples, x = -1 becomes 15, because the neighbour's column 16 is this map's column 0.
    if (x < 0 && step(TerrainRenderer::kLeft))
        x += current->m_Width - 1;
    if (x >= current->m_Width)
    {
        // The width is saved before the step, since a successful step makes `current` the
        // neighbour. With 17 samples, x = 17 becomes the neighbour's column 1.
        const int width = current->m_Width;
        if (step(TerrainRenderer::kRight))
            x = x + 1 - width;
    }
    if (z < 0 && step(TerrainRenderer::kBottom))
        z += current->m_Height - 1;
    if (z >= current->m_Height)
    {
        const int height = current->m_Height;
        if (step(TerrainRenderer::kTop))
            z = z + 1 - height;
    }
    return current->GetClampedHeight(x, z);
}

Vector3f Heightmap::SampleNormalAcrossNeighbors(int x, int z, const TerrainRenderer* renderer) const
{
    return SobelNormal(x, z, m_Scale,
                       [this, renderer](int sx, int sz) { return GetHeightAcrossNeighbors(sx, sz, renderer); });
}

// Writes 17 x 17 vertices with z running fastest, so vertex (i, j) is at i * 17 + j. A stream
// passed as null is skipped, and the strides are in bytes.
void Heightmap::FillPatchVertices(float* positions, int positionStride, float* normals, int normalStride, float* uvs,
                                  int uvStride, int patchX, int patchZ, int level,
                                  const TerrainRenderer* renderer) const
{
    const float s = static_cast<float>(1 << level);
    // First sample of the patch over the grid's intervals: patch 1 of level 1 on a 65 sample grid
    // starts at 32 / 64 = 0.5.
    const float uBase = static_cast<float>((patchX << level) << 4) / static_cast<float>(m_Width - 1);
    const float vBase = static_cast<float>((patchZ << level) << 4) / static_cast<float>(m_Height - 1);
    for (int i = 0; i <= kPatchSamples; ++i)
    {
        for (int j = 0; j <= kPatchSamples; ++j)
        {
            const int x = kPatchSamples * patchX + i;
            const int z = kPatchSamples * patchZ + j;
            if (positions != nullptr)
            {
                positions[0] = s * (m_Scale.x * static_cast<float>(x));
                positions[1] = GetClampedHeight(x << level, z << level);
                positions[2] = s * (m_Scale.z * static_cast<float>(z));
                positions = Advance(positions, positionStride);
            }
            if (normals != nullptr)
            {
                // The normal is filtered over full resolution neighbours whatever the level, so a
                // grid point keeps the same normal when its patch changes level.
                const Vector3f normal = SampleNormalAcrossNeighbors(x << level, z << level, renderer);
                normals[0] = normal.x;
                normals[1] = normal.y;
                normals[2] = normal.z;
                normals = Advance(normals, normalStride);
            }
            if (uvs != nullptr)
            {
                uvs[0] = uBase + static_cast<float>(i) * s / static_cast<float>(m_Width - 1);
                uvs[1] = vBase + static_cast<float>(j) * s / static_cast<float>(m_Height - 1);
                uvs = Advance(uvs, uvStride);
            }
        }
    }
}

void Heightmap::FillPatchPositions(float* positions, int positionStride, int patchX, int patchZ, int level) const
{
    FillPatchVertices(positions, positionStride, nullptr, 0, nullptr, 0, patchX, patchZ, level, nullptr);
}

void Heightmap::FillHeightfieldSamples(uint32_t* samples) const
{
    for (size_t i = 0; i < m_Heights.size(); ++i)
    {
        // Only 0..32766 has a stored meaning; the physics field is given the nearest of that range.
        const uint32_t height = static_cast<uint32_t>(std::clamp<int>(m_Heights[i], 0, 32766));
        // The height fills the low 16 bits and the flag lands in the byte above: a height of 100
        // becomes 0x00800064. The caller's buffer must hold one entry for each height.
        samples[i] = height | (kTessellationFlag << 16);
    }
}

void Heightmap::ReleasePhysicsHeightfield()
{
    if (m_PhysicsHeightfield == nullptr)
        return;
    if (IPhysics* physics = GetIPhysics())
        physics->ReleaseHeightField(m_PhysicsHeightfield);
    // Cleared even when the physics module is gone, so a second call does nothing and no stale
    // pointer is left.
    m_PhysicsHeightfield = nullptr;
}

void* Heightmap::BuildPhysicsHeightfield()
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return nullptr;
    // The old field goes before the grid and memory checks, so a later failure leaves no field at
    // all. Shapes standing on it must be cleaned up before this call.
    ReleasePhysicsHeightfield();
    // A grid that is not whole (before its consistency check) has no field.
    if (m_Width <= 0 || m_Height <= 0 || m_Heights.size() != static_cast<size_t>(m_Width) * m_Height)
        return nullptr;
    const size_t bytes = m_Heights.size() * 4;
    auto* samples = static_cast<uint32_t*>(
        AllocateWithLabel(bytes, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (samples == nullptr)
    {
        const EngineString message = Format("Insufficient memory for allocating terrain physics data of %lld bytes",
                                            static_cast<long long>(bytes));
        ErrorStringObject(message.c_str(), m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
        return nullptr;
    }
    FillHeightfieldSamples(samples);
    IPhysics::HeightFieldDescription description;
    description.rows = static_cast<uint32_t>(m_Width);
    description.columns = static_cast<uint32_t>(m_Height);
    description.samples = samples;
    description.sampleStride = 4;
    description.thickness = -m_Thickness;
    m_PhysicsHeightfield = physics->CreateHeightField(description);
    // The samples are needed only during CreateHeightField and are freed whether or not it
    // returned a field.
    FreeWithLabel(samples, kMemTempAlloc);
    return m_PhysicsHeightfield;
}

// Works from a copy of the list, because Cleanup and Create change m_Colliders while the loops
// run.
void Heightmap::AwakeFromLoad()
{
    // The shapes over the old field go before it does; each collider links itself again as it is made.
    const dynamic_array<TerrainCollider*> colliders(m_Colliders);
    for (TerrainCollider* collider : colliders)
        collider->Cleanup();
    BuildPhysicsHeightfield();
    for (TerrainCollider* collider : colliders)
        collider->Create(nullptr);
}

void Heightmap::LinkCollider(TerrainCollider& collider)
{
    if (!m_Colliders.empty() && m_Colliders.back() == &collider)
        return;
    // Removing first keeps each collider in the list once and moves it to the back. UnlinkCollider
    // erases a single match, so a duplicate would leave a pointer behind.
    UnlinkCollider(collider);
    m_Colliders.push_back(&collider);
}

void Heightmap::UnlinkCollider(TerrainCollider& collider)
{
    TerrainCollider** found = std::find(m_Colliders.begin(), m_Colliders.end(), &collider);
    if (found != m_Colliders.end())
        m_Colliders.erase(found);
}

// The body of Transfer is visible only here, so a transfer type used elsewhere has to be listed or
// the program will not link.
template void Heightmap::Transfer(StreamWriter&);
template void Heightmap::Transfer(StreamReader&);
template void Heightmap::Transfer(ReferenceRemapper&);
template void Heightmap::Transfer(SwappedStreamReader&);
template void Heightmap::Transfer(TypeTreeSafeReader&);
template void Heightmap::Transfer(TypeTreeGenerator&);
