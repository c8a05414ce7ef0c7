/*
 * Answers questions about a script class by reading the attributes on it and its bases. Most
 * queries walk the chain from the given class up to NovaBehaviour, while the execution order goes
 * through FindAttributeOfType, which makes a single lookup. Nothing is cached, so each call reads
 * the attributes again.
 */
#include "ScriptingAPI/Core/AttributeHelperEngine.h"

#include <vector>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::Array;
using scriptrt::Class;
using scriptrt::ManagedObject;

// The classes from `type` up to, not including, NovaBehaviour; empty for a null type.
std::vector<Class*> BehaviourClassChain(ManagedObject* type)
{
    std::vector<Class*> chain;
    const Class* behaviourBase = NovaBehaviour::StaticClass();
    // For C deriving from B deriving from NovaBehaviour this gives {C, B}. A class that does not
    // derive from NovaBehaviour is followed up to its root.
    for (Class* current = scriptrt::ClassFromSystemType(type); current != nullptr && current != behaviourBase;
         current = current->parent)
        chain.push_back(current);
    return chain;
}

Array* NewTypeArray(const std::vector<ManagedObject*>& types)
{
    Array* array = scriptrt::ArrayNew(scriptrt::CoreClass("System", "Type"), types.size());
    for (size_t i = 0; i < types.size(); ++i)
        array->At<ManagedObject*>(i) = types[i];
    return array;
}
} // namespace

ManagedObject* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(ManagedObject* type)
{
    const std::vector<Class*> chain = BehaviourClassChain(type);
    // When both B and its subclass C carry the attribute, B is returned, the topmost class that
    // disallows a second copy.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) // nearest NovaBehaviour first
        if (scriptrt::ClassHasAttribute(*it, DisallowMultipleInclusion::StaticClass()))
            return SystemTypeOf(*it);
    return nullptr;
}

Array* AttributeHelperEngine::GetRequiredComponents(ManagedObject* klass)
{
    const Class* behaviourBase = NovaBehaviour::StaticClass();
    // Kept apart from types.empty(): attributes that name only null types yield an empty array,
    // while no attribute at all yields null.
    bool listed = false;
    std::vector<ManagedObject*> types; // System.Type objects are never collected
    for (Class* current : BehaviourClassChain(klass))
    {
        // Looks at one class at a time, as the loop itself visits the bases.
        Array* attributes = scriptrt::ClassGetCustomAttributes(current, RequiredComponents::StaticClass(), false);
        for (size_t i = 0; i < attributes->Length(); ++i)
        {
            auto* required = static_cast<RequiredComponents*>(attributes->At<ManagedObject*>(i));
            // Shortcut for a single attribute on a class directly below NovaBehaviour with nothing
            // listed before it: the array always has three entries, nulls included, such as {X,
            // null, null}. In the general path below nulls are dropped and duplicates stay, so C
            // requiring Y over B requiring X gives {Y, X}.
            if (!listed && attributes->Length() == 1 && current->parent == behaviourBase)
                return NewTypeArray({required->m_Type0, required->m_Type1, required->m_Type2});
            listed = true;
            for (ManagedObject* type : {required->m_Type0, required->m_Type1, required->m_Type2})
                if (type != nullptr)
                    types.push_back(type);
        }
    }
    return listed ? NewTypeArray(types) : nullptr;
}

bool AttributeHelperEngine::CheckIsEditorScript(ManagedObject* klass)
{
    // A mark on any class in the chain counts, so a script inherits it from its base.
    for (const Class* current : BehaviourClassChain(klass))
        if (scriptrt::ClassHasAttribute(current, EditorScript::StaticClass()))
            return true;
    return false;
}

int32_t AttributeHelperEngine::GetDefaultExecutionOrderFor(ManagedObject* klass)
{
    DefaultExecutionOrder* order = FindAttributeOfType<DefaultExecutionOrder>(klass);
    // A script without the attribute gets order 0, the same as one that asks for 0.
    return order != nullptr ? order->get_order() : 0;
}

ManagedObject* AttributeHelperEngine::FindAttributeOfType(ManagedObject* klass, Class* attribute)
{
    Class* scriptClass = scriptrt::ClassFromSystemType(klass);
    if (scriptClass == nullptr)
        return nullptr;
    Array* found = scriptrt::ClassGetCustomAttributes(scriptClass, attribute, true);
    // With several matches the first one is used.
    return found == nullptr || found->Length() == 0 ? nullptr : found->At<ManagedObject*>(0);
}

SCRIPTRT_CLASS(AttributeHelperEngine, "VantoEngine.dll", "VantoEngine", "AttributeHelperEngine",
               scriptrt::ManagedObject)
{
    using Self = AttributeHelperEngine;
    c.Sealed();
    c.AddMethod<&Self::GetParentTypeDisallowingMultipleInclusion>("GetParentTypeDisallowingMultipleInclusion");
    c.AddMethod<&Self::GetRequiredComponents>("GetRequiredComponents");
    c.AddMethod<&Self::CheckIsEditorScript>("CheckIsEditorScript");
    c.AddMethod<&Self::GetDefaultExecutionOrderFor>("GetDefaultExecutionOrderFor");
}
} // namespace VantoEngine
