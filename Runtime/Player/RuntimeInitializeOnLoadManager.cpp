#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include <type_traits>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kRuntimeInitializeOnLoadManagerVersion = 1;
} // namespace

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

VANTO_REGISTER_CLASS(RuntimeInitializeOnLoadManager, RuntimeInitializeOnLoadManager);
