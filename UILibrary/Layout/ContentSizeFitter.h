#pragma once

// VantoEngine.UI.ContentSizeFitter: sizes its own rectangle, per axis, to the min or preferred size the
// layout sources on it report, in the layout's apply passes; unconstrained leaves the axis alone. The
// apply pass reaches self drivers before groups, so a fitter on a group sizes the group to the totals
// it computed just before. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
enum class FitMode : int32_t
{
    Unconstrained = 0,
    MinSize = 1,
    PreferredSize = 2,
};

class ContentSizeFitter final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ContentSizeFitter)
public:
    FitMode get_horizontalFit() { return m_HorizontalFit; }
    void set_horizontalFit(FitMode value);
    FitMode get_verticalFit() { return m_VerticalFit; }
    void set_verticalFit(FitMode value);
    // Its own rectangle, looked up again when the cached one is gone.
    RectTransform* get_rectTransform();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    // ILayoutDriver.
    void ApplyHorizontal();
    void ApplyVertical();
    void MarkDirty();

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    RectTransform* m_Rect = nullptr;
    DrivenPropertyTracker m_Tracker;

private:
    void FitAlongAxis(int32_t axis);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::FitMode)
