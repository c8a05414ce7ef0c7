#pragma once

// VantoEngine.UI.Toggle: the on/off switch. A left click or a submit flips its value; its check-mark
// graphic fades in when on and out when off; its value event fires with the value after the group's
// rules ran. Main thread only.

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Core/Rebuildable.h"

namespace VantoEngine::UI
{
class ToggleGroup;

enum class ToggleTransition : int32_t
{
    None = 0,
    FadeGraphic = 1,
};

class ToggleValueEvent final : public CallbackEvent<bool>
{
    SCRIPTRT_MANAGED_CLASS(ToggleValueEvent)
public:
    static ToggleValueEvent* New() { return NewCallbackEvent<ToggleValueEvent>(); }
};

class Toggle : public Selectable
{
    SCRIPTRT_MANAGED_CLASS(Toggle)
public:
    static constexpr float kFadeSeconds = 0.1f;

    void Construct();

    bool get_isOn() { return m_IsOn; }
    void set_isOn(bool value) { Set(value, true); }
    void Set(bool value) { Set(value, true); }
    void Set(bool value, bool sendCallback);
    ToggleGroup* get_group() { return m_Group; }
    void set_group(ToggleGroup* value);
    void JoinGroup(ToggleGroup* group, bool storeField);
    void PlayGraphicFade(bool instant);
    void Flip();
    virtual void OnPointerClick(PointerEventData* eventData);
    virtual void OnSubmit(EventDataBase* eventData);

    // The rebuild contract: a toggle has nothing to rebuild.
    void Rebuild(CanvasUpdatePhase) {}
    void LayoutRebuildComplete() {}
    void GraphicRebuildComplete() {}

    void OnEnable() override;
    void OnDisable() override;
    void Start() override { PlayGraphicFade(true); }
    void OnDidApplyAnimationProperties() override;

    ToggleTransition m_GraphicTransition = ToggleTransition::FadeGraphic;
    Graphic* m_Graphic = nullptr;
    ToggleGroup* m_Group = nullptr;
    ToggleValueEvent* m_OnValueChanged = nullptr;
    bool m_IsOn = false;
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ToggleTransition)
