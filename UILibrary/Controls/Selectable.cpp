/*
 * Keeps a control's visual state in step with pointer, selection and interactability, and finds
 * the neighbour a directional move should select. Event handlers record facts in m_PointerInside,
 * m_PointerDown and m_HasSelection; RecomputeState derives m_CurrentState from them, and
 * ApplyCurrentState shows it as a tint, a sprite or an animator trigger. Enabled controls are
 * listed in the static s_Registry, which FindBestInDirection searches. The value records and the
 * class are registered with the script runtime at the end.
 */
#include "UILibrary/Controls/Selectable.h"

#include <cmath>
#include <limits>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/FieldAttributes.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Goes through the engine's own equality operator instead of comparing raw pointers, so the
// records below follow the engine's idea of when two references are the same.
bool SelectableSameObject(Object* a, Object* b)
{
    return Object::op_Equality(a, b);
}

// Exact on all four channels with no tolerance, so the smallest difference makes two colours
// unequal.
bool SelectableColorsEqual(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Rejects both a missing name and an empty one.
bool SelectableTriggerUsable(scriptrt::String* name)
{
    return name != nullptr && name->Length() > 0;
}
} // namespace

// The mode and all four targets count, even where the mode does not use the targets: two Auto
// records with different explicit targets are unequal.
bool Navigation::Equals(const Navigation& other) const
{
    return m_Mode == other.m_Mode && SelectableSameObject(m_SelectOnUp, other.m_SelectOnUp) &&
           SelectableSameObject(m_SelectOnDown, other.m_SelectOnDown) &&
           SelectableSameObject(m_SelectOnLeft, other.m_SelectOnLeft) &&
           SelectableSameObject(m_SelectOnRight, other.m_SelectOnRight);
}

// The multiplier and the fade time take part along with the four colours, so changing just the
// fade time makes two records unequal.
bool StateColors::Equals(const StateColors& other) const
{
    return SelectableColorsEqual(m_NormalColor, other.m_NormalColor) &&
           SelectableColorsEqual(m_HighlightedColor, other.m_HighlightedColor) &&
           SelectableColorsEqual(m_PressedColor, other.m_PressedColor) &&
           SelectableColorsEqual(m_DisabledColor, other.m_DisabledColor) &&
           m_ColorMultiplier == other.m_ColorMultiplier && m_FadeDuration == other.m_FadeDuration;
}

bool SpriteState::Equals(const SpriteState& other) const
{
    return SelectableSameObject(m_HighlightedSprite, other.m_HighlightedSprite) &&
           SelectableSameObject(m_PressedSprite, other.m_PressedSprite) &&
           SelectableSameObject(m_DisabledSprite, other.m_DisabledSprite);
}

// Gives each state a trigger named after it. An animator controller answers these defaults only if
// it has triggers with the same names.
StateTriggers* StateTriggers::New()
{
    auto* triggers = static_cast<StateTriggers*>(scriptrt::ObjectNew(StaticClass()));
    triggers->m_NormalTrigger = scriptrt::StringNew("Normal");
    triggers->m_HighlightedTrigger = scriptrt::StringNew("Highlighted");
    triggers->m_PressedTrigger = scriptrt::StringNew("Pressed");
    triggers->m_DisabledTrigger = scriptrt::StringNew("Disabled");
    return triggers;
}

// Shared by all selectables. OnEnable adds an entry and OnDisable removes it, so a control can be
// found by direction only while it is enabled.
scriptrt::List<Selectable*>* Selectable::s_Registry = nullptr;

// Creates the list on first use, so callers need no set-up and no null check.
scriptrt::List<Selectable*>* Selectable::get_registeredSelectables()
{
    if (s_Registry == nullptr)
        s_Registry = scriptrt::List<Selectable*>::New();
    return s_Registry;
}

void Selectable::Construct()
{
    // Triggers and the group list are created only when missing, so values that are already there
    // are kept.
    if (m_AnimationTriggers == nullptr)
        m_AnimationTriggers = StateTriggers::New();
    if (m_CanvasGroupCache == nullptr)
        m_CanvasGroupCache = scriptrt::List<CanvasGroup*>::New();
}

