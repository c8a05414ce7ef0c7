/*
 * Registers one-parameter generic definitions for the UI library and makes constructed classes
 * from them. The argument given when a class is constructed is what an instance later reports as
 * its element class.
 */
#include "UILibrary/Core/UIGenerics.h"

#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
scriptrt::Class* MakeUIGenericDefinition(const char* name, uint32_t size, scriptrt::ConstructFunction construct,
                                         void (*body)(scriptrt::ClassBuilder& c, scriptrt::Class* parameter))
{
    // The suffix is the runtime's mark for one type parameter: "IndexedSet" is registered as
    // "IndexedSet`1", and lookups have to use that full name.
    const std::string genericName = std::string(name) + "`1";
    scriptrt::Class* definition = scriptrt::RegisterClass(
        {kUIAssembly, kUINamespace, genericName.c_str(), scriptrt::ClassFor<scriptrt::ManagedObject*>(),
         scriptrt::ClassKind::GenericDefinition, size, construct, true, nullptr},
        nullptr);
    definition->genericParameterCount = 1;
    scriptrt::ClassBuilder c(definition);
    body(c, scriptrt::MakeGenericParameter(definition, "T", 0));
    return definition;
}

scriptrt::Class* MakeUIGenericClass(scriptrt::Class* definition, scriptrt::Class* argument,
                                    scriptrt::ConstructFunction construct)
{
    scriptrt::Class* klass = scriptrt::MakeGenericClass(definition, {argument});
    // A null class becomes a managed ArgumentException here, so BindConstruct is not reached with
    // one.
    if (klass == nullptr)
        scriptrt::RaiseCoreException("ArgumentException", "%s takes one type argument.", definition->name.c_str());
    return scriptrt::BindConstruct(klass, construct);
}

scriptrt::Class* UIGenericArgument(const scriptrt::ManagedObject* object)
{
    // The object must belong to a constructed class; the first argument is read without a check.
    return object->GetClass()->genericArguments[0];
}
} // namespace VantoEngine::UI
