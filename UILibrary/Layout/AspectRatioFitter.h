#pragma once

// VantoEngine.UI.AspectRatioFitter: keeps its own rectangle at a width-to-height ratio: the height from
// the width, the width from the height, or the largest rectangle inside the parent (fit) or the
// smallest around it (envelope). It acts at once on every enable, size change and property change,
// never in the layout passes. A ratio of 0 or one that is not finite, where the mode would divide by
// it or multiply into a non-number, leaves the rectangle as it is and logs one warning per fitter; the
// value is stored as given. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
// The warning of a ratio the fitter cannot use.
inline constexpr const char* kAspectRatioFitterBadRatio =
    "The aspect ratio fitter's ratio is 0 or not a finite number; its rectangle is left unchanged.";

enum class AspectMode : int32_t
{
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4,
};

class AspectRatioFitter final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AspectRatioFitter)
public:
    void Construct();

    AspectMode get_aspectMode() { return m_AspectMode; }
    void set_aspectMode(AspectMode value);
    float get_aspectRatio() { return m_AspectRatio; }
    void set_aspectRatio(float value);
    // Its own rectangle, looked up again when the cached one is gone.
    RectTransform* get_rectTransform();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    // ILayoutDriver: nothing, the fitter has already acted.
    void ApplyHorizontal() {}
    void ApplyVertical() {}
    void UpdateRect();

    AspectMode m_AspectMode = AspectMode::None;
    float m_AspectRatio = 1.0f;
    RectTransform* m_Rect = nullptr;
    DrivenPropertyTracker m_Tracker;
    bool m_WarnedBadRatio = false;

private:
    // False, after the fitter's one warning, when the mode cannot use the ratio.
    bool RatioUsable();
    Vector2 ParentSize();
    float SizeDeltaFor(float size, int32_t axis);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::AspectMode)
