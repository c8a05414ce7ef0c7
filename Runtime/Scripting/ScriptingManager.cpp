/*
 * Opens the game's managed assemblies, links native types to managed classes in both directions,
 * and starts and stops the script runtime. The runtime has to be up before a NovaManager loads,
 * because AwakeFromLoad opens assemblies in it. AwakeFromLoad publishes the opened images first,
 * since the class lookups that follow start from the engine image among them. Free functions reach
 * the manager through its slot in the manager table, which the constructor fills.
 */
#include "Runtime/Scripting/ScriptingManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/NovaScriptCache.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethodCache.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/Serialization/ManagedFieldRules.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Shims/ScriptRuntime/DelegateAsync.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kNovaManagerVersion = 2;
constexpr const char* kRootDomainName = "Vanto Root Domain";
// Where the managed class of an engine class may live in the engine assembly, in search order.
constexpr const char* kEngineClassNamespaces[] = {
    "VantoEngine",    "VantoEngine.Audio",     "VantoEngine.Experimental.Director",
    "VantoEngine.AI", "VantoEngine.Profiling", "VantoEngine.VR"};

using StoredScripts = std::vector<PPtr<NovaScriptReference>, stl_allocator<PPtr<NovaScriptReference>, kMemTempAlloc>>;

// The first namespace that has the name wins, so the order of the list matters. A class "Light"
// that exists only in VantoEngine.AI is found on the fourth try.
ScriptingClass* FindEngineClassByName(const ScriptingImage* engine, const char* name)
{
    for (const char* nameSpace : kEngineClassNamespaces)
    {
        if (ScriptingClass* klass = ScriptingClassFromName(engine, nameSpace, name))
            return klass;
    }
    return nullptr;
}

// The runtime's own errors (a game assembly that does not load) go to the engine's log.
void ReportScriptRuntimeError(const char* message)
{
    ErrorString(message);
}

// Compares the class alone, so a search key may leave its type null. std::less gives unrelated
// pointers a total order, which the plain operator does not promise. Sorting and searching
// m_NativeTypes must both use this function.
template <class Pair> bool NativePairLess(const Pair& a, const Pair& b)
{
    return std::less<const ScriptingClass*>()(a.klass, b.klass);
}
} // namespace

// ---- ScriptingManager -------------------------------------------------------------------------------------

namespace
{
// The script asset a message about a managed class's serialised fields is attached to.
int32_t ScriptInstanceIDForClass(ScriptingClass* klass)
{
    // Goes through the manager table because the hook is a plain function without a manager
    // argument. Without a manager, or without a script for the class, the result is 0.
    const ScriptingManager* manager = GetNovaManagerPtr();
    const NovaScript* script = manager != nullptr ? FindScriptWithClass(manager->GetScripts(), klass) : nullptr;
    return script != nullptr ? script->GetInstanceID() : 0;
}
} // namespace

ScriptingManager::ScriptingManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    SetScriptInstanceIDForClassFunction(&ScriptInstanceIDForClass);
}

ScriptingManager::~ScriptingManager()
{
    // The hook goes first, so that no message asks for a script while the manager is being taken
    // apart.
    SetScriptInstanceIDForClassFunction(nullptr);
    // The map's references go; caches that behaviours or scripts still hold stay alive with them.
    CacheMap caches;
    // The map is emptied before the references are released, so a lookup made during a release
    // finds no entry and the loop walks a list nobody else can change.
    caches.swap(m_ScriptCaches);
    for (const auto& entry : caches)
        NovaScriptCache::ReleaseMapReference(entry.second);
}

ScriptingClass* ScriptingManager::GetManagedClassForNativeType(const TypeRecord& type) const
{
    return GetScriptingClassForNativeType(type);
}

const TypeRecord* ScriptingManager::GetNativeTypeForManagedClass(const ScriptingClass* klass) const
{
    if (klass == nullptr)
        return nullptr;
    // The type stays null because the order ignores it.
    const NativeTypePair key{klass, nullptr};
    const NativeTypePair* found =
        std::lower_bound(m_NativeTypes.begin(), m_NativeTypes.end(), key, &NativePairLess<NativeTypePair>);
    // lower_bound gives the first entry that is not less than the key, which may belong to another
    // class, so the class is compared again.
    return found != m_NativeTypes.end() && found->klass == klass ? found->type : nullptr;
}

ScriptingObject* ScriptingManager::CreateInstance(ScriptingClass* klass) const
{
    return klass != nullptr ? CreateScriptingObject(klass) : nullptr;
}

NovaScriptCache* ScriptingManager::FindScriptCache(const ScriptingClass* klass) const
{
    const auto found = m_ScriptCaches.find(klass);
    return found != m_ScriptCaches.end() ? found->second : nullptr;
}

