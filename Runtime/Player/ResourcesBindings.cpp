#include "Runtime/Player/ResourcesBindings.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Player/BuiltinResourceManager.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// The engine class a managed class stands for, or null.
const TypeRecord* NativeTypeOfScriptingClass(ScriptingClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    const TypeRegistry& registry = GetTypeRegistry();
    for (uint32_t index = 0;; ++index)
    {
        const TypeRecord* type = registry.GetTypeByRuntimeTypeIndex(index);
        if (type == nullptr)
            return nullptr;
        if (GetScriptingClassForNativeType(*type) == klass)
            return type;
    }
}

ScriptingObject* Resources_GetBuiltinResource(ScriptingObject* systemType, ICallString path)
{
    BuiltinResourceManager* manager = GetBuiltinResourceManager();
    if (manager == nullptr)
    {
        if (path.Length() == 0)
            RaiseArgumentException("Invalid path");
        return nullptr;
    }
    return GetBuiltinResourceForScripting(*manager, systemType, path);
}

const InternalCallEntry kResourcesCalls[] = {
    {"GetBuiltinResource", reinterpret_cast<const void*>(&Resources_GetBuiltinResource)},
};
const InternalCallRegistrar s_ResourcesCalls("VantoEngine.Resources", kResourcesCalls);
} // namespace

ScriptingObject* GetBuiltinResourceForScripting(BuiltinResourceManager& manager, ScriptingObject* systemType,
                                                ICallString path)
{
    if (path.Length() == 0)
        RaiseArgumentException("Invalid path");
    ScriptingClass* requested = scriptrt::ClassFromSystemType(systemType);
    const EngineString name = path.ToUTF8();
    Object* resource = manager.GetResource(NativeTypeOfScriptingClass(requested), name.c_str());
    ScriptingObject* wrapper = GetOrCreateScriptingWrapper(resource);
    if (wrapper == nullptr || requested == nullptr ||
        !scriptrt::ClassIsSubclassOf(ScriptingObjectGetClass(wrapper), requested, false))
        return nullptr;
    return wrapper;
}
