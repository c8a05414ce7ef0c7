/*
 * Switches a toggle's value and keeps its group, its check mark and its listeners in step with it.
 * Clicks and submits pass through Flip into Set, which stores the value, lets the group correct
 * it, fades the mark and then fires the event. JoinGroup handles both joining and leaving:
 * enabling joins the stored group, and disabling leaves its list but keeps the reference for the
 * next enable. The blocks at the end register the types with the script runtime.
 */
#include "UILibrary/Controls/Toggle.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/FieldAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "UILibrary/Controls/ToggleGroup.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void Toggle::Construct()
{
    // Set invokes the event without a null test, so one has to exist before the first reported
    // change; an event already present is kept.
    if (m_OnValueChanged == nullptr)
        m_OnValueChanged = ToggleValueEvent::New();
    Selectable::Construct();
}

void Toggle::Set(bool value, bool sendCallback)
{
    // This also ends the recursion through the group: a member that is already off returns here
    // and fires nothing.
    if (value == m_IsOn)
        return;
    // Stored before the group is asked. When B is turned on while A is on, A's own Set(false)
    // calls HasAnyOn and must already find B on, or A would turn itself back on.
    m_IsOn = value;
    if (IsAlive(m_Group) && IsActive())
    {
        if (m_IsOn)
            m_Group->TurnOthersOff(this);
        else if (!m_Group->HasAnyOn() && !m_Group->get_allowSwitchOff())
        {
            // This was the last member on and the group forbids that, so the value goes back to
            // on. The event below still fires, carrying true.
            m_IsOn = true;
            m_Group->TurnOthersOff(this);
        }
    }
    PlayGraphicFade(m_GraphicTransition == ToggleTransition::None);
    if (sendCallback)
        m_OnValueChanged->Invoke(m_IsOn);
}

void Toggle::set_group(ToggleGroup* value)
{
    // Joining stores the group itself, after leaving the old one and comparing with it.
    JoinGroup(value, true);
    PlayGraphicFade(true);
}

void Toggle::JoinGroup(ToggleGroup* group, bool storeField)
{
    // Read before the field is overwritten, because the last test compares the new group with the
    // one being left.
    ToggleGroup* old = m_Group;
    // Leaving comes first even when the group is the same, so a rejoining toggle moves to the end
    // of the list.
    if (IsAlive(m_Group))
        m_Group->RemoveMember(this);
    if (storeField)
        m_Group = group;
    if (IsAlive(group) && IsActive())
        group->AddMember(this);
    // Has to follow AddMember, since TurnOthersOff raises an error for a toggle that is not in the
    // list. On a plain enable both groups are the same, so nobody is turned off.
    if (IsAlive(group) && Object::op_Inequality(group, old) && m_IsOn && IsActive())
        group->TurnOthersOff(this);
}

void Toggle::PlayGraphicFade(bool instant)
{
    if (!IsAlive(m_Graphic))
        return;
    m_Graphic->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

void Toggle::Flip()
{
    // The interaction test guards user input only; set_isOn from code works on a disabled toggle
    // too.
    if (IsActive() && CanInteract())
        Set(!m_IsOn, true);
}

void Toggle::OnPointerClick(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() != PointerButton::Left)
        return;
    Flip();
}

void Toggle::OnSubmit(EventDataBase*)
{
    Flip();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    JoinGroup(m_Group, false);
    PlayGraphicFade(true);
}

void Toggle::OnDisable()
{
    // Null with storeField false leaves the list but keeps m_Group, which OnEnable passes back in.
    JoinGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::OnDidApplyAnimationProperties()
{
    if (IsAlive(m_Graphic))
    {
        const bool visible = !Mathf::Approximately(m_Graphic->get_canvasRenderer()->GetColor().a, 0.0f);
        if (visible != m_IsOn)
        {
            // The animation wrote the check mark; the value stays and the mark is faded back to it.
            m_IsOn = visible;
            // Set returns early on an equal value, which is why the flag was first given the
            // opposite one. With the value on and the mark at alpha 0, the flag goes to false and
            // Set(true) brings it back, fades the mark in and fires true.
            Set(!visible, true);
        }
    }
    Selectable::OnDidApplyAnimationProperties();
}

SCRIPTRT_CLASS(ToggleValueEvent, kUIAssembly, "", "ToggleValueEvent", CallbackEvent<bool>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(Toggle, kUIAssembly, kUINamespace, "Toggle", Selectable)
{
    using Self = Toggle;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Interface(IPointerClickReceiver::StaticClass());
    c.Interface(ISubmitReceiver::StaticClass());
    c.Interface(IRebuildable::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Toggle"), 31); });
    c.AddField("m_GraphicTransition", &Self::m_GraphicTransition);
    c.AddField("m_Graphic", &Self::m_Graphic);
    MarkSerialized(c.AddField("m_Group", &Self::m_Group, kFieldPrivate));
    c.AddField("m_OnValueChanged", &Self::m_OnValueChanged);
    // The end position is taken from the field that this same statement adds, so the attributes
    // land on m_IsOn. The former name lets data saved as m_IsActive still load into it.
    c.AddField("m_IsOn", &Self::m_IsOn, kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {FormerlySerializedAsAttribute::StaticClass(),
                             []() -> scriptrt::ManagedObject*
                             { return FormerlySerializedAsAttribute::New(scriptrt::StringNew("m_IsActive")); }},
                            {InspectorTooltipAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return InspectorTooltipAttribute::New(
                                     scriptrt::StringNew("Is the toggle currently on or off?"));
                             }}});
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_isOn>("get_isOn");
    c.AddMethod<&Self::set_isOn>("set_isOn");
    // Set is overloaded, so the cast picks the version with two arguments.
    c.AddMethod<static_cast<void (Self::*)(bool, bool)>(&Self::Set)>("Set");
    c.AddMethod<&Self::get_group>("get_group");
    c.AddMethod<&Self::set_group>("set_group");
    c.AddMethod<&Self::JoinGroup>("JoinGroup");
    c.AddMethod<&Self::PlayGraphicFade>("PlayGraphicFade");
    c.AddMethod<&Self::Flip>("Flip");
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", kVirtual);
    c.AddMethod<&Self::OnSubmit>("OnSubmit", kVirtual);
    c.AddMethod<&Self::Rebuild>("Rebuild", kVirtual);
    c.AddMethod<&Self::LayoutRebuildComplete>("LayoutRebuildComplete", kVirtual);
    c.AddMethod<&Self::GraphicRebuildComplete>("GraphicRebuildComplete", kVirtual);
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::ToggleTransition, ToggleTransition, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "ToggleTransition")
{
    c.EnumValue("None", 0);
    c.EnumValue("FadeGraphic", 1);
}
