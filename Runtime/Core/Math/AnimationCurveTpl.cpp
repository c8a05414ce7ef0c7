/*
 * Evaluates keyed curves as piecewise cubics, running scalars, vectors and quaternions through the
 * same per-component loop. EvaluateClamp answers from a cache while the time stays in the cached
 * span; otherwise it finds the segment or an end key, writes that cubic into the cache and
 * evaluates it. The cached index also seeds the next segment search. Replacing keys must therefore
 * reset the curve's own caches, which AssignStored does after storing them.
 */
#include "Runtime/Core/Math/AnimationCurveTpl.h"

#include <algorithm>
#include <type_traits>

namespace
{
constexpr float kCurveTplInfinity = std::numeric_limits<float>::infinity();
// Segments shorter than this are computed as if this long, so their cubic stays finite.
constexpr float kMinSegmentDuration = 1e-4f;

// Holds only for types made of nothing but floats; padding in a type would be counted as extra
// components.
template <typename T> constexpr int kComponentCount = static_cast<int>(sizeof(T) / sizeof(float));

// For a float argument these plain overloads win over the templates below, so a scalar never
// reaches value[i].
float& Component(float& value, int)
{
    return value;
}
float Component(const float& value, int)
{
    return value;
}
template <typename T> float& Component(T& value, int i)
{
    return value[i];
}
template <typename T> float Component(const T& value, int i)
{
    return value[i];
}

// Clears each component by hand, so a quaternion comes out as four zeros and not as the identity.
template <typename T> T ZeroValue()
{
    T zero;
    for (int i = 0; i < kComponentCount<T>; ++i)
        Component(zero, i) = 0.0f;
    return zero;
}
} // namespace

template <typename T> void AnimationCurveTpl<T>::Assign(const Key* first, const Key* last)
{
    for (const Key* key = first; key + 1 < last; ++key)
        VANTO_ASSERT(key[0].time < key[1].time);
    AssignStored(first, last);
}

template <typename T> void AnimationCurveTpl<T>::AssignStored(const Key* first, const Key* last)
{
    m_Curve.assign(first, last);
    // Must follow the assignment: it ends in UpdateVersion, which scans the keys now stored.
    InvalidateCache();
}

template <typename T> void AnimationCurveTpl<T>::UpdateVersion()
{
    // A repetition's cache carries the rounded time offset it was filled at.
    bool pure = m_PreInfinity != kWrapRepeat && m_PostInfinity != kWrapRepeat;
    // Keys sharing a time or out of order: the segment found for a time depends on the search's hint,
    // the index the last evaluation left.
    for (size_t i = 1; pure && i < m_Curve.size(); ++i)
        pure = m_Curve[i - 1].time < m_Curve[i].time;
    // Key times 0, 1, 2 without a repeating mode get a fresh version; 0, 1, 1 leave the curve
    // without one.
    if (pure)
        m_Version.Renew();
    else
        m_Version.Clear();
}

template <typename T> std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // An inverted range: taking the smaller start and larger end with another range leaves that
    // other range unchanged.
    if (m_Curve.empty())
        return {kCurveTplInfinity, -kCurveTplInfinity};
    return {m_Curve.front().time, m_Curve.back().time};
}

template <typename T> T AnimationCurveTpl<T>::EvaluateClamp(float time, Cache* cache) const
{
    Cache& used = cache != nullptr ? *cache : m_ClampCache;
    const int count = GetKeyCount();
    // Curves with one key or none return before the cache is read or written, and the code below
    // can rely on a first and a last key.
    if (count == 1)
        return m_Curve[0].value;
    if (count == 0)
        return ZeroValue<T>();
    // The end is excluded, so a time exactly on a key moves on to the segment that starts there.
    if (used.time <= time && time < used.timeEnd)
        return EvaluateCache(used, time);

    const Key& first = m_Curve[0];
    const Key& last = m_Curve[count - 1];
    // Before the first key the span starts 1000 before the requested time, so somewhat earlier
    // times hit it too: first key at 0 and time -3 cache [-1003, 0). The start stays finite
    // because an infinite u times the zero coefficients would be NaN.
    if (time > last.time)
        SetConstantCache(used, count - 1, last.time, kCurveTplInfinity, last.value);
    else if (time < first.time)
        SetConstantCache(used, 0, time - 1000.0f, first.time, first.value);
    else
    {
        int lhs;
        int rhs;
        FindIndexForSampling(used, time, lhs, rhs);
        CalculateCacheData(used, lhs, rhs, 0.0f);
    }
    return EvaluateCache(used, time);
}

