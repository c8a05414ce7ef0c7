#pragma once

// A nation: the behaviour that owns a country's modules. This is the part the modules need, its
// dictionary from module kind to module; the nation's record, set-up and geography build on it.

#include <cstdint>

#include "Game/Modules/ModuleKind.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class NationModule;
class StateHash;

class Nation : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Nation)
public:
    // Files the module under its kind, replacing a module registered there before. A kind outside
    // 0..28 is a caller error.
    void RegisterModule(NationModule* module);
    // Null when the nation has no module of the kind (or the kind is outside 0..28).
    NationModule* GetModuleOfKind(int32_t kind) const;
    // The modules by kind, in kind order.
    void AddModulesToStateHash(StateHash& hash) const;

    // The player's nation carries the player flag (set and cleared by the session only).
    bool IsPlayer() const { return m_IsPlayer; }
    void SetIsPlayer(bool isPlayer) { m_IsPlayer = isPlayer; }

    // True for a live nation; false for null and for a destroyed one (the engine's null test).
    static bool IsAlive(Nation* nation);

private:
    NationModule* m_ModulesByKind[kModuleKindCount] = {};
    bool m_IsPlayer = false;
};
} // namespace Game
