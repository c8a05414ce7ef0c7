/*
 * Keeps a scene's identity, its level managers and its intrusive list of root transforms. Linking
 * a root and setting its scene pointer happen together, as do unlinking and clearing, so the two
 * must not be changed apart.
 */
#include "Runtime/Loading/Scene.h"

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
// Handles come from the same allocator as object instance IDs, which is used under the registry
// lock.
int32_t NewSceneHandle()
{
    LockObjectRegistry();
    const int32_t handle = Object::AllocateNextLowestInstanceID();
    UnlockObjectRegistry();
    return handle;
}
} // namespace

VantoScene::VantoScene(const char* path) : VantoScene(path, "", Hash128(), -1)
{
    // The delegated constructor leaves the scene not loaded, so the state is raised afterwards.
    m_LoadState = kLoaded;
}

// The name is cut from m_Path, which works because m_Path is declared, and so initialized, before
// m_Name: "Assets/Scenes/Menu.vanto" gives "Menu".
VantoScene::VantoScene(const char* path, const char* sharedAssetsPath, const Hash128& identifier, int32_t buildIndex)
    : ThreadSharedObject(kMemSceneManager), m_Handle(NewSceneHandle()), m_Path(path),
      m_Name(DeletePathNameExtension(GetLastPathNameComponent(m_Path))), m_SharedAssetsPath(sharedAssetsPath),
      m_Identifier(identifier), m_BuildIndex(buildIndex), m_LoadState(kNotLoaded)
{
}

VantoScene::~VantoScene()
{
    // Roots that outlive the scene must not point back at it.
    RemoveAllRootTransforms();
}

Object* VantoScene::GetLevelManager(int slot) const
{
    const int32_t instanceID = GetLevelManagerID(slot);
    return instanceID != 0 ? ResolvePPtr(instanceID) : nullptr;
}

void VantoScene::ClearLevelManagers()
{
    for (int32_t& instanceID : m_LevelManagers)
        instanceID = 0;
}

void VantoScene::AddRootTransform(Transform& transform)
{
    if (transform.GetSceneRootNode().IsInList())
        return;
    m_Roots.push_front(transform.GetSceneRootNode());
    transform.SetSceneInternal(this);
}

void VantoScene::RemoveRootTransform(Transform& transform, bool)
{
    transform.GetSceneRootNode().RemoveFromList();
    transform.SetSceneInternal(nullptr);
}

void VantoScene::RemoveAllRootTransforms()
{
    // Each removal unlinks the front node, so the loop takes the new front every time and holds no
    // iterator.
    while (!m_Roots.empty())
        RemoveRootTransform(m_Roots.front(), false);
}
