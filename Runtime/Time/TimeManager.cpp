/*
 * Turns real time into the game's frame clock and steps a fixed clock along behind it. Update
 * measures the real time since the last advancing frame, limits and scales it, and stores the
 * result in the frame clock; StepFixedTime then moves the fixed clock in equal steps until the
 * next one would pass the frame time. The active clock is a copy of one of the two, so it has to
 * be assigned again whenever its source changes. ResetTime and NotifyLevelLoaded raise flags that
 * make the following frames ignore the real time that has passed.
 */
#include "Runtime/Time/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
// Step taken by the first frame after a pause or a level load, before the time scale.
constexpr float kNominalStep = 0.02f;
// Every advancing frame moves the clock by at least this much real time.
constexpr double kMinimumStep = 0.00001;
// The lower limit also keeps the inverse of the timestep finite.
constexpr float kMinimumFixedTimestep = 0.0001f;
constexpr float kMaximumFixedTimestep = 10.0f;
} // namespace

TimeManager::TimeManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    // Reset must come first: ResetTime divides by the fixed timestep, which is still 0 until Reset
    // sets it.
    Reset();
    ResetTime(IsWorldPlaying());
}

const TypeRecord* TimeManager::GetType() const
{
    return &TypeOf::TimeManager;
}

void TimeManager::Reset()
{
    m_FixedClock.deltaTime = kDefaultFixedTimestep;
    m_TimeScale = 1.0f;
    m_MaximumTimestep = kDefaultMaximumTimestep;
    m_MaximumParticleTimestep = kDefaultMaximumParticleTimestep;
}

void TimeManager::CheckConsistency()
{
    float& fixed = m_FixedClock.deltaTime;
    // A NaN from a damaged file would stop the fixed clock for good: it takes the default instead.
    if (std::isnan(fixed))
        fixed = kDefaultFixedTimestep;
    fixed = fixed < kMinimumFixedTimestep ? kMinimumFixedTimestep : std::min(fixed, kMaximumFixedTimestep);
    // So would a NaN cap of a frame's or a particle step's time (max keeps it): they take their defaults.
    if (std::isnan(m_MaximumTimestep))
        m_MaximumTimestep = kDefaultMaximumTimestep;
    if (std::isnan(m_MaximumParticleTimestep))
        m_MaximumParticleTimestep = kDefaultMaximumParticleTimestep;
    // Neither cap may be below one fixed step: a timestep of 0.05 with a cap of 0.01 raises the
    // cap to 0.05. This runs after the clamp above so that it compares with the final timestep.
    m_MaximumTimestep = std::max(m_MaximumTimestep, fixed);
    m_MaximumParticleTimestep = std::max(m_MaximumParticleTimestep, fixed);
}

void TimeManager::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    // Loading fills in the timestep alone, so the values derived from it are rebuilt here.
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;
    m_FixedClock.smoothDeltaTime = m_FixedClock.deltaTime;
}

