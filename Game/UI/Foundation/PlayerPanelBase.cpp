/*
 * Runs a panel's one-time start-up and its refresh on request. Start may also be called by hand,
 * since initialised turns the engine's later call into nothing.
 */
#include "Game/UI/Foundation/PlayerPanelBase.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void PlayerPanelBase::Start()
{
    if (initialised)
        return;
    // Set before Init, so a Start reached from inside the hook returns at once.
    initialised = true;
    playerNation = GameSession::GetPlayerNationStatic();
    texts = TextTable::GetInstance();
    Init();
}

void PlayerPanelBase::RefreshIfActive()
{
    if (get_gameObject()->get_activeInHierarchy())
        Refresh();
}

SCRIPTRT_CLASS(PlayerPanelBase, "Game.dll", "Game", "PlayerPanelBase", VantoEngine::NovaBehaviour)
{
    using Self = PlayerPanelBase;
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game
