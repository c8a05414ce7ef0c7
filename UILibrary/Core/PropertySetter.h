#pragma once

// VantoEngine.UI.PropertySetter: the set-if-changed operations behind the library's property setters.
// Each stores the new value only when it differs from the stored one and answers whether it stored, so
// that assigning a property its current value dirties nothing and fires nothing. They differ in what
// counts as equal:
// - a colour compares its four channels with plain float equality: a NaN channel never equals, so such
//   a colour always counts as changed; 0 and -0 are equal;
// - a value compares by its type's default equality: numbers and enums by value (floats equal when
//   numerically equal or both NaN), records by their own `Equals(const T&)`;
// - a reference asks the stored object's own equality (for engine objects: a destroyed one equals
//   null), an absent stored reference equals only an absent new one.
// A false answer always means the storage was not written. Main thread only.

#include <type_traits>

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/ManagedObject.h"

namespace VantoEngine::UI
{
class PropertySetter
{
public:
    static bool SetColorIfChanged(Color& currentValue, Color newValue);

    template <class T> static bool SetValueIfChanged(T& currentValue, T newValue)
    {
        static_assert(!std::is_pointer_v<T>, "references go through SetReferenceIfChanged");
        if (DefaultEquals(currentValue, newValue))
            return false;
        currentValue = newValue;
        return true;
    }

    template <class T> static bool SetReferenceIfChanged(T*& currentValue, T* newValue)
    {
        if (!ReferenceStays(currentValue, newValue))
        {
            currentValue = newValue;
            return true;
        }
        return false;
    }

private:
    template <class T> static bool DefaultEquals(const T& a, const T& b)
    {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (a != a && b != b);
        else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            return a == b;
        else
            return a.Equals(b);
    }
    // The stored object's own equality with the new reference; absent equals absent only.
    static bool ReferenceStays(scriptrt::ManagedObject* stored, scriptrt::ManagedObject* value);
};
} // namespace VantoEngine::UI
