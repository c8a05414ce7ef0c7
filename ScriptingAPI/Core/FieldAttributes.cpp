/*
 * Creates the attribute objects and describes their classes to the script runtime. Native code
 * goes through New, which allocates with a shared helper and then runs Construct where there is
 * something to set. The runtime reaches the same Construct methods under the name ".ctor", so
 * default values belong in Construct and not in New, or the two roads would give different
 * objects. Only the parameter default has behaviour of its own: it compares and hashes by the
 * value it holds, through virtual calls on that value.
 */
#include "ScriptingAPI/Core/FieldAttributes.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/VirtualCallSite.h"

namespace VantoEngine
{
namespace
{
// Allocates only; the caller still has to run Construct. A failed allocation raises here, so the
// New methods use the result without testing it.
template <class T> T* FieldAttributeNew()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an attribute.");
    return made;
}

const scriptrt::Method* FieldAttributeRootMethod(const char* name, int arguments)
{
    return scriptrt::ClassGetMethodFromName(scriptrt::CoreClass("System", "Object"), name, arguments);
}
// The lookup is passed as a function because a direct call here would run during static
// initialisation. Both sites name the root object's method, and Invoke dispatches to the override
// of the value it is given.
scriptrt::VirtualCallSite s_DefaultTextValueEquals([] { return FieldAttributeRootMethod("Equals", 1); });
scriptrt::VirtualCallSite s_DefaultTextValueHash([] { return FieldAttributeRootMethod("GetHashCode", 0); });
} // namespace

InspectorSpaceAttribute* InspectorSpaceAttribute::New()
{
    auto* made = FieldAttributeNew<InspectorSpaceAttribute>();
    made->Construct();
    return made;
}
InspectorSpaceAttribute* InspectorSpaceAttribute::New(float value)
{
    auto* made = FieldAttributeNew<InspectorSpaceAttribute>();
    made->Construct(value);
    return made;
}
void InspectorSpaceAttribute::Construct()
{
    // The default height is 8; going through the other overload keeps the base call and the
    // assignment in one place.
    Construct(8.0f);
}
void InspectorSpaceAttribute::Construct(float value)
{
    PropertyAttribute::Construct();
    height = value;
}

InspectorTextAreaAttribute* InspectorTextAreaAttribute::New()
{
    auto* made = FieldAttributeNew<InspectorTextAreaAttribute>();
    made->Construct();
    return made;
}
InspectorTextAreaAttribute* InspectorTextAreaAttribute::New(int32_t minimum, int32_t maximum)
{
    auto* made = FieldAttributeNew<InspectorTextAreaAttribute>();
    made->Construct(minimum, maximum);
    return made;
}
void InspectorTextAreaAttribute::Construct()
{
    // Without arguments the minimum and the maximum are both 3 lines.
    Construct(3, 3);
}
void InspectorTextAreaAttribute::Construct(int32_t minimum, int32_t maximum)
{
    PropertyAttribute::Construct();
    minLines = minimum;
    maxLines = maximum;
}

InspectorTooltipAttribute* InspectorTooltipAttribute::New(scriptrt::String* text)
{
    auto* made = FieldAttributeNew<InspectorTooltipAttribute>();
    made->Construct(text);
    return made;
}
void InspectorTooltipAttribute::Construct(scriptrt::String* text)
{
    PropertyAttribute::Construct();
    tooltip = text;
}

ApiMarkerAttribute* ApiMarkerAttribute::New()
{
    // Construct is empty for this class, so nothing has to run after the allocation.
    return FieldAttributeNew<ApiMarkerAttribute>();
}

ParameterDefaultText* ParameterDefaultText::New(scriptrt::String* text)
{
    auto* made = FieldAttributeNew<ParameterDefaultText>();
    made->Construct(text);
    return made;
}

// Two instances are equal when their values are. The class is sealed, so the class test admits
// only its own instances; null or any other object, even a plain string with the same text, gives
// false.
bool ParameterDefaultText::Equals(scriptrt::ManagedObject* other)
{
    if (other == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(other), StaticClass(), false))
        return false;
    scriptrt::ManagedObject* otherValue = static_cast<ParameterDefaultText*>(other)->value;
    // A null value has no object to dispatch on, so it is settled first: it equals only another
    // null value.
    if (value == nullptr)
        return otherValue == nullptr;
    void* args[] = {otherValue};
    // The call goes to the value's own Equals, so two separate strings with the same text are
    // equal. The result comes back boxed.
    return *static_cast<bool*>(scriptrt::ObjectUnbox(s_DefaultTextValueEquals.Invoke(value, args)));
}

