/*
 * Computes a scale factor and a reference pixels-per-unit value and writes them to the root canvas
 * on the same object. OnEnable finds the canvas, then ApplyScale runs there and again on every
 * Update, choosing the world-space rule or one of three scale modes. Each rule ends in the two
 * Push methods, which remember the last value written and skip the canvas when nothing has
 * changed. The setters defined here only store their value, so a change reaches the canvas at the
 * next ApplyScale. Disabling pushes 1 and 100.
 */
#include "UILibrary/Layout/CanvasScaler.h"

#include <cmath>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/FieldAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Compared with the canvas's render mode as a plain integer, so it has to follow that enum's
// numbering.
constexpr int32_t kCanvasScalerWorldSpace = 2;
constexpr float kCanvasScalerSmallestResolution = 0.00001f;

// The number of units in one inch. Dividing the dots per inch by it gives pixels per unit: at 96
// dpi a point is 96 / 72 = 1.33 pixels.
float CanvasScalerUnitsPerInch(PhysicalUnit unit)
{
    switch (unit)
    {
    case PhysicalUnit::Centimeters:
        return 2.54f;
    case PhysicalUnit::Millimeters:
        return 25.4f;
    case PhysicalUnit::Inches:
        return 1.0f;
    case PhysicalUnit::Points:
        return 72.0f;
    case PhysicalUnit::Picas:
        return 6.0f;
    }
    // Reached only for a value outside the enum, which is then treated as inches.
    return 1.0f;
}

// Keeps a later divisor away from zero without changing its sign: -0.000001 becomes -0.00001, and
// 0 becomes +0.00001. Values at or beyond the bound pass unchanged.
float CanvasScalerAwayFromZero(float value)
{
    if (value > -kCanvasScalerSmallestResolution && value < kCanvasScalerSmallestResolution)
        return value < 0.0f ? -kCanvasScalerSmallestResolution : kCanvasScalerSmallestResolution;
    return value;
}

// Dividing two logarithms of the same base gives the base-2 one, so 8 yields 3. A ratio of 1
// yields 0, meaning no scaling.
float CanvasScalerLog2(float value)
{
    return Mathf::Log(value) / Mathf::Log(2.0f);
}
} // namespace

void CanvasScaler::Construct()
{
    m_ScaleMode = ScaleMode::ConstantPixelSize;
    m_ReferencePixelsPerUnit = 100.0f;
    m_ScaleFactor = 1.0f;
    m_ReferenceResolution = Vector2{800.0f, 600.0f};
    m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    m_WidthHeightBlend = 0.0f;
    m_PhysicalUnit = PhysicalUnit::Points;
    m_FallbackDpi = 96.0f;
    m_SpriteDpi = 96.0f;
    m_DynamicPixelsPerUnit = 1.0f;
    // These start at the same 1 and 100 that OnDisable pushes. If the first ApplyScale arrives at
    // those numbers, it writes nothing to the canvas.
    m_PrevScaleFactor = 1.0f;
    m_PrevReferencePixelsPerUnit = 100.0f;
}

// Zero and negative factors become 0.01, so the canvas is never scaled to nothing or mirrored
// through this setter.
void CanvasScaler::set_scaleFactor(float value)
{
    m_ScaleFactor = Mathf::Max(0.01f, value);
}

// The value is a divisor in ApplyPhysicalSize, hence the lower bound of 1.
void CanvasScaler::set_spriteDpi(float value)
{
    m_SpriteDpi = Mathf::Max(1.0f, value);
}

// Both components are divisors in ApplyScreenSizeScale, so a zero is moved to the smallest allowed
// size.
void CanvasScaler::set_referenceResolution(Vector2 value)
{
    m_ReferenceResolution = Vector2{CanvasScalerAwayFromZero(value.x), CanvasScalerAwayFromZero(value.y)};
}

void CanvasScaler::OnEnable()
{
    WidgetBehaviour::OnEnable();
    // Looked up afresh on each enable and needed before ApplyScale, which does nothing without a
    // canvas.
    m_Canvas = GetComponent<Canvas>();
    ApplyScale();
}

void CanvasScaler::OnDisable()
{
    // Pushed through the same methods as every other value, so the remembered values follow.
    // Enabling again then sees a difference and writes the real scale back.
    PushScaleFactor(1.0f);
    PushReferencePixelsPerUnit(100.0f);
    WidgetBehaviour::OnDisable();
}

// Polls every frame, because screen size, dots per inch and render mode can change without telling
// this component. An unchanged result costs only the computation, as the Push methods skip the
// write.
void CanvasScaler::Update()
{
    ApplyScale();
}