// Like the other appearance setters below, this redraws only on a real change, and with the normal
// fade instead of at once.
void Selectable::set_navigation(Navigation value)
{
    if (PropertySetter::SetValueIfChanged(m_Navigation, value))
        ApplyCurrentState(false);
}

void Selectable::set_transition(TransitionKind value)
{
    if (PropertySetter::SetValueIfChanged(m_Transition, value))
        ApplyCurrentState(false);
}

void Selectable::set_colors(StateColors value)
{
    if (PropertySetter::SetValueIfChanged(m_Colors, value))
        ApplyCurrentState(false);
}

void Selectable::set_spriteState(SpriteState value)
{
    if (PropertySetter::SetValueIfChanged(m_SpriteState, value))
        ApplyCurrentState(false);
}

// Null is accepted: the animator transition then has no trigger name to fire.
void Selectable::set_animationTriggers(StateTriggers* value)
{
    if (PropertySetter::SetReferenceIfChanged(m_AnimationTriggers, value))
        ApplyCurrentState(false);
}

void Selectable::set_targetGraphic(Graphic* value)
{
    if (PropertySetter::SetReferenceIfChanged(m_TargetGraphic, value))
        ApplyCurrentState(false);
}

void Selectable::set_interactable(bool value)
{
    if (!PropertySetter::SetValueIfChanged(m_Interactable, value))
        return;
    EventSystem* system = EventSystem::get_current();
    // A control that may no longer be used should not hold the selection, so it is given up, but
    // only if this object is the selected one.
    if (!value && IsAlive(system) && Object::op_Equality(system->get_selectedObject(), get_gameObject()))
        system->SetSelectedGameObject(nullptr);
    // While interaction was off, pointer and selection events updated the flags but not
    // m_CurrentState, so the state is derived afresh from the flags before it is shown.
    if (value)
        RecomputeState(nullptr);
    ApplyCurrentState(false);
}

// Null when the target graphic is some other kind of graphic; swapping sprites then does nothing.
Image* Selectable::get_targetImage()
{
    return IsAlive(m_TargetGraphic) ? TryCast<Image>(m_TargetGraphic) : nullptr;
}

Animator* Selectable::get_stateAnimator()
{
    return GetComponent<Animator>();
}

// Needs the button held and the pointer still inside. Dragging off the control ends the pressed
// look without forgetting the press, so coming back restores it.
bool Selectable::IsPressedNow()
{
    return IsActive() && m_PointerInside && m_PointerDown;
}

// Decides between highlighted and normal for a control that is not pressed. Selection alone is
// enough; otherwise it depends on where the pointer is and which object the press began on.
bool Selectable::ShouldHighlight(EventDataBase* eventData)
{
    if (!IsActive() || IsPressedNow())
        return false;
    const bool selected = m_HasSelection;
    if (auto* pointer = TryCast<PointerEventData>(eventData))
    {
        GameObject* press = pointer->get_pressTarget();
        GameObject* own = get_gameObject();
        // Highlighted are a press that began here and has left, a pointer back inside whose press
        // target is this object, and a plain hover with no press. A pointer that enters while
        // another object is the press target does not highlight, so dragging across controls does
        // not light them up.
        return selected || (m_PointerDown && !m_PointerInside && Object::op_Equality(press, own)) ||
               (!m_PointerDown && m_PointerInside && Object::op_Equality(press, own)) ||
               (!m_PointerDown && m_PointerInside && Object::op_Equality(press, nullptr));
    }
    // Without pointer data there is no press target to compare, so being inside is enough.
    return selected || m_PointerInside;
}

// Never yields Disabled: that state is put on top when shown, so the underlying state is not lost.
void Selectable::RecomputeState(EventDataBase* eventData)
{
    if (IsPressedNow())
        m_CurrentState = InteractionState::Pressed;
    else
        m_CurrentState = ShouldHighlight(eventData) ? InteractionState::Highlighted : InteractionState::Normal;
}

void Selectable::ApplyCurrentState(bool instant)
{
    // Disabled replaces only the shown state. m_CurrentState keeps its value and can be shown
    // again once interaction is allowed.
    InteractionState shown = m_CurrentState;
    if (IsActive() && !CanInteract())
        shown = InteractionState::Disabled;
    ApplyStateTransition(shown, instant);
}

