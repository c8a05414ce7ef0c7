#pragma once

#include <cstdint>

#include "Runtime/Objects/GameManager.h"

// The game clock: manager 7 of the manager table. The frame loop calls Update once per frame and
// then StepFixedTime until it answers false; readers see the active clock, which is the fixed clock
// while a fixed step runs and the frame clock otherwise. Main thread only.
class TimeManager final : public GlobalGameManager
{
public:
    // One clock. Times are seconds.
    struct TimeHolder
    {
        double currentTime = 0.0;
        double previousTime = 0.0;
        float deltaTime = 0.0f;
        float smoothDeltaTime = 0.0f;
        float smoothingWeight = 0.0f;
        float inverseDeltaTime = 0.0f;
    };

    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kDefaultMaximumTimestep = 1.0f / 3.0f;
    static constexpr float kDefaultMaximumParticleTimestep = 0.03f;

    explicit TimeManager(MemLabelIdentifier label);

    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;

    void Update();
    // Whether a fixed step runs now; switches the active clock to the fixed clock when it does and
    // back to the frame clock when it does not.
    bool StepFixedTime();
    // StepFixedTime's answer without changing anything.
    bool IsFixedStepDue() const;
    void ResetTime(bool playing);
    void NotifyLevelLoaded();
    // The next advancing frame takes the nominal step, so time spent paused is not counted.
    void SetFirstFrameAfterPause() { m_FirstFrameAfterPause = true; }
    double GetRealtimeSinceStartup() const;

    double GetCurTime() const { return m_ActiveClock.currentTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveClock.currentTime + m_LevelLoadOffset; }
    float GetDeltaTime() const { return m_ActiveClock.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveClock.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveClock.inverseDeltaTime; }
    double GetFrameTime() const { return m_FrameClock.currentTime; }
    double GetFixedTime() const { return m_FixedClock.currentTime; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    const TimeHolder& GetFrameClock() const { return m_FrameClock; }
    const TimeHolder& GetFixedClock() const { return m_FixedClock; }

    float GetFixedDeltaTime() const { return m_FixedClock.deltaTime; }
    void SetFixedDeltaTime(float fixedDeltaTime) { m_FixedClock.deltaTime = fixedDeltaTime; }
    float GetTimeScale() const { return m_TimeScale; }
    void SetTimeScale(float timeScale) { m_TimeScale = timeScale; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    void SetMaximumTimestep(float maximumTimestep) { m_MaximumTimestep = maximumTimestep; }
    float GetMaximumParticleTimestep() const { return m_MaximumParticleTimestep; }
    void SetMaximumParticleTimestep(float timestep) { m_MaximumParticleTimestep = timestep; }

    VANTO_DECLARE_TRANSFERS;

private:
    TimeHolder m_FixedClock;
    TimeHolder m_FrameClock;
    TimeHolder m_ActiveClock;
    bool m_FirstFrameAfterReset = true;
    bool m_FirstFrameAfterPause = true;
    bool m_FirstFixedStepPending = true;
    int32_t m_FrameCount = 0;
    int32_t m_RenderFrameCount = 0;
    double m_ZeroTime = 0.0;
    double m_StartTime = 0.0;
    double m_LevelLoadOffset = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    float m_MaximumTimestep = kDefaultMaximumTimestep;
    float m_MaximumParticleTimestep = kDefaultMaximumParticleTimestep;
};

// Null before the global managers are loaded.
TimeManager* GetTimeManagerPtr();
// The manager; the caller knows it exists.
TimeManager& GetTimeManager();
