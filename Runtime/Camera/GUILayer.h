#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Objects/Behaviour.h"

class Camera;
class GUIElement;
struct ShaderPassContext;

// Marks a camera that draws the GUI elements over its image, and answers which element lies under a screen
// point. It has no fields and joins no manager. Main thread only.
class GUILayer final : public Behaviour
{
public:
    static const char* GetClassStringStatic() { return "GUILayer"; }

    explicit GUILayer(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;

    // Brings the element set up to date, then draws its elements on layers of `cullingMask` in ascending local
    // z (later ones over earlier ones), with sRGB writes off.
    void Render(uint32_t cullingMask, ShaderPassContext& context, const Rectf& cameraRect);
    // The element under a screen point (pixels): the highest local z wins, the smaller instance identifier on
    // equal z; layer 2 never takes part. Sees the set as of the last Render. None without a camera on the
    // layer's game object or for a point outside the camera's viewport.
    GUIElement* HitTest(const Vector2f& screenPoint);

    // The element set lives from the class's registration to its clean-up.
    static void InitializeClass();
    static void CleanupClass();

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// The camera's GUI pass, after its image and image filters: draws when the camera's game object has an
// enabled GUI layer.
void RenderCameraGUILayer(Camera& camera, ShaderPassContext& context);
