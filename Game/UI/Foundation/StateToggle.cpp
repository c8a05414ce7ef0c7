#include "Game/UI/Foundation/StateToggle.h"

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
void StateToggle::Start()
{
    button = GetComponent<VantoEngine::UI::Button>();
    SetState(false);
}

void StateToggle::SetState(bool value)
{
    state = value;
    if (VantoEngine::IsAlive(onObject))
        NationComponent::SetActiveIfChanged(onObject, value);
    if (VantoEngine::IsAlive(offObject))
        NationComponent::SetActiveIfChanged(offObject, !value);
}

VantoEngine::UI::Button* StateToggle::GetButton()
{
    if (!VantoEngine::IsAlive(button))
        button = GetComponent<VantoEngine::UI::Button>();
    return button;
}

SCRIPTRT_CLASS(StateToggle, "Game.dll", "Game", "StateToggle", VantoEngine::NovaBehaviour)
{
    c.AddField("onObject", &StateToggle::onObject);
    c.AddField("offObject", &StateToggle::offObject);
    c.AddMethod<&StateToggle::Start>("Start");
}
} // namespace Game
