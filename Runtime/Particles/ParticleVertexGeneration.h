#pragma once

#include <cstdint>

struct ParticleGeometryJobData;
struct ParticleRendererSettings;
struct ParticleRenderBuffers;
struct ParticleSharedData;

// The quad kernels of the billboard, stretched, horizontal and vertical render modes: four vertices per particle
// of the count rounded up to a group of four, in the renderer's stream layout (settings.layoutMask); billboards
// have their corners top-left, top-right, bottom-right, bottom-left. The form without pivot leaves the pivot out
// except in the Facing alignment; the job picks it when the pivot is negligible and sizes are not 3D. Other modes
// write nothing.
void GenerateParticleQuads(uint8_t* vertices, const ParticleGeometryJobData& record,
                           const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                           const ParticleRenderBuffers& buffers);
void GenerateParticleQuadsNoPivot(uint8_t* vertices, const ParticleGeometryJobData& record,
                                  const ParticleRendererSettings& settings, const ParticleSharedData& shared,
                                  const ParticleRenderBuffers& buffers);

// sin and cos of an angle in radians through a polynomial on a quarter turn, as the kernels use them.
void ParticleFastSinCos(float radians, float& sine, float& cosine);
