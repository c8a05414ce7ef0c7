#include "Game/Data/SceneLoader.h"

#include "Game/Data/Keys.h"
#include "Game/Data/SceneFlow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Platform/iOSNotifications.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "ScriptingAPI/Scenes/SceneManager.h"

namespace Game
{
void SceneLoader::Start()
{
    // Marked started here too: a trigger's load left unmarked would be begun a second time by the
    // first Update, its operation taking the first one's place while the first stays held back.
    if (VantoEngine::IsAlive(startTrigger))
        StartLoading();
}

void SceneLoader::StartLoading()
{
    started = true;
    operation = VantoEngine::SceneManagement::SceneManager::LoadSceneAsync(
        sceneIndex, VantoEngine::SceneManagement::LoadSceneMode::Single);
    if (operation != nullptr)
        operation->set_allowSceneActivation(false);
}

void SceneLoader::Update()
{
    if (!started)
    {
        StartLoading();
        return;
    }
    if (operation != nullptr && operation->get_progress() >= kReadyProgress)
        operation->set_allowSceneActivation(true);
}

void SceneLoader::Quit()
{
    VantoEngine::Debug::Log(scriptrt::StringNew(Keys::kQuitLogLine));
    SceneFlow::QuitApplication();
}

int32_t SceneLoader::GetDeviceGeneration()
{
    return static_cast<int32_t>(VantoEngine::iOS::Device::get_generation());
}

SCRIPTRT_CLASS(SceneLoader, "Game.dll", "Game", "SceneLoader", VantoEngine::NovaBehaviour)
{
    using Self = SceneLoader;
    c.AddField("sceneIndex", &Self::sceneIndex);
    c.AddField("startTrigger", &Self::startTrigger);
    c.AddField("started", &Self::started);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
