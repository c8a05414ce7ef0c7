#pragma once

#include <cstdint>

class Object;

// A curve's attribute as the animation module matches it against a binding: the 32-bit hash of
// the property name and whether the curve animates an object reference.
struct GenericBinding
{
    uint32_t attribute = 0;
    bool isPPtrCurve = false;
};

// A curve bound to a target: the property index the binding chose and the object it animates.
struct BoundCurve
{
    Object* targetObject = nullptr;
    int32_t customBindIndex = 0;
};

// A custom binding of the animation module: reads and writes properties that have no serialized
// path of their own. The operations are in the order the animation module calls them through.
class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;
    virtual float ReadFloat(const BoundCurve& curve) const = 0;
    virtual void WriteFloat(const BoundCurve& curve, float value) const = 0;
    virtual void WriteReference(const BoundCurve& curve, int32_t instanceID) const = 0;
    virtual int32_t ReadReference(const BoundCurve& curve) const = 0;
    virtual bool MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const = 0;
    // The value type (a class-registry identifier), or -1 when the curve does not bind.
    virtual int32_t BindCurve(Object* target, const GenericBinding& binding, int32_t& propertyIndex) const = 0;
    virtual const char* SerializedPropertyPathToCurveAttribute(Object*, const char*) const { return ""; }
    virtual const char* CurveAttributeToSerializedPath(Object*, const GenericBinding&) const { return ""; }
};
