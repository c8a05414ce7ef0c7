/*
 * Sorts the probes an object may blend in place, in the caller's array, and hands each pair to the
 * comparison, which reads the probe boxes only when importance and weight have not decided.
 */
#include "Runtime/Graphics/ReflectionProbeCandidates.h"

#include <algorithm>

namespace
{
constexpr float kProbeWeightEpsilonSquared = 0.00001f;
}

bool CompareProbeCandidates(const ProbeContext& context, const ProbeCandidate& a, const ProbeCandidate& b)
{
    if (a.importance != b.importance)
        return a.importance > b.importance;
    const float difference = a.weight - b.weight;
    // Squaring drops the sign, so one test covers both directions: 0.6 against 0.5 gives about
    // 0.01 and weight decides.
    if (difference * difference > kProbeWeightEpsilonSquared)
        return a.weight > b.weight;
    const float distanceA = SqrMagnitude(context.probeBoxes[a.probeIndex].m_Center - context.objectCenter);
    const float distanceB = SqrMagnitude(context.probeBoxes[b.probeIndex].m_Center - context.objectCenter);
    return distanceA < distanceB;
}

void SortProbeCandidates(const ProbeContext& context, ProbeCandidate* candidates, int count)
{
    if (candidates == nullptr || count < 2)
        return;
    std::sort(candidates, candidates + count,
              [&context](const ProbeCandidate& a, const ProbeCandidate& b)
              { return CompareProbeCandidates(context, a, b); });
}
