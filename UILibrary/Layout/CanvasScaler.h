#pragma once

// VantoEngine.UI.CanvasScaler: every frame, works out the scale factor and reference pixels per unit of
// the root canvas on its object from the screen, and pushes them when they changed: a constant factor,
// a factor from the screen's size against a reference resolution, or one from the screen's dots per
// inch in a physical unit. A world-space canvas takes the dynamic pixels per unit instead. Nested
// canvases inherit from their root and are never touched. Disabled, the canvas goes back to scale 1 and
// 100 reference pixels per unit. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
enum class ScaleMode : int32_t
{
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
    ConstantPhysicalSize = 2,
};

enum class ScreenMatchMode : int32_t
{
    MatchWidthOrHeight = 0,
    Expand = 1, // the smaller ratio
    Shrink = 2, // the larger ratio
};

enum class PhysicalUnit : int32_t
{
    Centimeters = 0,
    Millimeters = 1,
    Inches = 2,
    Points = 3,
    Picas = 4,
};

class CanvasScaler final : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CanvasScaler)
public:
    void Construct();

    ScaleMode get_scaleMode() { return m_ScaleMode; }
    void set_scaleMode(ScaleMode value) { m_ScaleMode = value; }
    float get_referencePixelsPerUnit() { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float get_scaleFactor() { return m_ScaleFactor; }
    // At least 0.01.
    void set_scaleFactor(float value);
    Vector2 get_referenceResolution() { return m_ReferenceResolution; }
    // A component within 0.00001 of 0 becomes 0.00001 with its sign (0 counts as positive).
    void set_referenceResolution(Vector2 value);
    ScreenMatchMode get_screenMatchMode() { return m_ScreenMatchMode; }
    void set_screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
    float get_widthHeightBlend() { return m_WidthHeightBlend; }
    void set_widthHeightBlend(float value) { m_WidthHeightBlend = value; }
    PhysicalUnit get_physicalUnit() { return m_PhysicalUnit; }
    void set_physicalUnit(PhysicalUnit value) { m_PhysicalUnit = value; }
    float get_fallbackDpi() { return m_FallbackDpi; }
    void set_fallbackDpi(float value) { m_FallbackDpi = value; }
    float get_spriteDpi() { return m_SpriteDpi; }
    // At least 1.
    void set_spriteDpi(float value);
    float get_dynamicPixelsPerUnit() { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void OnEnable() override;
    void OnDisable() override;
    void Update();

    virtual void ApplyScale();
    virtual void ApplyWorldSpace();
    virtual void ApplyConstantPixelSize();
    virtual void ApplyScreenSizeScale();
    virtual void ApplyPhysicalSize();
    // Each writes the canvas only when the value differs from the last one pushed (exactly); nothing
    // without a canvas.
    void PushScaleFactor(float value);
    void PushReferencePixelsPerUnit(float value);

    ScaleMode m_ScaleMode = ScaleMode::ConstantPixelSize;
    float m_ReferencePixelsPerUnit = 100.0f;
    float m_ScaleFactor = 1.0f;
    Vector2 m_ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_WidthHeightBlend = 0.0f;
    PhysicalUnit m_PhysicalUnit = PhysicalUnit::Points;
    float m_FallbackDpi = 96.0f;
    float m_SpriteDpi = 96.0f;
    float m_DynamicPixelsPerUnit = 1.0f;
    Canvas* m_Canvas = nullptr;
    float m_PrevScaleFactor = 1.0f;
    float m_PrevReferencePixelsPerUnit = 100.0f;
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ScaleMode)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::ScreenMatchMode)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::PhysicalUnit)
