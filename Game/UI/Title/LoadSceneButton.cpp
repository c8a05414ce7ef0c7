/*
 * Starts an asynchronous load of the scene named in the scene data when clicked.
 */
#include "Game/UI/Title/LoadSceneButton.h"

#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void LoadSceneButton::OnClick()
{
    if (ScreenText::IsNullOrEmpty(sceneName))
        return;
    // The scene is chosen by name, with -1 passed as index; false makes the load single rather
    // than additive.
    VantoEngine::SceneManagement::SceneManager::LoadSceneAsyncNameIndexInternal(sceneName, -1, false, true);
}

SCRIPTRT_CLASS(LoadSceneButton, "Game.dll", "Game", "LoadSceneButton", VantoEngine::NovaBehaviour)
{
    c.AddField("sceneName", &LoadSceneButton::sceneName);
    c.AddMethod<&LoadSceneButton::OnClick>("OnClick");
}
} // namespace Game
