/*
 * Turns particle stores into vertices and indices inside geometry jobs.
 * AllocateParticleGeometryJobList lays out one block with an item and a record per job;
 * GeometryJob then takes the pair at its index, prepares colours, sizes, draw order and
 * camera-dependent values in temporary buffers, and hands them to the quad or mesh writers. A
 * record holds references to its store and mesh data, which the job gives back as soon as it has
 * finished. ReleaseGeometryJobs comes last, once no job can still be using the block, and releases
 * what is left.
 */
#include "Runtime/Particles/ParticleGeometryJob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleVertexGeneration.h"

namespace
{
// Compared with squared lengths, so vectors shorter than about 0.0032 count as having no
// direction.
constexpr float kDegenerateLengthSquared = 1e-5f;
// The largest key a particle in front of the camera can have: particles behind it sort last.
constexpr float kDistanceKeyLimit = -1.1920929e-7f;

// Rounds up to a multiple of 16 and keeps exact multiples: 20 becomes 32, 32 stays 32. It works
// because 16 is a power of two.
size_t AlignUp16(size_t bytes)
{
    return (bytes + 15) & ~size_t(15);
}

// Reads the float's bits as an unsigned number. Among negative floats a larger magnitude gives
// larger bits, so -10 (0xC1200000) ranks above -1 (0xBF800000); among positive ones the larger
// value ranks higher.
uint32_t KeyBits(float key)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &key, sizeof bits);
    return bits;
}

// Returns zero for a vector too short to normalise, so callers get a harmless zero direction and
// no division by a length near 0.
Vector3f UnitOrZero(const Vector3f& v)
{
    const float lengthSquared = Dot(v, v);
    return lengthSquared > kDegenerateLengthSquared ? v * (1.0f / std::sqrt(lengthSquared)) : Vector3f::zero;
}

// Whether every particle shares particle 0's rotation, so the kernels can turn the basis once.
bool ShareOneRotation(const ParticleSharedData& shared)
{
    const InitialModule& initial = shared.initialModule;
    // The x and y curves count only when rotation3D is on, since otherwise they don't affect the
    // start rotation.
    const bool constantStart = initial.startRotation.minMaxState == kMinMaxCurveConstant &&
                               (!initial.rotation3D || (initial.startRotationX.minMaxState == kMinMaxCurveConstant &&
                                                        initial.startRotationY.minMaxState == kMinMaxCurveConstant));
    if (!constantStart || shared.rotationModule.enabled || shared.rotationBySpeedModule.enabled)
        return false;
    // Constant settings are not enough: the constant may have changed since older particles were
    // born, and some may have had their sign flipped at birth. The stored values decide, but only
    // after the cheap tests above have passed.
    const ParticleStore& store = shared.store;
    const size_t count = store.GetCount();
    // Has to come before the comparison below, which reads element 0.
    if (count == 0)
        return true;
    const auto allEqual = [count](const dynamic_array<float>& values)
    {
        // A NaN differs even from itself, so a NaN rotation makes the answer false and the
        // particles are turned one by one.
        const float* data = values.data();
        return std::all_of(data, data + count, [first = data[0]](float value) { return value == first; });
    };
    return allEqual(store.rotationZ) &&
           (!store.hasRotation3D || (allEqual(store.rotationX) && allEqual(store.rotationY)));
}
// The quad indices 4q, 4q+1, 4q+2, 4q, 4q+2, 4q+3 for indexCount / 6 quads.
void WriteQuadIndices(uint16_t* out, uint32_t indexCount)
{
    // Six indices describe two triangles over four vertices: quad 1 gets 4, 5, 6, 4, 6, 7. With
    // 16-bit indices, quad 16383 is the last one that can be addressed, its highest index being
    // 65535.
    for (uint32_t q = 0; q < indexCount / 6; ++q)
    {
        const auto base = static_cast<uint16_t>(4 * q);
        const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                  base, uint16_t(base + 2), uint16_t(base + 3)};
        std::memcpy(out + 6 * q, quad, sizeof quad);
    }
}

