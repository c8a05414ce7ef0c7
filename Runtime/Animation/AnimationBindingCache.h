#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"

class GameObject;
#include "Runtime/Scripting/ScriptingObject.h"

// How a bound curve reaches its target (BoundCurve::targetType); 1 to 4 are the transform kinds.
enum BoundCurveType : int32_t
{
    kBoundCurveUnbound = 0,
    kBoundFloatField = 5,
    kBoundBoolField = 6,
    kBoundGameObjectActive = 7,
    kBoundObjectReference = 9,
    kBoundCustom = 10,
};

// Turns the key of an animated property into a place to read and write it: a float or bool field of a
// native component (found in its class's type tree) or of a script's managed object, or a property of a
// custom binding another module registered. Field lists are built once per class on first use. Main thread.
class AnimationBindingCache
{
public:
    static constexpr int32_t kCustomBindingCount = 31;
    static constexpr int32_t kBuiltinClassCount = 364;

    AnimationBindingCache();
    ~AnimationBindingCache();
    AnimationBindingCache(const AnimationBindingCache&) = delete;
    AnimationBindingCache& operator=(const AnimationBindingCache&) = delete;

    // The binding keys of the custom type are bound through; it stays the caller's. Null clears the type.
    void SetCustomBinding(int32_t customType, IAnimationBinding* binding);
    IAnimationBinding* GetCustomBinding(int32_t customType) const;
    // Curves on the class (or a class derived from it) whose attribute the binding accepts go through it
    // under the custom type. Ranges are tried in registration order.
    void RegisterBinding(int32_t classID, int32_t customType, IAnimationBinding* binding);
    // The key of a curve: CRC-32 of the path and of the attribute, or for an animator's muscle or goal curve
    // the curve's slot as attribute with the muscle type; otherwise the first registered range that takes
    // the attribute gives the custom type (0 for none).
    GenericBinding CreateBinding(const char* path, const char* attribute, int32_t classID, int32_t script,
                                 bool isPPtrCurve) const;
    // The attribute of a game object's active flag: the CRC-32 of "m_IsActive".
    uint32_t GetActiveAttribute() const { return m_ActiveAttribute; }

    // Each returns the bound value type (100001 bool, 100002 float, or for an object-reference curve the
    // class identifier of the referenced objects), or -1 with `bound` left empty.
    int32_t BindCustom(const GenericBinding& key, GameObject& gameObject, BoundCurve& bound) const;
    int32_t BindScriptField(const GenericBinding& key, GameObject& gameObject, BoundCurve& bound);
    int32_t BindComponentField(const GenericBinding& key, GameObject& gameObject, BoundCurve& bound);

    // The bound target's current value: floats, bools and active flags as 1 or 0, custom bindings asked.
    static float GetFloatValue(const BoundCurve& bound);
    static int32_t GetObjectValue(const BoundCurve& bound);
    // Drops the script classes' field lists (before the managed domain unloads).
    void ReleaseScriptFields();

    // One animatable field of a class: the CRC-32 of its path, where it lies in the object, its bound type
    // and, for an object reference, the class identifier of what it refers to.
    struct FieldEntry
    {
        uint32_t attribute;
        uint32_t offset;
        int32_t type;
        int32_t referencedClassID;
    };

private:
    struct ScriptFields
    {
        ScriptingClass* klass;
        dynamic_array<FieldEntry>* fields;
    };
    static int32_t BindField(const dynamic_array<FieldEntry>& fields, const GenericBinding& key, Object& target,
                             void* base, BoundCurve& bound);

    struct BindingRange
    {
        int32_t classID;
        int32_t customType;
    };

    dynamic_array<BindingRange> m_Ranges{kMemDynamicArray};
    IAnimationBinding* m_CustomBindings[kCustomBindingCount] = {};
    dynamic_array<FieldEntry>* m_ClassFields[kBuiltinClassCount] = {};
    dynamic_array<ScriptFields> m_ScriptFields{kMemDynamicArray};
    uint32_t m_ActiveAttribute = 0;
};

// The process's cache, made on first use.
AnimationBindingCache& GetAnimationBindingCache();

// Writes a bound float: a float field stores it, a bool field 1 or 0 (magnitude above 0.001), an active flag
// switches the game object, a custom binding is told. True when a field's stored value changed.
bool SetBoundCurveFloatValue(const BoundCurve& bound, float value);
// Writes a bound object reference by instance identifier: a reference field takes the object's managed
// object; a custom binding is told (reported as unchanged).
bool SetBoundCurveObjectValue(const BoundCurve& bound, int32_t instanceID);
