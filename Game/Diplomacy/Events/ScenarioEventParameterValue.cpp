/*
 * Registers the two parameter value classes with the script runtime and builds the payload-free
 * one's shared instance on the first request.
 */
#include "Game/Diplomacy/Events/ScenarioEventParameterValue.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
scriptrt::Class* UnitParameterValue::ValueType()
{
    return StaticClass();
}

UnitParameterValue* UnitParameterValue::Default()
{
    static UnitParameterValue* const s_Default = []
    {
        auto* value = static_cast<UnitParameterValue*>(scriptrt::ObjectNew(StaticClass()));
        // The handle is never freed, so the collector cannot reclaim the object later calls
        // return.
        scriptrt::GCHandleNew(value);
        return value;
    }();
    return s_Default;
}

SCRIPTRT_CLASS(ScenarioEventParameterValue, "Game.dll", "Game", "ScenarioEventParameterValue", scriptrt::ManagedObject)
{
    c.Serializable();
}

// The last argument repeats the C++ base class; change both together.
SCRIPTRT_CLASS(UnitParameterValue, "Game.dll", "Game", "UnitParameterValue", ScenarioEventParameterValue)
{
    c.Serializable();
}
} // namespace Game