NovaScriptCache* ScriptingManager::InsertScriptCache(NovaScriptCache* cache)
{
    // emplace leaves an existing entry alone. For a second cache of the same class the result is
    // the first one, and `cache` itself is not registered, so callers have to go on with the
    // returned pointer.
    return m_ScriptCaches.emplace(cache->registrationClass, cache).first->second;
}

void ScriptingManager::ReleaseScriptCache(NovaScriptCache* cache)
{
    // A count above 1 means that someone besides the map still holds the cache, so it stays
    // registered.
    if (cache->GetRefCount() > 1)
        return;
    // The entry is erased first because its key is read from the cache, which may no longer exist
    // after the release.
    m_ScriptCaches.erase(cache->registrationClass);
    NovaScriptCache::Release(cache);
}

// Fills two tables with different rules. From native type to managed class, a type without a class
// of its own borrows that of its nearest base. From managed class to native type, only a class
// found under the type's own name is entered, apart from the message data.
void ScriptingManager::RebuildClassTables()
{
    dynamic_array<const TypeRecord*> types(kMemTempAlloc);
    FindAllDerivedClasses(&TypeOf::Object, types, false);
    // Both directions are cleared before the early return below, so a rebuild without an engine
    // image leaves no links from an earlier load.
    m_NativeTypes.clear();
    for (const TypeRecord* type : types)
        SetScriptingClassForNativeType(*type, nullptr);

    const ScriptingImage* engine = GetEngineScriptingImage();
    const ScriptingClass* engineObject =
        engine != nullptr ? ScriptingClassFromName(engine, kEngineNamespace, "Object") : nullptr;
    // Without the managed root class there is no way to tell engine classes from others that
    // merely share a name.
    if (engine == nullptr || engineObject == nullptr)
        return;

    // A matching name is not enough: the class must also belong to the hierarchy of the managed
    // Object. A "Transform" derived from something else is turned down, and the native type falls
    // back to its base.
    const auto ownClass = [&](const TypeRecord& type) -> ScriptingClass*
    {
        ScriptingClass* klass = FindEngineClassByName(engine, type.className);
        return klass != nullptr && ScriptingClassHasParent(klass, engineObject) ? klass : nullptr;
    };
    for (const TypeRecord* type : types)
    {
        ScriptingClass* klass = ownClass(*type);
        // Entered before the walk up the bases, so a borrowed class never leads back to the
        // derived type.
        if (klass != nullptr)
            m_NativeTypes.push_back(NativeTypePair{klass, type});
        // Runs only when the type has no class of its own, and stops before Object; otherwise each
        // type without a match would end up as the managed Object. MeshRenderer without its own
        // class takes Renderer's, while a type with no match below Object keeps null.
        for (const TypeRecord* base = type->base; klass == nullptr && base != nullptr && base != &TypeOf::Object;
             base = base->base)
            klass = ownClass(*base);
        SetScriptingClassForNativeType(*type, klass);
    }

    // Message data that is not an engine class.
    const std::pair<ScriptingClass*, const TypeRecord*> messageData[] = {
        {ScriptingClassFromName(engine, kEngineNamespace, "Collision"), &TypeOf::Collision},
        {ScriptingClassFromName(engine, kEngineNamespace, "Collision2D"), &TypeOf::Collision2D},
        {scriptrt::ClassFromName(scriptrt::GetCoreLibraryImage(), "System", "Boolean"), &TypeOf::Bool},
        {scriptrt::ClassFromName(scriptrt::GetCoreLibraryImage(), "System", "Int32"), &TypeOf::Int},
        {scriptrt::ClassFromName(scriptrt::GetCoreLibraryImage(), "System", "Single"), &TypeOf::Float},
    };
    // These pairs serve only the way from managed class to native type. A class the engine or core
    // library does not have is left out.
    for (const auto& pair : messageData)
    {
        if (pair.first != nullptr)
            m_NativeTypes.push_back(NativeTypePair{pair.first, pair.second});
    }

    // Equal classes keep their order of insertion, so the unique step below keeps the earliest
    // pair: engine types come before message data.
    std::stable_sort(m_NativeTypes.begin(), m_NativeTypes.end(), &NativePairLess<NativeTypePair>);
    NativeTypePair* last =
        std::unique(m_NativeTypes.begin(), m_NativeTypes.end(),
                    [](const NativeTypePair& a, const NativeTypePair& b) { return a.klass == b.klass; });
    // This only shrinks the array, so no uninitialised element appears.
    m_NativeTypes.resize_uninitialized(static_cast<size_t>(last - m_NativeTypes.begin()));
}

// ---- NovaManager ---------------------------------------------------------------------------------------------

