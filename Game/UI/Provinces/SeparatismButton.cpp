/*
 * Each frame asks the session's separatism manager whether it has records and switches the button
 * to match; a click opens the separatism window through the panel manager. Nothing is remembered
 * between frames, so the button follows the records without being told of changes.
 */
#include "Game/UI/Provinces/SeparatismButton.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
bool SeparatismButton::AnyProvinceHasSeparatism()
{
    const GameSession* session = GameSession::GetCurrent();
    SeparatismManager* manager = session != nullptr ? session->GetProvinceManager() : nullptr;
    // A missing session or manager counts as no separatism and hides the button.
    return VantoEngine::IsAlive(manager) && !manager->GetRecords().empty();
}

void SeparatismButton::Update()
{
    NationComponent::SetActiveIfChanged(buttonObject, AnyProvinceHasSeparatism());
}

void SeparatismButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    // Until a window has registered itself with the panel manager, a click does nothing.
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetSeparatismWindow() : nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(SeparatismButton, "Game.dll", "Game", "SeparatismButton", VantoEngine::NovaBehaviour)
{
    c.AddField("buttonObject", &SeparatismButton::buttonObject);
    c.AddMethod<&SeparatismButton::Update>("Update");
    c.AddMethod<&SeparatismButton::OnClick>("OnClick");
}
} // namespace Game
