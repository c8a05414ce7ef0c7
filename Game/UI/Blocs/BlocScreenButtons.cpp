/*
 * Decides whether the player may open the bloc window and carries out the two button clicks. The
 * bloc button goes through the availability check again on each click, while the integration
 * button simply flips its window through the panel manager.
 */
#include "Game/UI/Blocs/BlocScreenButtons.h"

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
bool BlocScreenButtons::IsBlocWindowAvailable() const
{
    const GameSession* session = GameSession::GetCurrent();
    const Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    // Without a session player is null, so this check also covers the use of session further down.
    if (!Nation::IsAlive(player) || player->GetBloc() == nullptr)
        return false;
    // No filter in the scene means no limit, whatever the scenario.
    if (availability == nullptr)
        return true;
    const ScenarioDefinition* scenario = session->GetCurrentScenario();
    return availability->IsScenarioAllowed(scenario != nullptr ? scenario->GetKey() : nullptr);
}

void BlocScreenButtons::OpenBlocWindow()
{
    if (IsBlocWindowAvailable())
        BlocWindow::OpenForPlayer();
}

void BlocScreenButtons::ToggleIntegrationWindow()
{
    // Unlike the bloc button, this one treats the panel manager and the window as required.
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    GameWindowBase& window = Checked::Ref(panels.GetIntegrationWindow(), "the integration window");
    if (window.IsShown())
        window.Hide();
    else
        window.Show();
}

SCRIPTRT_CLASS(BlocScreenButtons, "Game.dll", "Game", "BlocScreenButtons", VantoEngine::NovaBehaviour)
{
    c.AddField("availability", &BlocScreenButtons::availability);
    c.AddMethod<&BlocScreenButtons::OpenBlocWindow>("OpenBlocWindow");
    c.AddMethod<&BlocScreenButtons::ToggleIntegrationWindow>("ToggleIntegrationWindow");
}
} // namespace Game
