#pragma once

// VantoEngine.Touch: one touch as the engine's touch table holds it, copied whole (68 bytes; the byte
// offsets are the contract with the native input code).

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
// Numbered by the engine's input code; passed through as integers.
enum class TouchPhase : int32_t
{
};
enum class TouchType : int32_t
{
};

struct Touch
{
    SCRIPTRT_MANAGED_CLASS(Touch)

    int32_t m_FingerId = 0;
    Vector2 m_Position;
    Vector2 m_RawPosition; // before the engine's conversion to screen coordinates
    Vector2 m_PositionDelta;
    float m_TimeDelta = 0.0f;
    int32_t m_TapCount = 0;
    TouchPhase m_Phase{};
    TouchType m_Type{};
    float m_Pressure = 0.0f;
    float m_maximumPossiblePressure = 0.0f;
    float m_Radius = 0.0f;
    float m_RadiusVariance = 0.0f;
    float m_AltitudeAngle = 0.0f;
    float m_AzimuthAngle = 0.0f;

    int32_t get_fingerId() const { return m_FingerId; }
    Vector2 get_position() const { return m_Position; }
    Vector2 get_deltaPosition() const { return m_PositionDelta; }
    int32_t get_tapCount() const { return m_TapCount; }
    TouchPhase get_phase() const { return m_Phase; }
};
static_assert(sizeof(Touch) == 68);
static_assert(offsetof(Touch, m_Position) == 4 && offsetof(Touch, m_RawPosition) == 12 &&
              offsetof(Touch, m_PositionDelta) == 20 && offsetof(Touch, m_TimeDelta) == 28 &&
              offsetof(Touch, m_TapCount) == 32 && offsetof(Touch, m_Phase) == 36 && offsetof(Touch, m_Type) == 40 &&
              offsetof(Touch, m_Pressure) == 44 && offsetof(Touch, m_AzimuthAngle) == 64);
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::TouchPhase)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::TouchType)
