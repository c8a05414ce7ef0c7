#include "Game/Model/Nations/Nation.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Modules/NationModule.h"

namespace Game
{
void Nation::RegisterModule(NationModule* module)
{
    GAME_ASSERT(module != nullptr && IsModuleKind(module->GetKind()));
    m_ModulesByKind[module->GetKind()] = module;
}

NationModule* Nation::GetModuleOfKind(int32_t kind) const
{
    return IsModuleKind(kind) ? m_ModulesByKind[kind] : nullptr;
}

void Nation::AddModulesToStateHash(StateHash& hash) const
{
    for (int32_t kind = 0; kind < kModuleKindCount; ++kind)
    {
        hash.AddInt(kind);
        hash.AddBool(m_ModulesByKind[kind] != nullptr);
        if (m_ModulesByKind[kind] != nullptr)
            m_ModulesByKind[kind]->AddToStateHash(hash);
    }
}

bool Nation::IsAlive(Nation* nation)
{
    return nation != nullptr && VantoEngine::Object::op_Implicit(nation);
}

SCRIPTRT_CLASS(Nation, "Game.dll", "Game", "Nation", VantoEngine::NovaBehaviour) {}
} // namespace Game
