/*
 * Works out how far a clip moves its object between two evaluated times, and where the body and
 * feet stand relative to that motion. Curve values are read in groups of seven through the clip's
 * index array, for the current and previous time and for the clip's start and stop. The motion
 * comes from the motion curves, or else is derived from the root curves. Loop correction, the
 * delta, mirroring and the output then follow in that order, each using the results before it. No
 * state is kept between calls.
 */
#include "Runtime/Animation/Kinetra/ClipRootMotion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Animation/Kinetra/Math.h"
#include "Runtime/Animation/Kinetra/SolverMath.h"

namespace kinetra
{
namespace
{
using namespace math;

// Slots of m_IndexArray, in the lane order of ReadGroup: three for translation, then four for the
// quaternion. In a group that starts at 7, slot 12 is lane 5, the quaternion's z.
constexpr int32_t kMotionTX = 0;
constexpr int32_t kMotionTZ = 2;
constexpr int32_t kMotionQY = 4;
constexpr int32_t kMotionQW = 6;
constexpr int32_t kRootTX = 7;
constexpr int32_t kRootTY = 8;
constexpr int32_t kRootQX = 10;
constexpr int32_t kRootQZ = 12;

template <typename ValueOf> xform ReadGroup(const ClipMuscleConstant& constant, int32_t group, ValueOf&& valueOf)
{
    // An identity transform to begin with: a slot without a curve keeps its lane, and `valueOf`
    // gets the same default to return for a curve index it has no value for.
    float lanes[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t i = 0; i < 7; ++i)
    {
        const int32_t curve = constant.m_IndexArray[group + i];
        if (curve >= 0)
            lanes[i] = valueOf(static_cast<uint32_t>(curve), lanes[i]);
    }
    xform x;
    x.t = {lanes[0], lanes[1], lanes[2]};
    x.q = QuatNormalize({lanes[3], lanes[4], lanes[5], lanes[6]});
    return x;
}

// The shortest-arc rotation carrying unit vector u onto unit vector v. Opposite vectors (a root turned
// upside down) have no shortest arc: a half turn about x stands in rather than a zero quaternion.
float4 ShortestArc(const float3& u, const float3& v)
{
    const float3 axis = Cross(u, v);
    const float lengths = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z) * std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The cross product and 1 + cos of the angle are proportional to the sine and cosine of half
    // the angle. From x to y this gives (0, 0, 1, 1), normalized to a quarter turn about z. For
    // opposite vectors all four lanes vanish.
    const float4 arc{axis.x, axis.y, axis.z, u.x * v.x + u.y * v.y + u.z * v.z + lengths};
    if (Dot(arc, arc) < 1e-12f)
        return {1.0f, 0.0f, 0.0f, 0.0f};
    return QuatNormalize(arc);
}

// The rotation about the vertical that remains once q's up axis is brought back upright.
float4 Yaw(const float4& q)
{
    const float3 up{0.0f, 1.0f, 0.0f};
    const float4 upright = QuatMul(ShortestArc(QuatRotate(q, up), up), q);
    // x and z are zero here but for rounding, or the half turn that stands in for an upside-down
    // root; clearing them leaves a pure rotation about y.
    return QuatNormalize({0.0f, upright.y, 0.0f, upright.w});
}

float4 OrientationOffset(float degrees)
{
    // Wraps to -180 to 180 degrees, so 270 becomes -90.
    const float wrapped = std::remainder(degrees, 360.0f);
    // The tangent of the half angle over w = 1 normalizes to its sine and cosine: 90 degrees gives
    // tan = 1 and (0, 0.707, 0, 0.707). The bounds lie just inside a quarter turn, where the
    // tangent would run off to infinity.
    const float half = std::min(std::max(wrapped * 0.017453292f * 0.5f, -1.5707954f), 1.5707954f);
    return QuatNormalize({0.0f, std::tan(half), 0.0f, 1.0f});
}

float3 MirrorTranslation(const float3& t)
{
    return {-t.x, t.y, t.z};
}
void Mirror(xform& x)
{
    x.t = MirrorTranslation(x.t);
    x.q = QuatMirror(x.q);
}
// A mirrored foot goal also turns half about its own vertical.
void MirrorFootGoal(xform& x)
{
    Mirror(x);
    x.q = QuatNormalize(QuatMul(x.q, float4{0.0f, 1.0f, 0.0f, 0.0f}));
}

float3 DivideScale(const float3& s, const float3& by)
{
    // A lane whose divisor is almost zero is passed through undivided, which keeps infinities out
    // of the delta.
    const auto lane = [](float v, float d) { return std::fabs(d) < 1e-9f ? v : v / d; };
    return {lane(s.x, by.x), lane(s.y, by.y), lane(s.z, by.z)};
}

// A group read from one end (start or stop) of the clip's value deltas.
xform ReadDeltaGroup(const ClipMuscleConstant& constant, int32_t group, float ValueDelta::*end)
{
    const ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
    const uint32_t count = constant.m_ValueArrayDeltaCount;
    return ReadGroup(constant, group,
                     [deltas, count, end](uint32_t curve, float missing)
                     { return curve < count ? deltas[curve].*end : missing; });
}

// The foot's move in its previous frame when the body moves by `delta`: linear and angular speed.
void FootSpeeds(const xform& previous, const xform& current, const xform& delta, float dt, float& speedT, float& speedQ)
{
    const xform foot = XformLocalFromGlobal(previous, XformMul(delta, current));
    speedT = math::Length(foot.t) / dt;
    const float w = NonZeroW(foot.q.w);
    // Each angle is twice the arctangent of its lane over w, a ratio that is the same for q and
    // -q. The caller must not pass a `dt` of 0.
    const float3 angles{2.0f * std::atan(foot.q.x / w), 2.0f * std::atan(foot.q.y / w), 2.0f * std::atan(foot.q.z / w)};
    speedQ = math::Length(angles) / dt;
}
} // namespace