// Gives back the meshes' data and the store the record holds.
void ReleaseRecord(ParticleGeometryJobData& record)
{
    // Clears each pointer after giving it back, so a second call on the same record does nothing.
    // ReleaseGeometryJobs relies on that when it walks over records whose jobs have already run.
    ParticleMeshBatches& batches = record.meshBatches;
    for (ParticleMeshBatches::MeshEntry& mesh : batches.meshes)
    {
        if (mesh.data != nullptr)
            mesh.data->Release();
        mesh = ParticleMeshBatches::MeshEntry();
    }
    batches.meshCount = 0;
    if (record.shared != nullptr)
        ParticleSystem::ReleaseShared(record.shared);
    record.shared = nullptr;
}
} // namespace

// Carves all arrays from one 16-byte-aligned block, each rounded up to whole groups of four. Five
// particles of uniform size, without frames or sorting, take 8 entries per array: 32 bytes of
// colours and 32 of sizes. The pointer steps below must match the sizes summed here.
void ParticleRenderBuffers::Allocate(size_t count, bool withFrames, bool hasSize3D, bool sorted)
{
    const size_t n = RoundUpToGroup(count);
    const size_t floats = AlignUp16(n * sizeof(float));
    const size_t colorsBytes = AlignUp16(n * sizeof(uint32_t));
    const size_t sizeBytes = floats * (hasSize3D ? 3 : 1);
    const size_t framesBytes = withFrames ? floats : 0;
    const size_t orderBytes = sorted ? AlignUp16(n * sizeof(ParticleSortEntry)) : 0;
    // The minimum of 16 keeps the request above zero bytes for an empty store.
    const size_t total = std::max<size_t>(colorsBytes + sizeBytes + framesBytes + orderBytes, 16);
    auto* memory = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, total, 16));
    block = memory;
    colors = reinterpret_cast<uint32_t*>(memory);
    memory += colorsBytes;
    sizeX = reinterpret_cast<float*>(memory);
    memory += floats;
    // With one size per particle, y and z point at the x array, so readers can use three sizes
    // without asking. Writing through one of them changes all three.
    sizeY = sizeX;
    sizeZ = sizeX;
    if (hasSize3D)
    {
        sizeY = reinterpret_cast<float*>(memory);
        sizeZ = reinterpret_cast<float*>(memory + floats);
        memory += 2 * floats;
    }
    // A null frames or order pointer is how later steps learn that no sheet frames or no sorting
    // were asked for.
    frames = withFrames ? reinterpret_cast<float*>(memory) : nullptr;
    memory += framesBytes;
    order = sorted ? reinterpret_cast<ParticleSortEntry*>(memory) : nullptr;
}

void ParticleRenderBuffers::Free()
{
    // The colours, sizes, frames and order all lie inside this block, so one free covers them, and
    // the reset that follows leaves no pointer into it.
    VANTO_FREE(kMemTempJobAlloc, block);
    *this = ParticleRenderBuffers();
}

// List, items and records share a single allocation, each part starting at a multiple of 16.
// ReleaseGeometryJobs can therefore free everything through the list pointer, but references held
// by the records must be released before that.
ParticleGeometryJobList* AllocateParticleGeometryJobList(int count)
{
    const size_t itemsOffset = AlignUp16(sizeof(ParticleGeometryJobList));
    const size_t recordsOffset = AlignUp16(itemsOffset + sizeof(DynamicVBOGeometryJobItem) * size_t(count));
    const size_t bytes = recordsOffset + sizeof(ParticleGeometryJobData) * size_t(count);
    auto* block = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, 16));
    auto* list = new (block) ParticleGeometryJobList();
    list->header.items = new (block + itemsOffset) DynamicVBOGeometryJobItem[count];
    list->records = new (block + recordsOffset) ParticleGeometryJobData[count];
    list->count = count;
    return list;
}

