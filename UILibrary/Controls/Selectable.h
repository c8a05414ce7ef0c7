/*
 * Declares the control class together with the small records that configure its look and
 * navigation. Field-list macros generate the records' accessors, so each list and the field
 * declarations beside it must agree. The control holds three of the records by value and the
 * trigger names by pointer, which decides whether a caller edits a copy or the live object.
 * Pointer, press and selection flags are stored apart from the current state, and whether the
 * control can be used is worked out on demand from two further flags.
 */
#pragma once

// VantoEngine.UI.Selectable: the base of every interactive control. It keeps an interaction state
// (normal, highlighted, pressed; disabled is only shown) from the pointer and selection events the event
// system sends, its interactable flag and the canvas groups above it; shows it by tinting a graphic,
// swapping an image's sprite or firing an animator trigger; and answers move events with an explicit
// neighbour or the best-placed enabled control in the move's direction. Every enabled selectable is in
// a process-wide list, in enabling order, which the automatic navigation searches. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace VantoEngine
{
class Sprite;
}

namespace VantoEngine::UI
{
// Forward declarations are enough here because these types are used only through pointers.
// Selectable must be among them, since Navigation holds pointers to it before the class itself is
// defined.
class Graphic;
class Image;
class Selectable;

enum class InteractionState : int32_t
{
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Disabled = 3,
};

enum class TransitionKind : int32_t
{
    None = 0,
    TintColor = 1,
    SwapSprite = 2,
    AnimatorTrigger = 3,
};

// The values double as bits: 1 is horizontal, 2 is vertical, and Auto is 3 because it is both.
// ExplicitTargets is 4 and shares neither bit, so a bit test alone rejects it and it has to be
// compared for separately. Renumbering these breaks kHorizontalBit and kVerticalBit.
enum class NavigationMode : int32_t
{
    None = 0,
    HorizontalOnly = 1,
    VerticalOnly = 2,
    Auto = 3,
    ExplicitTargets = 4,
};

// The records' fields, each with a plain get and set accessor named for it: (type, accessor, field).
#define VANTO_NAVIGATION_FIELDS(X)                                                                                     \
    X(NavigationMode, mode, m_Mode)                                                                                    \
    X(Selectable*, selectOnUp, m_SelectOnUp)                                                                           \
    X(Selectable*, selectOnDown, m_SelectOnDown)                                                                       \
    X(Selectable*, selectOnLeft, m_SelectOnLeft)                                                                       \
    X(Selectable*, selectOnRight, m_SelectOnRight)
// The field lists stay defined after this header, while the accessor generator is undefined once
// the records are complete. A new field needs both a member declaration and a row here, with the
// type, accessor name and member name in that order.
#define VANTO_STATE_COLORS_FIELDS(X)                                                                                   \
    X(Color, normalColor, m_NormalColor)                                                                               \
    X(Color, highlightedColor, m_HighlightedColor)                                                                     \
    X(Color, pressedColor, m_PressedColor)                                                                             \
    X(Color, disabledColor, m_DisabledColor)                                                                           \
    X(float, colorMultiplier, m_ColorMultiplier)                                                                       \
    X(float, fadeDuration, m_FadeDuration)
#define VANTO_SPRITE_STATE_FIELDS(X)                                                                                   \
    X(Sprite*, highlightedSprite, m_HighlightedSprite)                                                                 \
    X(Sprite*, pressedSprite, m_PressedSprite)                                                                         \
    X(Sprite*, disabledSprite, m_DisabledSprite)
#define VANTO_STATE_TRIGGERS_FIELDS(X)                                                                                 \
    X(scriptrt::String*, normalTrigger, m_NormalTrigger)                                                               \
    X(scriptrt::String*, highlightedTrigger, m_HighlightedTrigger)                                                     \
    X(scriptrt::String*, pressedTrigger, m_PressedTrigger)                                                             \
    X(scriptrt::String*, disabledTrigger, m_DisabledTrigger)
// Expands one row into a getter and a setter: the row (float, fadeDuration, m_FadeDuration) gives
// get_fadeDuration() and set_fadeDuration(float). The setter only stores, so nothing is redrawn or
// notified. The getters are not const, so code holding a const reference, as the Equals methods do
// for their argument, must read the fields directly.
#define VANTO_RECORD_ACCESSORS(Type, name, field)                                                                      \
    Type get_##name()                                                                                                  \
    {                                                                                                                  \
        return field;                                                                                                  \
    }                                                                                                                  \
    void set_##name(Type value)                                                                                        \
    {                                                                                                                  \
        field = value;                                                                                                 \
    }

// A plain value: Selectable::get_navigation returns a copy, so changing that copy has no effect on
// the control until it is handed back through set_navigation.
struct Navigation
{
    SCRIPTRT_MANAGED_CLASS(Navigation)
public:
    // Both a default-built record and get_defaultNavigation take their values from these
    // initialisers, so changing one here changes both.
    NavigationMode m_Mode = NavigationMode::Auto;
    Selectable* m_SelectOnUp = nullptr;
    Selectable* m_SelectOnDown = nullptr;
    Selectable* m_SelectOnLeft = nullptr;
    Selectable* m_SelectOnRight = nullptr;