void TimeManager::ResetTime(bool playing)
{
    m_FrameClock = TimeHolder{};
    if (playing)
    {
        m_FrameClock.deltaTime = kNominalStep;
        m_FrameClock.inverseDeltaTime = 1.0f / kNominalStep;
    }

    // The fixed clock is cleared field by field because its deltaTime is a setting that must
    // survive the reset.
    m_FixedClock.currentTime = 0.0;
    m_FixedClock.previousTime = 0.0;
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;

    m_ActiveClock = m_FrameClock;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedStepPending = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    // m_ZeroTime is the real time at which the game clock would read 0, and Update keeps moving
    // it. m_StartTime stays put until the next reset and anchors the unscaled time.
    m_ZeroTime = GetTimeSinceStartup();
    m_StartTime = m_ZeroTime;
    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_LevelLoadOffset = 0.0;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    const double now = GetTimeSinceStartup();
    const double unscaledTime = now - m_StartTime;
    // Taken before the early return below, so unscaled time also counts the first frame after a
    // reset or a level load.
    m_UnscaledDeltaTime = unscaledTime - m_UnscaledTime;
    m_UnscaledTime = unscaledTime;

    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }

    const double time = m_FrameClock.currentTime;
    const float scale = m_TimeScale;
    double newTime;
    if (m_FirstFrameAfterPause)
        newTime = time + static_cast<double>(scale * kNominalStep);
    else
    {
        // Since m_ZeroTime was set to now - newTime, this is the real time since the last
        // advancing frame. With game time 0.02 reached at real time 100.5, the zero is 100.48, and
        // a frame at 100.51 gives 0.01. The cap applies before the scale: a 5 second hitch at
        // scale 2 advances by 2/3 second.
        const double elapsed = (now - m_ZeroTime) - time;
        if (elapsed > m_MaximumTimestep)
            newTime = time + static_cast<double>(m_MaximumTimestep * scale);
        else if (elapsed < kMinimumStep)
            newTime = time + static_cast<double>(static_cast<float>(kMinimumStep) * scale);
        else if (std::fabs(scale - 1.0f) <= 0.000001f)
            newTime = now - m_ZeroTime;
        else
            newTime = time + static_cast<double>(static_cast<float>(elapsed) * scale);
    }

    TimeHolder& clock = m_FrameClock;
    clock.deltaTime = static_cast<float>(newTime - time);
    // A time scale of 0 gives a delta of 0; the inverse then falls back to 1 instead of dividing
    // by zero.
    clock.inverseDeltaTime = clock.deltaTime > static_cast<float>(kMinimumStep) ? 1.0f / clock.deltaTime : 1.0f;

    // The weight starts at 0 and climbs towards 1, so early frames count more: the first has
    // weight 0.2 and k = 1, the second 0.36 and k of about 0.56, and k settles near 0.2.
    clock.smoothingWeight = clock.smoothingWeight * 0.8f + 0.2f;
    const float k = 0.2f / clock.smoothingWeight;
    clock.smoothDeltaTime = clock.deltaTime * k + clock.smoothDeltaTime * (1.0f - k);

    clock.previousTime = time;
    clock.currentTime = newTime;
    m_ActiveClock = clock;
    // Moving the zero drops whatever the cap, the scale or a pause left out, so the next frame
    // does not try to catch up.
    m_ZeroTime = now - newTime;

    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        // Smoothing starts over, so the next frame has k = 1 and the nominal step does not linger
        // in the average.
        clock.smoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedClock.currentTime + m_FixedClock.deltaTime;
    if (next <= m_FrameClock.currentTime)
    {
        m_FixedClock.previousTime = m_FixedClock.currentTime;
        // The first step after a reset runs without advancing, so it simulates time 0. It runs
        // even when no full step fits into the frame time yet.
        if (!m_FirstFixedStepPending)
            m_FixedClock.currentTime = next;
    }
    else if (!m_FirstFixedStepPending)
    {
        m_ActiveClock = m_FrameClock;
        m_InFixedStep = false;
        return false;
    }
    else
        m_FixedClock.previousTime = m_FixedClock.currentTime;

    m_ActiveClock = m_FixedClock;
    m_InFixedStep = true;
    m_FirstFixedStepPending = false;
    return true;
}

bool TimeManager::IsFixedStepDue() const
{
    // Has to stay the exact opposite of the case in which StepFixedTime answers false.
    return m_FixedClock.currentTime + m_FixedClock.deltaTime <= m_FrameClock.currentTime || m_FirstFixedStepPending;
}

void TimeManager::NotifyLevelLoaded()
{
    // The game clock runs on across a load; the negative offset makes the time since the load
    // start from 0.
    m_LevelLoadOffset = -m_FrameClock.currentTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    // Reads the source at the moment of the call, while GetUnscaledTime holds still for the whole
    // frame. Both count from the last ResetTime.
    return GetTimeSinceStartup() - m_StartTime;
}

// Stores the four settings and none of the running clock. The strings are the stored field names,
// so changing one changes the format.
template <class TransferFunction> void TimeManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_FixedClock.deltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
    transfer.Transfer(m_MaximumParticleTimestep, "Maximum Particle Timestep");
}

VANTO_IMPLEMENT_TRANSFERS(TimeManager);

TimeManager* GetTimeManagerPtr()
{
    // The cast is unchecked and relies on this slot holding nothing but a TimeManager.
    return static_cast<TimeManager*>(GetManagerByIndex(ManagerContext::kTimeManager));
}

TimeManager& GetTimeManager()
{
    TimeManager* manager = GetTimeManagerPtr();
    VANTO_ASSERT(manager != nullptr);
    return *manager;
}

VANTO_REGISTER_CLASS(TimeManager, TimeManager);
