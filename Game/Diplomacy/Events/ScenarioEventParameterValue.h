#pragma once

// The values a scenario event's parameter can take. Each value class declares the type it stands for
// and keeps one default instance. `UnitParameterValue` carries nothing: the parameter's presence is
// all it says.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ScenarioEventParameterValue : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventParameterValue)
public:
    // The type the value stands for; none in the base.
    virtual scriptrt::Class* GetValueType() const { return nullptr; }
};

class UnitParameterValue : public ScenarioEventParameterValue
{
    SCRIPTRT_MANAGED_CLASS(UnitParameterValue)
public:
    // Its own class: a value without payload.
    static scriptrt::Class* ValueType();
    // The one shared instance, made on first use and kept for the program's life.
    static UnitParameterValue* Default();

    scriptrt::Class* GetValueType() const override { return ValueType(); }
};
} // namespace Game
