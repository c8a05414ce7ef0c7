#pragma once

#include <cstdint>

#include "Runtime/Objects/GameManager.h"

// The project's player settings: manager 0 of the manager table.
class PlayerSettings : public GlobalGameManager
{
public:
    explicit PlayerSettings(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;

    // 0 gamma, 1 linear.
    int32_t GetActiveColorSpace() const { return m_ActiveColorSpace; }
    void SetActiveColorSpace(int32_t colorSpace) { m_ActiveColorSpace = colorSpace; }
    bool GetRunInBackground() const { return m_RunInBackground; }
    void SetRunInBackground(bool runInBackground) { m_RunInBackground = runInBackground; }

    VANTO_DECLARE_TRANSFERS;

private:
    int32_t m_ActiveColorSpace = 0;
    bool m_RunInBackground = false;
};

// Null before the global managers are loaded.
PlayerSettings* GetPlayerSettingsPtr();

// The colour space the player settings name; -1 when the manager table holds no player settings.
int32_t GetActiveColorSpace();
