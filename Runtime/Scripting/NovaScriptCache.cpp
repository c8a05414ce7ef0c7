/*
 * Builds and reference-counts the method cache of a managed class, a table from built-in callbacks
 * and engine messages to the methods that handle them. CreateNovaScriptCache classifies the class
 * and, for behaviours and scriptable objects, gathers the instance methods by name and fills the
 * slots; a method with an unfit signature is reported and its slot stays null.
 * AcquireNovaScriptCache finds or builds a cache and takes a reference, which
 * NovaScriptCache::Release gives back. One mutex guards these steps and is locked again by nested
 * calls, so it has to be re-entrant.
 */
#include "Runtime/Scripting/NovaScriptCache.h"

#include <cstring>
#include <map>
#include <string_view>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int32_t kScriptErrorMode = 0x804;
// IDs from this value up have to match exactly in AcceptsMessageParameter instead of by
// inheritance, except kNovaObjectPseudoTypeID, which accepts a parameter of any class.
constexpr int32_t kPseudoTypeFirstID = 100000;
constexpr int32_t kNovaObjectPseudoTypeID = 100003;
constexpr const char* kFunctionIgnored = "The function will be ignored.";
constexpr const char* kMessageIgnored = "The message will be ignored.";

// Scripts and behaviours read on the loading thread take caches while the main thread takes and drops
// them: the manager's map, and each find-and-retain or release-and-unregister, go under this lock, or a
// cache found on one thread could be freed by the other before its reference is taken.
Mutex s_NovaScriptCacheMutex;

ScriptingMethod CheckRenderImage(ScriptingMethod method, const ScriptingClass* klass, const Object* context);
ScriptingMethod CheckSerializeNetworkView(ScriptingMethod method, const ScriptingClass* klass, const Object* context);
ScriptingMethod CheckNetworkInstantiate(ScriptingMethod method, const ScriptingClass* klass, const Object* context);
ScriptingMethod CheckAudioFilterRead(ScriptingMethod method, const ScriptingClass* klass, const Object* context);

// One built-in callback; its index in s_Slots is its slot in the cache. A null name leaves the
// slot unused, and a checker takes over the whole signature test. "Start" and "Main" appear twice
// because their plain and coroutine forms have separate slots.
struct SlotCell
{
    const char* name;
    ScriptMethodChecker checker;
};

