/*
 * Creates camera tuning objects through the script runtime, evaluates their label-scale curve with
 * a fallback for a missing one, and registers each tuning value under the name of its C++ member.
 */
#include "Game/UI/Map/MapCameraSettings.h"

#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace Game
{
MapCameraSettings* MapCameraSettings::New()
{
    return static_cast<MapCameraSettings*>(scriptrt::ObjectNew(StaticClass()));
}

float MapCameraSettings::EvaluateGuiScale(float fraction) const
{
    // The fraction reaches the curve as given, with no clamp to 0..1 here. The 0 returned without
    // a curve is a scale of nothing, not a neutral 1.
    return guiScaleCurve != nullptr ? guiScaleCurve->Evaluate(fraction) : 0.0f;
}

SCRIPTRT_CLASS(MapCameraSettings, "Game.dll", "Game", "MapCameraSettings", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("guiScaleCurve", &MapCameraSettings::guiScaleCurve);
    c.AddField("dragSensitivity", &MapCameraSettings::dragSensitivity);
    c.AddField("glideSpeed", &MapCameraSettings::glideSpeed);
    c.AddField("dragForce", &MapCameraSettings::dragForce);
    c.AddField("closeLimit", &MapCameraSettings::closeLimit);
    c.AddField("farLimit", &MapCameraSettings::farLimit);
    c.AddField("zoomingSpeed", &MapCameraSettings::zoomingSpeed);
    c.AddField("wheelSensitivity", &MapCameraSettings::wheelSensitivity);
    c.AddField("glideStopDistance", &MapCameraSettings::glideStopDistance);
    c.AddField("pinchSensitivity", &MapCameraSettings::pinchSensitivity);
}
} // namespace Game
