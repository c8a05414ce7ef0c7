#pragma once

#include <cstdint>

class Object;

// The class-registry identifiers a binding answers as the value type of what it animates.
constexpr int32_t kAnimatedIntValueType = 100000;
constexpr int32_t kAnimatedBoolValueType = 100001;
constexpr int32_t kAnimatedFloatValueType = 100002;

// What one curve of a clip animates: the object at a transform path (by the path's hash), the
// component class and script, and the attribute on it (for properties the 32-bit hash of the
// property name). A new binding is all zero.
struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    // Instance identifier of the script of a scripted property, 0 otherwise.
    int32_t script = 0;
    // Persistent class identifier of the bound component's class.
    uint16_t classID = 0;
    // Custom binding kind, 0 for none.
    uint8_t customType = 0;
    // 1 when an object-reference curve drives the binding.
    uint8_t isPPtrCurve = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

class IAnimationBinding;

// A curve bound to a target: the property index the binding chose and the object it animates; for a field
// written in place its address and kind (the animation module's bound-curve types), for a custom binding the
// binding itself.
struct BoundCurve
{
    Object* targetObject = nullptr;
    int32_t customBindIndex = 0;
    void* targetPtr = nullptr;
    int32_t targetType = 0;
    const IAnimationBinding* customBinding = nullptr;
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