NovaManager::NovaManager(MemLabelIdentifier label) : ScriptingManager(label)
{
    // The newest manager takes the slot, even when another one is still alive.
    SetManagerByIndex(ManagerContext::kNovaManager, this);
}

NovaManager::~NovaManager()
{
    RemoveScriptingStackTraceHook();
}

const TypeRecord* NovaManager::GetType() const
{
    return &TypeOf::NovaManager;
}

void NovaManager::AwakeFromLoad(int32_t awakeMode)
{
    ScriptingManager::AwakeFromLoad(awakeMode);

    // One image slot per name, so an assembly's index equals the position of its name. Empty names
    // and assemblies that do not open keep a null slot instead of moving later ones forward.
    m_AssemblyImages.resize_initialized(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // On a repeated load the slot may still hold an earlier image, which an empty name would
        // otherwise leave in place.
        m_AssemblyImages[i] = nullptr;
        if (m_AssemblyNames[i].empty())
            continue;
        scriptrt::DomainGet();
        m_AssemblyImages[i] = scriptrt::OpenAssembly(m_AssemblyNames[i].c_str());
    }
    // Has to come before the engine image is asked for, and before the after-load callbacks and
    // class tables that depend on the loaded assemblies.
    SetLoadedScriptingImages(m_AssemblyImages.data(), m_AssemblyImages.size());

    const ScriptingImage* engine = GetEngineScriptingImage();
    const ScriptingClass* catcherClass =
        engine != nullptr ? ScriptingClassFromName(engine, kEngineNamespace, "UnhandledExceptionHandler") : nullptr;
    const ScriptingMethod registerCatcher =
        catcherClass != nullptr
            ? ScriptingClassFindMethod(catcherClass, "RegisterUECatcher", kScriptingMethodStaticOnly)
            : ScriptingMethod{};
    // The catcher is optional. An exception it raises is received in the local variable and does
    // not stop the load.
    if (!registerCatcher.IsNull())
    {
        ScriptingInvocation invocation(registerCatcher);
        ScriptingObject* exception = nullptr;
        invocation.Invoke(&exception);
    }

    InvokeScriptingAfterLoadCallbacks();
    FillCoreScriptingClasses(m_CoreClasses, GetEngineScriptingImage());
    RebuildClassTables();
    InstallScriptingStackTraceHook();
}

uint32_t NovaManager::GetAssemblyIndex(const ScriptingImage* image) const
{
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
    {
        if (m_AssemblyImages[i] == image)
            return static_cast<uint32_t>(i);
    }
    return 0xFFFFFFFFu;
}

ScriptingImage* NovaManager::GetAssemblyImage(uint32_t index) const
{
    // The 0xFFFFFFFF that GetAssemblyIndex gives for an absent image is past the end too, so
    // passing it on yields null.
    return index < m_AssemblyImages.size() ? m_AssemblyImages[index] : nullptr;
}

// In memory the scripts are plain instance IDs, but they are stored as a set of object pointers.
// The IDs are therefore copied into a temporary list for the transfer and copied back when the
// transfer may have changed them.
template <class TransferFunction> void NovaManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kNovaManagerVersion);

    StoredScripts scripts;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const int32_t instanceID : m_Scripts)
            scripts.push_back(PPtr<NovaScriptReference>(instanceID));
    }
    StoredSet<StoredScripts> stored{scripts};
    transfer.Transfer(stored, "m_Scripts");
    // A ReferenceRemapper does not read a stream, yet it can replace the pointers, so its results
    // have to be stored back as well.
    constexpr bool kStoresBack =
        kIsReadingTransfer<TransferFunction> || std::is_same_v<TransferFunction, ReferenceRemapper>;
    if constexpr (kStoresBack)
    {
        // When reading data without this field, the present list is kept rather than emptied. A
        // remapper has no such test and always stores back.
        if (kIsReadingTransfer<TransferFunction> ? DidReadLastField(transfer) : true)
        {
            m_Scripts.clear();
            for (const PPtr<NovaScriptReference>& script : scripts)
                m_Scripts.push_back(script.GetInstanceID());
            // Lookups search the list by halving.
            std::sort(m_Scripts.begin(), m_Scripts.end());
            // std::unique drops only equal neighbours, so it relies on the sort: 8, -40, 8 becomes
            // -40, 8, 8 and then -40, 8.
            m_Scripts.erase(std::unique(m_Scripts.begin(), m_Scripts.end()), m_Scripts.end());
        }
    }

    TransferStringList(transfer, m_AssemblyNames, "m_AssemblyNames");
}

VANTO_IMPLEMENT_TRANSFERS(NovaManager);

VANTO_REGISTER_CLASS(NovaManager, NovaManager);