ClipCycleTime NormalizedClipCycleTime(bool loop, float time, float cycleOffset, float speed)
{
    // Whole counts beyond the range where floats hold every integer mean nothing; bounding them also bounds
    // the cycle shifts a frame repeats.
    constexpr float kMostCycles = 16777216.0f;
    ClipCycleTime result{0.0f, 0};
    if (loop)
    {
        float whole = 0.0f;
        result.t = std::modf(time + cycleOffset, &whole);
        // Converting NaN to an integer is undefined, so a NaN count, the one value unequal to
        // itself, becomes 0. For example, time 2.25 with offset 0.5 gives 2 cycles and t = 0.75.
        result.cycles = whole == whole ? static_cast<int32_t>(std::min(std::max(whole, -kMostCycles), kMostCycles)) : 0;
        if (time < 0.0f)
            result.t += 1.0f;
    }
    else
        result.t = std::min(std::max(time, 0.0f), 1.0f);
    // Played backwards, the clip is read from its other end: 0.75 becomes 0.25. signbit also takes
    // a speed of -0.0 as backwards.
    if (std::signbit(speed))
        result.t = 1.0f - result.t;
    return result;
}

ClipLocalTiming ClipLocalTime(bool loop, float time, float start, float stop, float cycleOffset, float speed)
{
    const ClipCycleTime cycle = NormalizedClipCycleTime(loop, time, cycleOffset, speed);
    // With a range from 1 to 3 and t = 0.75 the local time is 2.5; the length 2 is returned beside
    // it.
    return {start + cycle.t * (stop - start), stop - start, cycle};
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    const int32_t* index = constant.m_IndexArray;
    // Four of the seven slots decide for the group; a clip that binds just another one, such as
    // the y translation, does not count as having motion curves.
    return index[kMotionTX] != -1 || index[kMotionTZ] != -1 || index[kMotionQY] != -1 || index[kMotionQW] != -1;
}

bool HasRootCurves(const ClipMuscleConstant& constant)
{
    const int32_t* index = constant.m_IndexArray;
    return index[kRootTX] != -1 || index[kRootTY] != -1 || index[kRootQX] != -1 || index[kRootQZ] != -1;
}

xform ReadTransformGroup(const ClipMuscleConstant& constant, const float* values, uint32_t count, int32_t group)
{
    return ReadGroup(constant, group,
                     [values, count](uint32_t curve, float missing)
                     { return curve < count ? values[curve] : missing; });
}

xform ReadStartTransformGroup(const ClipMuscleConstant& constant, int32_t group)
{
    return ReadDeltaGroup(constant, group, &ValueDelta::m_Start);
}

xform ReadStopTransformGroup(const ClipMuscleConstant& constant, int32_t group)
{
    return ReadDeltaGroup(constant, group, &ValueDelta::m_Stop);
}

