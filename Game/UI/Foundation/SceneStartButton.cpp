/*
 * Loads the scene at kGameScene when the click handler runs, which the scripting runtime reaches
 * by its registered name.
 */
#include "Game/UI/Foundation/SceneStartButton.h"

#include "ScriptingAPI/Scenes/SceneManager.h"

namespace Game
{
void SceneStartButton::OnClick()
{
    VantoEngine::SceneManagement::SceneManager::LoadScene(kGameScene);
}

SCRIPTRT_CLASS(SceneStartButton, "Game.dll", "Game", "SceneStartButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&SceneStartButton::OnClick>("OnClick");
}
} // namespace Game
