/*
 * Builds the attribute objects that script classes declare and registers their classes with the
 * script runtime. Native code calls a New overload, which allocates the object and then runs the
 * Construct overload with the same parameters. The runtime reaches those same Construct methods
 * under the name ".ctor", so both routes fill the fields identically. Defaults for left-out
 * arguments therefore belong in Construct, not in New. Attributes without arguments have only a
 * registration.
 */
#include "ScriptingAPI/Core/ClassAttributes.h"

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::ManagedObject;
using scriptrt::String;

// A new attribute with its constructor run; null when the allocation failed.
template <class T, class... A> T* NewClassAttribute(A... arguments)
{
    // Allocation does not run the managed constructor, so the object is not ready until Construct
    // has been called. T::StaticClass() selects the class, which makes the cast match what was
    // allocated.
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    // The number and types of the arguments choose the overload: one pointer runs the one-type
    // form of RequiredComponents, three pointers the three-type form.
    if (made != nullptr)
        made->Construct(arguments...);
    return made;
}
} // namespace

RequiredComponents* RequiredComponents::New(ManagedObject* type0)
{
    return NewClassAttribute<RequiredComponents>(type0);
}

RequiredComponents* RequiredComponents::New(ManagedObject* type0, ManagedObject* type1)
{
    return NewClassAttribute<RequiredComponents>(type0, type1);
}

RequiredComponents* RequiredComponents::New(ManagedObject* type0, ManagedObject* type1, ManagedObject* type2)
{
    return NewClassAttribute<RequiredComponents>(type0, type1, type2);
}

// Writes only the first slot; the other two keep their initial null, which readers take as no
// type.
void RequiredComponents::Construct(ManagedObject* type0)
{
    m_Type0 = type0;
}

void RequiredComponents::Construct(ManagedObject* type0, ManagedObject* type1)
{
    m_Type0 = type0;
    m_Type1 = type1;
}

void RequiredComponents::Construct(ManagedObject* type0, ManagedObject* type1, ManagedObject* type2)
{
    m_Type0 = type0;
    m_Type1 = type1;
    m_Type2 = type2;
}

DefaultExecutionOrder* DefaultExecutionOrder::New(int32_t order)
{
    return NewClassAttribute<DefaultExecutionOrder>(order);
}

void DefaultExecutionOrder::Construct(int32_t order)
{
    // The value is stored as given, with no range check; negative orders are valid input.
    m_Order = order;
}

ComponentCommandMenuItem* ComponentCommandMenuItem::New(String* menuItem)
{
    return NewClassAttribute<ComponentCommandMenuItem>(menuItem);
}

ComponentCommandMenuItem* ComponentCommandMenuItem::New(String* menuItem, bool validate)
{
    return NewClassAttribute<ComponentCommandMenuItem>(menuItem, validate);
}

ComponentCommandMenuItem* ComponentCommandMenuItem::New(String* menuItem, bool validate, int32_t priority)
{
    return NewClassAttribute<ComponentCommandMenuItem>(menuItem, validate, priority);
}

ComponentMenuEntry* ComponentMenuEntry::New(String* menuPath)
{
    return NewClassAttribute<ComponentMenuEntry>(menuPath);
}

ComponentMenuEntry* ComponentMenuEntry::New(String* menuPath, int32_t order)
{
    return NewClassAttribute<ComponentMenuEntry>(menuPath, order);
}

// Forwards with an explicit 0 instead of leaving the order alone, so an object whose order was
// already 35 ends up with 0.
void ComponentMenuEntry::Construct(String* menuPath)
{
    Construct(menuPath, 0);
}

void ComponentMenuEntry::Construct(String* menuPath, int32_t order)
{
    m_MenuPath = menuPath;
    m_Order = order;
}

// The default priority is 1000000, while the field itself starts at 0; an object whose constructor
// never ran can be told by that.
void ComponentCommandMenuItem::Construct(String* menuItem)
{
    Construct(menuItem, false, kDefaultPriority);
}

// Only the priority is filled in here; validate is the caller's.
void ComponentCommandMenuItem::Construct(String* menuItem, bool validate)
{
    Construct(menuItem, validate, kDefaultPriority);
}

void ComponentCommandMenuItem::Construct(String* menuItem, bool validate, int32_t priority)
{
    // The parameters hide the fields of the same name, so this-> is required: without it each line
    // would assign a parameter to itself.
    this->menuItem = menuItem;
    this->validate = validate;
    this->priority = priority;
}

InspectorHeading* InspectorHeading::New(String* heading)
{
    return NewClassAttribute<InspectorHeading>(heading);
}

void InspectorHeading::Construct(String* heading)
{
    // Needs this-> for the same reason: the parameter hides the field.
    this->heading = heading;
}

InspectorNote* InspectorNote::New(String* note)
{
    return NewClassAttribute<InspectorNote>(note);
}

