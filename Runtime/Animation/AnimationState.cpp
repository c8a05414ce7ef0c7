/*
 * Advances one playing legacy clip and decides when it fades out or stops. UpdateTime adds the
 * scaled elapsed time to an unwrapped double time, derives the wrapped time from it, hands the
 * step to the event walk through EventHost, and then runs the fades, whose end may call Stop. The
 * event walk writes the same time fields and cursor as the step, so an event can hold the state at
 * its own time. Calls that move the time directly also request a new event search. Init has to
 * come first, since it supplies the clip range that all wrapping depends on.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Zero has a sign of its own, so in SetSpeed pausing and resuming count as changes of direction
// too.
int Sign(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

// A clip of one key spans no time: looping or ping-ponging over it stays on its start.
float PingPong(float time, float start, float length)
{
    if (!(length > 0.0f))
        return start;
    // `u` runs from -length to length over one there-and-back cycle, and its distance from 0 gives
    // the folded time. With start 0 and length 2, time 3 gives u = 3 - 0 - 2 = 1 and returns 1, on
    // the way back. The floor keeps this right for negative times.
    const float u = (time - start) - 2.0f * length * std::floor((time - start) / (2.0f * length)) - length;
    return start + (length - std::fabs(u));
}
} // namespace

// What the event walk sees of the state during one time step; events go to the component's game object.
class AnimationState::EventHost final : public AnimationEventCursorHost
{
public:
    EventHost(AnimationState& state, Vanto::Component& owner) : m_State(state), m_Owner(owner) {}
    AnimationEventCursor& GetEventCursor() override { return m_State.m_Cursor; }
    float GetEventSpeed() const override { return m_State.m_Speed; }
    float GetEventWrappedTime() const override { return m_State.m_WrappedTime; }
    // Moves the state itself, so code run by the event reads the event's time. If the wrapped time
    // then differs from the one at the start of the step, UpdateTime keeps it.
    void PlaceOnEvent(double time, float wrappedTime) override
    {
        m_State.m_Time = time;
        m_State.m_WrappedTime = wrappedTime;
    }
    void DeliverEvent(AnimationEvent& event) override
    {
        FireAnimationEvent(event, m_Owner, &m_State, nullptr, nullptr);
    }

private:
    AnimationState& m_State;
    Vanto::Component& m_Owner;
};

float WrapLegacyAnimationTime(float time, int32_t wrapMode, float start, float end)
{
    // The range is half open: a time equal to `end` goes on to the switch, where a loop turns it
    // into `start` and a clamp leaves it at `end`.
    if (time < end && time >= start)
        return time;
    const float length = end - start;
    switch (wrapMode)
    {
    case AnimationState::kWrapOnce:
    case AnimationState::kWrapClampForever:
        return time >= end ? end : start;
    case AnimationState::kWrapLoop:
        // In the range 1 to 3, time 0 gives 1 + (-1 + 2) = 2, so times before the start wrap in
        // from the end. The length test avoids a division by zero.
        return length > 0.0f ? start + ((time - start) - length * std::floor((time - start) / length)) : start;
    case AnimationState::kWrapPingPong:
        return PingPong(time, start, length);
    default:
        return time;
    }
}

AnimationState::AnimationState() = default;

AnimationState::~AnimationState()
{
    ReleaseCurves();
    if (m_ScriptingHandle == kScriptingGCHandleNone)
        return;
    // The managed wrapper can outlive the state, so its native pointer is cleared before the
    // memory goes. The handle is freed even when it has no target left.
    if (ScriptingObject* wrapper = ScriptingGCHandleGetTarget(m_ScriptingHandle))
        SetScriptingWrapperPointer(wrapper, nullptr);
    ScriptingGCHandleFree(m_ScriptingHandle);
}

void AnimationState::Init(const EngineString& name, AnimationClip* clip, int32_t wrapMode, bool isClone,
                          double moduleTime)
{
    m_Clip = clip;
    SetFlag(kIsClone, isClone);
    SetFlag(kHasEvents, false);
    // Without a clip the range, the name and the clip's user list are left as they were.
    if (clip != nullptr)
    {
        const AnimationClipRange range = clip->GetRange();
        m_ClipStart = range.start;
        m_ClipEnd = range.end;
        // The node may still hang in the list of an earlier clip, which would then go on notifying
        // this state.
        m_ClipUser.RemoveFromList();
        clip->GetLegacyUsers().push_back(m_ClipUser);
        m_Name = name;
        SetFlag(kHasEvents, !clip->m_Events.empty());
    }
    m_BlendMode = kBlend;
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_Time = 0.0;
    m_EndFadeLength = 0.0f;
    m_Cursor.nextEvent = -1;
    m_LastUpdateTime = moduleTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    // Clears the playing, fading, queued and destroy flags. kOwnsCurves has to survive because the
    // curve table does: without it ReleaseCurves would drop an owned table without deleting it.
    m_Flags &= kOwnsCurves | kHasEvents | kIsClone | ~uint32_t(0x7ff);
    RequestEventSearch();
    // Needs the range and speed set above, from which it derives the stop time.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapLegacyAnimationTime(0.0f, m_WrapMode, m_ClipStart, m_ClipEnd);
    RequestEventSearch();
    // Both dirty bits: 1, which ClipChanged sets, and 2, which SetLayer sets.
    m_DirtyFlags = 3;
}

void AnimationState::ClipChanged(AnimationClip* clip)
{
    // kHasEvents may stay set here, so UpdateTime also tests the clip pointer before it walks the
    // events.
    if (clip == nullptr)
        m_Clip = nullptr;
    else
    {
        const AnimationClipRange range = clip->GetRange();
        m_ClipStart = range.start;
        m_ClipEnd = range.end;
        SetFlag(kHasEvents, !clip->m_Events.empty());
        // The stop time is a copy of one end of the range and would otherwise keep the old clip's
        // value.
        UpdateStopTime();
    }
    m_DirtyFlags |= 1;
}

void OnLegacyAnimationClipChanged(AnimationClip* clip, List<AnimationState>& users)
{
    for (auto it = users.begin(); it != users.end(); ++it)
        it->ClipChanged(clip);
}

void AnimationState::SetTime(double time)
{
    m_Time = time;
    m_WrappedTime = WrapLegacyAnimationTime(float(time), m_WrapMode, m_ClipStart, m_ClipEnd);
    RequestEventSearch();
}

void AnimationState::SetLayer(int32_t layer)
{
    m_Layer = layer;
    m_DirtyFlags |= 2;
}

void AnimationState::UpdateStopTime()
{
    const bool backwards = m_Speed < 0.0f;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Loop, ping-pong and clamp-forever have no end of their own. The other modes stop at the end
    // they are moving towards, and a speed of 0 counts as forwards.
    if (m_WrapMode > kWrapOnce)
        m_StopTime = backwards ? -kInfinity : kInfinity;
    else
        m_StopTime = backwards ? m_ClipStart : m_ClipEnd;
}

void AnimationState::SetWrapMode(int32_t wrapMode)
{
    m_WrapMode = wrapMode;
    m_WrappedTime = WrapLegacyAnimationTime(float(m_Time), m_WrapMode, m_ClipStart, m_ClipEnd);
    UpdateStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    // Outside an event's method the next event stays valid as long as the direction does, so only
    // a change of sign needs a search.
    if (m_Cursor.flags != AnimationEventCursor::kFlags)
    {
        if (Sign(speed) != Sign(m_Speed))
            RequestEventSearch();
    }
    else if (speed != 0.0f)
    {
        // Paused inside an event's method: leave that event in the new direction.
        bool forward = speed > 0.0f;
        if (m_WrapMode == kWrapPingPong && m_ClipEnd > m_ClipStart)
        {
            // Odd cycles run backwards through the clip. In the range 0 to 2, time 3 is in cycle
            // 1, so a positive speed leads to the previous event.
            const double cycle = std::floor((m_Time - m_ClipStart) / double(m_ClipEnd - m_ClipStart));
            if (std::fmod(std::fabs(cycle), 2.0) == 1.0)
                forward = !forward;
        }
        m_Cursor.flags = 0;
        m_Cursor.nextEvent += forward ? 1 : -1;
    }
    m_Speed = speed;
    // Replaces a speed set by layer synchronisation until SetSynchronised is called again.
    m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::SetEnabled(bool on, double moduleTime)
{
    // Otherwise the first step would cover the whole time the state was off: disabled at 10 and
    // enabled at 15, it would jump by 5 seconds.
    if (on && !IsEnabled())
        m_LastUpdateTime = moduleTime;
    SetFlag(kEnabled, on);
}

void AnimationState::FadeTo(float target, float length, bool stopWhenDone)
{
    // A rate per second: from weight 0.25 to 1 over 0.5 seconds is 1.5. Lengths up to 0.001 get a
    // very steep rate instead of a division by almost nothing.
    const float candidate = length > 0.001f ? (target - m_Weight) / length : (target - m_Weight) * 100000.0f;
    const bool keepRunning =
        HasFlag(kFading) && std::fabs(m_FadeTarget - target) < 1e-4f && std::fabs(m_FadeSpeed) > std::fabs(candidate);
    if (!keepRunning)
        m_FadeSpeed = candidate;
    // A weight already at its target gives a rate near 0 that might never finish. The large
    // positive rate ends the fade on the next step that has elapsed time.
    if (std::fabs(m_FadeSpeed) <= 1e-4f)
        m_FadeSpeed = 100000.0f;
    m_FadeTarget = target;
    SetFlag(kEndFadeStarted, false);
    SetFlag(kFading, true);
    SetFlag(kStopWhenFaded, stopWhenDone);
}

bool AnimationState::AdvanceFade(float deltaTime, bool instant)
{
    m_Weight += m_FadeSpeed * deltaTime;
    // The sign of the rate tells from which side the target is approached; any overshoot is cut
    // back to the target below.
    const bool reached = instant || (m_FadeSpeed > 0.0f ? m_Weight >= m_FadeTarget : m_Weight <= m_FadeTarget);
    if (!reached)
        return false;
    m_Weight = m_FadeTarget;
    SetFlag(kFading | kEndFadeStarted, false);
    if (!HasFlag(kStopWhenFaded))
        return false;
    // Has to be taken before Stop, which rewinds the wrapped time.
    m_StopSampleTime = m_WrappedTime;
    Stop();
    return true;
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared below, since only a clone that is playing is marked.
    if (HasFlag(kEnabled) && HasFlag(kQueuedClone))
        SetFlag(kDestroyPending, true);
    m_Time = 0.0;
    m_WrappedTime = WrapLegacyAnimationTime(0.0f, m_WrapMode, m_ClipStart, m_ClipEnd);
    SetFlag(kFading | kEnabled | kStopWhenFaded, false);
    RequestEventSearch();
}

bool AnimationState::UpdateTime(double now, Vanto::Component& owner)
{
    // Subtracted as doubles and only then narrowed, so short steps stay exact when the module time
    // is large.
    const float deltaTime = float(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    const float delta = deltaTime * m_EffectiveSpeed;
    if (delta != 0.0f)
    {
        const double previousTime = m_Time;
        m_Time += delta;
        const float before = m_WrappedTime;
        const float candidate = before + delta;
        float next = candidate;
        switch (m_WrapMode)
        {
        case kWrapDefault:
            break;
        case kWrapOnce:
        case kWrapClampForever:
            next = float(m_Time < m_ClipStart ? m_ClipStart : (m_Time > m_ClipEnd ? m_ClipEnd : m_Time));
            break;
        case kWrapLoop:
            // Inside the range the plain sum is enough. Past it, the result comes from the
            // unwrapped time: in the range 0 to 2, going from 3.9 to 4.5 makes the candidate 2.5
            // and the result 4.5 - 4 = 0.5.
            if (candidate >= m_ClipEnd || candidate < m_ClipStart)
            {
                const double start = m_ClipStart;
                const double length = double(m_ClipEnd) - start;
                next = length > 0.0 ? float(start + ((m_Time - start) - length * std::floor((m_Time - start) / length)))
                                    : m_ClipStart;
            }
            break;
        case kWrapPingPong:
            next = PingPong(float(m_Time), m_ClipStart, m_ClipEnd - m_ClipStart);
            break;
        default:
            ReportLogMessage("Unknown wrapMode", 0, "", __LINE__, kLogModeError, 0, 0, 0);
            break;
        }
        if (HasFlag(kHasEvents) && m_Clip != nullptr)
        {
            AnimationEventStep step;
            step.wrapMode = m_WrapMode;
            step.previousTime = previousTime;
            step.time = m_Time;
            step.previousWrappedTime = before;
            step.wrappedTime = next;
            step.clipStart = m_ClipStart;
            step.clipEnd = m_ClipEnd;
            EventHost host(*this, owner);
            FireAnimationEventsForStep(*m_Clip, host, step);
        }
        // A wrapped time changed during the event walk, by an event or by a call from its method,
        // takes precedence over the computed one.
        if (m_WrappedTime == before)
            m_WrappedTime = next;
    }

    if (!HasFlag(kEndFadeStarted) && m_WrapMode < kWrapLoop)
    {
        // How far the time is past the start of the end fade. With stop time 2, fade length 0.5
        // and time 1.6 it is 0.1, and the fade is advanced by that much at once.
        const float into = m_Speed >= 0.0f ? float(m_Time - double(m_StopTime - m_EndFadeLength))
                                           : float(double(m_StopTime + m_EndFadeLength) - m_Time);
        if (into > 0.0f)
        {
            FadeTo(0.0f, m_EndFadeLength, true);
            // Set after FadeTo, which clears it. It keeps later steps from starting the end fade
            // again.
            SetFlag(kEndFadeStarted, true);
            if (AdvanceFade(into, m_EndFadeLength == 0.0f))
                return true;
            return HasFlag(kFading) && AdvanceFade(deltaTime, false);
        }
    }
    // Fades use the elapsed time without the speed, so a state paused at speed 0 still fades.
    return HasFlag(kFading) && AdvanceFade(deltaTime, false);
}

void AnimationState::SetSynchronised(double time, float effectiveSpeed)
{
    // m_Speed keeps the state's own value, which still decides the stop time and the direction of
    // the end fade.
    m_EffectiveSpeed = effectiveSpeed;
    m_Time = time;
    m_WrappedTime = WrapLegacyAnimationTime(float(time), m_WrapMode, m_ClipStart, m_ClipEnd);
    RequestEventSearch();
}

void AnimationState::SwapStopSampleTime()
{
    const float wrapped = m_WrappedTime;
    m_WrappedTime = m_StopSampleTime;
    m_StopSampleTime = wrapped;
}

LegacyCurveTable& AnimationState::MakeOwnCurves(size_t count)
{
    // Runs first because it clears kOwnsCurves; the flag set below then belongs to the new table.
    // The returned reference is valid until the next release.
    ReleaseCurves();
    auto* curves = VANTO_NEW(LegacyCurveTable, kMemAnimation)(kMemAnimation);
    curves->resize_initialized(count, nullptr);
    m_Curves = curves;
    SetFlag(kOwnsCurves, true);
    return *curves;
}

void AnimationState::ShareCurves(const LegacyCurveTable* curves)
{
    // Leaves kOwnsCurves off, so this state will not delete the table. Its owner has to keep it
    // alive while it is shared.
    ReleaseCurves();
    m_Curves = curves;
}

void AnimationState::ReleaseCurves()
{
    if (HasFlag(kOwnsCurves))
        VantoDelete(const_cast<LegacyCurveTable*>(m_Curves), kMemAnimation);
    m_Curves = nullptr;
    SetFlag(kOwnsCurves, false);
}
