#pragma once

#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

namespace kinetra
{
// Whether the condition holds for the parameters' current values. An unknown mode, a mode applied to a
// parameter of another type, a parameter the table lacks or a value index outside the values never holds.
bool ConditionHolds(const ConditionConstant& condition, const ValueArrayConstant& parameters, const ValueArray& values);
} // namespace kinetra
