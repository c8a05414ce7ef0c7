#pragma once

// Four designer factors with the defaults a new record takes: 1, 0.5, 1 and -0.1.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class FactorSettings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FactorSettings)
public:
    float firstFactor = 1.0f;
    float secondFactor = 0.5f;
    float thirdFactor = 1.0f;
    float fourthFactor = -0.1f;
};
} // namespace Game
