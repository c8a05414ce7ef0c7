#pragma once

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

// One probe an object may blend: how much of the object's bounds it covers (above 0) and its importance.
struct ProbeCandidate
{
    int64_t probeIndex = 0;
    float weight = 0.0f;
    int32_t importance = 0;
};

// What the order looks at besides the candidates: the object's bounds centre and every probe's box, indexed by
// the candidates' probe index.
struct ProbeContext
{
    Vector3f objectCenter = Vector3f::zero;
    const AABB* probeBoxes = nullptr;
};

// True when a goes before b: higher importance first; then, unless the weights are within a squared difference
// of 0.00001, the higher weight; then the probe whose box centre is strictly nearer the object. Candidates that
// are equal on all three are unordered.
bool CompareProbeCandidates(const ProbeContext& context, const ProbeCandidate& a, const ProbeCandidate& b);
void SortProbeCandidates(const ProbeContext& context, ProbeCandidate* candidates, int count);
