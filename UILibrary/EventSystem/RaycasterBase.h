#pragma once

// VantoEngine.UI.RaycasterBase: a component that, given a pointer, appends what lies under it to a list
// of raycast results. It is in the raycaster registry exactly while it is enabled; the event system
// asks every registered, active raycaster once per pointer per frame and sorts all hits together, by
// camera depth, then the two priorities below (the greater first), then what the hits carry.

#include <cstdint>
#include <limits>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/EventSystem/RaycastResult.h"

namespace VantoEngine
{
class Camera;
}

namespace VantoEngine::UI
{
class PointerEventData;

using RaycastResultList = scriptrt::List<RaycastResult>;

class RaycasterBase : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(RaycasterBase)
public:
    static constexpr int32_t kNoPriority = std::numeric_limits<int32_t>::min();

    // Appends this raycaster's hits for the pointer's position. Every concrete raycaster overrides it.
    virtual void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList);
    // The camera that turns screen points into rays, or none.
    virtual Camera* get_raycastCamera() { return nullptr; }
    // Obsolete: always 0.
    virtual int32_t get_priority() { return 0; }
    virtual int32_t get_sortOrderPriority() { return kNoPriority; }
    virtual int32_t get_renderOrderPriority() { return kNoPriority; }

    void OnEnable() override;
    void OnDisable() override;
    scriptrt::String* ToString();
};
} // namespace VantoEngine::UI
