#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/CurveVersion.h"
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

// How a curve continues before its first key and after its last; any other value repeats.
constexpr int32_t kWrapPingPong = 0;
constexpr int32_t kWrapRepeat = 1;
constexpr int32_t kWrapClamp = 2;

// Keys joined by cubic Hermite segments, with a clamped evaluation (constant before the first key and
// after the last). Keys are sorted by strictly increasing time. Evaluation writes the cache it uses:
// the curve's own caches belong to the thread that owns the curve, other threads pass their own.
// The same record of float, Vector3f and Quaternionf keys is stored for every value type.
template <typename T> class AnimationCurveTpl
{
public:
    using Key = KeyframeTpl<T>;
    using Cache = AnimationCurveCache<T>;

    AnimationCurveTpl() : m_Curve(kMemDynamicArray) {}

    static const char* GetTypeString() { return "AnimationCurve"; }
    // Every reading kind ends with the caches reset; the key order is taken as stored.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Key& GetKey(int index) const { return m_Curve[index]; }
    const dynamic_array<Key>& GetKeys() const { return m_Curve; }
    // Replaces every key and invalidates the caches; the keys must be in strictly increasing time.
    void Assign(const Key* first, const Key* last);
    // The same for keys decoded from stored data, taken in their stored order as every read takes them.
    void AssignStored(const Key* first, const Key* last);

    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    // Every edit of the keys ends here (or clears the version until it does), so a fresh version names
    // keys and wrap modes the caches agree with.
    void InvalidateCache()
    {
        m_EvaluationCache.Invalidate();
        m_ClampCache.Invalidate();
        UpdateVersion();
    }
    // See CurveVersion; a new curve has none until its first edit.
    uint64_t GetVersion() const { return m_Version.Get(); }

    // Null uses the curve's clamped-evaluation cache. The quaternion result is not normalised.
    T EvaluateClamp(float time, Cache* cache = nullptr) const;

    // A new mode leaves the caches as they are (they may hold the old mode's ends): no version until the
    // next InvalidateCache.
    int32_t GetPreInfinity() const { return m_PreInfinity; }
    void SetPreInfinity(int32_t mode) { SetWrapMode(m_PreInfinity, mode); }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    void SetPostInfinity(int32_t mode) { SetWrapMode(m_PostInfinity, mode); }
    // Euler order (0 to 5) of curves that hold rotations as Euler angles; carried, never interpreted here.
    int32_t GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int32_t order) { m_RotationOrder = order; }

protected:
    // The segment [lhs, rhs] holding time; the cache's index is tried first as a hint.
    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    // The cubic of segment [lhs, rhs], shifted in time by timeOffset (a repetition of the curve).
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    // A constant value over [start, end).
    static void SetConstantCache(Cache& cache, int index, float start, float end, const T& value);

    // A fresh version, or none where the value at a time depends on what was evaluated before.
    void UpdateVersion();
    void SetWrapMode(int32_t& field, int32_t mode)
    {
        if (field != mode)
            m_Version.Clear();
        field = mode;
    }

    static T EvaluateCache(const Cache& cache, float time)
    {
        const float u = time - cache.time;
        return cache.d + u * (cache.c + u * (u * cache.a + cache.b));
    }

    // First, so that CurveVersion::ReadAt finds it at the curve's address.
    CurveVersion m_Version;
    mutable Cache m_EvaluationCache;
    mutable Cache m_ClampCache;
    dynamic_array<Key> m_Curve;
    int32_t m_PreInfinity = kWrapClamp;
    int32_t m_PostInfinity = kWrapClamp;
    int32_t m_RotationOrder = 4;
};

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;

// Position and scale curves of animation clips.
using AnimationCurveVector3f = AnimationCurveTpl<Vector3f>;
// Rotation curves of animation clips.
using AnimationCurveQuaternionf = AnimationCurveTpl<Quaternionf>;
