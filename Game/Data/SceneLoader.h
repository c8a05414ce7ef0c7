#pragma once

// Loads the next scene in the background and lets it replace the current one once it is ready (its
// progress at 0.9, where a held-back load waits); also the quit action and the device-generation query
// of the application flow. A loader with a start trigger begins at Start, any other on its first frame;
// either way one load runs. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AsyncOperation;
class GameObject;
} // namespace VantoEngine

namespace Game
{
class SceneLoader : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SceneLoader)
public:
    // The progress at which a load held back from activation waits.
    static constexpr float kReadyProgress = 0.9f;

    // Scene data.
    int32_t sceneIndex = 1;
    VantoEngine::GameObject* startTrigger = nullptr; // set: the load begins as the loader starts
    // State.
    bool started = false;
    VantoEngine::AsyncOperation* operation = nullptr;

    void Start();
    // The load of sceneIndex in single mode, held back from activation.
    void StartLoading();
    void Update();
    // Logs the quit, then leaves through the scene flow's one way out.
    static void Quit();
    // The shell's device generation: 0 on this player.
    static int32_t GetDeviceGeneration();

    int32_t GetSceneIndex() const { return sceneIndex; }
    VantoEngine::GameObject* GetStartTrigger() const { return startTrigger; }
    void SetStartTrigger(VantoEngine::GameObject* value) { startTrigger = value; }
    bool IsStarted() const { return started; }
    VantoEngine::AsyncOperation* GetOperation() const { return operation; }
};
} // namespace Game
