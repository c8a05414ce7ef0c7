#include "ScriptingAPI/Input/Touch.h"

namespace VantoEngine
{
SCRIPTRT_VALUE_TYPE(Touch, "VantoEngine.dll", "VantoEngine", "Touch")
{
    c.AddField("m_FingerId", &Touch::m_FingerId, scriptrt::kFieldPrivate);
    c.AddField("m_Position", &Touch::m_Position, scriptrt::kFieldPrivate);
    c.AddField("m_RawPosition", &Touch::m_RawPosition, scriptrt::kFieldPrivate);
    c.AddField("m_PositionDelta", &Touch::m_PositionDelta, scriptrt::kFieldPrivate);
    c.AddField("m_TimeDelta", &Touch::m_TimeDelta, scriptrt::kFieldPrivate);
    c.AddField("m_TapCount", &Touch::m_TapCount, scriptrt::kFieldPrivate);
    c.AddField("m_Phase", &Touch::m_Phase, scriptrt::kFieldPrivate);
    c.AddField("m_Type", &Touch::m_Type, scriptrt::kFieldPrivate);
    c.AddField("m_Pressure", &Touch::m_Pressure, scriptrt::kFieldPrivate);
    c.AddField("m_maximumPossiblePressure", &Touch::m_maximumPossiblePressure, scriptrt::kFieldPrivate);
    c.AddField("m_Radius", &Touch::m_Radius, scriptrt::kFieldPrivate);
    c.AddField("m_RadiusVariance", &Touch::m_RadiusVariance, scriptrt::kFieldPrivate);
    c.AddField("m_AltitudeAngle", &Touch::m_AltitudeAngle, scriptrt::kFieldPrivate);
    c.AddField("m_AzimuthAngle", &Touch::m_AzimuthAngle, scriptrt::kFieldPrivate);
    c.AddMethod<&Touch::get_fingerId>("get_fingerId");
    c.AddMethod<&Touch::get_position>("get_position");
    c.AddMethod<&Touch::get_deltaPosition>("get_deltaPosition");
    c.AddMethod<&Touch::get_tapCount>("get_tapCount");
    c.AddMethod<&Touch::get_phase>("get_phase");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::TouchPhase, TouchPhase, "VantoEngine.dll", "VantoEngine", "TouchPhase") {}
SCRIPTRT_ENUM(VantoEngine::TouchType, TouchType, "VantoEngine.dll", "VantoEngine", "TouchType") {}