xform RepeatDelta(const xform& delta, int32_t count)
{
    xform result;
    for (int32_t i = 0; i < count; ++i)
    {
        // The translation is turned by the rotation gathered so far, so it must be updated before
        // the rotation. Without rotation, three repeats of (1, 0, 0) give (3, 0, 0).
        result.t = Add(result.t, QuatRotate(result.q, delta.t));
        result.q = QuatMul(result.q, delta.q);
    }
    return result;
}

xform ShiftByCycles(const xform& x, const xform& start, const xform& stop, int32_t cycles, float speed)
{
    if (cycles == 0)
        return x;
    // Negative speed reverses t, so there a growing cycle count moves from stop to start; when
    // both signs are negative they cancel.
    const bool backwards = (cycles < 0) != (speed < 0.0f);
    const xform& from = backwards ? stop : start;
    const xform& to = backwards ? start : stop;
    xform delta;
    // Built so that delta applied to `from` gives `to`. With start at x = 0, stop at 2 and 3
    // cycles forward, a transform at 0.5 ends at 6.5.
    delta.q = QuatMul(to.q, QuatConj(from.q));
    delta.t = Sub(to.t, QuatRotate(delta.q, from.t));
    xform result = XformMul(RepeatDelta(delta, std::abs(cycles)), x);
    result.s = x.s;
    return result;
}

