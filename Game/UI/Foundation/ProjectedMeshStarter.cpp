/*
 * Runs the UV projection held by another component of the same object; the registration below
 * exposes Start to the script runtime.
 */
#include "Game/UI/Foundation/ProjectedMeshStarter.h"

#include "Packages/UvProjection/ProjectUVFromCamera.h"

namespace Game
{
void ProjectedMeshStarter::Start()
{
    if (auto* projector = GetComponent<Packages::UvProjection::ProjectUVFromCamera>())
        projector->Project();
}

SCRIPTRT_CLASS(ProjectedMeshStarter, "Game.dll", "Game", "ProjectedMeshStarter", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ProjectedMeshStarter::Start>("Start");
}
} // namespace Game
