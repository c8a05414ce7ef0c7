#pragma once

// One map-mode badge of a province's marker: the part of the marker shown in one map mode (and in its
// extra modes), with a detail object that shows only while the camera is closer than a threshold (one
// for touch input, one for the pointer). Switches objects only when their state differs. Main thread
// only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game
{
class ProvinceMarker;

class MapModeBadge : public VantoEngine::NovaBehaviour // also called ProvinceLabelPanel
{
    SCRIPTRT_MANAGED_CLASS(MapModeBadge)
public:
    // Scene data.
    VantoEngine::GameObject* detailObject = nullptr;
    int32_t mode = 0; // the map mode this badge serves
    scriptrt::List<int32_t>* extraModes = nullptr;
    float zoomThreshold = 0.5f;
    float touchZoomThreshold = 0.5f;
    // State.
    ProvinceMarker* owner = nullptr;
    bool touchInput = false;

    void SetOwner(ProvinceMarker* value) { owner = value; }
    ProvinceMarker* GetOwner() const { return owner; }
    // The badge's own object; its active flag is written only when it differs.
    void SetShown(bool shown);
    // The detail object shows while the zoom fraction (0 close .. 1 far) is below the threshold in force.
    void OnZoomChanged(float zoom);
    // Set-up with the marker's badge setting: the base takes the session's touch answer.
    virtual void Initialize(scriptrt::ManagedObject* setting);
    int32_t GetMode() const { return mode; }
    scriptrt::List<int32_t>* GetExtraModes() const { return extraModes; }
};
} // namespace Game
