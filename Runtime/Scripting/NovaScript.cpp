/*
 * Ties a script asset to the managed class it names. The assembly, namespace and class name come
 * from serialized data or from Init; LookUpClass turns them into a class, and SetClass swaps in
 * that class's shared method cache, on which GetClass and GetScriptType depend. Loading looks the
 * class up once the names are read, creation from code does so in AwakeFromLoad, and destruction
 * gives the cache reference back. The free functions at the end build the name forms used for
 * lookup and for cache keys.
 */
#include "Runtime/Scripting/NovaScript.h"

#include <type_traits>

#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NovaScriptCache.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kNovaScriptVersion = 4;
constexpr uint32_t kScriptFieldMetaFlags = 16;
constexpr uint32_t kEditorFlagMetaFlags = 1;
constexpr int32_t kNoLookUpAwakeBit = 2;

// Data of version 1 and older named the assembly by an identifier.
void ConvertAssemblyIdentifier(EngineString& assemblyName, EngineString& nameSpace)
{
    // The two engine identifiers also set the namespace. Any other leaves nameSpace alone, so
    // "CSharp" becomes "Assembly - CSharp.dll" with the namespace as it was read.
    if (assemblyName == "Vanto Engine Special")
    {
        assemblyName = "VantoEngine.dll";
        nameSpace = "VantoEngine";
    }
    else if (assemblyName == "Vanto Editor Special")
    {
        assemblyName = "VantoEditor.dll";
        nameSpace = "VantoEditor";
    }
    else
        assemblyName = "Assembly - " + assemblyName + ".dll";
}

const ScriptingClass* OutermostClass(const ScriptingClass* klass)
{
    while (const ScriptingClass* outer = ScriptingClassGetDeclaringType(klass))
        klass = outer;
    return klass;
}
} // namespace

NovaScript::NovaScript(MemLabelIdentifier label) : TextAsset(label) {}

const TypeRecord* NovaScript::GetType() const
{
    return &TypeOf::NovaScript;
}

void NovaScript::CleanupBeforeDestroy()
{
    ReleaseCache();
    TextAsset::CleanupBeforeDestroy();
}

void NovaScript::AwakeFromLoad(int32_t awakeMode)
{
    TextAsset::AwakeFromLoad(awakeMode);
    if ((awakeMode & kNoLookUpAwakeBit) == 0)
        LookUpClass();
}

void NovaScript::AfterDataRead()
{
    TextAsset::AfterDataRead();
    LookUpClass();
}

void NovaScript::Init(const EngineString& scriptText, const char* className, const char* nameSpace,
                      const char* assemblyName, bool isEditorScript)
{
    SetScript(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = Hash128();
    // Without a manager the script still gets its names but is entered in no list. No class is
    // looked up here; that is left to AwakeFromLoad or a direct LookUpClass.
    if (NovaManager* manager = GetNovaManagerPtr())
        AddScriptToManager(manager->GetScripts(), *this);
}

void NovaScript::LookUpClass()
{
    // A nested class is named "Outer/Inner"; the namespace belongs to the outermost class.
    SetClass(FindScriptingClass(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void NovaScript::SetClass(ScriptingClass* klass)
{
    // The old reference has to be given back before the pointer is overwritten, or it could no
    // longer be released. A non-zero m_ExecutionOrder also replaces the order in a cache shared
    // with other scripts.
    ReleaseCache();
    m_ScriptCache = AcquireNovaScriptCache(klass, this, m_ExecutionOrder);
}

void NovaScript::ReleaseCache()
{
    if (m_ScriptCache == nullptr)
        return;
    NovaScriptCache* cache = m_ScriptCache;
    // Cleared before the release, which may free the cache, so the member does not point at freed
    // memory; a second call then returns early.
    m_ScriptCache = nullptr;
    NovaScriptCache::Release(cache);
}

ScriptingClass* NovaScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t NovaScript::GetScriptType() const
{
    // A failed lookup still attaches a cache, whose null class gives kScriptTypeClassIsMissing;
    // without a cache the class was not looked up yet or the cache was released. GetClass returns
    // null in both cases.
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

template <class TransferFunction> void NovaScript::Transfer(TransferFunction& transfer)
{
    // The text and path of the text asset are not stored for scripts.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kNovaScriptVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptFieldMetaFlags);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kScriptFieldMetaFlags);
    transfer.TransferString(m_ClassName, "m_ClassName", kScriptFieldMetaFlags);
    transfer.Align();
    transfer.TransferString(m_Namespace, "m_Namespace", kScriptFieldMetaFlags);
    transfer.Align();
    transfer.TransferString(m_AssemblyName, "m_AssemblyName", kScriptFieldMetaFlags);
    transfer.Align();
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kEditorFlagMetaFlags);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.IsVersionAtMost(1))
        {
            EngineString identifier;
            transfer.TransferString(identifier, "m_AssemblyIdentifier");
            // Without this test an absent field would leave identifier empty, and the conversion
            // would overwrite the name read above with "Assembly - .dll".
            if (DidReadLastField(transfer))
            {
                m_AssemblyName = identifier;
                ConvertAssemblyIdentifier(m_AssemblyName, m_Namespace);
            }
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(NovaScript);

VANTO_REGISTER_CLASS(NovaScript, NovaScript);

NovaScript* CreateNovaScriptForClass(ScriptingClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    auto* script =
        static_cast<NovaScript*>(Object::Produce(&TypeOf::NovaScript, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    const ScriptingClass* outermost = OutermostClass(klass);
    script->Init(EngineString(), GetScriptingClassNestedName(klass).c_str(), ScriptingClassGetNamespace(outermost),
                 ScriptingImageGetName(ScriptingClassGetImage(klass)), false);
    // Init only stores the names; the lookup happens in AwakeFromLoad, so it has to run after
    // Init.
    script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return script;
}

EngineString GetScriptFullClassName(const NovaScript& script)
{
    if (script.GetNameSpace().empty())
        return script.GetScriptClassName();
    return script.GetNameSpace() + "." + script.GetScriptClassName();
}

EngineString GetScriptingClassNestedName(const ScriptingClass* klass)
{
    // Built from the inside out: for C declared in B declared in A the name grows from "C" to
    // "B/C" to "A/B/C".
    EngineString name(ScriptingClassGetName(klass));
    for (const ScriptingClass* outer = ScriptingClassGetDeclaringType(klass); outer != nullptr;
         outer = ScriptingClassGetDeclaringType(outer))
        name = EngineString(ScriptingClassGetName(outer)) + "/" + name;
    return name;
}

EngineString GetScriptClassIdentifier(const ScriptingClass* klass)
{
    return Format("%s:%s:%s", ScriptingImageGetName(ScriptingClassGetImage(klass)),
                  ScriptingClassGetNamespace(OutermostClass(klass)), GetScriptingClassNestedName(klass).c_str());
}
