#pragma once

// The conversion of a separatist province to its owner's culture: not started, running or done. A
// conversion of N days completes on its N-th day step and gives the province the owner's first culture.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ProvinceSeparatism;

class CultureConversion : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CultureConversion)
public:
    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kDone = 2;

    static CultureConversion* New(ProvinceSeparatism* owner);

    ProvinceSeparatism* owner = nullptr;
    int32_t state = kNotStarted;
    int32_t daysLeft = 0;
    float total = 0.0f;
    float inverse = 0.0f;

    int32_t GetState() const { return state; }
    int32_t GetDaysLeft() const { return daysLeft; }
    bool IsRunning() const { return state == kRunning; }
    bool IsNotStarted() const { return state == kNotStarted; }
    // Running for the days (total and inverse from them).
    void Start(int32_t days);
    // A running conversion stops; its days stay until the next start.
    void Cancel();
    // One day of a running conversion; the day that had 1 or fewer left completes it.
    void OnDay();
    // Clamp01(inverse x (total - days left)) while running, else 0.
    float GetProgress() const;
    // The province takes the owner's first culture (nothing without an owner or a culture); the
    // player hears of it.
    void Complete();
};
} // namespace Game