// Written at start-up only, before any cache is built.
SlotCell s_Slots[kScriptSlotNameCellCount] = {
    {"Update", nullptr},
    {"LateUpdate", nullptr},
    {"FixedUpdate", nullptr},
    {"Awake", nullptr},
    {"__internalAwake", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderObject", nullptr},
    {"OnEnable", nullptr},
    {"OnDisable", nullptr},
    {"OnDisableINTERNAL", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderImage", &CheckRenderImage},
    {"OnDrawGizmos", nullptr},
    {"OnGUI", nullptr},
    {"OnValidate", nullptr},
    {"OnSerializeNetworkView", &CheckSerializeNetworkView},
    {"OnNetworkInstantiate", &CheckNetworkInstantiate},
    {"OnDestroy", nullptr},
    {"OnAudioFilterRead", &CheckAudioFilterRead},
    {"OnDidApplyAnimationProperties", nullptr},
};
RPCMethodHook s_RPCHook = nullptr;

const ScriptingImage* EngineImage()
{
    return GetEngineScriptingImage();
}

ScriptingClass* EngineClass(const char* name)
{
    const ScriptingImage* engine = EngineImage();
    return engine != nullptr ? ScriptingClassFromName(engine, kEngineNamespace, name) : nullptr;
}

int32_t InstanceIDOf(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

int32_t ManagerTag(const ScriptingManager* manager)
{
    return manager != nullptr ? manager->GetInstanceID() : 0;
}

void ReportScriptError(const EngineString& text, const Object* context, const ScriptingManager* manager)
{
    ReportLogMessage(text.c_str(), 0, "", 0, kScriptErrorMode, InstanceIDOf(context), ManagerTag(manager), 0);
}

ScriptingClass* ParameterClass(ScriptingMethod method, int index)
{
    return ScriptingTypeGetClass(ScriptingMethodGetArgumentType(method, index));
}

const char* NameOrEmpty(const ScriptingClass* klass)
{
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}

ScriptingMethod CheckRenderImage(ScriptingMethod method, const ScriptingClass* klass, const Object* context)
{
    // The checkers share one contract: they return the method if it fits and an empty
    // ScriptingMethod otherwise, which FillBuiltinSlots stores as it is. CheckMethodSignature has
    // reported the error by then.
    ScriptingClass* renderTexture = EngineClass("RenderTexture");
    return CheckMethodSignature2(method, klass, renderTexture, renderTexture, context) ? method : ScriptingMethod{};
}

ScriptingMethod CheckSerializeNetworkView(ScriptingMethod method, const ScriptingClass* klass, const Object* context)
{
    ScriptingClass* bitStream = EngineClass("BitStream");
    // Two forms are accepted: the stream alone, or the stream and the message info. Any count
    // other than 1 goes to the two-parameter check, so a method with 3 parameters is told that it
    // must have exactly 2.
    if (ScriptingMethodGetArgumentCount(method) == 1)
    {
        ScriptingClass* const expected[] = {bitStream};
        return CheckMethodSignature(method, klass, expected, 1, context, GetNovaManagerPtr()) ? method
                                                                                              : ScriptingMethod{};
    }
    return CheckMethodSignature2(method, klass, bitStream, EngineClass("NetworkMessageInfo"), context)
               ? method
               : ScriptingMethod{};
}

ScriptingMethod CheckNetworkInstantiate(ScriptingMethod method, const ScriptingClass* klass, const Object* context)
{
    ScriptingClass* const expected[] = {EngineClass("NetworkMessageInfo")};
    return CheckMethodSignature(method, klass, expected, 1, context, GetNovaManagerPtr()) ? method : ScriptingMethod{};
}

ScriptingMethod CheckAudioFilterRead(ScriptingMethod method, const ScriptingClass* klass, const Object* context)
{
    ScriptingClass* floatArray = ScriptingClassGetArrayClass(scriptrt::ClassFor<float>(), 1);
    return CheckMethodSignature2(method, klass, floatArray, scriptrt::ClassFor<int32_t>(), context) ? method
                                                                                                    : ScriptingMethod{};
}

int32_t Classify(const ScriptingClass* klass)
{
    // The order matters: an abstract or generic class gets that type even when it derives from
    // NovaBehaviour, and so CreateNovaScriptCache builds no method table for it. If an engine base
    // class cannot be found, its test is skipped.
    if (klass == nullptr)
        return kScriptTypeClassIsMissing;
    if (ScriptingClassIsAbstract(klass))
        return kScriptTypeClassIsAbstract;
    if (ScriptingClassIsGeneric(klass) || ScriptingClassIsInflated(klass))
        return kScriptTypeClassIsGeneric;
    const ScriptingClass* behaviour = EngineClass("NovaBehaviour");
    if (behaviour != nullptr && ScriptingClassHasParent(klass, behaviour))
        return kScriptTypeNovaBehaviourDerived;
    const ScriptingClass* scriptable = EngineClass("ScriptableObject");
    if (scriptable != nullptr && ScriptingClassHasParent(klass, scriptable))
        return kScriptTypeScriptableObjectDerived;
    return kScriptTypeNotInherited;
}

using MethodsByName = std::map<std::string_view, ScriptingMethod, std::less<>,
                               stl_allocator<std::pair<const std::string_view, ScriptingMethod>, kMemTempAlloc>>;

// For each name, the first-declared instance method of that name in the most derived class that
// declares one, from the class up to and including VantoEngine.Object.
void CollectMethods(const ScriptingClass* klass, const ScriptingClass* stop, MethodsByName& methods)
{
    dynamic_array<ScriptingMethod> declared(kMemTempAlloc);
    for (const ScriptingClass* current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        declared.clear();
        ScriptingClassGetMethods(current, declared);
        for (const ScriptingMethod& method : declared)
        {
            // Static methods are skipped before they can claim the name, so a static Update in a
            // derived class does not hide an instance Update of its base. emplace keeps an entry
            // that is already there, and the derived class wins because the walk starts with it.
            // The keys view the method names, so the map must not outlive them.
            if (!method.method->IsStatic())
                methods.emplace(std::string_view(method.method->name), method);
        }
        if (current == stop)
            break;
    }
}

ScriptingMethod Lookup(const MethodsByName& methods, const char* name)
{
    const auto found = methods.find(std::string_view(name));
    return found != methods.end() ? found->second : ScriptingMethod{};
}

void FillBuiltinSlots(NovaScriptCache& cache, const MethodsByName& methods, const Object* context,
                      const ScriptingManager* manager)
{
    const char* className = ScriptingClassGetName(cache.klass);
    for (int slot = 0; slot < kScriptSlotFirstMessage; ++slot)
    {
        const SlotCell& cell = s_Slots[slot];
        if (cell.name == nullptr)
            continue;
        ScriptingMethod method = Lookup(methods, cell.name);
        if (method.IsNull())
            continue;
        if (cell.checker != nullptr)
        {
            // Stored without the tests below, so a method with a checker may take parameters, and
            // its return type is not looked at.
            cache.methods[static_cast<size_t>(slot)] = cell.checker(method, cache.klass, context);
            continue;
        }
        if (ScriptingMethodGetArgumentCount(method) != 0)
        {
            ReportScriptError(Format("Script error (%s): %s() can not take parameters.", className, cell.name), context,
                              manager);
            continue;
        }
        if (IsCoroutineMethod(method))
        {
            // A coroutine Start or Main is no error: the plain slot stays null in silence and the
            // coroutine slot takes the method. A Start that is no coroutine passes for both slots
            // and fills both, while IEnumerator Start() fills just the coroutine one.
            if (slot == kScriptSlotStart || slot == kScriptSlotMain)
                continue;
            if (slot != kScriptSlotCoroutineStart && slot != kScriptSlotCoroutineMain)
            {
                ReportScriptError(Format("Script error (%s): %s() can not be a coroutine.", className, cell.name),
                                  context, manager);
                continue;
            }
        }
        cache.methods[static_cast<size_t>(slot)] = method;
    }
}

bool AcceptsMessageParameter(const MessageRecord& message, const ScriptingClass* parameter,
                             const ScriptingManager* manager)
{
    // message.parameterType must not be null here; FillMessageSlots rules that out before it
    // calls.
    const TypeRecord* nativeType = message.parameterType;
    if (message.scriptParameterClassName != nullptr)
    {
        const ScriptingClass* named = EngineClass(message.scriptParameterClassName);
        if (named != nullptr && named == parameter)
            return true;
    }
    if (parameter == scriptrt::ClassFor<scriptrt::ManagedObject*>())
        return true;
    const TypeRecord* mapped = manager != nullptr ? manager->GetNativeTypeForManagedClass(parameter) : nullptr;
    // Pseudo types need the exact mapping. For other types the parameter may be declared as a
    // base: a message that carries B, derived from A, fits a handler that takes A, but not one
    // that takes a class derived from B.
    if (nativeType->persistentTypeID >= kPseudoTypeFirstID)
    {
        if (mapped == nativeType)
            return true;
    }
    else if (mapped != nullptr && nativeType->IsDerivedFrom(mapped))
        return true;
    return nativeType->persistentTypeID == kNovaObjectPseudoTypeID;
}

void FillMessageSlots(NovaScriptCache& cache, const MethodsByName& methods, const Object* context,
                      const ScriptingManager* manager)
{
    const MessageHandler& handler = GetMessageHandler();
    const int count = handler.GetMessageCount();
    for (int k = 0; k < count; ++k)
    {
        const MessageRecord& message = handler.GetMessageRecord(k);
        // The slot number is tied to the message's index in the handler, so a message that is
        // skipped, not implemented or refused leaves a null slot and shifts no later one. With k =
        // 3 the method goes to kScriptSlotFirstMessage + 3.
        if ((message.options & kMessageSendToScripts) == 0)
            continue;
        const ScriptingMethod method = Lookup(methods, message.name);
        if (method.IsNull())
            continue;
        if (std::strcmp(message.name, "OnLevelWasLoaded") == 0)
        {
            ReportLogMessage(
                Format("%s was found on %s\n%s", message.name, ScriptingClassGetName(cache.klass),
                       "This message has been deprecated and will be removed in a later version of Vanto.\nAdd a "
                       "delegate to SceneManager.sceneLoaded instead to get notifications after scene loading has "
                       "completed")
                    .c_str(),
                0, "", 0, kLogModeWarning, InstanceIDOf(context), 0, 0);
        }
        const int parameters = ScriptingMethodGetArgumentCount(method);
        // An empty refusal means that the method fits. A handler without parameters fits even when
        // the message carries one. The null test on parameterType has to come before
        // AcceptsMessageParameter and the type text, which both dereference it.
        EngineString refusal;
        if (parameters >= 2)
            refusal = "The message must have 0 or 1 parameters.\n";
        else if (parameters == 1 && message.parameterType == nullptr)
            refusal = "The message may not have any parameters.\n";
        else if (parameters == 1 && !AcceptsMessageParameter(message, ParameterClass(method, 0), manager))
            refusal = Format("This message parameter has to be of type: %s\n", message.parameterType->className);
        if (refusal.empty())
        {
            cache.methods[static_cast<size_t>(kScriptSlotFirstMessage + k)] = method;
            continue;
        }
        ReportScriptError(Format("Script error: %s\n%s%s", message.name, refusal.c_str(), kMessageIgnored), context,
                          manager);
    }
}

void ReportRPCMethods(const ScriptingClass* klass, const ScriptingClass* stop)
{
    const ScriptingClass* rpc = EngineClass("RPC");
    if (s_RPCHook == nullptr || rpc == nullptr)
        return;
    // Unlike CollectMethods, this walk keeps no record of names: an override and its base method
    // that both carry the attribute reach the hook under the same name.
    dynamic_array<ScriptingMethod> declared(kMemTempAlloc);
    for (const ScriptingClass* current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        declared.clear();
        ScriptingClassGetMethods(current, declared);
        for (const ScriptingMethod& method : declared)
        {
            if (!method.method->IsStatic() && ScriptingMethodHasAttribute(method, rpc))
                s_RPCHook(method.method->name.c_str());
        }
        if (current == stop)
            break;
    }
}

void FreeCache(NovaScriptCache* cache)
{
    // The label has to match the one CreateNovaScriptCache allocates with.
    VantoDelete(cache, kMemScriptManager);
}
} // namespace

bool IsCoroutineMethod(ScriptingMethod method)
{
    const ScriptingType* returnType = ScriptingMethodGetReturnType(method);
    // Only the IEnumerator class itself counts: a method that returns a class implementing it is
    // treated as a plain method.
    return returnType != nullptr && ScriptingTypeGetClass(returnType) == scriptrt::IEnumerator::StaticClass();
}

bool CheckMethodSignature(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* const* expected,
                          int expectedCount, const Object* context, const ScriptingManager* manager)
{
    const char* className = ScriptingClassGetName(klass);
    const char* methodName = ScriptingMethodGetName(method);
    if (ScriptingMethodGetArgumentCount(method) != expectedCount)
    {
        const EngineString head = Format("Script error (%s): %s.\n", className, methodName);
        ReportScriptError(Format("%sThe function must have exactly %i parameters.\n%s", head.c_str(), expectedCount,
                                 kFunctionIgnored),
                          context, manager);
        return false;
    }
    const ScriptingClass* coreObject = scriptrt::ClassFor<scriptrt::ManagedObject*>();
    for (int i = 0; i < expectedCount; ++i)
    {
        const ScriptingClass* parameter = ParameterClass(method, i);
        // A parameter fits if it is the root object class or if the expected class derives from
        // it, so a handler may declare a more general type but not a more special one. When the
        // expected class could not be found, only the root object class fits.
        if (parameter == coreObject ||
            (expected[i] != nullptr && parameter != nullptr && ScriptingClassIsSubclassOf(expected[i], parameter)))
            continue;
        EngineString text =
            Format("Script error(%s): %s.\nThe function parameters have to be of type: ", className, methodName);
        // The text lists all expected types, not just the failing one, as in "RenderTexture and
        // RenderTexture"; a class that was not found adds an empty name.
        for (int j = 0; j < expectedCount; ++j)
        {
            if (j != 0)
                text += " and ";
            text += NameOrEmpty(expected[j]);
        }
        text += ".\n";
        text += kFunctionIgnored;
        ReportScriptError(text, context, manager);
        return false;
    }
    return true;
}

bool CheckMethodSignature2(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* first,
                           ScriptingClass* second, const Object* context)
{
    ScriptingClass* const expected[] = {first, second};
    return CheckMethodSignature(method, klass, expected, 2, context, GetNovaManagerPtr());
}

bool CheckMethodSignature3(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* first,
                           ScriptingClass* second, ScriptingClass* third, const Object* context)
{
    ScriptingClass* const expected[] = {first, second, third};
    return CheckMethodSignature(method, klass, expected, 3, context, GetNovaManagerPtr());
}

bool CheckMethodSignature4(ScriptingMethod method, const ScriptingClass* klass, ScriptingClass* first,
                           ScriptingClass* second, ScriptingClass* third, ScriptingClass* fourth, const Object* context)
{
    ScriptingClass* const expected[] = {first, second, third, fourth};
    return CheckMethodSignature(method, klass, expected, 4, context, GetNovaManagerPtr());
}

void RegisterScriptMethodSlot(int slot, ScriptMethodChecker checker, const char* name)
{
    VANTO_ASSERT(slot >= 0 && slot < kScriptSlotFirstMessage);
    // Affects only caches built from now on. The name pointer is stored without copying the text,
    // which therefore has to live as long as the table uses it.
    s_Slots[slot].name = name;
    s_Slots[slot].checker = checker;
}

void SetRPCMethodHook(RPCMethodHook hook)
{
    // Classes whose cache is already built are not reported again, so the hook has to be set
    // before those caches are made.
    s_RPCHook = hook;
}

NovaScriptCache* CreateNovaScriptCache(ScriptingClass* klass, const Object* context, int32_t executionOrder)
{
    NovaScriptCache* cache = VANTO_NEW(NovaScriptCache, kMemScriptManager)(klass);
    cache->executionOrder = executionOrder;
    cache->scriptType = Classify(klass);
    // Other classes keep an empty method table, so it must not be indexed without knowing the
    // type. A null class also leaves here, marked as missing by Classify, before the code below
    // that needs a class.
    if (cache->scriptType != kScriptTypeNovaBehaviourDerived && cache->scriptType != kScriptTypeScriptableObjectDerived)
        return cache;

    const ScriptingManager* manager = GetNovaManagerPtr();
    const size_t slotCount = static_cast<size_t>(kScriptSlotFirstMessage + GetMessageHandler().GetMessageCount());
    cache->methods.resize_initialized(slotCount, ScriptingMethod{});

    const ScriptingClass* engineObject = EngineClass("Object");
    MethodsByName methods;
    CollectMethods(klass, engineObject, methods);
    FillBuiltinSlots(*cache, methods, context, manager);
    FillMessageSlots(*cache, methods, context, manager);
    ReportRPCMethods(klass, engineObject);

    // Zero means that no order was set, so the class's default applies: with a default of 50, an
    // order of 0 becomes 50 and one of -10 stays -10. A script cannot ask for 0 against another
    // default.
    if (cache->executionOrder == 0)
        cache->executionOrder = ManagedAttributeManager::GetDefaultExecutionOrderFor(klass);
    const ScriptingClass* stateMachine = EngineClass("StateMachineBehaviour");
    cache->isStateMachineBehaviour = stateMachine != nullptr && ScriptingClassHasParent(klass, stateMachine);
    const ScriptingClass* shared = EngineClass("SharedBetweenAnimatorsAttribute");
    cache->sharedBetweenAnimators = shared != nullptr && ScriptingClassHasAttribute(klass, shared);
    return cache;
}

NovaScriptCache* GetOrCreateNovaScriptCache(ScriptingClass* klass, const Object* context, int32_t executionOrder)
{
    Mutex::AutoLock lock(s_NovaScriptCacheMutex);
    // No reference is taken for the caller: an existing cache is returned as it stands, and a new
    // one is handed to the manager's map only in Retain. Without a manager each call builds a
    // separate cache.
    if (ScriptingManager* manager = GetNovaManagerPtr())
    {
        if (NovaScriptCache* existing = manager->FindScriptCache(klass))
        {
            // The cache is shared by the users of the class, so the last non-zero order wins for
            // them all: 10, then 20, then 0 leaves 20.
            if (executionOrder != 0)
                existing->executionOrder = executionOrder;
            return existing;
        }
    }
    return CreateNovaScriptCache(klass, context, executionOrder);
}

NovaScriptCache* AcquireNovaScriptCache(ScriptingClass* klass, const Object* context, int32_t executionOrder)
{
    // Held across both calls below. The caller ends up owning one reference and must give it back
    // through Release.
    Mutex::AutoLock lock(s_NovaScriptCacheMutex);
    NovaScriptCache* cache = GetOrCreateNovaScriptCache(klass, context, executionOrder);
    NovaScriptCache::Retain(cache);
    return cache;
}

void NovaScriptCache::Retain(NovaScriptCache* cache)
{
    Mutex::AutoLock lock(s_NovaScriptCacheMutex);
    cache->refCount.fetch_add(1, std::memory_order_seq_cst);
    if (ScriptingManager* manager = GetNovaManagerPtr())
        manager->InsertScriptCache(cache);
}

void NovaScriptCache::Release(NovaScriptCache* cache)
{
    Mutex::AutoLock lock(s_NovaScriptCacheMutex);
    // fetch_sub returns the count before the decrement, so 1 means that this was the last
    // reference. The early return is needed because the code below reads the cache.
    if (cache->refCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
    {
        FreeCache(cache);
        return;
    }
    ScriptingManager* manager = GetNovaManagerPtr();
    // The last condition below compares registered with cache first, so a cache that the map holds
    // is not touched after the manager was asked to release it. Without a manager the count is 1
    // after creation, 2 after Retain and 1 again here; the last step then takes it to 0 and frees
    // the cache.
    NovaScriptCache* registered = manager != nullptr ? manager->FindScriptCache(cache->registrationClass) : nullptr;
    if (registered != nullptr)
        manager->ReleaseScriptCache(registered);
    // A cache the manager's map does not hold (none was there to take the creator's reference) keeps
    // that reference alone once its last holder goes: it is freed then instead of leaking.
    if (registered != cache && !cache->mapReferenceReleased && cache->refCount.load(std::memory_order_acquire) == 1 &&
        cache->refCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        FreeCache(cache);
}

void NovaScriptCache::ReleaseMapReference(NovaScriptCache* cache)
{
    Mutex::AutoLock lock(s_NovaScriptCacheMutex);
    // Tells Release that the creator's reference is gone, so a remaining count of 1 belongs to a
    // real holder and must not be dropped. With two holders the count goes from 3 to 2 here, and
    // their releases take it to 1 and then 0, where the cache is freed.
    cache->mapReferenceReleased = true;
    if (cache->refCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        FreeCache(cache);
}
