#include "Runtime/Loading/SceneManager.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Loading/Scene.h"

namespace
{
RuntimeStatic<RuntimeSceneManager> s_SceneManager("Loading", "RuntimeSceneManager", kRuntimeStaticCreateAtInit, 0,
                                                  kMemBaseObject);
} // namespace

RuntimeSceneManager::RuntimeSceneManager() : m_Scenes(kMemBaseObject), m_IntegratingScenes(kMemBaseObject) {}

RuntimeSceneManager::~RuntimeSceneManager()
{
    UnloadAllScenes();
}

void RuntimeSceneManager::UnloadAllScenes()
{
    while (!m_Scenes.empty())
        UnloadScene(m_Scenes.back());
}

VantoScene* RuntimeSceneManager::CreateScene(const char* path)
{
    VantoScene* scene = VANTO_NEW(VantoScene, kMemBaseObject)(path);
    m_Scenes.push_back(scene);
    return scene;
}

void RuntimeSceneManager::UnloadScene(VantoScene* scene)
{
    VantoScene** found = std::find(m_Scenes.begin(), m_Scenes.end(), scene);
    VANTO_ASSERT(found != m_Scenes.end());
    m_Scenes.erase(found);
    if (m_ActiveScene == scene)
        m_ActiveScene = nullptr;
    VantoDelete(scene, kMemBaseObject);
}

VantoScene* RuntimeSceneManager::GetActiveScene() const
{
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return m_Scenes.empty() ? nullptr : m_Scenes.back();
}

RuntimeSceneManager& GetRuntimeSceneManager()
{
    RuntimeSceneManager* manager = s_SceneManager.Get();
    VANTO_ASSERT(manager != nullptr);
    return *manager;
}
