#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include <type_traits>

#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kRuntimeInitializeOnLoadManagerVersion = 1;
constexpr int kFirstSceneLoadMode = 2;
constexpr int kInitializeOnLoadMode = 4;

template <class T> const T* At(const RuntimeInitializeOnLoadManager::Vector<T>& items, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
}

void RunMethods(const RuntimeInitializeOnLoadManager& manager,
                const RuntimeInitializeOnLoadManager::Vector<int32_t>& list)
{
    // A copy: the calls may change the manager.
    const RuntimeInitializeOnLoadManager::Vector<int32_t> order(list);
    for (const int32_t index : order)
    {
        const RuntimeInitializeOnLoadManager::ClassMethodInfo* method = At(manager.m_ClassMethodInfos, index);
        const RuntimeInitializeOnLoadManager::ClassInfo* info =
            method != nullptr ? At(manager.m_ClassInfos, method->m_ClassIndex) : nullptr;
        const EngineString* assembly =
            info != nullptr ? At(manager.m_AssemblyNames, info->m_AssemblyNameIndex) : nullptr;
        const EngineString* nameSpace =
            info != nullptr ? At(manager.m_NamespaceNames, info->m_NamespaceIndex) : nullptr;
        if (assembly == nullptr || nameSpace == nullptr)
            continue;
        const ScriptingClass* klass =
            FindScriptingClass(assembly->c_str(), nameSpace->c_str(), info->m_ClassName.c_str());
        if (klass == nullptr)
            continue;
        // Static only, with any parameter count: they are called without a receiver. Stored data
        // may name an instance method, which is skipped like a missing one.
        const ScriptingMethod found =
            ScriptingClassFindMethod(klass, method->m_MethodName.c_str(), kScriptingMethodStaticOnly);
        if (found.IsNull())
            continue;
        ScriptingInvocation invocation(found);
        ScriptingObject* exception = nullptr;
        invocation.Invoke(&exception);
    }
}
} // namespace

void ExecuteInitializeOnLoadMethods(bool beforeAwake)
{
    const auto* manager = static_cast<const RuntimeInitializeOnLoadManager*>(
        GetManagerByIndex(ManagerContext::kRuntimeInitializeOnLoadManager));
    if (manager == nullptr)
        return;
    RunMethods(*manager,
               beforeAwake ? manager->m_BeforeVantoMethodExecutionOrders : manager->m_AfterVantoMethodExecutionOrders);
    RunMethods(*manager, beforeAwake ? manager->m_BeforeMethodExecutionOrders : manager->m_AfterMethodExecutionOrders);
}

void OnSceneLoadedBeforeAwake(int32_t, const AwakeFromLoadQueue&, int32_t loadMode)
{
    if (loadMode == kFirstSceneLoadMode || loadMode == kInitializeOnLoadMode)
        ExecuteInitializeOnLoadMethods(true);
}

void OnSceneLoadedAfterAwake(int32_t, const AwakeFromLoadQueue&, int32_t loadMode)
{
    if (loadMode == kFirstSceneLoadMode || loadMode == kInitializeOnLoadMode)
        ExecuteInitializeOnLoadMethods(false);
}

void RuntimeInitializeOnLoadManager::InitializeClass()
{
    SceneCallbacks& callbacks = GetSceneCallbacks();
    if (!callbacks.sceneAwake.Contains(&OnSceneLoadedBeforeAwake))
        callbacks.sceneAwake.Register(&OnSceneLoadedBeforeAwake);
    if (!callbacks.sceneLoaded.Contains(&OnSceneLoadedAfterAwake))
        callbacks.sceneLoaded.Register(&OnSceneLoadedAfterAwake);
}

void RuntimeInitializeOnLoadManager::CleanupClass()
{
    SceneCallbacks& callbacks = GetSceneCallbacks();
    callbacks.sceneAwake.Unregister(&OnSceneLoadedBeforeAwake);
    callbacks.sceneLoaded.Unregister(&OnSceneLoadedAfterAwake);
}

template <class TransferFunction> void RuntimeInitializeOnLoadManager::ClassInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
    transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
    transfer.Align();
    transfer.TransferString(m_ClassName, "m_ClassName");
    transfer.Align();
    transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
    transfer.Transfer(m_MethodIndex, "m_MethodIndex");
    transfer.Align();
    transfer.Transfer(m_IsVantoClass, "m_IsVantoClass");
    transfer.Align();
}

template <class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ClassIndex, "m_ClassIndex");
    transfer.TransferString(m_MethodName, "m_MethodName");
    transfer.Align();
    transfer.Transfer(m_OrderNumber, "m_OrderNumber");
    transfer.Align();
}

const TypeRecord* RuntimeInitializeOnLoadManager::GetType() const
{
    return &TypeOf::RuntimeInitializeOnLoadManager;
}

template <class TransferFunction> void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(kRuntimeInitializeOnLoadManagerVersion);
    // No object references: the remap has nothing to visit.
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        TransferStringList(transfer, m_AssemblyNames, "m_AssemblyNames");
        TransferStringList(transfer, m_NamespaceNames, "m_NamespaceNames");
        transfer.Align();
        transfer.TransferSTLStyleArray(m_ClassInfos, "m_ClassInfos");
        transfer.Align();
        transfer.TransferSTLStyleArray(m_ClassMethodInfos, "m_ClassMethodInfos");
        transfer.Align();
        transfer.TransferSTLStyleArray(m_BeforeVantoMethodExecutionOrders, "m_BeforeVantoMethodExecutionOrders");
        transfer.TransferSTLStyleArray(m_AfterVantoMethodExecutionOrders, "m_AfterVantoMethodExecutionOrders");
        transfer.TransferSTLStyleArray(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
        transfer.TransferSTLStyleArray(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
        transfer.Align();
        transfer.Align();
    }
}

VANTO_IMPLEMENT_TRANSFERS(RuntimeInitializeOnLoadManager);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(RuntimeInitializeOnLoadManager, RuntimeInitializeOnLoadManager,
                                    &RuntimeInitializeOnLoadManager::InitializeClass,
                                    &RuntimeInitializeOnLoadManager::CleanupClass);
