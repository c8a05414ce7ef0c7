#include "UILibrary/Core/PropertySetter.h"

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace VantoEngine::UI
{
namespace
{
// System.Object::Equals as the stored object's class implements it (an engine object's: a destroyed
// one equals null).
scriptrt::VirtualCallSite s_PropertySetterEquals(
    []() -> const scriptrt::Method*
    { return scriptrt::ClassGetMethodFromName(scriptrt::CoreClass("System", "Object"), "Equals", 1); });
} // namespace

bool PropertySetter::SetColorIfChanged(Color& currentValue, Color newValue)
{
    // Plain float equality on purpose: a NaN channel is a change every time.
    if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
        currentValue.a == newValue.a)
        return false;
    currentValue = newValue;
    return true;
}

bool PropertySetter::ReferenceStays(scriptrt::ManagedObject* stored, scriptrt::ManagedObject* value)
{
    if (stored == nullptr)
        return value == nullptr;
    return s_PropertySetterEquals.Call<bool, scriptrt::ManagedObject*>(stored, value);
}
} // namespace VantoEngine::UI