void InspectorNote::Construct(String* note)
{
    this->note = note;
}

// The 1 comes from here alone; the field's initial value is 0.
void InspectorIntegerMarker::Construct()
{
    value = 1;
}

SCRIPTRT_CLASS(DisallowMultipleInclusion, "VantoEngine.dll", "VantoEngine", "DisallowMultipleInclusion",
               scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(RequiredComponents, "VantoEngine.dll", "VantoEngine", "RequiredComponents", scriptrt::Attribute)
{
    using Self = RequiredComponents;
    c.Sealed();
    // Registered as private for the runtime although the C++ members are public, so native code
    // can read the slots directly.
    c.AddField("m_Type0", &Self::m_Type0, scriptrt::kFieldPrivate);
    c.AddField("m_Type1", &Self::m_Type1, scriptrt::kFieldPrivate);
    c.AddField("m_Type2", &Self::m_Type2, scriptrt::kFieldPrivate);
    // Construct is overloaded, so each cast names the exact signature to register. All three share
    // the name ".ctor" and differ in their parameter count, which is how a lookup tells them
    // apart.
    c.AddMethod<static_cast<void (Self::*)(ManagedObject*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(ManagedObject*, ManagedObject*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(ManagedObject*, ManagedObject*, ManagedObject*)>(&Self::Construct)>(".ctor");
}

SCRIPTRT_CLASS(EditorScript, "VantoEngine.dll", "VantoEngine", "EditorScript", scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(DefaultExecutionOrder, "VantoEngine.dll", "VantoEngine", "DefaultExecutionOrder", scriptrt::Attribute)
{
    using Self = DefaultExecutionOrder;
    // A single Construct needs no cast. The order is not registered as a field, so the runtime can
    // read it only through get_order.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_order>("get_order");
}

SCRIPTRT_CLASS(ComponentMenuEntry, "VantoEngine.dll", "VantoEngine", "ComponentMenuEntry", scriptrt::Attribute)
{
    using Self = ComponentMenuEntry;
    c.Sealed();
    c.AddField("m_MenuPath", &Self::m_MenuPath, scriptrt::kFieldPrivate);
    c.AddField("m_Order", &Self::m_Order, scriptrt::kFieldPrivate);
    // The path-only form must be registered in its own right: a managed declaration with one
    // argument looks for a constructor with one parameter.
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, int32_t)>(&Self::Construct)>(".ctor");
}

SCRIPTRT_CLASS(ComponentCommandMenuItem, "VantoEngine.dll", "VantoEngine", "ComponentCommandMenuItem",
               scriptrt::Attribute)
{
    using Self = ComponentCommandMenuItem;
    c.Sealed();
    // Without the private flag, unlike the fields of ComponentMenuEntry above. The registered
    // names are spelled like the C++ members and must stay so for lookups by name.
    c.AddField("menuItem", &Self::menuItem);
    c.AddField("validate", &Self::validate);
    c.AddField("priority", &Self::priority);
    c.AddMethod<static_cast<void (Self::*)(String*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, bool)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, bool, int32_t)>(&Self::Construct)>(".ctor");
}

// The body is empty because the class has no members to offer; registering it is what makes it
// findable by name.
SCRIPTRT_CLASS(AssemblyIsEditorAssembly, "VantoEngine.dll", "VantoEngine", "AssemblyIsEditorAssembly",
               scriptrt::Attribute)
{
}

SCRIPTRT_CLASS(ImageEffectOpaque, "VantoEngine.dll", "VantoEngine", "ImageEffectOpaque", scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(ImageEffectTransformsToLDR, "VantoEngine.dll", "VantoEngine", "ImageEffectTransformsToLDR",
               scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(HideInInspector, "VantoEngine.dll", "VantoEngine", "HideInInspector", scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(InspectorHeading, "VantoEngine.dll", "VantoEngine", "InspectorHeading", scriptrt::Attribute)
{
    c.AddField("heading", &InspectorHeading::heading);
    c.AddMethod<&InspectorHeading::Construct>(".ctor");
}

SCRIPTRT_CLASS(InspectorNote, "VantoEngine.dll", "VantoEngine", "InspectorNote", scriptrt::Attribute)
{
    c.AddField("note", &InspectorNote::note);
    c.AddMethod<&InspectorNote::Construct>(".ctor");
}

SCRIPTRT_CLASS(InspectorIntegerMarker, "VantoEngine.dll", "VantoEngine", "InspectorIntegerMarker", scriptrt::Attribute)
{
    c.AddField("value", &InspectorIntegerMarker::value);
    // This registration is what lets ObjectInit set the value to 1 on an object that the runtime
    // created.
    c.AddMethod<&InspectorIntegerMarker::Construct>(".ctor");
}
} // namespace VantoEngine
