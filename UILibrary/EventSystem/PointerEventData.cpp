/*
 * Holds the parts of a pointer's record that need more than an inline accessor, then registers the
 * record and its button enum with the script runtime. An input module makes a record through New,
 * fills it through the setters and hands it to event handlers, which read it back. The two camera
 * getters and the text output go through the stored current and press hits, so they follow
 * whatever the module stored last. The press setter also keeps the previous press target, so
 * presses must go through it and not be written to the field.
 */
#include "UILibrary/EventSystem/PointerEventData.h"

#include <string>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/EventSystem/EventText.h"
#include "UILibrary/EventSystem/RaycasterBase.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// A named array with static storage, because MarkObsolete takes the message as a template argument
// and a string literal cannot be one.
inline constexpr char kPointerWorldPositionObsolete[] =
    "Use either pointerCurrentRaycast.worldPosition or pointerPressRaycast.worldPosition";
inline constexpr char kPointerWorldNormalObsolete[] =
    "Use either pointerCurrentRaycast.worldNormal or pointerPressRaycast.worldNormal";

// The camera is asked for on each call and not kept with the hit, so the answer follows the
// raycaster's present state. The raycaster is tested first because a stored hit can outlast it.
Camera* PointerDataCameraOf(const RaycastResult& result)
{
    return IsAlive(result.raycaster) ? result.raycaster->get_raycastCamera() : nullptr;
}

// Converts the hit's managed string to UTF-8 so that ToString can append it to a std::string.
std::string PointerDataResultText(const RaycastResult& result)
{
    return scriptrt::StringToUTF8(result.ToString());
}
} // namespace

// The other fields start from the initialisers in the class. The hover list starts as null there,
// so it is allocated here; callers can then ask for its Count() without a null test.
PointerEventData* PointerEventData::New(EventSystem* eventSystem)
{
    auto* data = static_cast<PointerEventData*>(NewOfClass(StaticClass(), eventSystem));
    data->hoveredObjects = scriptrt::List<GameObject*>::New();
    return data;
}

void PointerEventData::set_pressTarget(GameObject* value)
{
    // Without this return, setting the same object twice would lose the older target. With A
    // pressed and B last, setting A again leaves B as last; setting null then makes A last and
    // leaves nothing pressed.
    if (Object::op_Equality(m_PressTarget, value))
        return;
    // The old target has to be saved before the next line overwrites it.
    m_LastPressTarget = m_PressTarget;
    m_PressTarget = value;
}

Camera* PointerEventData::get_hoverCamera()
{
    return PointerDataCameraOf(m_PointerCurrentRaycast);
}

Camera* PointerEventData::get_pressCamera()
{
    return PointerDataCameraOf(m_PointerPressRaycast);
}

// Writes one labelled line per value, then the two hits as blocks of their own. The pointer id is
// not among the lines; PointerInputModuleBase::ToString writes it as a heading above this text.
scriptrt::String* PointerEventData::ToString()
{
    std::string text;
    EventTextAppend(text, "position: ", EventTextOf(m_Position));
    EventTextAppend(text, "\ndelta: ", EventTextOf(m_Delta));
    EventTextAppend(text, "\nclickEligible: ", EventTextOf(m_ClickEligible));
    EventTextAppend(text, "\nhoverTarget: ", EventTextOf(m_HoverTarget));
    EventTextAppend(text, "\npressTarget: ", EventTextOf(m_PressTarget));
    EventTextAppend(text, "\nlastPressTarget: ", EventTextOf(m_LastPressTarget));
    EventTextAppend(text, "\ndragTarget: ", EventTextOf(m_DragTarget));
    EventTextAppend(text, "\nuseDragThreshold: ", EventTextOf(m_UseDragThreshold));
    EventTextAppend(text, "\ncurrent hit:\n", PointerDataResultText(m_PointerCurrentRaycast));
    EventTextAppend(text, "\npress hit:\n", PointerDataResultText(m_PointerPressRaycast));
    return scriptrt::StringNew(text.c_str());
}