template <typename T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const
{
    const int count = GetKeyCount();
    const Key* keys = m_Curve.data();
    const int hint = cache.index;
    // A caller's cache may carry an index from before an edit; only an index inside the keys is a hint.
    if (hint >= 0 && hint < count)
    {
        if (time > keys[hint].time)
        {
            // Probes up to three segments forward. With keys at 0, 1, 2, 3, hint 0 and time 2.5,
            // the key at 3 is the first one later, giving [2, 3].
            for (int n = 0; n < 3; ++n)
            {
                if (hint + n + 1 < count && time < keys[hint + n + 1].time)
                {
                    lhs = hint + n;
                    rhs = std::min(lhs + 1, count - 1);
                    return;
                }
            }
        }
        else if (time <= keys[hint].time)
        {
            for (int n = 0; n < 3; ++n)
            {
                if (hint - n >= 0 && time >= keys[hint - n].time)
                {
                    lhs = hint - n;
                    // On the last key's exact time lhs is the last index, and the segment
                    // collapses to that one key.
                    rhs = std::min(lhs + 1, count - 1);
                    return;
                }
            }
        }
    }

    const Key* upper = std::upper_bound(keys, keys + count, time, [](float t, const Key& key) { return t < key.time; });
    // A wrapped time can round to just before the first key; that still samples the first segment.
    lhs = std::max(static_cast<int>(upper - keys) - 1, 0);
    rhs = std::min(lhs + 1, count - 1);
}

template <typename T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const Key& left = m_Curve[lhs];
    const Key& right = m_Curve[rhs];
    cache.index = lhs;
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;

    float dx = right.time - left.time;
    // Also covers lhs == rhs, where dx is 0 and the divisions below would not be finite.
    if (dx < kMinSegmentDuration)
        dx = kMinSegmentDuration;
    const float inverseDx2 = 1.0f / (dx * dx);

    // A rotation steps as a whole: holding only some of its components would blend unrelated rotations.
    bool stepAll = false;
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        for (int i = 0; i < kComponentCount<T>; ++i)
            stepAll = stepAll || Component(left.outSlope, i) == kCurveTplInfinity ||
                      Component(right.inSlope, i) == kCurveTplInfinity;
    }

    for (int i = 0; i < kComponentCount<T>; ++i)
    {
        const float m1 = Component(left.outSlope, i);
        const float m2 = Component(right.inSlope, i);
        const float value = Component(left.value, i);
        if (stepAll || m1 == kCurveTplInfinity || m2 == kCurveTplInfinity)
        {
            Component(cache.a, i) = 0.0f;
            Component(cache.b, i) = 0.0f;
            Component(cache.c, i) = 0.0f;
            Component(cache.d, i) = value;
            continue;
        }
        const float dy = Component(right.value, i) - value;
        // From value 0 to 4 over dx 2 with flat slopes, a = 0.25 * -8 / 2 = -1 and b = 0.25 * 12 =
        // 3; halfway, at u = 1, that gives 2.
        Component(cache.a, i) = inverseDx2 * (m1 * dx + m2 * dx - 2.0f * dy) / dx;
        Component(cache.b, i) = inverseDx2 * (3.0f * dy - 2.0f * m1 * dx - m2 * dx);
        Component(cache.c, i) = m1;
        Component(cache.d, i) = value;
    }
}

template <typename T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, int index, float start, float end, const T& value)
{
    const T zero = ZeroValue<T>();
    cache.index = index;
    cache.time = start;
    cache.timeEnd = end;
    cache.a = zero;
    cache.b = zero;
    cache.c = zero;
    cache.d = value;
}

// The member bodies live in this source file, so another value type needs an instantiation here
// and its extern declaration in the header.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
