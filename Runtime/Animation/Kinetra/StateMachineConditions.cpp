/*
 * Tests one condition against the current parameter values. The condition's identifier finds a
 * slot in the constant table, and the slot's type and index then pick the array and element to
 * read. The readers check that index against the array's count, so the mode's comparison only sees
 * a value that was really read.
 */
#include "Runtime/Animation/Kinetra/StateMachineConditions.h"

namespace kinetra
{
namespace
{
bool ReadConditionBool(const ValueArray& values, uint32_t index, bool& value)
{
    if (index >= values.m_BoolCount)
        return false;
    value = values.m_BoolValues[index];
    return true;
}

// A float, or an int converted to float.
bool ReadConditionNumber(const ValueConstant& slot, const ValueArray& values, float& value)
{
    if (slot.m_Type == kFloatType && slot.m_Index < values.m_FloatCount)
        value = values.m_FloatValues[slot.m_Index];
    else if (slot.m_Type == kInt32Type && slot.m_Index < values.m_IntCount)
        value = static_cast<float>(values.m_IntValues[slot.m_Index]);
    else
        return false;
    return true;
}
} // namespace

bool ConditionHolds(const ConditionConstant& condition, const ValueArrayConstant& parameters, const ValueArray& values)
{
    const int32_t found = FindValueIndex(parameters, condition.m_EventID);
    if (found < 0)
        return false;
    const ValueConstant& slot = parameters.m_ValueArray[found];
    const bool isBool = slot.m_Type == kBoolType || slot.m_Type == kTriggerType;
    bool flag = false;
    float number = 0.0f;
    switch (condition.m_ConditionMode)
    {
    case kConditionModeIf:
        return isBool && ReadConditionBool(values, slot.m_Index, flag) && flag;
    // Not the plain negation of the If case: a float parameter or a failed read makes both false.
    case kConditionModeIfNot:
        return isBool && ReadConditionBool(values, slot.m_Index, flag) && !flag;
    // An int parameter works here too: 3 against a threshold of 2.5 holds. A value equal to the
    // threshold satisfies neither Greater nor Less.
    case kConditionModeGreater:
        return ReadConditionNumber(slot, values, number) && number > condition.m_EventThreshold;
    case kConditionModeLess:
        return ReadConditionNumber(slot, values, number) && number < condition.m_EventThreshold;
    // Equality is for ints only, so a float parameter fails this mode and NotEqual alike.
    case kConditionModeEquals:
        return slot.m_Type == kInt32Type && ReadConditionNumber(slot, values, number) &&
               number == condition.m_EventThreshold;
    case kConditionModeNotEqual:
        return slot.m_Type == kInt32Type && ReadConditionNumber(slot, values, number) &&
               number != condition.m_EventThreshold;
    default:
        return false;
    }
}
} // namespace kinetra
