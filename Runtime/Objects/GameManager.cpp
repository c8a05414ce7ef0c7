/*
 * Gives the manager base classes their type records, names and stored form, and takes a dying
 * manager out of the manager table. Both derived bases pass their transfer on to GameManager,
 * whose own transfer stores nothing. The three classes are registered as abstract, so only classes
 * derived from them are created.
 */
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* GameManager::GetType() const
{
    return &TypeOf::GameManager;
}

void GameManager::CleanupBeforeDestroy()
{
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        // The loop does not stop at the first match, and a slot that already holds another manager
        // keeps it.
        if (GetManagerByIndex(slot) == this)
            SetManagerByIndex(slot, nullptr);
    }
}

template <class TransferFunction> void GameManager::Transfer(TransferFunction&) {}

VANTO_IMPLEMENT_TRANSFERS(GameManager);

const TypeRecord* GlobalGameManager::GetType() const
{
    return &TypeOf::GlobalGameManager;
}

const char* GlobalGameManager::GetName() const
{
    // GetType is virtual, so a derived manager that overrides it gets its own class name here.
    return GetType()->className;
}

template <class TransferFunction> void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    GameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(GlobalGameManager);

const TypeRecord* LevelGameManager::GetType() const
{
    return &TypeOf::LevelGameManager;
}

const char* LevelGameManager::GetName() const
{
    return GetType()->className;
}

template <class TransferFunction> void LevelGameManager::Transfer(TransferFunction& transfer)
{
    GameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(LevelGameManager);

VANTO_REGISTER_ABSTRACT_CLASS(GameManager, GameManager);
VANTO_REGISTER_ABSTRACT_CLASS(GlobalGameManager, GlobalGameManager);
VANTO_REGISTER_ABSTRACT_CLASS(LevelGameManager, LevelGameManager);
