/*
 * Ties the input manager to the object system: its type record, its transfer and its lookup in the
 * manager table.
 */
#include "Runtime/Player/InputManager.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* InputManager::GetType() const
{
    return &TypeOf::InputManager;
}

// Only the base class's data is transferred; the quit and unload requests stay run-time state.
template <class TransferFunction> void InputManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(InputManager);

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerByIndex(ManagerContext::kInputManager));
}

VANTO_REGISTER_CLASS(InputManager, InputManager);
