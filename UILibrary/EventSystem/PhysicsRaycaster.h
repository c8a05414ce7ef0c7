#pragma once

// VantoEngine.UI.PhysicsRaycaster (component menu "Event/Physics Raycaster"): the 3D colliders under a
// pointer, seen through the camera on its object (or the main camera), nearest first. Without a camera,
// or without the physics module, it reports nothing.

#include <cstdint>

#include "UILibrary/EventSystem/RaycasterBase.h"

namespace VantoEngine
{
struct Ray;
}

namespace VantoEngine::UI
{
class PhysicsRaycaster : public RaycasterBase
{
    SCRIPTRT_MANAGED_CLASS(PhysicsRaycaster)
public:
    static constexpr int32_t kNoCameraDepth = 0xFFFFFF;

    // The camera of this object, looked up again while the cached one is gone; else the main camera.
    Camera* get_raycastCamera() override;
    // The camera's depth truncated, kNoCameraDepth without a camera.
    int32_t get_cameraDepth();
    // The camera's culling mask and hitLayerMask; every layer without a camera.
    int32_t get_effectiveLayerMask();
    int32_t get_hitLayerMask() { return m_HitLayerMask; }
    void set_hitLayerMask(int32_t value) { m_HitLayerMask = value; }

    void Raycast(PointerEventData* eventData, RaycastResultList* resultAppendList) override;

    Camera* m_CameraCache = nullptr;
    int32_t m_HitLayerMask = -1;

protected:
    // The camera's ray through the pointer and its length (far minus near clip plane); false without
    // a camera.
    bool RayThroughPointer(PointerEventData* eventData, Ray& ray, float& length);
};
} // namespace VantoEngine::UI
