/*
 * Creates the attributes that carry data and registers every attribute class with the script
 * runtime under its managed name. The New functions share one path: allocate the object, then run
 * Construct, the same method that is registered as the constructor for scripts. Attributes without
 * data are registered with no members, since their presence alone is the information. The
 * enumeration table at the end also supplies the names that InferenceRuleAttribute stores as text.
 */
#include "ScriptingAPI/Core/SerializationAttributes.h"

#include <string>

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace VantoEngine
{
namespace
{
// Allocates without constructing, so the caller has to run Construct next. It never returns null:
// a failed allocation raises, and the New functions can use the result unchecked.
template <class T> T* SerializationAttributeNew()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an attribute.");
    return made;
}
} // namespace

FormerlySerializedAsAttribute* FormerlySerializedAsAttribute::New(scriptrt::String* oldName)
{
    auto* made = SerializationAttributeNew<FormerlySerializedAsAttribute>();
    made->Construct(oldName);
    return made;
}

FloatRangeAttribute* FloatRangeAttribute::New(float min, float max)
{
    auto* made = SerializationAttributeNew<FloatRangeAttribute>();
    made->Construct(min, max);
    return made;
}

InferenceRuleAttribute* InferenceRuleAttribute::New(scriptrt::String* rule)
{
    auto* made = SerializationAttributeNew<InferenceRuleAttribute>();
    made->Construct(rule);
    return made;
}

// Turns the rule into text, so that both Construct overloads leave the same kind of state:
// TextureToCubemap, value 1, is stored as the string "TextureToCubemap", just as if that string
// had been passed.
void InferenceRuleAttribute::Construct(InferenceRule rule)
{
    // The runtime's enumeration-to-text: the member's name.
    std::u16string text;
    // Boxing gives the formatter the enumeration's class along with the number; without it, 1
    // could not be turned into a name.
    scriptrt::AppendFormattedValue(text, scriptrt::ValueBox(scriptrt::ClassFor<InferenceRule>(), &rule), {});
    m_Rule = scriptrt::StringNewUTF16(text.data(), text.size());
}

SCRIPTRT_CLASS(SerializeField, "VantoEngine.dll", "VantoEngine", "SerializeField", scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(SerializePrivateVariables, "VantoEngine.dll", "VantoEngine", "SerializePrivateVariables",
               scriptrt::Attribute)
{
    c.Sealed();
}

// Registered in the VantoEngine.Serialization namespace, unlike its neighbours; a lookup by name
// has to use it.
SCRIPTRT_CLASS(FormerlySerializedAsAttribute, "VantoEngine.dll", "VantoEngine.Serialization",
               "FormerlySerializedAsAttribute", scriptrt::Attribute)
{
    c.Sealed();
    c.AddField("m_oldName", &FormerlySerializedAsAttribute::m_oldName, scriptrt::kFieldPrivate);
    c.AddMethod<&FormerlySerializedAsAttribute::Construct>(".ctor");
    c.AddMethod<&FormerlySerializedAsAttribute::get_oldName>("get_oldName");
}

SCRIPTRT_CLASS(PreferBinarySerialization, "VantoEngine.dll", "VantoEngine", "PreferBinarySerialization",
               scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(SharedBetweenAnimatorsAttribute, "VantoEngine.dll", "VantoEngine", "SharedBetweenAnimatorsAttribute",
               scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(RPC, "VantoEngine.dll", "VantoEngine", "RPC", scriptrt::Attribute)
{
    c.Sealed();
}

SCRIPTRT_CLASS(RunOnLoadAttribute, "VantoEngine.dll", "VantoEngine", "RunOnLoadAttribute", scriptrt::Attribute)
{
    c.Sealed();
    c.AddField("m_LoadType", &RunOnLoadAttribute::m_LoadType, scriptrt::kFieldPrivate);
    c.AddMethod<&RunOnLoadAttribute::get_loadType>("get_loadType");
    c.AddMethod<&RunOnLoadAttribute::set_loadType>("set_loadType");
}

SCRIPTRT_CLASS(NativeCallbackAttribute, "VantoEngine.dll", "VantoEngine", "NativeCallbackAttribute",
               scriptrt::Attribute)
{
    c.Sealed();
    // Construct takes a plain ManagedObject in C++, so the parameter is declared as System.Type
    // here for the managed signature to be right.
    c.AddMethod<&NativeCallbackAttribute::Construct>(".ctor").parameters[0] =
        &scriptrt::CoreClass("System", "Type")->byValue;
}

SCRIPTRT_CLASS(FloatRangeAttribute, "VantoEngine.dll", "VantoEngine", "FloatRangeAttribute", scriptrt::Attribute)
{
    c.Sealed();
    // Unlike the other fields registered here, the two bounds are not marked private.
    c.AddField("min", &FloatRangeAttribute::min);
    c.AddField("max", &FloatRangeAttribute::max);
    c.AddMethod<&FloatRangeAttribute::Construct>(".ctor");
}

SCRIPTRT_CLASS(InferenceRuleAttribute, "VantoEngine.dll", "VantoEngine", "InferenceRuleAttribute", scriptrt::Attribute)
{
    c.Sealed();
    c.AddField("m_Rule", &InferenceRuleAttribute::m_Rule, scriptrt::kFieldPrivate);
    // Both overloads are registered as constructors and differ only in their parameter type. The
    // casts are needed because the bare name Construct would be ambiguous.
    c.AddMethod<static_cast<void (InferenceRuleAttribute::*)(InferenceRule)>(&InferenceRuleAttribute::Construct)>(
        ".ctor");
    c.AddMethod<static_cast<void (InferenceRuleAttribute::*)(scriptrt::String*)>(&InferenceRuleAttribute::Construct)>(
        ".ctor");
    // Marked virtual so that a ToString call made through a base class can be dispatched to the
    // stored rule name.
    c.AddMethod<&InferenceRuleAttribute::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::InferenceRule, InferenceRule, "VantoEngine.dll", "VantoEngine", "InferenceRule")
{
    // These names and numbers repeat the C++ enumeration by hand, so a new rule has to be added in
    // both places.
    c.EnumValue("None", 0);
    c.EnumValue("TextureToCubemap", 1);
    c.EnumValue("TextureToMaterial", 2);
}