    VANTO_NAVIGATION_FIELDS(VANTO_RECORD_ACCESSORS)
    static Navigation get_defaultNavigation() { return {}; }
    // Modes equal and each reference equal by engine equality (a destroyed one equals none).
    bool Equals(const Navigation& other) const;
};

struct StateColors
{
    SCRIPTRT_MANAGED_CLASS(StateColors)
public:
    Color m_NormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The float suffixes matter: 245 / 255 in integers would be 0, whereas 245.0f / 255.0f is
    // about 0.961.
    Color m_HighlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color m_PressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    // The same grey as the pressed colour, about 0.784 per channel; only the alpha of about 0.502
    // tells the two apart.
    Color m_DisabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float m_ColorMultiplier = 1.0f;
    float m_FadeDuration = 0.1f;

    VANTO_STATE_COLORS_FIELDS(VANTO_RECORD_ACCESSORS)
    static StateColors get_defaultColorBlock() { return {}; }
    bool Equals(const StateColors& other) const;
};

// There is no entry for the normal state, unlike the colours and triggers, so code choosing a
// sprite by state has to treat Normal as a case of its own.
struct SpriteState
{
    SCRIPTRT_MANAGED_CLASS(SpriteState)
public:
    Sprite* m_HighlightedSprite = nullptr;
    Sprite* m_PressedSprite = nullptr;
    Sprite* m_DisabledSprite = nullptr;

    VANTO_SPRITE_STATE_FIELDS(VANTO_RECORD_ACCESSORS)
    bool Equals(const SpriteState& other) const;
};

// A managed object held by pointer, not a value like the other records.
// Selectable::get_animationTriggers hands out the control's own instance, so a setter called on it
// takes effect there without passing through set_animationTriggers, and two controls given the
// same instance share its names.
class StateTriggers final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StateTriggers)
public:
    static StateTriggers* New();

    // The initialisers leave the names null, so a reader must expect null until something assigns
    // them.
    scriptrt::String* m_NormalTrigger = nullptr;
    scriptrt::String* m_HighlightedTrigger = nullptr;
    scriptrt::String* m_PressedTrigger = nullptr;
    scriptrt::String* m_DisabledTrigger = nullptr;

    VANTO_STATE_TRIGGERS_FIELDS(VANTO_RECORD_ACCESSORS)
};
#undef VANTO_RECORD_ACCESSORS

inline constexpr char kSelectableIsPressedObsolete[] = "Is Pressed no longer requires eventData";