NovaManager* GetNovaManagerPtr()
{
    return static_cast<NovaManager*>(GetManagerByIndexInline(ManagerContext::kNovaManager));
}

NovaManager& GetNovaManager()
{
    NovaManager* manager = GetNovaManagerPtr();
    VANTO_ASSERT(manager != nullptr);
    return *manager;
}

// ---- Runtime start and stop ----------------------------------------------------------------------------------

bool InitializeScriptingRuntime(const char* configDirectory, const char* dataDirectory, int argumentCount,
                                const char* const* arguments)
{
    // Every native exists before managed code can run.
    RegisterAllInternalCalls();
    // Policy, arguments, folders and reporters are handed over before Initialize, so that errors
    // during the start already reach the engine's log.
    scriptrt::SetUnhandledExceptionPolicy(0);
    scriptrt::SetCommandLineArguments(argumentCount, arguments);
    scriptrt::SetDirectories(dataDirectory, configDirectory);
    scriptrt::SetErrorReporter(&ReportScriptRuntimeError);
    scriptrt::SetUnhandledExceptionReporter(&LogUnhandledScriptingException);
    scriptrt::Initialize(kRootDomainName);
    // Set up once the domain exists; shutdown cleans it up again before the domain ends.
    InitializeScriptingMethodCache();
    return true;
}

void ShutdownScriptingRuntime()
{
    // Asynchronous delegate calls still running use the method cache and the stack-trace hook, and
    // their objects must be garbage by the last collection.
    scriptrt::WaitForAsyncDelegateCalls();
    RemoveScriptingStackTraceHook();
    CleanupScriptingMethodCache();
    // A last collection finds the managed objects nothing reaches any more, so that the shutdown's
    // finalisers release what they own of the engine (coroutine records) instead of leaving it behind.
    if (scriptrt::IsInitialized())
        scriptrt::CollectFull();
    // The domain's end also finalises what is still reached (statics of game code, say), so that the natives
    // those objects own are released.
    scriptrt::Shutdown();
}

namespace
{
// A program that never shuts the runtime down (a test program) ends the domain at the engine's clean-up,
// before any other unit cleans up, so that the finalisers still find what they release. After the player's
// own shutdown there is nothing left to finalise.
void EndScriptingDomainAtCleanup(void*)
{
    if (scriptrt::IsInitialized())
        scriptrt::Shutdown();
}
// The constructor does the registering. Nothing refers to this object by name, but without it the
// clean-up call would not take place.
const InitCleanupRegistrar s_ScriptingDomainEndRegistrar(nullptr, &EndScriptingDomainAtCleanup, 2);
} // namespace

// ---- ManagedAttributeManager ------------------------------------------------------------------------------------

namespace
{
// Calls AttributeHelperEngine.`name`(System.Type of `klass`); null on a missing helper or an exception.
ScriptingObject* CallAttributeHelper(const char* name, ScriptingClass* klass, bool& called)
{
    // Tells a helper that answered null from one that could not be called or raised. It starts as
    // false so that the early return reports no call.
    called = false;
    const ScriptingImage* engine = GetEngineScriptingImage();
    const ScriptingClass* helper =
        engine != nullptr ? ScriptingClassFromName(engine, kEngineNamespace, "AttributeHelperEngine") : nullptr;
    const ScriptingMethod method =
        helper != nullptr ? ScriptingClassFindMethod(helper, name, kScriptingMethodStaticOnly) : ScriptingMethod{};
    if (method.IsNull() || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    // Failures are reported through `called` and the null result instead of the log.
    invocation.logExceptions = false;
    invocation.arguments.AddObject(ScriptingClassGetSystemType(klass));
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    called = exception == nullptr;
    return called ? result : nullptr;
}
} // namespace

ScriptingClass* ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass)
{
    bool called = false;
    // The helper takes and returns System.Type objects, so its answer is translated back into a
    // class.
    return ScriptingClassFromSystemType(
        CallAttributeHelper("GetParentTypeDisallowingMultipleInclusion", klass, called));
}

ScriptingArray* ManagedAttributeManager::GetRequiredComponents(ScriptingClass* klass)
{
    bool called = false;
    // The cast is unchecked: the helper has to return an array or null.
    return reinterpret_cast<ScriptingArray*>(CallAttributeHelper("GetRequiredComponents", klass, called));
}

int32_t ManagedAttributeManager::GetDefaultExecutionOrderFor(ScriptingClass* klass)
{
    bool called = false;
    ScriptingObject* boxed = CallAttributeHelper("GetDefaultExecutionOrderFor", klass, called);
    // The helper must return a boxed Int32, because the value is read without a type check. No
    // object means the default order 0.
    return boxed != nullptr ? *static_cast<const int32_t*>(ScriptingObjectUnbox(boxed)) : 0;
}
