/*
 * Creates the event data of a move and registers its class, fields and accessors with the script
 * runtime, along with the direction enum.
 */
#include "UILibrary/EventSystem/AxisEventData.h"

#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
AxisEventData* AxisEventData::New(EventSystem* eventSystem)
{
    // NewOfClass is handed this very class, which is what the downcast relies on.
    return static_cast<AxisEventData*>(NewOfClass(StaticClass(), eventSystem));
}

SCRIPTRT_CLASS(AxisEventData, kUIAssembly, kUINamespace, "AxisEventData", SystemEventData)
{
    using Self = AxisEventData;
    c.AddField("m_MoveInput", &Self::m_MoveInput, scriptrt::kFieldPrivate);
    c.AddField("m_MoveDirection", &Self::m_MoveDirection, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_moveInput>("get_moveInput");
    c.AddMethod<&Self::set_moveInput>("set_moveInput");
    c.AddMethod<&Self::get_moveDirection>("get_moveDirection");
    c.AddMethod<&Self::set_moveDirection>("set_moveDirection");
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::MoveDirection, MoveDirection, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "MoveDirection")
{
    // These numbers repeat the header's enumerators and must change with them. Zero is Left, not
    // None, so the field needs its explicit None initialiser.
    c.EnumValue("Left", 0);
    c.EnumValue("Up", 1);
    c.EnumValue("Right", 2);
    c.EnumValue("Down", 3);
    c.EnumValue("None", 4);
}
