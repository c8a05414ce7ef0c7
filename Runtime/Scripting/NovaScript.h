#pragma once

// The script asset of one managed class: it names the class by assembly, namespace and (possibly
// nested, "Outer/Inner") class name, carries the class's execution order and, once the class has been
// looked up, holds a reference to the class's method cache.

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/TextAsset.h"

struct NovaScriptCache;

class NovaScript final : public TextAsset
{
public:
    explicit NovaScript(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;
    // Releases the method cache.
    void CleanupBeforeDestroy() override;
    // Looks the class up again unless the mode carries bit 2 (a load, which looked it up right after
    // reading the data).
    void AwakeFromLoad(int32_t awakeMode) override;
    void AfterDataRead() override;
    // Script assets keep no references that the unused-asset collection has to follow.
    bool IgnoresReferencesInUnusedAssetCollection() const override { return true; }
    const EngineString& GetScriptClassName() const override { return m_ClassName; }

    // Stores the text and the names, zeroes the properties hash and enters the script into the
    // scripting manager's list.
    void Init(const EngineString& scriptText, const char* className, const char* nameSpace, const char* assemblyName,
              bool isEditorScript);
    // Finds the class by assembly, namespace and class name and attaches its cache (a null class too).
    void LookUpClass();
    // Swaps the method cache for that of `klass`.
    void SetClass(ScriptingClass* klass);
    void ReleaseCache();

    ScriptingClass* GetClass() const; // null without a cache
    int32_t GetScriptType() const;    // -1 without a cache
    NovaScriptCache* GetScriptCache() const { return m_ScriptCache; }

    const EngineString& GetNameSpace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    VANTO_DECLARE_TRANSFERS;

private:
    int32_t m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript = false;
    NovaScriptCache* m_ScriptCache = nullptr;
};

// A script asset made at run time for a managed class that has none; its class is looked up at once.
NovaScript* CreateNovaScriptForClass(ScriptingClass* klass);
// "Namespace.ClassName", or the class name alone without a namespace.
EngineString GetScriptFullClassName(const NovaScript& script);
// "Assembly.dll:Namespace:Outer/Inner": the key that names a method cache.
EngineString GetScriptClassIdentifier(const ScriptingClass* klass);
// "Outer/Inner" for nested classes, the class name otherwise.
EngineString GetScriptingClassNestedName(const ScriptingClass* klass);