// The common end of the event handlers. They set their flag before calling it, so the flag stays
// right even when this returns early for a control that is inactive or not interactable.
void Selectable::RecomputeAndApply(EventDataBase* eventData)
{
    if (!IsActive() || !CanInteract())
        return;
    RecomputeState(eventData);
    ApplyCurrentState(false);
}

// Looks up colour, sprite and trigger for the state, then uses just the one that m_Transition asks
// for.
void Selectable::ApplyStateTransition(InteractionState state, bool instant)
{
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    // Normal leaves this null on purpose: SwapTargetSprite then sets no override sprite.
    Sprite* sprite = nullptr;
    scriptrt::String* trigger = nullptr;
    // Triggers set to none name nothing; the animator transition then fires nothing.
    StateTriggers* triggers = m_AnimationTriggers;
    const auto pick = [triggers](scriptrt::String* StateTriggers::*field)
    { return triggers != nullptr ? triggers->*field : nullptr; };
    switch (state)
    {
    case InteractionState::Normal:
        color = m_Colors.m_NormalColor;
        trigger = pick(&StateTriggers::m_NormalTrigger);
        break;
    case InteractionState::Highlighted:
        color = m_Colors.m_HighlightedColor;
        sprite = m_SpriteState.m_HighlightedSprite;
        trigger = pick(&StateTriggers::m_HighlightedTrigger);
        break;
    case InteractionState::Pressed:
        color = m_Colors.m_PressedColor;
        sprite = m_SpriteState.m_PressedSprite;
        trigger = pick(&StateTriggers::m_PressedTrigger);
        break;
    case InteractionState::Disabled:
        color = m_Colors.m_DisabledColor;
        sprite = m_SpriteState.m_DisabledSprite;
        trigger = pick(&StateTriggers::m_DisabledTrigger);
        break;
    }
    // Nothing is shown on an object that is inactive in the hierarchy. ClearStateInstantly does
    // not pass through here, so it still works while a control is being disabled.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition)
    {
    case TransitionKind::TintColor:
        // The multiplier scales the state's colour before the tint, so a value above 1 can
        // brighten the graphic beyond the colour chosen.
        TintTargetGraphic(color * m_Colors.m_ColorMultiplier, instant);
        break;
    case TransitionKind::SwapSprite:
        SwapTargetSprite(sprite);
        break;
    case TransitionKind::AnimatorTrigger:
        FireAnimatorTrigger(trigger);
        break;
    case TransitionKind::None:
        break;
    }
}

// Forgets pointer and selection and puts the target back to a neutral look without a fade. It goes
// to the tint, sprite and trigger helpers directly because the control may already be inactive,
// which ApplyStateTransition would take as a reason to do nothing.
void Selectable::ClearStateInstantly()
{
    scriptrt::String* trigger = m_AnimationTriggers != nullptr ? m_AnimationTriggers->m_NormalTrigger : nullptr;
    // A control disabled during a press or hover may never hear the matching release or exit, so
    // stale flags would carry over to the next enable.
    m_PointerInside = false;
    m_PointerDown = false;
    m_HasSelection = false;
    switch (m_Transition)
    {
    case TransitionKind::TintColor:
        // White is the neutral tint, unlike the normal colour, which may itself be tinted.
        TintTargetGraphic(Color::get_white(), true);
        break;
    case TransitionKind::SwapSprite:
        SwapTargetSprite(nullptr);
        break;
    case TransitionKind::AnimatorTrigger:
        FireAnimatorTrigger(trigger);
        break;
    case TransitionKind::None:
        break;
    }
}