// Fills order with particle indices in drawing order. It needs room for the count rounded up to a
// whole group, which ParticleRenderBuffers::Allocate provides.
void ParticleSystemRenderer::SortParticles(const Matrix4x4f& particleToCamera, const Matrix4x4f& cameraToParticle,
                                           const ParticleStore& store, uint16_t sortMode, ParticleSortEntry* order)
{
    const size_t count = store.GetCount();
    if (count == 0)
        return;
    // The matrix's third row gives the direction in particle space along which camera depth grows.
    // Measuring along it costs one dot product per particle and no full transform.
    const Vector3f axis =
        UnitOrZero(Vector3f(particleToCamera.Get(2, 0), particleToCamera.Get(2, 1), particleToCamera.Get(2, 2)));
    const float cameraDepth = Dot(axis, cameraToParticle.GetPosition());
    for (size_t i = 0; i < count; ++i)
    {
        // Larger key bits are drawn earlier. With the camera at depth 5, particles at 2 and -5 get
        // -3 and -10, so the farther one goes first. For oldest in front, ages 20 and 90 give 80
        // and 10, so the older one is drawn last, on top.
        float key = 0.0f;
        const float age = store.age.data()[i];
        if (sortMode == kParticleSortDistance)
        {
            const Vector3f position(store.positionX.data()[i], store.positionY.data()[i], store.positionZ.data()[i]);
            key = Dot(axis, position) - cameraDepth;
            // A particle behind the camera (and a NaN) gets the smallest key bits and is drawn last.
            key = std::isnan(key) ? kDistanceKeyLimit : std::min(key, kDistanceKeyLimit);
        }
        else if (sortMode == kParticleSortOldestInFront)
            key = std::max(100.0f - age, 0.0f);
        else
            key = age;
        order[i] = {static_cast<uint32_t>(i), key};
    }
    // Comparing bits and not floats gives a strict order even if an age is NaN, which std::sort
    // needs. Particles with equal keys may come out in either order.
    std::sort(order, order + count,
              [](const ParticleSortEntry& a, const ParticleSortEntry& b) { return KeyBits(a.key) > KeyBits(b.key); });
    // Repeats the last entry to fill the final group, so code that reads four entries at a time
    // finds valid indices there.
    for (size_t i = count; i < RoundUpToGroup(count); ++i)
        order[i] = order[count - 1];
}

void ParticleSystem::ComputeRenderColorsAndSizes(const ParticleSharedData& shared, ParticleRenderBuffers& buffers)
{
    // The store is only read. The modules work on the copies in the buffers, so the changes of one
    // frame don't pile up on the stored start values.
    const ParticleStore& store = shared.store;
    const size_t count = store.GetCount();
    if (count == 0)
        return;
    // Whole groups of four: the arrays have the room.
    const size_t n = RoundUpToGroup(count);
    std::memcpy(buffers.colors, store.color.data(), n * sizeof(uint32_t));
    std::memcpy(buffers.sizeX, store.sizeX.data(), n * sizeof(float));
    // The buffers must have been allocated with the same hasSize3D. Otherwise sizeY and sizeZ
    // would be the x array and these copies would overwrite it.
    if (store.hasSize3D)
    {
        std::memcpy(buffers.sizeY, store.sizeY.data(), n * sizeof(float));
        std::memcpy(buffers.sizeZ, store.sizeZ.data(), n * sizeof(float));
    }
    // The by-speed modules run after the over-lifetime ones, on their results.
    // ComputeRenderColorAndSize passes the modules in the same order for a single particle.
    if (shared.colorModule.enabled)
        shared.colorModule.Update(store, buffers.colors);
    if (shared.colorBySpeedModule.enabled)
        shared.colorBySpeedModule.Update(store, buffers.colors);
    const ParticleSizeArrays sizes{buffers.sizeX, buffers.sizeY, buffers.sizeZ, store.hasSize3D};
    if (shared.sizeModule.enabled)
        shared.sizeModule.Evaluate(store, sizes);
    if (shared.sizeBySpeedModule.enabled)
        shared.sizeBySpeedModule.Evaluate(store, sizes);
    if (shared.uvModule.enabled && buffers.frames != nullptr)
        shared.uvModule.Evaluate(store, buffers.frames);
}

