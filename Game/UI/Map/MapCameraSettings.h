#pragma once

// One input mode's tuning of the map camera (mouse mode and touch mode each have one): drag, glide and
// zoom speeds, the zoom limits and the curve that scales province labels with the zoom.

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
class AnimationCurve;
} // namespace VantoEngine

namespace Game
{
class MapCameraSettings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(MapCameraSettings)
public:
    VantoEngine::AnimationCurve* guiScaleCurve = nullptr; // zoom fraction (0..1) to label scale
    float dragSensitivity = 1.0f;
    float glideSpeed = 15.0f;  // world units per second
    float dragForce = 0.1f;    // the drag's gain and the pan velocity's damping per frame
    float closeLimit = 1.0f;   // the smallest camera distance
    float farLimit = 5.0f;     // the largest
    float zoomingSpeed = 0.1f; // the distance's easing rate (mouse mode)
    float wheelSensitivity = 1.0f;
    float glideStopDistance = 0.1f;
    float pinchSensitivity = 1.0f;

    static MapCameraSettings* New();
    // The curve at the fraction; 0 without a curve.
    float EvaluateGuiScale(float fraction) const;
};
} // namespace Game
