/*
 * Caches the player's nation and the text table before running a panel's set-up hook, and
 * refreshes the panel when it is enabled.
 */
#include "Game/UI/Foundation/PlayerNationPanel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void PlayerNationPanel::OnEnable()
{
    // The engine runs OnEnable before Start, so the first refresh can find nation and texts still
    // null.
    if (get_gameObject()->get_activeInHierarchy())
        RefreshPanel();
}

void PlayerNationPanel::Initialise()
{
    nation = Checked::Ref(GameSession::GetCurrent(), "the game session").GetPlayerNation();
    texts = TextTable::GetInstance();
    SetUpPanel();
}

SCRIPTRT_CLASS(PlayerNationPanel, "Game.dll", "Game", "PlayerNationPanel", VantoEngine::NovaBehaviour)
{
    using Self = PlayerNationPanel;
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnEnable>("OnEnable");
}
} // namespace Game
