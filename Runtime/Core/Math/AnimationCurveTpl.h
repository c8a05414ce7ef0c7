#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Keyframe.h"

// The cubic of the segment last evaluated, valid for times in [time, timeEnd). An invalidated cache
// starts at +infinity, so no time (not even NaN) falls into it.
template <typename T> struct AnimationCurveCache
{
    // Left key of the cached segment; the next segment search starts from it (-1: no hint).
    int32_t index = 0;
    float time = std::numeric_limits<float>::infinity();
    float timeEnd = 0.0f;
    // value(t) = d + u·(c + u·(u·a + b)) with u = t - time, per component for vectors and quaternions.
    T a{};
    T b{};
    T c{};
    T d{};

    void Invalidate()
    {
        index = 0;
        time = std::numeric_limits<float>::infinity();
    }
};

// Keys joined by cubic Hermite segments, with a clamped evaluation (constant before the first key and
// after the last). Keys are sorted by strictly increasing time. Evaluation writes the cache it uses:
// the curve's own caches belong to the thread that owns the curve, other threads pass their own.
template <typename T> class AnimationCurveTpl
{
public:
    using Key = KeyframeTpl<T>;
    using Cache = AnimationCurveCache<T>;

    AnimationCurveTpl() : m_Curve(kMemDynamicArray) {}

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Key& GetKey(int index) const { return m_Curve[index]; }
    const dynamic_array<Key>& GetKeys() const { return m_Curve; }
    // Replaces every key and invalidates the caches; the keys must be in strictly increasing time.
    void Assign(const Key* first, const Key* last);

    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    void InvalidateCache()
    {
        m_EvaluationCache.Invalidate();
        m_ClampCache.Invalidate();
    }

    // Null uses the curve's clamped-evaluation cache. The quaternion result is not normalised.
    T EvaluateClamp(float time, Cache* cache = nullptr) const;

protected:
    // The segment [lhs, rhs] holding time; the cache's index is tried first as a hint.
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    // The cubic of segment [lhs, rhs], shifted in time by timeOffset (a repetition of the curve).
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    // A constant value over [start, end).
    static void SetConstantCache(Cache& cache, int index, float start, float end, const T& value);

    static T EvaluateCache(const Cache& cache, float time)
    {
        const float u = time - cache.time;
        return cache.d + u * (cache.c + u * (u * cache.a + cache.b));
    }

    mutable Cache m_EvaluationCache;
    mutable Cache m_ClampCache;
    dynamic_array<Key> m_Curve;
};

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;

// Position and scale curves of animation clips.
using AnimationCurveVector3f = AnimationCurveTpl<Vector3f>;
// Rotation curves of animation clips.
using AnimationCurveQuaternionf = AnimationCurveTpl<Quaternionf>;
