#include "Runtime/Loading/Scene.h"

#include "Runtime/Objects/Transform.h"

VantoScene::VantoScene(const char* path) : m_Path(path) {}

VantoScene::~VantoScene()
{
    // Roots that outlive the scene must not point back at it.
    while (!m_Roots.empty())
        RemoveRootTransform(m_Roots.front(), false);
}

void VantoScene::AddRootTransform(Transform& transform)
{
    if (transform.GetSceneRootNode().IsInList())
        return;
    m_Roots.push_back(transform.GetSceneRootNode());
    transform.SetSceneInternal(this);
}

void VantoScene::RemoveRootTransform(Transform& transform, bool)
{
    transform.GetSceneRootNode().RemoveFromList();
    transform.SetSceneInternal(nullptr);
}
