/*
 * Implements the player settings manager: its type, its serialized colour space and lookups
 * through the manager table that cope with an empty slot.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

const TypeRecord* PlayerSettings::GetType() const
{
    return &TypeOf::PlayerSettings;
}

template <class TransferFunction> void PlayerSettings::Transfer(TransferFunction& transfer)
{
    // The base class's data comes first, for reading and writing alike.
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
}

VANTO_IMPLEMENT_TRANSFERS(PlayerSettings);

PlayerSettings* GetPlayerSettingsPtr()
{
    // The cast is unchecked, so this slot must hold a PlayerSettings or null.
    return static_cast<PlayerSettings*>(GetManagerByIndex(ManagerContext::kPlayerSettings));
}

int32_t GetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // -1 lies outside the valid values, so missing settings cannot pass for gamma, which is 0.
    return settings != nullptr ? settings->GetActiveColorSpace() : -1;
}

VANTO_REGISTER_CLASS(PlayerSettings, PlayerSettings);