class Selectable : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Selectable)
public:
    void Construct();

    Navigation get_navigation() { return m_Navigation; }
    void set_navigation(Navigation value);
    TransitionKind get_transition() { return m_Transition; }
    void set_transition(TransitionKind value);
    // Returns a copy. To change one colour, read the block, set the field and pass the whole block
    // to set_colors.
    StateColors get_colors() { return m_Colors; }
    void set_colors(StateColors value);
    SpriteState get_spriteState() { return m_SpriteState; }
    void set_spriteState(SpriteState value);
    StateTriggers* get_animationTriggers() { return m_AnimationTriggers; }
    void set_animationTriggers(StateTriggers* value);
    Graphic* get_targetGraphic() { return m_TargetGraphic; }
    void set_targetGraphic(Graphic* value);
    bool get_interactable() { return m_Interactable; }
    void set_interactable(bool value);
    // Reports the stored state without consulting CanInteract, so a control that cannot be used
    // may still report Normal or Highlighted here. Ask CanInteract to learn whether it is usable.
    InteractionState get_currentState() { return m_CurrentState; }
    // The target graphic when it is an image, else none.
    Image* get_targetImage();
    Animator* get_stateAnimator();
    static scriptrt::List<Selectable*>* get_registeredSelectables();

    // Both flags must hold. With m_Interactable true but m_GroupsAllowInteraction false,
    // get_interactable still returns true while this returns false. It is virtual, so a derived
    // control can add conditions of its own.
    virtual bool CanInteract() { return m_GroupsAllowInteraction && m_Interactable; }
    virtual void ClearStateInstantly();
    virtual void ApplyStateTransition(InteractionState state, bool instant);
    virtual Selectable* FindNeighbourLeft();
    virtual Selectable* FindNeighbourRight();
    virtual Selectable* FindNeighbourUp();
    virtual Selectable* FindNeighbourDown();

    bool IsPressedNow();
    // The argument is never read, so null is fine.
    bool IsPressedNow(EventDataBase*) { return IsPressedNow(); } // obsolete: the data is not needed
    bool ShouldHighlight(EventDataBase* eventData);
    void RecomputeState(EventDataBase* eventData);
    void ApplyCurrentState(bool instant);
    void RecomputeAndApply(EventDataBase* eventData);
    Selectable* FindBestInDirection(Vector3 direction);
    static Vector3 EdgePointInDirection(RectTransform* rect, Vector2 direction);
    static void SelectNeighbour(AxisEventData* eventData, Selectable* selectable);
    virtual void Select();

    virtual void OnMove(AxisEventData* eventData);
    virtual void OnPointerDown(PointerEventData* eventData);
    virtual void OnPointerUp(PointerEventData* eventData);
    virtual void OnPointerEnter(PointerEventData* eventData);
    virtual void OnPointerExit(PointerEventData* eventData);
    virtual void OnSelect(EventDataBase* eventData);
    virtual void OnDeselect(EventDataBase* eventData);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Animation can write the serialized fields directly, bypassing the setters, so the look is
    // applied again here. Passing false asks for a transition that is not instant.
    void OnDidApplyAnimationProperties() override { ApplyCurrentState(false); }
    void OnCanvasGroupChanged() override;

    Navigation m_Navigation;
    TransitionKind m_Transition = TransitionKind::TintColor;
    StateColors m_Colors;
    SpriteState m_SpriteState;
    StateTriggers* m_AnimationTriggers = nullptr;
    bool m_Interactable = true;
    Graphic* m_TargetGraphic = nullptr;
    // Starts true, so until the groups are examined the control's own flag alone decides
    // CanInteract.
    bool m_GroupsAllowInteraction = true;
    InteractionState m_CurrentState = InteractionState::Normal;
    // These three facts can hold at once, for example pointer inside and selected, while
    // m_CurrentState can name only one state. Keeping them separate means one can be cleared
    // without losing the others.
    bool m_PointerInside = false;
    bool m_PointerDown = false;
    bool m_HasSelection = false;
    // Null until a list is created, so it must be checked or filled before use.
    scriptrt::List<CanvasGroup*>* m_CanvasGroupCache = nullptr;

    // One list shared by all selectables, derived types included. Being a root, it keeps its
    // entries reachable, so a control left in it would not be collected.
    static scriptrt::List<Selectable*>* s_Registry; // a collector root, made on first use

private:
    // Tested against the mode's number: Auto gives 3 & 1 = 1, so horizontal search is allowed,
    // while VerticalOnly gives 2 & 1 = 0 and yields no horizontal neighbour.
    static constexpr int32_t kHorizontalBit = 1; // of the navigation mode
    static constexpr int32_t kVerticalBit = 2;
    // The explicit target in explicit mode; else the best in the direction when the mode has the bit.
    Selectable* NeighbourIn(Selectable* explicitTarget, int32_t modeBit, Vector3 worldDirection);
    // Of the three transition helpers, only this one takes the instant flag; a sprite swap or a
    // trigger has no fade to skip.
    void TintTargetGraphic(Color color, bool instant);
    void SwapTargetSprite(Sprite* sprite);
    void FireAnimatorTrigger(scriptrt::String* name);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::InteractionState)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::TransitionKind)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::NavigationMode)
