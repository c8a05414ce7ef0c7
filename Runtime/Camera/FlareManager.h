#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector3f.h"

class Camera;
class Matrix4x4f;

// The lens flares lights ask for, and how visible each is for each camera that draws flares. Slots are found
// by index, taken by lights that have a flare and marked unused when they drop it; an unused slot is taken again
// before the list grows, and the list never shrinks. A camera has fade values while its flare layer is enabled,
// one per slot, changed only while it is the render manager's current camera. Main thread only.
class FlareManager
{
public:
    struct Flare
    {
        ColorRGBAf color;  // light colour × intensity
        Vector3f position; // world position; for a directional flare the light's direction
        int32_t flare = 0; // instance ID of the flare asset
        uint32_t layerMask = ~0u;
        uint32_t ignoredLayers = ~0u; // layers that do not block the occlusion ray
        float strength = 0.0f;
        float fadeSpeed = 3.0f; // visibility change per second
        bool directional = false;
        bool used = true;
    };

    // Up to this many flares share one visibility batch.
    static constexpr int kVisibilityBatchSize = 10;
    // A directional flare's occlusion ray reaches this far.
    static constexpr float kDirectionalRayLength = 10000.0f;

    FlareManager();

    // The index of a slot now in use. A reused slot keeps its old fields until the caller fills them, and every
    // camera's fade value for it starts again at 0.
    int32_t AddFlare();
    // Nothing for an index outside the list.
    void UpdateFlare(int32_t slot, const Flare& values);
    void DeleteFlare(int32_t slot);

    // Null for an index outside the list.
    const Flare* GetFlare(int32_t slot) const;
    const dynamic_array<Flare>& GetFlares() const { return m_Flares; }

    // The camera's fade values, made or emptied, one 0 per slot: every flare fades in from nothing. A null camera
    // (a flare layer on an object without one) has a record no camera ever draws with.
    // Records are kept by the camera's instance identifier (0 for none), which the answer names: a destroyed
    // camera's record is still found by it, and no later camera takes it over.
    int32_t AddCamera(const Camera* camera);
    void RemoveCamera(int32_t cameraID);
    // Null when the camera has no record.
    const dynamic_array<float>* GetCameraFades(int32_t cameraID) const;

    // Steps the render manager's current camera's fade values towards what it sees of each flare this frame: off
    // screen, beyond the far plane or blocked by a collider outside the flare's ignored layers is hidden. The step
    // is fade speed × the frame's delta time while the world plays, else the fade speed itself; fading out goes
    // at half that rate. Nothing for a camera without a record.
    void UpdateVisibility();
    // The same with the step's time given: fade speed × stepTime in, half that out.
    void UpdateVisibility(float stepTime);

    // Updates the current camera's visibility, then draws its flares that are in use, visible and whose asset and
    // texture resolve, in slot order with the graphics settings' lens-flare material: one draw per run of flares
    // sharing a texture.
    void RenderFlares(const Matrix4x4f& view);

private:
    using FadeMap = std::map<int32_t, dynamic_array<float>, std::less<int32_t>,
                             stl_allocator<std::pair<const int32_t, dynamic_array<float>>, kMemRenderer>>;

    dynamic_array<Flare> m_Flares;
    FadeMap m_CameraFades;
};

// Made on first use and kept until shutdown.
FlareManager& GetFlareManager();