// The strings are the names the runtime knows the members by, so renaming a C++ member does not
// rename its registered counterpart. The base class is given as the last argument.
SCRIPTRT_CLASS(PointerEventData, kUIAssembly, kUINamespace, "PointerEventData", SystemEventData)
{
    using Self = PointerEventData;
    c.AddField("m_HoverTarget", &Self::m_HoverTarget, scriptrt::kFieldPrivate);
    c.AddField("m_PressTarget", &Self::m_PressTarget, scriptrt::kFieldPrivate);
    c.AddField("m_LastPressTarget", &Self::m_LastPressTarget, scriptrt::kFieldPrivate);
    c.AddField("m_RawPressTarget", &Self::m_RawPressTarget, scriptrt::kFieldPrivate);
    c.AddField("m_DragTarget", &Self::m_DragTarget, scriptrt::kFieldPrivate);
    c.AddField("m_PointerCurrentRaycast", &Self::m_PointerCurrentRaycast, scriptrt::kFieldPrivate);
    c.AddField("m_PointerPressRaycast", &Self::m_PointerPressRaycast, scriptrt::kFieldPrivate);
    // Registered with the default flags, unlike the private fields around it, and without an
    // accessor pair: the list is reached directly.
    c.AddField("hoveredObjects", &Self::hoveredObjects);
    c.AddField("m_ClickEligible", &Self::m_ClickEligible, scriptrt::kFieldPrivate);
    c.AddField("m_PointerId", &Self::m_PointerId, scriptrt::kFieldPrivate);
    c.AddField("m_Position", &Self::m_Position, scriptrt::kFieldPrivate);
    c.AddField("m_Delta", &Self::m_Delta, scriptrt::kFieldPrivate);
    c.AddField("m_PressPosition", &Self::m_PressPosition, scriptrt::kFieldPrivate);
    c.AddField("m_WorldPosition", &Self::m_WorldPosition, scriptrt::kFieldPrivate);
    c.AddField("m_WorldNormal", &Self::m_WorldNormal, scriptrt::kFieldPrivate);
    c.AddField("m_ClickTime", &Self::m_ClickTime, scriptrt::kFieldPrivate);
    c.AddField("m_ClickCount", &Self::m_ClickCount, scriptrt::kFieldPrivate);
    c.AddField("m_ScrollDelta", &Self::m_ScrollDelta, scriptrt::kFieldPrivate);
    c.AddField("m_UseDragThreshold", &Self::m_UseDragThreshold, scriptrt::kFieldPrivate);
    c.AddField("m_IsDragging", &Self::m_IsDragging, scriptrt::kFieldPrivate);
    c.AddField("m_Button", &Self::m_Button, scriptrt::kFieldPrivate);
// Pastes the name into the two accessors and their registered strings: button gives get_button and
// set_button. It expands to two statements. The world position and normal are written out by hand
// because the result of each AddMethod goes to MarkObsolete.
#define VANTO_POINTER_ACCESSORS(Name)                                                                                  \
    c.AddMethod<&Self::get_##Name>("get_" #Name);                                                                      \
    c.AddMethod<&Self::set_##Name>("set_" #Name);
    VANTO_POINTER_ACCESSORS(hoverTarget)
    VANTO_POINTER_ACCESSORS(pressTarget)
    VANTO_POINTER_ACCESSORS(lastPressTarget)
    VANTO_POINTER_ACCESSORS(rawPressTarget)
    VANTO_POINTER_ACCESSORS(dragTarget)
    VANTO_POINTER_ACCESSORS(pointerCurrentRaycast)
    VANTO_POINTER_ACCESSORS(pointerPressRaycast)
    VANTO_POINTER_ACCESSORS(clickEligible)
    VANTO_POINTER_ACCESSORS(pointerId)
    VANTO_POINTER_ACCESSORS(position)
    VANTO_POINTER_ACCESSORS(delta)
    VANTO_POINTER_ACCESSORS(pressPosition)
    MarkObsolete<kPointerWorldPositionObsolete>(c.AddMethod<&Self::get_worldPosition>("get_worldPosition"));
    MarkObsolete<kPointerWorldPositionObsolete>(c.AddMethod<&Self::set_worldPosition>("set_worldPosition"));
    MarkObsolete<kPointerWorldNormalObsolete>(c.AddMethod<&Self::get_worldNormal>("get_worldNormal"));
    MarkObsolete<kPointerWorldNormalObsolete>(c.AddMethod<&Self::set_worldNormal>("set_worldNormal"));
    VANTO_POINTER_ACCESSORS(clickTime)
    VANTO_POINTER_ACCESSORS(clickCount)
    VANTO_POINTER_ACCESSORS(scrollDelta)
    VANTO_POINTER_ACCESSORS(useDragThreshold)
    VANTO_POINTER_ACCESSORS(isDragging)
    VANTO_POINTER_ACCESSORS(button)
#undef VANTO_POINTER_ACCESSORS
    c.AddMethod<&Self::IsMoving>("IsMoving");
    c.AddMethod<&Self::IsScrolling>("IsScrolling");
    c.AddMethod<&Self::get_hoverCamera>("get_hoverCamera");
    c.AddMethod<&Self::get_pressCamera>("get_pressCamera");
    // Given explicit flags, public and virtual, where the other methods here take the defaults of
    // AddMethod.
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine::UI

// Stands outside the namespace, so the enum, assembly and namespace names are all fully qualified.
SCRIPTRT_ENUM(VantoEngine::UI::PointerButton, PointerButton, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "PointerButton")
{
    // These numbers repeat those of the C++ enum and must change together with them.
    // PrepareMouseState also asks the input source for buttons 0, 1 and 2 in this same order.
    c.EnumValue("Left", 0);
    c.EnumValue("Right", 1);
    c.EnumValue("Middle", 2);
}
