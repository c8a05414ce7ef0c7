#pragma once

// VantoEngine.UI.Physics2DRaycaster (component menu "Event/Physics 2D Raycaster"): the 2D colliders the
// camera's ray through a pointer passes, in the order physics reports them, each carrying the sorting
// layer and order of its sprite renderer so that they compete with UI hits by those.

#include "UILibrary/EventSystem/PhysicsRaycaster.h"

namespace VantoEngine::UI
{
class Physics2DRaycaster final : public PhysicsRaycaster
{
    SCRIPTRT_MANAGED_CLASS(Physics2DRaycaster)
public:
    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) override;
};
} // namespace VantoEngine::UI
