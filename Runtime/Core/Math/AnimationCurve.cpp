/*
 * Edits a curve's time-ordered keys and evaluates it with wrap modes. Evaluate answers from a
 * cached time range when it can, otherwise finds the segment, refills the cache and reads the
 * value from it; ping-pong goes through WrapTime and computes the cubic directly. Cached ranges
 * describe the keys as they were, so an edit has to be followed by InvalidateCache before the next
 * evaluation, and two of the edits here leave that call to the caller.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

// The version is read at the curve's address (CurveVersion::ReadAt): that holds for a standard-layout
// class whose first member it is.
static_assert(std::is_standard_layout_v<AnimationCurve> && std::is_standard_layout_v<AnimationCurveVector3f> &&
              std::is_standard_layout_v<AnimationCurveQuaternionf>);

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A moved key this close to another key's time keeps its old time instead.
constexpr float kMoveKeyTimeTolerance = 1e-5f;

// The start of the repetition of [begin, begin + range] that holds time, mapped back onto it.
float RepeatTime(float time, float begin, float range)
{
    // With begin 2 and range 3, time 9 gives 7 - 6 = 1 and maps to 3. Rounding down also handles
    // earlier times: time 1 gives -1 + 3 = 2 and maps to 4.
    const float local = time - begin;
    return begin + (local - range * std::floor(local / range));
}

float PingPongTime(float time, float begin, float range)
{
    float local = time - begin;
    // One period is there and back, twice the range. For keys over 0..1, time 1.25 gives 0.25 here
    // and maps to 0.75, while 2.25 gives -0.75 and maps to 0.25.
    local = local - 2.0f * range * std::floor(local / (2.0f * range)) - range;
    return begin + (range - std::fabs(local));
}

bool IsStepped(const Keyframe& lhs, const Keyframe& rhs)
{
    // One side is enough, and only positive infinity counts. The segment then holds its left
    // value.
    return lhs.outSlope == kInfinity || rhs.inSlope == kInfinity;
}

void EraseKeys(dynamic_array<Keyframe>& keys, size_t first, size_t last)
{
    // An empty range may come with an empty array, whose data is null: memmove must not see it.
    if (first == last)
        return;
    // Source and destination can overlap, which memcpy wouldn't allow. The array shrinks only
    // after the tail has moved.
    std::memmove(static_cast<void*>(keys.data() + first), keys.data() + last, (keys.size() - last) * sizeof(Keyframe));
    keys.resize_uninitialized(keys.size() - (last - first));
}
} // namespace

int AnimationCurve::AddKey(const Keyframe& key)
{
    // Finds the first key that isn't earlier than the new one, so an equal time can only be at
    // this position.
    const Keyframe* found = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                             [](const Keyframe& k, float time) { return k.time < time; });
    const size_t index = static_cast<size_t>(found - m_Curve.begin());
    if (index < m_Curve.size() && m_Curve[index].time == key.time)
    {
        InvalidateCache();
        return -1;
    }

    // The key may live in this curve's own storage, which the growth moves.
    const Keyframe inserted = key;
    // Taken before the growth, as it gives the size of the tail to shift: inserting at index 1 of
    // 3 keys moves 2. From here on only index is used, because found may point into the old
    // storage.
    const size_t oldSize = m_Curve.size();
    m_Curve.resize_uninitialized(oldSize + 1);
    std::memmove(static_cast<void*>(m_Curve.data() + index + 1), m_Curve.data() + index,
                 (oldSize - index) * sizeof(Keyframe));
    m_Curve[index] = inserted;
    // After the insertion: the version names the keys as they now are.
    InvalidateCache();
    return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key)
{
    VANTO_ASSERT(index >= 0 && index < GetKeyCount());
    InvalidateCache();
    // Copied first, because key may refer to an element of this curve that the erase overwrites.
    Keyframe moved = key;
    const float oldTime = m_Curve[index].time;
    // Erased before the comparison, so that the key isn't found to collide with itself.
    EraseKeys(m_Curve, static_cast<size_t>(index), static_cast<size_t>(index) + 1);
    for (const Keyframe& other : m_Curve)
    {
        if (std::fabs(other.time - moved.time) <= kMoveKeyTimeTolerance)
        {
            moved.time = oldTime;
            break;
        }
    }
    return AddKey(moved);
}

void AnimationCurve::RemoveKeys(int first, int last)
{
    // The range is half-open and may be empty, so first and last may both equal the key count.
    VANTO_ASSERT(first >= 0 && first <= last && last <= GetKeyCount());
    EraseKeys(m_Curve, static_cast<size_t>(first), static_cast<size_t>(last));
    InvalidateCache();
}

void AnimationCurve::RemoveNonFiniteKeys()
{
    m_Version.Clear();
    size_t kept = 0;
    for (size_t i = 0; i < m_Curve.size(); ++i)
    {
        // Slopes aren't checked, since an infinite one is how a step is stored. Writing in place
        // works because kept never runs ahead of i.
        if (std::isfinite(m_Curve[i].time) && std::isfinite(m_Curve[i].value))
            m_Curve[kept++] = m_Curve[i];
    }
    m_Curve.resize_uninitialized(kept);
}

void AnimationCurve::AssignUnordered(const Keyframe* first, const Keyframe* last)
{
    m_Curve.assign(first, last);
    // Has to come before the sort: a NaN time would break the ordering that std::sort requires.
    RemoveNonFiniteKeys();
    InvalidateCache();
    std::sort(m_Curve.begin(), m_Curve.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    InvalidateCache();
}

void AnimationCurve::ScaleTime(float factor)
{
    for (Keyframe& key : m_Curve)
    {
        // Factor 2 turns a rise of 8 over 4 with slope 2 into a rise of 8 over 8 with slope 1. The
        // factor must be above 0: a negative one would reverse the key order.
        key.time *= factor;
        key.inSlope /= factor;
        key.outSlope /= factor;
    }
    InvalidateCache();
}

void AnimationCurve::SetLinearSlopes()
{
    m_Version.Clear();
    // Written as i + 1 < size because size - 1 would wrap around on an empty curve. The first
    // key's inSlope and the last key's outSlope aren't touched.
    for (size_t i = 0; i + 1 < m_Curve.size(); ++i)
    {
        const float slope = (m_Curve[i].value - m_Curve[i + 1].value) / (m_Curve[i].time - m_Curve[i + 1].time);
        m_Curve[i].outSlope = slope;
        m_Curve[i + 1].inSlope = slope;
    }
}

float AnimationCurve::Evaluate(float time, Cache* cache) const
{
    Cache& used = cache != nullptr ? *cache : m_EvaluationCache;
    const int count = GetKeyCount();
    // Comes before any arithmetic on time, so a single key also answers for infinite and NaN
    // times.
    if (count == 1)
        return m_Curve[0].value;
    // Looks only at the time range, not at the keys. The end is exclusive, since the next segment
    // starts there.
    if (used.time <= time && time < used.timeEnd)
        return EvaluateCache(used, time);
    if (count == 0)
        return 0.0f;

    const float begin = m_Curve[0].time;
    const float end = m_Curve[count - 1].time;
    // An infinite end leaves no finite range to wrap into.
    if (!std::isfinite(begin) || !std::isfinite(end))
        return 0.0f;
    const float wrapped = RepeatTime(time, begin, end - begin);

    int lhs;
    int rhs;
    // The end itself belongs here: repeat starts over at the first key, while clamp caches the
    // last value from end to infinity.
    if (time >= end)
    {
        if (m_PostInfinity == kWrapRepeat)
        {
            // Rounding can push the wrapped time slightly outside the keys, so it is limited to
            // them before the search.
            const float sampled = std::min(std::max(begin, wrapped), end);
            FindIndexForSampling(used, sampled, lhs, rhs);
            // The offset places the segment in the current repetition. With keys over 0..1, time
            // 3.25 samples 0.25 with offset 3, and the cache covers 3..4.
            CalculateCacheData(used, lhs, rhs, time - sampled);
        }
        else if (m_PostInfinity == kWrapClamp)
            SetConstantCache(used, count - 1, end, kInfinity, m_Curve[count - 1].value);
        else
            return EvaluateWithoutCache(time);
    }
    else if (time < begin)
    {
        // Modes other than repeat and clamp take the uncached path, as they do after the end.
        if (m_PreInfinity == kWrapRepeat)
        {
            FindIndexForSampling(used, wrapped, lhs, rhs);
            CalculateCacheData(used, lhs, rhs, time - wrapped);
        }
        else if (m_PreInfinity == kWrapClamp)
            SetConstantCache(used, 0, time - 1000.0f, begin, m_Curve[0].value);
        else
            return EvaluateWithoutCache(time);
    }
    else
    {
        FindIndexForSampling(used, time, lhs, rhs);
        CalculateCacheData(used, lhs, rhs, 0.0f);
    }
    // Takes the original time, not the wrapped one, because the cache was filled with the offset
    // included.
    return EvaluateCache(used, time);
}

float AnimationCurve::WrapTime(float time) const
{
    // Needs at least one key. Unlike in Evaluate, a time equal to the end counts as inside and is
    // returned unchanged.
    const float begin = m_Curve.front().time;
    const float end = m_Curve.back().time;
    const float range = end - begin;
    int32_t mode;
    float clamped;
    if (time < begin)
    {
        mode = m_PreInfinity;
        clamped = begin;
    }
    else if (time > end)
    {
        mode = m_PostInfinity;
        clamped = end;
    }
    else
        return time;

    if (mode == kWrapClamp)
        return clamped;
    if (mode == kWrapPingPong)
        return PingPongTime(time, begin, range);
    // Also reached by mode values that are neither clamp nor ping-pong.
    return RepeatTime(time, begin, range);
}

float AnimationCurve::EvaluateWithoutCache(float time) const
{
    if (GetKeyCount() == 1)
        return m_Curve[0].value;

    const float wrapped = WrapTime(time);
    int lhs;
    int rhs;
    FindIndexForSampling(m_EvaluationCache, wrapped, lhs, rhs);
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];
    const float dx = right.time - left.time;
    // Two keys may share a time, and dividing by their distance would then fail.
    if (dx == 0.0f || IsStepped(left, right))
        return left.value;

    const float f = (wrapped - left.time) / dx;
    const float f2 = f * f;
    const float f3 = f2 * f;
    // Slopes are per unit of time while f runs from 0 to 1, hence the factor dx. At f = 0.5 the
    // weights are 0.5 for each value and 0.125 and -0.125 for the slopes.
    return left.value * (2.0f * f3 - 3.0f * f2 + 1.0f) + dx * left.outSlope * (f3 - 2.0f * f2 + f) +
           dx * right.inSlope * (f3 - f2) + right.value * (3.0f * f2 - 2.0f * f3);
}
