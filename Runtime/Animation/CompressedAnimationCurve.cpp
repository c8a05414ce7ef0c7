/*
 * Turns rotation curves into packed records and back. Packing splits the keys into three streams:
 * time differences, rotations and slopes. Unpacking first checks that the streams' counts agree
 * and that their data holds them, and only then sizes its buffers from the count. The two list
 * functions run this over a clip's curves and log at most one message a call.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"

namespace
{
constexpr int kCompressedSlopeBits = 6;
// A tolerance, so that a first key a rounding error below zero, such as -0.000001, is not
// reported.
constexpr float kNegativeKeyTimeLimit = -0.00001f;

// Hundredths of a second, truncated; times no unsigned 32-bit count holds (and NaN) are held at its ends.
uint32_t CompressedTimeUnits(float seconds)
{
    // The product is made in single precision before truncation, so 0.53 falls just short of 53
    // and gives 52.
    const float units = seconds * 100.0f;
    // Written as a negation so that NaN, which fails every comparison, also ends here; casting NaN
    // or a negative count to unsigned would be undefined.
    if (!(units >= 0.0f))
        return 0;
    // The limit is 2^32, which a float holds exactly; UINT32_MAX itself would be rounded to it.
    if (units >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(units);
}

// Exact comparison: a NaN component never equals itself, so such a key makes the out slopes be
// stored.
bool CompressedSlopesEqual(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

void StoreQuaternion(float* out, const Quaternionf& q)
{
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

Quaternionf LoadQuaternion(const float* in)
{
    Quaternionf q;
    q.x = in[0];
    q.y = in[1];
    q.z = in[2];
    q.w = in[3];
    return q;
}
} // namespace

void CompressedAnimationCurve::CompressQuatCurve(const QuaternionCurve& curve)
{
    const dynamic_array<KeyframeQuaternionf>& keys = curve.curve.GetKeys();
    const int count = static_cast<int>(keys.size());

    // The smallest of 0 and all key times. Keys at -0.5 and 0.5 move to 0 and 1, while a curve
    // starting at 0.333 keeps its late start.
    float offset = 0.0f;
    for (const KeyframeQuaternionf& key : keys)
        offset = std::min(offset, key.time);
    dynamic_array<uint32_t> times(kMemTempAlloc);
    times.resize_uninitialized(keys.size());
    uint32_t previous = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const uint32_t units = CompressedTimeUnits(keys[i].time - offset);
        // Subtracts counts that are already truncated, so errors do not add up along the curve: 0,
        // 0.5 and 1.25 s give 0, 50 and 75. A key earlier than the one before it wraps, and the
        // unsigned sum in decoding undoes that.
        times[i] = units - previous;
        previous = units;
    }
    m_Times.PackInts(times.data(), count);

    dynamic_array<float> buffer(kMemTempAlloc);
    // Room for both slope sets, 8 floats a key. The rotations use the first half and must be
    // packed before the slope loop overwrites them.
    buffer.resize_uninitialized(keys.size() * 8);
    for (size_t i = 0; i < keys.size(); ++i)
        StoreQuaternion(&buffer[i * 4], keys[i].value);
    m_Values.PackQuats(buffer.data(), count);

    bool sameSlopes = true;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        StoreQuaternion(&buffer[i * 4], keys[i].inSlope);
        StoreQuaternion(&buffer[(keys.size() + i) * 4], keys[i].outSlope);
        // One key with differing slopes is enough to store the out slopes of all keys.
        sameSlopes = sameSlopes && CompressedSlopesEqual(keys[i].inSlope, keys[i].outSlope);
    }
    m_Slopes.PackFloats(buffer.data(), 1, sizeof(float), count * (sameSlopes ? 4 : 8), kCompressedSlopeBits, false);

    m_PreInfinity = curve.curve.GetPreInfinity();
    m_PostInfinity = curve.curve.GetPostInfinity();
    m_Path = curve.path;
}

bool CompressedAnimationCurve::DecompressQuatCurve(QuaternionCurve& curve) const
{
    // Set before the check, so a refused curve still has its path and infinity modes.
    curve.path = m_Path;
    curve.curve.SetPreInfinity(m_PreInfinity);
    curve.curve.SetPostInfinity(m_PostInfinity);

    // Widened to 64 bits so the products below cannot wrap: in 32 bits, 536870912 * 8 would be 0
    // and agree with empty slopes.
    const uint64_t count = m_Times.m_NumItems;
    // The values' data bounds the count: 4 bytes a key.
    const bool consistent = m_Values.m_NumItems == count &&
                            (m_Slopes.m_NumItems == count * 4 || m_Slopes.m_NumItems == count * 8) &&
                            m_Times.IsWellFormed() && m_Values.IsWellFormed() && m_Slopes.IsWellFormed();
    if (!consistent)
    {
        curve.curve.AssignStored(nullptr, nullptr);
        return false;
    }

    const size_t n = static_cast<size_t>(count);
    dynamic_array<uint32_t> times(kMemTempAlloc);
    times.resize_uninitialized(n);
    m_Times.UnpackInts(times.data());
    dynamic_array<float> values(kMemTempAlloc);
    values.resize_uninitialized(n * 4);
    m_Values.UnpackQuats(values.data());
    dynamic_array<float> slopes(kMemTempAlloc);
    // Sized for 8 floats a key in either form; the second half is read only when out slopes are
    // stored.
    slopes.resize_initialized(n * 8, 0.0f);
    m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float), 0, -1);
    const bool separateOutSlopes = m_Slopes.m_NumItems == count * 8;

    dynamic_array<KeyframeQuaternionf> keys(kMemTempAlloc);
    keys.resize_uninitialized(n);
    uint32_t units = 0;
    for (size_t i = 0; i < n; ++i)
    {
        units += times[i];
        KeyframeQuaternionf& key = keys[i];
        // Multiplied in double, since a float cannot hold every count above 2^24; rounding happens
        // once, so 104 gives 1.04f.
        key.time = static_cast<float>(double(units) * 0.01);
        key.value = LoadQuaternion(&values[i * 4]);
        key.inSlope = LoadQuaternion(&slopes[i * 4]);
        key.outSlope = separateOutSlopes ? LoadQuaternion(&slopes[(n + i) * 4]) : key.inSlope;
    }
    // Decoded times may repeat, and fall back where the unsigned sum wraps; they are taken as stored.
    curve.curve.AssignStored(keys.data(), keys.data() + n);
    return true;
}

void CompressRotationCurves(const AnimationClipCurveList<QuaternionCurve>& curves,
                            CompressedAnimationCurveList& compressed, const char* clipName, int32_t clipInstanceID)
{
    // Cleared first so that no record keeps anything from an earlier use of the list.
    compressed.clear();
    compressed.resize(curves.size());
    bool reported = false;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const AnimationCurveQuaternionf& curve = curves[i].curve;
        // The key count is tested before key 0 is read, since a curve may be empty.
        if (!reported && curve.GetKeyCount() != 0 && curve.GetKey(0).time < kNegativeKeyTimeLimit)
        {
            const EngineString message =
                Format("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                       "negative time keys are not supported in compressed animation clips!",
                       clipName);
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeLog, clipInstanceID, 0, 0);
            reported = true;
        }
        compressed[i].CompressQuatCurve(curves[i]);
    }
}

void DecompressRotationCurves(const CompressedAnimationCurveList& compressed,
                              AnimationClipCurveList<QuaternionCurve>& curves, const char* clipName,
                              int32_t clipInstanceID)
{
    curves.resize(compressed.size());
    bool refused = false;
    // The call stands left of the `||` so that it runs for every curve; the other way round, one
    // refusal would leave the later curves undecoded.
    for (size_t i = 0; i < compressed.size(); ++i)
        refused = !compressed[i].DecompressQuatCurve(curves[i]) || refused;
    if (refused)
    {
        const EngineString message =
            Format("Animation Clip %s has compressed rotation curves whose key, value and slope "
                   "counts disagree; they are loaded without keys.",
                   clipName);
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeWarning, clipInstanceID, 0, 0);
    }
}
