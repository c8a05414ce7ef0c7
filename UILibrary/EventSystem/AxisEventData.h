#pragma once

// VantoEngine.UI.AxisEventData: the data of a move (navigation) event, the raw move input and the
// direction the input module made of it.

#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "UILibrary/EventSystem/SystemEventData.h"

namespace VantoEngine::UI
{
// VantoEngine.UI.MoveDirection.
enum class MoveDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4,
};

class AxisEventData final : public SystemEventData
{
    SCRIPTRT_MANAGED_CLASS(AxisEventData)
public:
    // No input, no direction.
    static AxisEventData* New(EventSystem* eventSystem);

    Vector2 get_moveInput() { return m_MoveInput; }
    void set_moveInput(Vector2 value) { m_MoveInput = value; }
    MoveDirection get_moveDirection() { return m_MoveDirection; }
    void set_moveDirection(MoveDirection value) { m_MoveDirection = value; }

    Vector2 m_MoveInput{};
    MoveDirection m_MoveDirection = MoveDirection::None;
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::MoveDirection)
