#pragma once

#include "Runtime/Objects/GameManager.h"

// The project's input settings and per-frame input state: manager 1 of the manager table. So far it
// carries the requests that quitting the application raises.
class InputManager final : public GlobalGameManager
{
public:
    explicit InputManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    const TypeRecord* GetType() const override;

    bool GetQuitRequested() const { return m_QuitRequested; }
    void SetQuitRequested(bool requested) { m_QuitRequested = requested; }
    bool GetUnloadRequested() const { return m_UnloadRequested; }
    void SetUnloadRequested(bool requested) { m_UnloadRequested = requested; }

    VANTO_DECLARE_TRANSFERS;

private:
    bool m_QuitRequested = false;
    bool m_UnloadRequested = false;
};

// Null before the global managers are loaded.
InputManager* GetInputManagerPtr();