void Selectable::TintTargetGraphic(Color color, bool instant)
{
    if (!IsAlive(m_TargetGraphic))
        return;
    // A fade time of zero makes the change immediate.
    m_TargetGraphic->CrossFadeColor(color, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::SwapTargetSprite(Sprite* sprite)
{
    if (Image* image = get_targetImage(); IsAlive(image))
        image->set_overrideSprite(sprite);
}

void Selectable::FireAnimatorTrigger(scriptrt::String* name)
{
    // Checked here as well as in the callers' switches, so a trigger cannot be fired under another
    // transition.
    if (m_Transition != TransitionKind::AnimatorTrigger)
        return;
    Animator* animator = get_stateAnimator();
    // A missing or disabled animator, one without a controller, or an empty name leaves the
    // animator alone, and that includes its pending triggers.
    if (!IsAlive(animator) || !animator->get_isActiveAndEnabled() ||
        !IsAlive(animator->get_runtimeAnimatorController()) || !SelectableTriggerUsable(name))
        return;
    // A trigger stays set until a transition uses it up. Resetting all four first keeps an older
    // one, such as Highlighted from a quick pass of the pointer, from firing after the new state's
    // trigger.
    if (m_AnimationTriggers != nullptr)
        for (scriptrt::String* reset :
             {m_AnimationTriggers->m_NormalTrigger, m_AnimationTriggers->m_PressedTrigger,
              m_AnimationTriggers->m_HighlightedTrigger, m_AnimationTriggers->m_DisabledTrigger})
            if (reset != nullptr)
                animator->ResetTrigger(reset);
    animator->SetTrigger(name);
}

void Selectable::Awake()
{
    // A target that has been assigned is kept; otherwise a graphic on the same object is used, and
    // having none leaves nothing to tint.
    if (!IsAlive(m_TargetGraphic))
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    WidgetBehaviour::OnEnable();
    get_registeredSelectables()->Add(this);
    // The state starts from selection alone, and OnDisable has cleared the flags from any earlier
    // time. It is applied at once so that the control does not fade in from an old look.
    m_CurrentState = m_HasSelection ? InteractionState::Highlighted : InteractionState::Normal;
    ApplyCurrentState(true);
}

void Selectable::OnDisable()
{
    // Taken out of the list before the look is reset. Each enable adds one entry, so one is
    // removed, and the loop ends straight after RemoveAt because the indices behind it have
    // shifted.
    scriptrt::List<Selectable*>* registry = get_registeredSelectables();
    for (int32_t i = 0; i < registry->Count(); ++i)
        if ((*registry)[i] == this)
        {
            registry->RemoveAt(i);
            break;
        }
    ClearStateInstantly();
    WidgetBehaviour::OnDisable();
}

// Walks from this object up through its parents, asking every canvas group on the way whether
// interaction is allowed. One refusal settles the answer, and a group that ignores its parents
// ends the walk with whatever has been found so far.
void Selectable::OnCanvasGroupChanged()
{
    bool allow = true;
    for (Transform* t = get_transform(); IsAlive(t); t = t->get_parent())
    {
        // The same list is reused at each level and on each call, which avoids allocating a new
        // one per parent.
        t->GetComponents<CanvasGroup>(m_CanvasGroupCache);
        bool stop = false;
        // All groups on one object are looked at before stopping, so a refusal from a second group
        // still counts when the first ignores its parents.
        for (int32_t i = 0; i < m_CanvasGroupCache->Count(); ++i)
        {
            CanvasGroup* group = (*m_CanvasGroupCache)[i];
            if (!group->get_interactable())
            {
                allow = false;
                stop = true;
            }
            if (group->get_ignoreParentGroups())
                stop = true;
        }
        if (stop)
            break;
    }
    // Redraws only when the answer changes, as groups can change in ways that do not matter to
    // this control.
    if (allow != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = allow;
        ApplyCurrentState(false);
    }
}

// Resolves one direction under the navigation mode. An explicit target is returned as it is,
// possibly null; in the other modes the direction's bit decides whether a search is made. Auto is
// 3 and so contains both HorizontalOnly, 1, and VerticalOnly, 2, while None has no bits and finds
// nothing.
Selectable* Selectable::NeighbourIn(Selectable* explicitTarget, int32_t modeBit, Vector3 worldDirection)
{
    if (m_Navigation.m_Mode == NavigationMode::ExplicitTargets)
        return explicitTarget;
    // The direction comes in as a plain axis, and the object's rotation turns it, so right means
    // the control's own right: turned by 90 degrees, it searches along the world's vertical.
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & modeBit) != 0)
        return FindBestInDirection(get_transform()->get_rotation() * worldDirection);
    return nullptr;
}

