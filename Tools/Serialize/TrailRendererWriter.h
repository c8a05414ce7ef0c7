#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Tools/Serialize/RendererWriter.h"

// A trail renderer: the renderer fields (tools give it no probes, as a new one has), its lifetime, its line
// parameters, the minimum distance between points and the autodestruct flag. The curve and gradient start as a
// new trail's: width 1 along the trail, opaque white.
struct TrailRendererRecord
{
    TrailRendererRecord();
    RendererRecord renderer;
    float time = 5.0f;
    float widthMultiplier = 1.0f;
    AnimationCurve widthCurve;
    Gradient colorGradient;
    int32_t numCornerVertices = 0;
    int32_t numCapVertices = 0;
    int32_t alignment = 0;
    int32_t textureMode = 0;
    float minVertexDistance = 0.1f;
    bool autodestruct = false;
};

void WriteTrailRenderer(const TrailRendererRecord& trail, bool bigEndian, dynamic_array<uint8_t>& out);
