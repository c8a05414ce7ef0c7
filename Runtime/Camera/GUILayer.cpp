/*
 * Draws the listed GUI elements over a camera's image and finds the topmost one under a point.
 * RenderCameraGUILayer looks for an enabled layer on the camera's game object and calls Render,
 * which applies the pending changes, sorts by local z and draws. HitTest walks the same shared
 * element set but leaves the pending list alone, so its answers lag until the next Render. Both
 * filter by a layer mask, and the class hooks create and destroy the set.
 */
#include "Runtime/Camera/GUILayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ScreenManager.h"

namespace
{
// Layer 2 holds what ignores rays: drawn, never hit.
constexpr uint32_t kGUILayerIgnoreRaycastBit = 1u << 2;

// The set holds identifiers, not pointers, so one that no longer resolves gives null here. The
// type check guards the static_cast.
GUIElement* ResolveGUIElement(int32_t instanceID)
{
    Object* object = InstanceIDToObjectThreadSafe(instanceID, false);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::GUIElement) ? static_cast<GUIElement*>(object) : nullptr;
}

// Uses the local position, so a parent's z has no influence on the order. An element without a
// transform counts as z 0.
float GUIElementLocalZ(const GUIElement& element)
{
    const Transform* transform = element.GetGameObject().QueryTransform();
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool GUIElementOnLayers(const GUIElement& element, uint32_t mask)
{
    const uint32_t layer = element.GetGameObject().GetLayer();
    // Shifting a 32-bit value by 32 or more is undefined, so the range check has to come first.
    return layer < 32 && (mask & (1u << layer)) != 0;
}
} // namespace

GUILayer::GUILayer(MemLabelIdentifier label) : Behaviour(label) {}

const TypeRecord* GUILayer::GetType() const
{
    return &TypeOf::GUILayer;
}

void GUILayer::Render(uint32_t cullingMask, ShaderPassContext& context, const Rectf& cameraRect)
{
    GUIElementSet* set = GetGUIElementSet();
    if (set == nullptr)
        return;
    // Has to come before the empty check, because the first elements may still be only in the
    // pending list.
    set->ApplyPending();
    if (set->GetElements().empty())
        return;

    struct Sorted
    {
        float z;
        GUIElement* element;
    };
    dynamic_array<Sorted> sorted(kMemTempAlloc);
    sorted.reserve(set->GetElements().size());
    for (int32_t instanceID : set->GetElements())
    {
        // Elements leave through the pending list before they are destroyed; one that does not resolve anyway
        // is skipped rather than drawn.
        if (GUIElement* element = ResolveGUIElement(instanceID))
        {
            // A NaN z would break the ordering the sort relies on: it draws first.
            const float z = GUIElementLocalZ(*element);
            sorted.push_back({std::isnan(z) ? -std::numeric_limits<float>::infinity() : z, element});
        }
    }
    // std::sort is not stable, so only distinct z values fix which element is drawn on top.
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) { return a.z < b.z; });

    GfxDevice& device = GetGfxDevice();
    // The device's setting is saved and put back after the loop, so later drawing is unaffected;
    // keep early returns out of the stretch between.
    const bool srgbWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    for (const Sorted& entry : sorted)
        if (GUIElementOnLayers(*entry.element, cullingMask))
            entry.element->RenderGUIElement(cameraRect, context);
    device.SetSRGBWrite(srgbWrite);
}

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    GameObject* gameObject = GetGameObjectPtr();
    const Camera* camera =
        gameObject != nullptr ? static_cast<const Camera*>(gameObject->QueryComponentByType(&TypeOf::Camera)) : nullptr;
    const GUIElementSet* set = GetGUIElementSet();
    const ScreenManager* screen = GetScreenManagerPtr();
    if (camera == nullptr || set == nullptr || screen == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    // Written as a negated conjunction so that a NaN coordinate counts as outside. The upper
    // bounds are exclusive: exactly 1.0 is a miss.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Vector2f point(float(screen->GetWidth()) * viewport.x, float(screen->GetHeight()) * viewport.y);
    const Rectf cameraRect = camera->GetScreenViewportRect();
    const uint32_t mask = camera->GetCullingMask() & ~kGUILayerIgnoreRaycastBit;

    GUIElement* best = nullptr;
    float bestZ = -std::numeric_limits<float>::infinity();
    for (int32_t instanceID : set->GetElements())
    {
        GUIElement* element = ResolveGUIElement(instanceID);
        if (element == nullptr || !GUIElementOnLayers(*element, mask) || !element->HitTest(point, cameraRect))
            continue;
        const float z = GUIElementLocalZ(*element);
        // The strict comparison keeps the first of equals, and the set iterates in ascending
        // identifier order: with z 1, 2, 2 the second element stays. A z of NaN or minus infinity
        // never exceeds the starting value, so it cannot win.
        if (z > bestZ)
        {
            best = element;
            bestZ = z;
        }
    }
    return best;
}

void GUILayer::InitializeClass()
{
    // Does nothing when a set already exists, so a repeated call keeps the listed elements.
    CreateGUIElementSet();
}

void GUILayer::CleanupClass()
{
    DestroyGUIElementSet();
}

void RenderCameraGUILayer(Camera& camera, ShaderPassContext& context)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // A scene file can hold more than one layer: any enabled one draws, once, so blended elements are not
    // drawn over themselves.
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject->GetComponentAtIndex(i);
        if (!component.IsDerivedFrom(&TypeOf::GUILayer))
            continue;
        auto& layer = static_cast<GUILayer&>(component);
        // A disabled layer does not end the search. If none is enabled, Render is not reached and
        // the queued changes stay pending.
        if (layer.GetEnabled())
        {
            layer.Render(camera.GetCullingMask(), context, camera.GetScreenViewportRect());
            return;
        }
    }
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(GUILayer, GUILayer, &GUILayer::InitializeClass, &GUILayer::CleanupClass);
