/*
 * Swaps the copy of a prefab shown at a point, and does nothing when the prefab stays the same.
 */
#include "Game/Rules/Equipment/AttachmentPoint.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
VantoEngine::GameObject* AttachmentPoint::SetPrefab(VantoEngine::GameObject* prefab)
{
    if (prefab == currentPrefab)
        return currentInstance;
    if (VantoEngine::IsAlive(currentInstance))
        VantoEngine::Object::Destroy(currentInstance);
    // Destroy takes effect at the end of the frame, so the pointer is cleared now to stop the
    // outgoing copy being read as the current one.
    currentInstance = nullptr;
    currentPrefab = prefab;
    if (!VantoEngine::IsAlive(prefab))
        return nullptr;
    VantoEngine::Transform* point = get_transform();
    VantoEngine::GameObject* copy =
        VantoEngine::Object::Instantiate(prefab, point->get_position(), point->get_rotation());
    VantoEngine::Transform* placed = copy->get_transform();
    // Parenting comes before the local values, which are measured from the parent: zero, identity
    // and one then put the copy exactly on the point.
    placed->SetParent(point);
    placed->set_localPosition(VantoEngine::Vector3::get_zero());
    placed->set_localRotation(VantoEngine::Quaternion::get_identity());
    placed->set_localScale(VantoEngine::Vector3::get_one());
    currentInstance = copy;
    return copy;
}

SCRIPTRT_CLASS(AttachmentPoint, "Game.dll", "Game", "AttachmentPoint", VantoEngine::NovaBehaviour)
{
    c.AddField("slot", &AttachmentPoint::slot);
    c.AddField("currentPrefab", &AttachmentPoint::currentPrefab);
    c.AddField("currentInstance", &AttachmentPoint::currentInstance);
}
} // namespace Game