void ComputeClipRootMotion(const ClipMuscleConstant& constant, const ClipTimeInput& time, const float* previousValues,
                           const float* currentValues, uint32_t count, RootMotionOutput& output, bool human)
{
    // Done before the early return, so a clip with nothing to contribute leaves a reset output and
    // not the last frame's values.
    ResetRootMotionOutput(output);
    const bool motionCurves = HasMotionCurves(constant);
    if (!motionCurves && !HasRootCurves(constant) && !human)
        return;

    // The clip's own offset and the caller's add up; they matter for looping clips alone, since a
    // clamped time ignores them.
    const float cycleOffset = constant.m_CycleOffset + time.m_CycleOffset;
    const ClipCycleTime current =
        NormalizedClipCycleTime(constant.m_LoopTime, time.m_CurrentTime, cycleOffset, time.m_Speed);
    const ClipCycleTime previous =
        NormalizedClipCycleTime(constant.m_LoopTime, time.m_PreviousTime, cycleOffset, time.m_Speed);

    const xform currentRoot = ReadTransformGroup(constant, currentValues, count, kRootTransformGroup);
    xform currentLeft;
    xform currentRight;
    xform previousLeft;
    xform previousRight;
    if (human)
    {
        currentLeft = ReadTransformGroup(constant, currentValues, count, kLeftFootGoalGroup);
        currentRight = ReadTransformGroup(constant, currentValues, count, kRightFootGoalGroup);
        previousLeft = ReadTransformGroup(constant, previousValues, count, kLeftFootGoalGroup);
        previousRight = ReadTransformGroup(constant, previousValues, count, kRightFootGoalGroup);
    }

    // The four transforms below must come from the same group, because they are compared with each
    // other. The root read above is separate and serves as the body's pose.
    const int32_t group = motionCurves ? kMotionTransformGroup : kRootTransformGroup;
    xform start = ReadStartTransformGroup(constant, group);
    xform stop = ReadStopTransformGroup(constant, group);
    xform motion = ReadTransformGroup(constant, currentValues, count, group);
    xform previousMotion = ReadTransformGroup(constant, previousValues, count, group);
    if (!motionCurves)
    {
        // The motion follows the root on the ground: only its yaw turns it.
        for (xform* x : {&start, &stop, &motion, &previousMotion})
            x->q = Yaw(x->q);
        // The height of the motion becomes the lowest of the root and both feet, worked out alike
        // at the start, the stop, the current and the previous time.
        if (human && constant.m_HeightFromFeet)
        {
            const xform& deltaLeft = constant.m_DeltaPose.m_GoalArray[0].m_X;
            const xform& deltaRight = constant.m_DeltaPose.m_GoalArray[1].m_X;
            const auto lowest = [](float y, const xform& a, const xform& b) { return std::min({y, a.t.y, b.t.y}); };
            const float startY = lowest(start.t.y, XformMul(constant.m_StartX, constant.m_LeftFootStartX),
                                        XformMul(constant.m_StartX, constant.m_RightFootStartX));
            // At the stop each foot stands where it started, undone by its start-to-stop difference.
            const auto stopFoot = [](const xform& startFoot, const xform& difference)
            { return XformMul(startFoot, XformLocalFromGlobal(difference, xform())); };
            const float stopY =
                lowest(stop.t.y, XformMul(constant.m_StopX, stopFoot(constant.m_LeftFootStartX, deltaLeft)),
                       XformMul(constant.m_StopX, stopFoot(constant.m_RightFootStartX, deltaRight)));
            const float currentY =
                lowest(motion.t.y, XformMul(currentRoot, currentLeft), XformMul(currentRoot, currentRight));
            const xform previousRoot = ReadTransformGroup(constant, previousValues, count, kRootTransformGroup);
            const float previousY =
                lowest(previousMotion.t.y, XformMul(previousRoot, previousLeft), XformMul(previousRoot, previousRight));
            start.t.y = startY;
            stop.t.y = stopY;
            motion.t.y = currentY;
            previousMotion.t.y = previousY;
        }
        float3 offset{0.0f, constant.m_Level, 0.0f};
        // Subtracting the start height puts the start of the motion at m_Level: with level 0.5 and
        // a start at 1, the offset is -0.5. The horizontal and orientation flags below cancel the
        // start in the same way.
        if (constant.m_KeepOriginalPositionY)
            offset.y = constant.m_Level - start.t.y;
        if (constant.m_KeepOriginalPositionXZ)
        {
            offset.x = -start.t.x;
            offset.z = -start.t.z;
        }
        float4 turn = OrientationOffset(constant.m_OrientationOffsetY);
        if (constant.m_KeepOriginalOrientation)
            turn = QuatMul(turn, QuatConj(start.q));
        for (xform* x : {&start, &stop, &motion})
        {
            x->t = Add(x->t, offset);
            x->q = QuatNormalize(QuatMul(turn, x->q));
        }
        if (constant.m_LoopBlendOrientation)
            stop.q = motion.q = previousMotion.q = start.q;
        else
            previousMotion.q = QuatNormalize(QuatMul(turn, previousMotion.q));
        previousMotion.t = Add(previousMotion.t, offset);
        // The offset is already in every height, so holding them all at the start height removes
        // vertical travel from the motion.
        if (constant.m_LoopBlendPositionY)
            stop.t.y = motion.t.y = previousMotion.t.y = start.t.y;
        if (constant.m_LoopBlendPositionXZ)
        {
            for (xform* x : {&stop, &motion, &previousMotion})
            {
                x->t.x = start.t.x;
                x->t.z = start.t.z;
            }
        }
        output.m_HorizontalMotionWeight = constant.m_LoopBlendPositionXZ ? 0.0f : 1.0f;
    }

    // The body is what remains of the root once the motion is taken out, so a movement held back
    // from the motion above shows up here instead.
    xform root = XformLocalFromGlobal(motion, currentRoot);
    if (!human)
        root.s = {1.0f, 1.0f, 1.0f};
    if (constant.m_LoopTime && constant.m_LoopBlend)
    {
        // Drifts the body towards its offset at the start, so that the seam closes at t = 1.
        const float t = current.t;
        // The body's offset from the motion at the start (a) and at the stop (b). With unrotated
        // transforms and heights a = 1 and b = 0.8, half of the clip adds 0.1 and its end adds
        // 0.2, which returns the body to 1.
        const float3 a = QuatRotate(QuatConj(start.q), Sub(constant.m_StartX.t, start.t));
        const float3 b = QuatRotate(QuatConj(stop.q), Sub(constant.m_StopX.t, stop.t));
        root.t = Add(root.t, QuatRotate(root.q, Scale(Sub(a, b), t)));
        const float4 ra = QuatMul(QuatConj(start.q), constant.m_StartX.q);
        const float4 rb = QuatMul(QuatConj(stop.q), constant.m_StopX.q);
        const float4 d = QuatMul(ra, QuatConj(rb));
        // Scaling x, y and z but not w takes a share of the rotation: none at t = 0, all of d at t
        // = 1.
        root.q = QuatMul(root.q, QuatNormalize({t * d.x, t * d.y, t * d.z, d.w}));
        if (human)
        {
            // The feet close their seam the same way: each takes the share of its start-to-stop difference
            // played so far, in its own frame, as the clip's human pose does.
            const auto share = [](const xform& difference, float played)
            {
                xform x;
                x.t = Scale(difference.t, played);
                x.q = QuatWeight(difference.q, played);
                return x;
            };
            const xform& leftDifference = constant.m_DeltaPose.m_GoalArray[0].m_X;
            const xform& rightDifference = constant.m_DeltaPose.m_GoalArray[1].m_X;
            currentLeft = XformMul(currentLeft, share(leftDifference, t));
            currentRight = XformMul(currentRight, share(rightDifference, t));
            // The previous feet take the share for their own time; with the current one, the
            // correction itself would distort the foot speeds.
            previousLeft = XformMul(previousLeft, share(leftDifference, previous.t));
            previousRight = XformMul(previousRight, share(rightDifference, previous.t));
        }
    }

    xform delta;
    // A looping clip can have equal fractions a whole cycle apart, so it is computed even then.
    // Without looping, two times clamped to the same end leave the identity delta.
    if (constant.m_LoopTime || current.t != previous.t)
    {
        xform moved = motion;
        if (constant.m_LoopTime)
            moved = ShiftByCycles(motion, start, stop, current.cycles - previous.cycles, time.m_Speed);
        const float4 inverse = QuatConj(previousMotion.q);
        delta.t = DivideScale(QuatRotate(inverse, Sub(moved.t, previousMotion.t)), previousMotion.s);
        delta.q = QuatMul(inverse, moved.q);
        if (constant.m_LoopTime)
        {
            delta.s = DivideScale(moved.s, previousMotion.s);
            if (time.m_AccumulateCycles)
                motion = ShiftByCycles(motion, start, stop, current.cycles, 0.0f);
        }
    }

    const float w = NonZeroW(delta.q.w);
    // Over w, the lanes are tangents of the half angle, so an axis can be dropped by zeroing it
    // and the quaternion rebuilt with w = 1.
    float3 r{delta.q.x / w, delta.q.y / w, delta.q.z / w};
    if (!motionCurves)
    {
        // A motion derived from the root moves the object only along axes that are not held back,
        // and turns it about the vertical alone. Authored motion curves keep their full delta.
        if (constant.m_LoopBlendPositionY)
            delta.t.y = 0.0f;
        if (constant.m_LoopBlendPositionXZ)
            delta.t.x = delta.t.z = 0.0f;
        r = constant.m_LoopBlendOrientation ? float3{} : float3{0.0f, r.y, 0.0f};
    }
    delta.q = QuatNormalize({r.x, r.y, r.z, 1.0f});

    // A clip flag and a request that are both set cancel out, so mirroring happens when just one
    // of them is.
    if (human && constant.m_Mirror != time.m_Mirror)
    {
        for (xform* x : {&delta, &root, &motion, &start, &stop})
            Mirror(*x);
        // Left and right trade places as well as being reflected, in both frames, so that each
        // foot's speed compares the same foot.
        std::swap(currentLeft, currentRight);
        std::swap(previousLeft, previousRight);
        for (xform* x : {&currentLeft, &currentRight, &previousLeft, &previousRight})
            MirrorFootGoal(*x);
    }

    const float speed = std::fabs(time.m_Speed);
    // Normalized time times the clip's length gives clip seconds, and dividing by the speed gives
    // elapsed ones: from 0.25 to 0.5 in a 2-second clip at speed 2 is 0.25 s. Zero speed yields 0
    // instead of a division by zero.
    const float dt = speed != 0.0f ? (time.m_CurrentTime - time.m_PreviousTime) *
                                         (constant.m_StopTime - constant.m_StartTime) / speed
                                   : 0.0f;
    // Set before the velocities, as the call below receives the time step through the output
    // alone.
    output.m_DeltaTime = dt;
    VelocitiesFromDelta(output, delta);

    output.m_RootX = root;
    if (time.m_RelativeToStart)
    {
        // Seen from the start, a motion at x = 3 that began at x = 1 is reported at 2, and the
        // start itself becomes the identity.
        output.m_MotionX = XformLocalFromGlobal(start, motion);
        output.m_MotionStartX = xform();
        output.m_MotionStopX = XformLocalFromGlobal(start, stop);
    }
    else
    {
        output.m_MotionX = motion;
        output.m_MotionStartX = start;
        output.m_MotionStopX = stop;
    }
    if (human)
    {
        output.m_LeftFootX = currentLeft;
        output.m_RightFootX = currentRight;
        // Without elapsed time there is no speed to compute, and the four foot speeds stay as the
        // reset left them.
        if (dt != 0.0f)
        {
            FootSpeeds(previousLeft, currentLeft, delta, dt, output.m_LeftFootSpeedT, output.m_LeftFootSpeedQ);
            FootSpeeds(previousRight, currentRight, delta, dt, output.m_RightFootSpeedT, output.m_RightFootSpeedQ);
        }
    }
}
} // namespace kinetra
