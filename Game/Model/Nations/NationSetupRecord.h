#pragma once

// The set-up a nation made from a province starts with instead of a copy of its model nation: the
// three components, the period, the level, the treasury, primary and debt amounts, the two rates and
// the starting item keys. Designer data of the scenario (the rebellion manager's independence set-up).

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class NationSetupRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationSetupRecord)
public:
    // Zero amounts, the definition's default period and rates, an empty key list.
    static NationSetupRecord* New();

    int32_t module13Value = 0;
    int32_t module14Value = 0;
    int32_t module15Value = 0;
    int32_t period = 6;
    int32_t level = 0;
    int32_t treasury = 0;
    int32_t primary = 0;
    int32_t debt = 0;
    float policyRate = 0.3f;
    float nationRate = 0.1f;
    scriptrt::List<scriptrt::String*>* itemKeys = nullptr;
};
} // namespace Game
