#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/GfxDevice/GeometryJobs.h"

struct ParticleSharedData;
class VertexFormat;

// Bytes of a trail vertex: position, colour, texture coordinate.
inline constexpr uint32_t kParticleTrailVertexStride = 24;

// One renderer's trails for one camera. Holds one reference to the shared particle data from the preparation until
// the job's release step.
struct ParticleTrailJobData
{
    ParticleSharedData* shared = nullptr;
    // World to camera when the points are in world space, else particle space to camera.
    Matrix4x4f toCamera = Matrix4x4f::identity;
    Matrix4x4f cameraToWorld = Matrix4x4f::identity;
    Matrix4x4f emitterToWorld = Matrix4x4f::identity;
    Vector3f particleScale = Vector3f::one;
    bool sizeAffectsWidth = true;
    bool inheritParticleColor = true;
    bool meshMode = false;
    // The trail is kept in world space for a system that is not.
    bool toWorld = false;
};

// The device's job block of the trail list: the header it reads, one item and one record per renderer.
struct ParticleTrailJobList
{
    DynamicVBOGeometryJobData header;
    ParticleTrailJobData* records = nullptr;
    int count = 0;
};

// One list's block with room for `count` items and records (temporary job memory); freed by ReleaseParticleTrailJobs.
ParticleTrailJobList* AllocateParticleTrailJobList(int count);

// The device's job function: the ribbons of the record at `index`, one triangle strip whose ribbons are joined by
// repeated vertices, 2c + 4 vertices for a particle with c points.
void ParticleTrailJob(void* list, unsigned index);
// The device's release function, after every job of the list.
void ReleaseParticleTrailJobs(void* list);

// The static format of trail vertices, which the device resolves at start-up; none before.
VertexFormat* GetParticleTrailVertexFormat();