// The four directions differ only in explicit target, mode bit and axis. They are virtual so that
// a control which uses one axis for its value can hold back neighbours there, as Scrollbar does.
Selectable* Selectable::FindNeighbourLeft()
{
    return NeighbourIn(m_Navigation.m_SelectOnLeft, kHorizontalBit, Vector3::get_left());
}

Selectable* Selectable::FindNeighbourRight()
{
    return NeighbourIn(m_Navigation.m_SelectOnRight, kHorizontalBit, Vector3::get_right());
}

Selectable* Selectable::FindNeighbourUp()
{
    return NeighbourIn(m_Navigation.m_SelectOnUp, kVerticalBit, Vector3::get_up());
}

Selectable* Selectable::FindNeighbourDown()
{
    return NeighbourIn(m_Navigation.m_SelectOnDown, kVerticalBit, Vector3::get_down());
}

// Gives the point where a direction leaves the rectangle, in the rectangle's local space, so that
// a search starts at the control's edge and not at its centre.
Vector3 Selectable::EdgePointInDirection(RectTransform* rect, Vector2 direction)
{
    if (!IsAlive(rect))
        return Vector3::get_zero();
    // Scaling the larger component to 1 puts the point on the border: for a 200 x 20 rectangle
    // centred on 0, (0.3, 0.6) becomes (0.5, 1) and gives (50, 10). A zero direction skips the
    // division and yields the centre.
    if (direction.x != 0.0f || direction.y != 0.0f)
        direction = direction / std::max(std::fabs(direction.x), std::fabs(direction.y));
    const Rect r = rect->get_rect();
    const Vector2 centre = r.get_center();
    const Vector2 size = r.get_size();
    return {centre.x + size.x * direction.x * 0.5f, centre.y + size.y * direction.y * 0.5f, 0.0f};
}

