#pragma once

// Whether a managed class can stand behind a script at all, the texts that say why not, and the
// scripting manager's list of script assets (instance IDs, sorted, without duplicates).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Serialize/StoredForms.h"

enum ScriptType : int32_t
{
    kScriptTypeClassIsMissing = -7, // no class at all (null)
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassNotFound = -3,
    kScriptTypeNotInherited = -2, // derived neither from NovaBehaviour nor from ScriptableObject
    kScriptTypeNotInitialized = -1,
    kScriptTypeNovaBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
};

class NovaScript;

// A live script asset, or null for an identifier that no longer resolves to one (never loads).
NovaScript* ResolveScript(int32_t instanceID);
// How stored data refers to a script asset: "PPtr<NovaScript>".
inline constexpr char kNovaScriptClassName[] = "NovaScript";
using NovaScriptReference = ClassNamed<kNovaScriptClassName>;

// 0, 1 and 2.
bool IsValidScriptType(int32_t type);
// Empty for valid and unknown types; an empty class name reads "Unknown".
EngineString GetScriptTypeErrorMessage(int32_t type, const char* className);

using ScriptList = std::vector<int32_t, stl_allocator<int32_t, kMemScriptManager>>;

// The first script of the list, in order, whose class name is `name`; entries that no longer resolve
// are skipped. Null when none matches.
NovaScript* FindScriptByClassName(const ScriptList& scripts, const char* name);
// The first script whose managed class is `klass`.
NovaScript* FindScriptWithClass(const ScriptList& scripts, const ScriptingClass* klass);
// Inserts at its sorted place; nothing when present.
void AddScriptToManager(ScriptList& scripts, const NovaScript& script);