int32_t ParameterDefaultText::GetHashCode()
{
    if (value == nullptr)
    {
        // The root object's own hash, without virtual dispatch.
        const scriptrt::Method* hash = FieldAttributeRootMethod("GetHashCode", 0);
        // Calling the method's invoker directly matters: a virtual call on this object would land
        // in this override again and never end.
        return *static_cast<int32_t*>(scriptrt::ObjectUnbox(hash->invoker(hash, this, nullptr)));
    }
    // Uses the value's own hash, in step with Equals: equal texts give equal hashes.
    return *static_cast<int32_t*>(scriptrt::ObjectUnbox(s_DefaultTextValueHash.Invoke(value, nullptr)));
}

MemberMarker* MemberMarker::New()
{
    return FieldAttributeNew<MemberMarker>();
}

FieldIntegerHint* FieldIntegerHint::New(int32_t value)
{
    auto* made = FieldAttributeNew<FieldIntegerHint>();
    made->Construct(value);
    return made;
}

SCRIPTRT_CLASS(PropertyAttribute, "VantoEngine.dll", "VantoEngine", "PropertyAttribute", scriptrt::Attribute)
{
    // The runtime refuses to make instances of an abstract class; the constructor is registered
    // for the classes derived from it.
    c.Abstract();
    c.AddMethod<&PropertyAttribute::Construct>(".ctor");
}

SCRIPTRT_CLASS(InspectorSpaceAttribute, "VantoEngine.dll", "VantoEngine", "InspectorSpaceAttribute", PropertyAttribute)
{
    using Self = InspectorSpaceAttribute;
    c.Sealed();
    c.AddField("height", &Self::height, scriptrt::kFieldPublic);
    // Construct is overloaded, so the cast picks the one meant. Both are registered as ".ctor" and
    // differ only in their parameters.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(float)>(&Self::Construct)>(".ctor");
}

SCRIPTRT_CLASS(InspectorTextAreaAttribute, "VantoEngine.dll", "VantoEngine", "InspectorTextAreaAttribute",
               PropertyAttribute)
{
    using Self = InspectorTextAreaAttribute;
    c.Sealed();
    c.AddField("minLines", &Self::minLines, scriptrt::kFieldPublic);
    c.AddField("maxLines", &Self::maxLines, scriptrt::kFieldPublic);
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(int32_t, int32_t)>(&Self::Construct)>(".ctor");
}

SCRIPTRT_CLASS(InspectorTooltipAttribute, "VantoEngine.dll", "VantoEngine", "InspectorTooltipAttribute",
               PropertyAttribute)
{
    c.Sealed();
    c.AddField("tooltip", &InspectorTooltipAttribute::tooltip, scriptrt::kFieldPublic);
    c.AddMethod<&InspectorTooltipAttribute::Construct>(".ctor");
}

SCRIPTRT_CLASS(ApiMarkerAttribute, "VantoEngine.dll", "VantoEngine", "ApiMarkerAttribute", scriptrt::Attribute)
{
    c.Sealed();
    c.AddMethod<&ApiMarkerAttribute::Construct>(".ctor");
}

SCRIPTRT_CLASS(ParameterDefaultText, "VantoEngine.dll", "VantoEngine", "ParameterDefaultText", scriptrt::Attribute)
{
    using Self = ParameterDefaultText;
    c.Sealed();
    // Registered as private, so script code reads the value through get_value.
    c.AddField("value", &Self::value, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_value>("get_value");
    // The virtual flag makes this an override of the root object's method, so a call made through
    // a plain object reference arrives here; the same holds for GetHashCode.
    c.AddMethod<&Self::Equals>("Equals", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::GetHashCode>("GetHashCode", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

SCRIPTRT_CLASS(MemberMarker, "VantoEngine.dll", "VantoEngine", "MemberMarker", scriptrt::Attribute)
{
    c.Sealed();
    c.AddMethod<&MemberMarker::Construct>(".ctor");
}

SCRIPTRT_CLASS(FieldIntegerHint, "VantoEngine.dll", "VantoEngine", "FieldIntegerHint", scriptrt::Attribute)
{
    c.Sealed();
    c.AddField("count", &FieldIntegerHint::count, scriptrt::kFieldPublic);
    c.AddMethod<&FieldIntegerHint::Construct>(".ctor");
}
} // namespace VantoEngine