void CanvasScaler::ApplyScale()
{
    // A nested canvas is left alone; only the root one is scaled. The first test also covers an
    // object with no canvas and one whose canvas has been destroyed.
    if (!IsAlive(m_Canvas) || !m_Canvas->get_isRootCanvas())
        return;
    // Decided before the scale mode, which therefore has no effect on a world-space canvas.
    if (static_cast<int32_t>(m_Canvas->get_renderMode()) == kCanvasScalerWorldSpace)
    {
        ApplyWorldSpace();
        return;
    }
    switch (m_ScaleMode)
    {
    case ScaleMode::ConstantPixelSize:
        ApplyConstantPixelSize();
        break;
    case ScaleMode::ScaleWithScreenSize:
        ApplyScreenSizeScale();
        break;
    case ScaleMode::ConstantPhysicalSize:
        ApplyPhysicalSize();
        break;
    }
}

// Screen size and dots per inch play no part here: the scale factor is simply the pixel density
// wanted for dynamic bitmaps such as text.
void CanvasScaler::ApplyWorldSpace()
{
    PushScaleFactor(m_DynamicPixelsPerUnit);
    PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::ApplyConstantPixelSize()
{
    PushScaleFactor(m_ScaleFactor);
    PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::ApplyScreenSizeScale()
{
    Vector2 size{static_cast<float>(Screen::get_width()), static_cast<float>(Screen::get_height())};
    const int32_t display = m_Canvas->get_targetDisplay();
    // Display 0 uses the Screen size read above. So does a higher index with no entry in the
    // display list, since size is replaced only when the entry exists.
    if (display >= 1)
    {
        scriptrt::TypedArray<Display*>* displays = Display::get_displays();
        if (displays != nullptr && static_cast<size_t>(display) < displays->Length())
        {
            Display* target = (*displays)[static_cast<size_t>(display)];
            size = Vector2{static_cast<float>(target->get_renderingWidth()),
                           static_cast<float>(target->get_renderingHeight())};
        }
    }
    // How many times the reference fits into the screen on each axis: 1600 by 900 over 800 by 600
    // gives 2 and 1.5.
    const float ratioX = size.x / m_ReferenceResolution.x;
    const float ratioY = size.y / m_ReferenceResolution.y;
    float scale = 0.0f;
    switch (m_ScreenMatchMode)
    {
    case ScreenMatchMode::MatchWidthOrHeight:
    {
        const float logX = CanvasScalerLog2(ratioX);
        const float logY = CanvasScalerLog2(ratioY);
        // Blends the logarithms rather than the ratios, so that doubling and halving weigh the
        // same. Ratios 2 and 0.5 have logarithms 1 and -1; a blend of 0.5 gives 0 and a scale of
        // 1, where a plain average would give 1.25. A blend of 0 follows the width, 1 the height.
        scale = Mathf::Pow(2.0f, logX + (logY - logX) * Mathf::Clamp01(m_WidthHeightBlend));
        break;
    }
    case ScreenMatchMode::Expand:
        // The smaller ratio makes the canvas at least as large as the reference on both axes: with
        // 2 and 1.5 the scale is 1.5, and 1600 by 900 pixels become about 1067 by 600 units.
        scale = Mathf::Min(ratioX, ratioY);
        break;
    case ScreenMatchMode::Shrink:
        // The larger ratio keeps the canvas within the reference on both axes: with 2 and 1.5 the
        // scale is 2, giving 800 by 450 units.
        scale = Mathf::Max(ratioX, ratioY);
        break;
    }
    PushScaleFactor(scale);
    PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::ApplyPhysicalSize()
{
    float dpi = Screen::get_dpi();
    // A reading of 0 is taken as an unknown density, and the fallback stands in for it.
    if (dpi == 0.0f)
        dpi = m_FallbackDpi;
    const float unitsPerInch = CanvasScalerUnitsPerInch(m_PhysicalUnit);
    PushScaleFactor(dpi / unitsPerInch);
    // Rescales the reference so that sprites keep their physical size in the chosen unit. With
    // points, a reference of 100 and a sprite dpi of 96, the result is 72 * 100 / 96 = 75.
    PushReferencePixelsPerUnit(unitsPerInch * m_ReferencePixelsPerUnit / m_SpriteDpi);
}

void CanvasScaler::PushScaleFactor(float value)
{
    // The comparison is with the last value pushed, not with the canvas, so a scale set on the
    // canvas by other code stays until the computed value changes. When the canvas is gone the
    // remembered value is left alone, so a later push still goes through.
    if (value == m_PrevScaleFactor || !IsAlive(m_Canvas))
        return;
    m_Canvas->set_scaleFactor(value);
    m_PrevScaleFactor = value;
}

// Follows the same rule as PushScaleFactor but remembers its own value, so one of the two can be
// written without the other.
void CanvasScaler::PushReferencePixelsPerUnit(float value)
{
    if (value == m_PrevReferencePixelsPerUnit || !IsAlive(m_Canvas))
        return;
    m_Canvas->set_referencePixelsPerUnit(value);
    m_PrevReferencePixelsPerUnit = value;
}

SCRIPTRT_CLASS(CanvasScaler, kUIAssembly, kUINamespace, "CanvasScaler", WidgetBehaviour)
{
    using Self = CanvasScaler;
    using scriptrt::kFieldPrivate;
    using scriptrt::kFieldPrivateNotSerialized;
    // The ApplyScale family is registered as virtual, while the two Push methods are not.
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Layout/Canvas Scaler"), 101); });
    c.Nested(scriptrt::ClassFor<ScaleMode>());
    c.Nested(scriptrt::ClassFor<ScreenMatchMode>());
    c.Nested(scriptrt::ClassFor<PhysicalUnit>());
    // A serialized field with its inspector tooltip.
    const auto described = [&c](const char* name, auto member,
                                scriptrt::ManagedObject* (*tooltip)()) -> scriptrt::Field&
    {
        // The field is returned by reference so that a caller can attach more attributes to it, as
        // the blend field does with its range.
        scriptrt::Field& field = MarkSerialized(c.AddField(name, member, kFieldPrivate));
        field.attributes.push_back({InspectorTooltipAttribute::StaticClass(), tooltip});
        return field;
    };
// A macro rather than a function, because the tooltip factory is a plain function pointer: the
// lambda may capture nothing, so the text has to be a literal inside it.
#define VANTO_CANVAS_SCALER_TOOLTIP(text)                                                                              \
    []() -> scriptrt::ManagedObject* { return InspectorTooltipAttribute::New(scriptrt::StringNew(text)); }
    described("m_ScaleMode", &Self::m_ScaleMode,
              VANTO_CANVAS_SCALER_TOOLTIP("Determines how UI elements in the Canvas are scaled."));
    described("m_ReferencePixelsPerUnit", &Self::m_ReferencePixelsPerUnit,
              VANTO_CANVAS_SCALER_TOOLTIP("If a sprite has this 'Pixels Per Unit' setting, then one pixel in the "
                                          "sprite will cover one unit in the UI."));
    described("m_ScaleFactor", &Self::m_ScaleFactor,
              VANTO_CANVAS_SCALER_TOOLTIP("Scales all UI elements in the Canvas by this factor."));
    described("m_ReferenceResolution", &Self::m_ReferenceResolution,
              VANTO_CANVAS_SCALER_TOOLTIP(
                  "The resolution the UI layout is designed for. If the screen resolution is larger, the UI will be "
                  "scaled up, and if it's smaller, the UI will be scaled down. This is done in accordance with the "
                  "Screen Match Mode."));
    described("m_ScreenMatchMode", &Self::m_ScreenMatchMode,
              VANTO_CANVAS_SCALER_TOOLTIP("A mode used to scale the canvas area if the aspect ratio of the current "
                                          "resolution doesn't fit the reference resolution."));
    // The 0 to 1 range is an attribute on the field only. ApplyScreenSizeScale clamps the blend
    // itself, so a value outside the range that arrives another way is still handled.
    described("m_WidthHeightBlend", &Self::m_WidthHeightBlend,
              VANTO_CANVAS_SCALER_TOOLTIP("Determines if the scaling is using the width or height as reference, or "
                                          "a mix in between."))
        .attributes.push_back({FloatRangeAttribute::StaticClass(),
                               []() -> scriptrt::ManagedObject* { return FloatRangeAttribute::New(0.0f, 1.0f); }});
    described("m_PhysicalUnit", &Self::m_PhysicalUnit,
              VANTO_CANVAS_SCALER_TOOLTIP("The physical unit to specify positions and sizes in."));
    described("m_FallbackDpi", &Self::m_FallbackDpi,
              VANTO_CANVAS_SCALER_TOOLTIP("The DPI to assume if the screen DPI is not known."));
    described("m_SpriteDpi", &Self::m_SpriteDpi,
              VANTO_CANVAS_SCALER_TOOLTIP("The pixels per inch to use for sprites that have a 'Pixels Per Unit' "
                                          "setting that matches the 'Reference Pixels Per Unit' setting."));
    described("m_DynamicPixelsPerUnit", &Self::m_DynamicPixelsPerUnit,
              VANTO_CANVAS_SCALER_TOOLTIP("The amount of pixels per unit to use for dynamically created bitmaps in "
                                          "the UI, such as Text."));
#undef VANTO_CANVAS_SCALER_TOOLTIP
    // The canvas and the remembered values are not serialized: they describe what this instance
    // has found and written while running.
    c.AddField("m_Canvas", &Self::m_Canvas, kFieldPrivateNotSerialized);
    c.AddField("m_PrevScaleFactor", &Self::m_PrevScaleFactor, kFieldPrivateNotSerialized);
    c.AddField("m_PrevReferencePixelsPerUnit", &Self::m_PrevReferencePixelsPerUnit, kFieldPrivateNotSerialized);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_scaleMode>("get_scaleMode");
    c.AddMethod<&Self::set_scaleMode>("set_scaleMode");
    c.AddMethod<&Self::get_referencePixelsPerUnit>("get_referencePixelsPerUnit");
    c.AddMethod<&Self::set_referencePixelsPerUnit>("set_referencePixelsPerUnit");
    c.AddMethod<&Self::get_scaleFactor>("get_scaleFactor");
    c.AddMethod<&Self::set_scaleFactor>("set_scaleFactor");
    c.AddMethod<&Self::get_referenceResolution>("get_referenceResolution");
    c.AddMethod<&Self::set_referenceResolution>("set_referenceResolution");
    c.AddMethod<&Self::get_screenMatchMode>("get_screenMatchMode");
    c.AddMethod<&Self::set_screenMatchMode>("set_screenMatchMode");
    c.AddMethod<&Self::get_widthHeightBlend>("get_widthHeightBlend");
    c.AddMethod<&Self::set_widthHeightBlend>("set_widthHeightBlend");
    c.AddMethod<&Self::get_physicalUnit>("get_physicalUnit");
    c.AddMethod<&Self::set_physicalUnit>("set_physicalUnit");
    c.AddMethod<&Self::get_fallbackDpi>("get_fallbackDpi");
    c.AddMethod<&Self::set_fallbackDpi>("set_fallbackDpi");
    c.AddMethod<&Self::get_spriteDpi>("get_spriteDpi");
    c.AddMethod<&Self::set_spriteDpi>("set_spriteDpi");
    c.AddMethod<&Self::get_dynamicPixelsPerUnit>("get_dynamicPixelsPerUnit");
    c.AddMethod<&Self::set_dynamicPixelsPerUnit>("set_dynamicPixelsPerUnit");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::ApplyScale>("ApplyScale", kVirtual);
    c.AddMethod<&Self::ApplyWorldSpace>("ApplyWorldSpace", kVirtual);
    c.AddMethod<&Self::ApplyConstantPixelSize>("ApplyConstantPixelSize", kVirtual);
    c.AddMethod<&Self::ApplyScreenSizeScale>("ApplyScreenSizeScale", kVirtual);
    c.AddMethod<&Self::ApplyPhysicalSize>("ApplyPhysicalSize", kVirtual);
    c.AddMethod<&Self::PushScaleFactor>("PushScaleFactor");
    c.AddMethod<&Self::PushReferencePixelsPerUnit>("PushReferencePixelsPerUnit");
}
} // namespace VantoEngine::UI

// The numbers identify the modes in the registered enum, so reordering them would change the
// meaning of values already serialized.
SCRIPTRT_ENUM(VantoEngine::UI::ScaleMode, ScaleMode, VantoEngine::UI::kUIAssembly, "", "ScaleMode")
{
    c.EnumValue("ConstantPixelSize", 0);
    c.EnumValue("ScaleWithScreenSize", 1);
    c.EnumValue("ConstantPhysicalSize", 2);
}

SCRIPTRT_ENUM(VantoEngine::UI::ScreenMatchMode, ScreenMatchMode, VantoEngine::UI::kUIAssembly, "", "ScreenMatchMode")
{
    c.EnumValue("MatchWidthOrHeight", 0);
    c.EnumValue("Expand", 1);
    c.EnumValue("Shrink", 2);
}

// Registered under the name Unit, which differs from the C++ name, so a lookup by name has to use
// Unit.
SCRIPTRT_ENUM(VantoEngine::UI::PhysicalUnit, PhysicalUnit, VantoEngine::UI::kUIAssembly, "", "Unit")
{
    c.EnumValue("Centimeters", 0);
    c.EnumValue("Millimeters", 1);
    c.EnumValue("Inches", 2);
    c.EnumValue("Points", 3);
    c.EnumValue("Picas", 4);
}
