#pragma once

// VantoEngine.UI.LayoutElement: overrides the sizes its rectangle reports (priority 1, above the groups'
// and graphics' 0; a negative size has no opinion), or takes the rectangle out of its parent group's
// layout. Every change marks the enclosing layout at once; it never defers. Main thread only.

#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
class LayoutElement final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LayoutElement)
public:
    void Construct();

    bool get_ignored() { return m_Ignored; }
    void set_ignored(bool value) { SetAndMark(m_Ignored, value); }
    float get_minWidth() { return m_MinWidth; }
    void set_minWidth(float value) { SetAndMark(m_MinWidth, value); }
    float get_minHeight() { return m_MinHeight; }
    void set_minHeight(float value) { SetAndMark(m_MinHeight, value); }
    float get_preferredWidth() { return m_PreferredWidth; }
    void set_preferredWidth(float value) { SetAndMark(m_PreferredWidth, value); }
    float get_preferredHeight() { return m_PreferredHeight; }
    void set_preferredHeight(float value) { SetAndMark(m_PreferredHeight, value); }
    float get_flexibleWidth() { return m_FlexibleWidth; }
    void set_flexibleWidth(float value) { SetAndMark(m_FlexibleWidth, value); }
    float get_flexibleHeight() { return m_FlexibleHeight; }
    void set_flexibleHeight(float value) { SetAndMark(m_FlexibleHeight, value); }
    int32_t get_priority() { return 1; }
    void ComputeHorizontalInput() {}
    void ComputeVerticalInput() {}

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnBeforeTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void MarkDirty();

    bool m_Ignored = false;
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_PreferredWidth = -1.0f;
    float m_PreferredHeight = -1.0f;
    float m_FlexibleWidth = -1.0f;
    float m_FlexibleHeight = -1.0f;

private:
    template <class T> void SetAndMark(T& field, T value)
    {
        if (PropertySetter::SetValueIfChanged(field, value))
            MarkDirty();
    }
};
} // namespace VantoEngine::UI