void ParticleSystem::ComputeRenderColorAndSize(const ParticleSharedData& shared, size_t index, uint32_t& color,
                                               float size[3])
{
    const ParticleStore& store = shared.store;
    const UnpackedParticle particle = store.Unpack(index);
    color = EvaluateParticleColor(shared.colorModule, shared.colorBySpeedModule, particle).GetUInt32();
    EvaluateParticleSizes(shared.sizeModule, shared.sizeBySpeedModule, particle, store.hasSize3D, size);
    // Spreads the single size over all three axes, as the shared array does in the buffers.
    if (!store.hasSize3D)
        size[1] = size[2] = size[0];
}

void ParticleSystemRenderer::PrepareFrameData(ParticleGeometryJobData& record, ParticleRenderBuffers& buffers)
{
    const ParticleSharedData& shared = *record.shared;
    const ParticleRendererSettings& settings = record.settings;
    const Matrix3x3f toCamera(record.worldToCamera);
    // Replaces the velocity in the record by its camera-space form, so this function may run only
    // once per record. A second call would rotate it again.
    record.cameraVelocity = toCamera.MultiplyVector3(record.cameraVelocity);
    if (settings.sortMode != kParticleSortNone && buffers.order != nullptr)
    {
        Matrix4x4f cameraToParticle;
        // A matrix that can't be inverted, for example one with a zero scale, falls back to
        // identity, so the sort still runs on defined values.
        if (!record.particleToCamera.InvertAffine(cameraToParticle))
            cameraToParticle = Matrix4x4f::identity;
        SortParticles(record.particleToCamera, cameraToParticle, shared.store, settings.sortMode, buffers.order);
    }
    ParticleSystem::ComputeRenderColorsAndSizes(shared, buffers);

    // Both tile counts are packed into the flags and have the same width, hence the one mask. A 4
    // by 2 sheet gives 8 tiles and steps of 0.25 and 0.5. Neither count may be 0, because both are
    // divided by.
    const uint32_t tilesX = record.flags & kParticleFlagTilesXMask;
    const uint32_t tilesY = (record.flags >> kParticleFlagTilesYShift) & kParticleFlagTilesXMask;
    record.sheetTileCount = static_cast<float>(tilesX * tilesY);
    record.invTilesX = 1.0f / static_cast<float>(tilesX);
    record.invTilesY = 1.0f / static_cast<float>(tilesY);

    const Vector3f toward = toCamera.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    if (settings.renderMode == kParticleRenderVerticalBillboard)
    {
        // Upright and across the view; no side at all when the camera looks straight up or down.
        const Vector3f side = Vector3f(toward.z, 0.0f, -toward.x);
        const float sideLength = std::sqrt(Dot(side, side));
        record.axisX = toCamera.MultiplyVector3(sideLength > 1e-5f ? side * (1.0f / sideLength) : Vector3f::zero);
        record.axisY = toCamera.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
    }
    else
    {
        // The world's -x and z axes seen from the camera, so a horizontal billboard spans the
        // ground plane however the camera is turned.
        record.axisX = toCamera.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
        record.axisY = toward;
    }

    // Converts the setting to an angle in radians, 1 being 90 degrees. Its sine weighs the common
    // facing direction and its cosine the spread: at 0 only the spread remains, at 1 only the
    // facing direction, and at 0.5 both weigh 0.707.
    const float theta = settings.normalDirection * 90.0f * 0.017453292f;
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleRenderHorizontalBillboard ||
        settings.renderMode == kParticleRenderVerticalBillboard)
        facing = toCamera.MultiplyVector3(UnitOrZero(Cross(record.axisX, record.axisY)));
    record.normalBase = Matrix3x3f(record.cameraToWorld).MultiplyVector3(facing * std::sin(theta));
    record.normalSpread = std::cos(theta) * (settings.renderMode == kParticleRenderBillboard ? 0.70710677f : 1.0f);

    // These bits are worked out anew below and only ever set there, so old ones have to be cleared
    // first. The tile counts were read from the same word before this.
    record.flags &=
        ~(kParticleFlagUVChannelMask | kParticleFlagSheetFrames | kParticleFlagFlip | kParticleFlagUniformRotation);
    const UVModule& sheet = shared.uvModule;
    const uint32_t channels = static_cast<uint32_t>(sheet.uvChannelMask) & 15u;
    record.flags |= channels << kParticleFlagUVChannelShift;
    // If no texture coordinate channel is affected by the sheet, both frames and flipping stay
    // off, whatever the module asks for.
    if (channels != 0)
    {
        if (buffers.frames != nullptr)
            record.flags |= kParticleFlagSheetFrames;
        if (sheet.enabled && (sheet.flipU > 0.0f || sheet.flipV > 0.0f))
            record.flags |= kParticleFlagFlip;
    }
    record.flipU = sheet.flipU;
    record.flipV = sheet.flipV;
    if (ShareOneRotation(shared))
        record.flags |= kParticleFlagUniformRotation;
}