// Scores the listed selectables by how well they lie in the direction and how near they are, and
// returns the best, or null if none lies ahead.
Selectable* Selectable::FindBestInDirection(Vector3 direction)
{
    const Vector3 dir = Vector3::Normalize(direction);
    Transform* own = get_transform();
    // The edge is found in local space, so the world direction is first turned back by the
    // object's rotation; TransformPoint then brings the edge point to world space.
    const Vector3 localDir = Quaternion::Inverse(own->get_rotation()) * dir;
    const Vector3 pos =
        own->TransformPoint(EdgePointInDirection(TryCast<RectTransform>(own), Vector2{localDir.x, localDir.y}));
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    scriptrt::List<Selectable*>* registry = get_registeredSelectables();
    for (int32_t i = 0; i < registry->Count(); ++i)
    {
        Selectable* candidate = (*registry)[i];
        if (candidate == this || !IsAlive(candidate))
            continue;
        // A control that refuses interaction or has navigation switched off cannot be reached by
        // direction.
        if (!candidate->CanInteract() || candidate->m_Navigation.m_Mode == NavigationMode::None)
            continue;
        Transform* transform = candidate->get_transform();
        Vector3 centre = Vector3::get_zero();
        if (auto* rect = TryCast<RectTransform>(transform))
        {
            const Vector2 c = rect->get_rect().get_center();
            centre = {c.x, c.y, 0.0f};
        }
        const Vector3 v = transform->TransformPoint(centre) - pos;
        const float dot = Vector3::Dot(dir, v);
        // Drops whatever is level with or behind the starting edge. A candidate centred exactly on
        // that point also has a product of zero, so the division below never meets a zero length.
        if (dot <= 0.0f)
            continue;
        // This is the cosine of the angle divided by the distance. Straight ahead at 100 scores
        // 100 / 10000 = 0.01; 100 ahead and 100 aside scores 100 / 20000 = 0.005; straight ahead
        // at 50 scores 0.02 and wins.
        const float score = dot / v.get_sqrMagnitude();
        // Strictly greater, so of two equal scores the control earlier in the list is kept.
        if (score > bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

// With no live, active neighbour the selection stays where it is, so a move at the edge of a
// layout does not deselect.
void Selectable::SelectNeighbour(AxisEventData* eventData, Selectable* selectable)
{
    if (IsAlive(selectable) && selectable->IsActive())
        eventData->set_selectedObject(selectable->get_gameObject());
}

void Selectable::Select()
{
    EventSystem* system = EventSystem::get_current();
    // Skipped while the event system is already changing its selection, so a call from a select or
    // deselect handler does not start a second change inside the first.
    if (IsAlive(system) && !system->get_selectionChanging())
        system->SetSelectedGameObject(get_gameObject());
}

void Selectable::OnMove(AxisEventData* eventData)
{
    switch (RequireEventData(eventData)->get_moveDirection())
    {
    case MoveDirection::Left:
        SelectNeighbour(eventData, FindNeighbourLeft());
        break;
    case MoveDirection::Up:
        SelectNeighbour(eventData, FindNeighbourUp());
        break;
    case MoveDirection::Right:
        SelectNeighbour(eventData, FindNeighbourRight());
        break;
    case MoveDirection::Down:
        SelectNeighbour(eventData, FindNeighbourDown());
        break;
    // A move without one of the four directions selects nothing.
    default:
        break;
    }
}

void Selectable::OnPointerDown(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() != PointerButton::Left)
        return;
    EventSystem* system = EventSystem::get_current();
    // Selects the control under the press, unless it cannot interact or takes no part in
    // navigation. The flag is set afterwards, so the final recompute sees both the selection and
    // the press and settles on Pressed.
    if (CanInteract() && m_Navigation.m_Mode != NavigationMode::None && IsAlive(system))
        system->SetSelectedGameObject(get_gameObject(), eventData);
    m_PointerDown = true;
    RecomputeAndApply(eventData);
}

void Selectable::OnPointerUp(PointerEventData* eventData)
{
    if (RequireEventData(eventData)->get_button() != PointerButton::Left)
        return;
    // Cleared before the recompute: a release inside the control then goes from pressed to
    // highlighted or normal, not back to pressed.
    m_PointerDown = false;
    RecomputeAndApply(eventData);
}

void Selectable::OnPointerEnter(PointerEventData* eventData)
{
    m_PointerInside = true;
    RecomputeAndApply(eventData);
}

void Selectable::OnPointerExit(PointerEventData* eventData)
{
    m_PointerInside = false;
    RecomputeAndApply(eventData);
}

void Selectable::OnSelect(EventDataBase* eventData)
{
    m_HasSelection = true;
    RecomputeAndApply(eventData);
}

void Selectable::OnDeselect(EventDataBase* eventData)
{
    m_HasSelection = false;
    RecomputeAndApply(eventData);
}

// The records are stored with their owner, their private fields with them, so that a copy (Instantiate)
// or a scene keeps a custom colour block, navigation, sprite set or trigger names.
#define VANTO_RECORD_SERIALIZED_FIELD(Type, name, field)                                                               \
    MarkSerialized(c.AddField(#field, &Self::field, scriptrt::kFieldPrivate));
// Expands once per field of a record's field list to register its getter and setter. Like the
// macro above, it relies on Self and c being defined in the body that uses it.
#define VANTO_RECORD_ACCESSOR_METHODS(Type, name, field)                                                               \
    c.AddMethod<&Self::get_##name>("get_" #name);                                                                      \
    c.AddMethod<&Self::set_##name>("set_" #name);

// The field list is expanded twice, once for stored fields and once for accessors, so a field
// added to the list gets both.
SCRIPTRT_VALUE_TYPE(Navigation, kUIAssembly, kUINamespace, "Navigation")
{
    using Self = Navigation;
    c.Serializable();
    VANTO_NAVIGATION_FIELDS(VANTO_RECORD_SERIALIZED_FIELD)
    VANTO_NAVIGATION_FIELDS(VANTO_RECORD_ACCESSOR_METHODS)
    c.AddMethod<&Self::get_defaultNavigation>("get_defaultNavigation");
}

SCRIPTRT_VALUE_TYPE(StateColors, kUIAssembly, kUINamespace, "StateColors")
{
    using Self = StateColors;
    c.Serializable();
    VANTO_STATE_COLORS_FIELDS(VANTO_RECORD_SERIALIZED_FIELD)
    VANTO_STATE_COLORS_FIELDS(VANTO_RECORD_ACCESSOR_METHODS)
    c.AddMethod<&Self::get_defaultColorBlock>("get_defaultColorBlock");
}

SCRIPTRT_VALUE_TYPE(SpriteState, kUIAssembly, kUINamespace, "SpriteState")
{
    using Self = SpriteState;
    c.Serializable();
    VANTO_SPRITE_STATE_FIELDS(VANTO_RECORD_SERIALIZED_FIELD)
    VANTO_SPRITE_STATE_FIELDS(VANTO_RECORD_ACCESSOR_METHODS)
}

// Registered as a class and not a value type, so controls hold it by reference; that is why
// m_AnimationTriggers can be null and the records cannot.
SCRIPTRT_CLASS(StateTriggers, kUIAssembly, kUINamespace, "StateTriggers", scriptrt::ManagedObject)
{
    using Self = StateTriggers;
    c.Sealed();
    c.Serializable();
    VANTO_STATE_TRIGGERS_FIELDS(VANTO_RECORD_SERIALIZED_FIELD)
    VANTO_STATE_TRIGGERS_FIELDS(VANTO_RECORD_ACCESSOR_METHODS)
}
#undef VANTO_RECORD_ACCESSOR_METHODS
#undef VANTO_RECORD_SERIALIZED_FIELD

SCRIPTRT_CLASS(Selectable, kUIAssembly, kUINamespace, "Selectable", WidgetBehaviour)
{
    using Self = Selectable;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Marks working state that is not stored. The flags start afresh, and OnEnable sets the
    // current state.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Interface(IMoveReceiver::StaticClass());
    c.Interface(IPointerDownReceiver::StaticClass());
    c.Interface(IPointerUpReceiver::StaticClass());
    c.Interface(IPointerEnterReceiver::StaticClass());
    c.Interface(IPointerExitReceiver::StaticClass());
    c.Interface(ISelectReceiver::StaticClass());
    c.Interface(IDeselectReceiver::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Selectable"), 70); });
    MarkSerialized(c.AddField("m_Navigation", &Self::m_Navigation, kFieldPrivate));
    MarkSerialized(c.AddField("m_Transition", &Self::m_Transition, kFieldPrivate));
    MarkSerialized(c.AddField("m_Colors", &Self::m_Colors, kFieldPrivate));
    MarkSerialized(c.AddField("m_SpriteState", &Self::m_SpriteState, kFieldPrivate));
    MarkSerialized(c.AddField("m_AnimationTriggers", &Self::m_AnimationTriggers, kFieldPrivate));
    // Attached by hand because this field has a tooltip besides its serialization mark. AddField
    // runs before the argument is evaluated, so fields.back() is the field just added and the end
    // position belongs to the same attribute list.
    c.AddField("m_Interactable", &Self::m_Interactable, kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {InspectorTooltipAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return InspectorTooltipAttribute::New(
                                     scriptrt::StringNew("Can the Selectable be interacted with?"));
                             }}});
    MarkSerialized(c.AddField("m_TargetGraphic", &Self::m_TargetGraphic, kFieldPrivate));
    c.AddField("m_GroupsAllowInteraction", &Self::m_GroupsAllowInteraction, kState);
    c.AddField("m_CurrentState", &Self::m_CurrentState, kState);
    c.AddField("m_PointerInside", &Self::m_PointerInside, kState);
    c.AddField("m_PointerDown", &Self::m_PointerDown, kState);
    c.AddField("m_HasSelection", &Self::m_HasSelection, kState);
    c.AddField("m_CanvasGroupCache", &Self::m_CanvasGroupCache, kState);
    // Registered as a static field, so the runtime knows about the one reference that holds the
    // shared list.
    c.AddStaticField("s_Registry", &Self::s_Registry, kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_navigation>("get_navigation");
    c.AddMethod<&Self::set_navigation>("set_navigation");
    c.AddMethod<&Self::get_transition>("get_transition");
    c.AddMethod<&Self::set_transition>("set_transition");
    c.AddMethod<&Self::get_colors>("get_colors");
    c.AddMethod<&Self::set_colors>("set_colors");
    c.AddMethod<&Self::get_spriteState>("get_spriteState");
    c.AddMethod<&Self::set_spriteState>("set_spriteState");
    c.AddMethod<&Self::get_animationTriggers>("get_animationTriggers");
    c.AddMethod<&Self::set_animationTriggers>("set_animationTriggers");
    c.AddMethod<&Self::get_targetGraphic>("get_targetGraphic");
    c.AddMethod<&Self::set_targetGraphic>("set_targetGraphic");
    c.AddMethod<&Self::get_interactable>("get_interactable");
    c.AddMethod<&Self::set_interactable>("set_interactable");
    c.AddMethod<&Self::get_currentState>("get_currentState");
    c.AddMethod<&Self::get_targetImage>("get_targetImage");
    c.AddMethod<&Self::get_stateAnimator>("get_stateAnimator");
    c.AddMethod<&Self::get_registeredSelectables>("get_registeredSelectables");
    c.AddMethod<&Self::CanInteract>("CanInteract", kVirtual);
    c.AddMethod<&Self::ClearStateInstantly>("ClearStateInstantly", kVirtual);
    c.AddMethod<&Self::ApplyStateTransition>("ApplyStateTransition", kVirtual);
    c.AddMethod<&Self::FindNeighbourLeft>("FindNeighbourLeft", kVirtual);
    c.AddMethod<&Self::FindNeighbourRight>("FindNeighbourRight", kVirtual);
    c.AddMethod<&Self::FindNeighbourUp>("FindNeighbourUp", kVirtual);
    c.AddMethod<&Self::FindNeighbourDown>("FindNeighbourDown", kVirtual);
    // Two overloads share this name, so each needs a cast to select it. The one taking event data
    // is marked obsolete and stays callable for existing scripts.
    c.AddMethod<static_cast<bool (Self::*)()>(&Self::IsPressedNow)>("IsPressedNow");
    MarkObsolete<kSelectableIsPressedObsolete>(
        c.AddMethod<static_cast<bool (Self::*)(EventDataBase*)>(&Self::IsPressedNow)>("IsPressedNow"));
    c.AddMethod<&Self::ShouldHighlight>("ShouldHighlight");
    c.AddMethod<&Self::RecomputeState>("RecomputeState");
    c.AddMethod<&Self::ApplyCurrentState>("ApplyCurrentState");
    c.AddMethod<&Self::RecomputeAndApply>("RecomputeAndApply");
    c.AddMethod<&Self::FindBestInDirection>("FindBestInDirection");
    c.AddMethod<&Self::EdgePointInDirection>("EdgePointInDirection");
    c.AddMethod<&Self::SelectNeighbour>("SelectNeighbour");
    c.AddMethod<&Self::Select>("Select", kVirtual);
    c.AddMethod<&Self::OnMove>("OnMove", kVirtual);
    c.AddMethod<&Self::OnPointerDown>("OnPointerDown", kVirtual);
    c.AddMethod<&Self::OnPointerUp>("OnPointerUp", kVirtual);
    c.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kVirtual);
    c.AddMethod<&Self::OnPointerExit>("OnPointerExit", kVirtual);
    c.AddMethod<&Self::OnSelect>("OnSelect", kVirtual);
    c.AddMethod<&Self::OnDeselect>("OnDeselect", kVirtual);
}
} // namespace VantoEngine::UI

// These numbers must agree with the C++ enum, as for the two enums below.
SCRIPTRT_ENUM(VantoEngine::UI::InteractionState, InteractionState, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "InteractionState")
{
    c.EnumValue("Normal", 0);
    c.EnumValue("Highlighted", 1);
    c.EnumValue("Pressed", 2);
    c.EnumValue("Disabled", 3);
}

SCRIPTRT_ENUM(VantoEngine::UI::TransitionKind, TransitionKind, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "TransitionKind")
{
    c.EnumValue("None", 0);
    c.EnumValue("TintColor", 1);
    c.EnumValue("SwapSprite", 2);
    c.EnumValue("AnimatorTrigger", 3);
}

// HorizontalOnly and VerticalOnly are single bits and Auto is their sum, which NeighbourIn depends
// on. ExplicitTargets is a separate bit that it handles before testing the others.
SCRIPTRT_ENUM(VantoEngine::UI::NavigationMode, NavigationMode, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "NavigationMode")
{
    c.EnumValue("None", 0);
    c.EnumValue("HorizontalOnly", 1);
    c.EnumValue("VerticalOnly", 2);
    c.EnumValue("Auto", 3);
    c.EnumValue("ExplicitTargets", 4);
}
