#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"

struct ShadowMapJobHeader;

// Copies the projection; with reversed depth its z row is negated.
void ApplyReversedDepth(bool reversedDepth, const Matrix4x4f& projection, Matrix4x4f& out);

// The fitting job of one header: lists the casters' drawable parts, measures them, and computes the light cameras
// (one snapped orthographic camera per cascade packed into the atlas, six cube-face cameras, or one spot camera)
// with the world-to-shadow-texture matrices and cascade spheres the receivers use. Writes only its header.
void RunShadowMapJob(ShadowMapJobHeader& header);
// Schedules RunShadowMapJob on the job system with the header's fence, or runs it here without a job queue.
void ScheduleShadowMapJob(ShadowMapJobHeader& header);