void ParticleSystemRenderer::GeometryJob(void* data, unsigned index)
{
    // Item and record at the same index belong together, and a job touches no other record.
    auto& list = *static_cast<ParticleGeometryJobList*>(data);
    const DynamicVBOGeometryJobItem& item = list.header.items[index];
    ParticleGeometryJobData& record = list.records[index];
    // An entry without a store stands for the quad indices, so a record's store must be set before
    // its job runs.
    if (record.shared == nullptr)
    {
        // The shared quad index list.
        if (item.indexPointer != nullptr)
            WriteQuadIndices(item.indexPointer, item.indexCount);
        return;
    }
    const bool meshes = record.meshBatches.meshCount > 0;
    // Without memory to write to, the geometry is skipped, but the record is still released below.
    // Mesh particles need index memory of their own, whereas quads use the shared index list.
    if (item.vertexPointer != nullptr && (!meshes || item.indexPointer != nullptr))
    {
        const ParticleStore& store = record.shared->store;
        const ParticleRendererSettings& settings = record.settings;
        ParticleRenderBuffers buffers;
        const UVModule& sheet = record.shared->uvModule;
        // A sheet of one tile has no frame to choose, so the frames array is left out.
        const bool frames = sheet.enabled && (sheet.tilesX >= 2 || sheet.tilesY >= 2);
        buffers.Allocate(store.GetCount(), frames, store.hasSize3D, settings.sortMode != kParticleSortNone);
        PrepareFrameData(record, buffers);
        auto* vertices = static_cast<uint8_t*>(item.vertexPointer);
        if (meshes)
            WriteMeshParticles(vertices, item.indexPointer, record, buffers);
        else if (Dot(settings.pivot, settings.pivot) > 1e-5f || store.hasSize3D)
            GenerateParticleQuads(vertices, record, settings, *record.shared, buffers);
        else
            GenerateParticleQuadsNoPivot(vertices, record, settings, *record.shared, buffers);
        buffers.Free();
    }
    // The references go back right after the last read of the store and meshes, without waiting
    // for the other jobs in the list.
    ReleaseRecord(record);
}

void ParticleSystemRenderer::ReleaseGeometryJobs(void* data)
{
    auto* list = static_cast<ParticleGeometryJobList*>(data);
    // A job that never ran (the device had nothing to run it for) still holds its references.
    for (int i = 0; i < list->count; ++i)
        ReleaseRecord(list->records[i]);
    // Has to follow the loop, because the records being released lie inside this block.
    VANTO_FREE(kMemTempJobAlloc, list);
}
