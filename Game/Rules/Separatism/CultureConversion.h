#pragma once

// The conversion of a separatist province to its owner's culture: not started, running or done.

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

    int32_t GetState() const { return state; }
    bool IsRunning() const { return state == kRunning; }
    bool IsNotStarted() const { return state == kNotStarted; }
};
} // namespace Game
