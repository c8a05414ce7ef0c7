#pragma once

// A map marker that keeps its on-screen offset and size while the camera zooms: every frame its local
// position is its authored one times the camera distance and its scale follows the active camera
// settings' label curve; its entries show or hide their objects by the zoom fraction. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class MapCameraController;

// One object of a marker shown only while the camera is closer than its threshold.
class MarkerEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MarkerEntry)
public:
    static constexpr int32_t kShown = 1;
    static constexpr int32_t kHidden = 3;

    static MarkerEntry* New(VantoEngine::GameObject* target, float threshold);

    VantoEngine::GameObject* target = nullptr;
    float zoomThreshold = 0.0f; // 0 or less: never changed
    int32_t state = kShown;

    // Only with a threshold above 0: shown below it, hidden at it and above.
    void UpdateVisibility(float fraction);
    // The state, and the target's active flag when it differs.
    void SetShown(bool shown);
    int32_t GetState() const { return state; }
};

class MapVariantMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(MapVariantMarker)
public:
    // Scene data.
    scriptrt::List<MarkerEntry*>* entries = nullptr;
    // State.
    VantoEngine::Vector3 baseLocalPosition;
    MapCameraController* camera = nullptr;

    void Awake();
    void LateUpdate();
    // The first entry of the target, else none.
    MarkerEntry* FindEntry(VantoEngine::GameObject* target) const;
};
} // namespace Game
