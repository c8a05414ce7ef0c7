#include "Runtime/Scripting/ScriptTypes.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Serialize/PPtr.h"

NovaScript* ResolveScript(int32_t instanceID)
{
    Object* object = ResolvePPtr(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::NovaScript) ? static_cast<NovaScript*>(object) : nullptr;
}

bool IsValidScriptType(int32_t type)
{
    return type >= 0 && type <= 2;
}

EngineString GetScriptTypeErrorMessage(int32_t type, const char* className)
{
    if (className == nullptr || className[0] == '\0')
        className = "Unknown";
    switch (type)
    {
    case kScriptTypeClassIsMissing:
        return EngineString("The referenced script on this Behaviour is missing!");
    case kScriptTypeClassIsGeneric:
        return Format("The class named '%s' is generic. Generic NovaBehaviours are not supported!", className);
    case kScriptTypeClassIsInterface:
        return Format("The class named '%s' is an interface. The script can't be an interface!", className);
    case kScriptTypeClassIsAbstract:
        return Format("The class named '%s' is abstract. The script class can't be abstract!", className);
    case kScriptTypeClassNotFound:
        return Format("The class named '%s' does not exist!", className);
    case kScriptTypeNotInherited:
        return Format("The class named '%s' is not derived from NovaBehaviour or ScriptableObject!", className);
    case kScriptTypeNotInitialized:
        return Format("The class named '%s' is not yet initialized!", className);
    default:
        return EngineString();
    }
}

NovaScript* FindScriptByClassName(const ScriptList& scripts, const char* name)
{
    const size_t length = std::strlen(name);
    for (const int32_t instanceID : scripts)
    {
        NovaScript* script = ResolveScript(instanceID);
        if (script == nullptr)
            continue;
        const EngineString& className = script->GetScriptClassName();
        if (className.size() == length && std::memcmp(className.data(), name, length) == 0)
            return script;
    }
    return nullptr;
}

NovaScript* FindScriptWithClass(const ScriptList& scripts, const ScriptingClass* klass)
{
    for (const int32_t instanceID : scripts)
    {
        NovaScript* script = ResolveScript(instanceID);
        if (script != nullptr && script->GetClass() == klass)
            return script;
    }
    return nullptr;
}

void AddScriptToManager(ScriptList& scripts, const NovaScript& script)
{
    const int32_t instanceID = script.GetInstanceID();
    const auto position = std::lower_bound(scripts.begin(), scripts.end(), instanceID);
    if (position != scripts.end() && *position == instanceID)
        return;
    scripts.insert(position, instanceID);
}
