/*
 * Builds the layout's leaf entries from a size range, a style and caller options, and lets a text
 * entry fill in what the options left open. Style settings come first and options second, so an
 * option overrides the stretch weight the style gave. For a wrapping entry the order is CalcWidth,
 * SetHorizontal, then CalcHeight, because its height is measured at the width stored in rect. In
 * the sizes a 0 means undecided. The registration blocks at the end expose the same members to the
 * script runtime.
 */
#include "ScriptingAPI/IMGUI/GUILayoutEntry.h"

#include <cstdio>
#include <string>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The class must match exactly, with no numeric conversion: a boxed int 5 read as float raises
// InvalidCastException instead of giving 5.0. The null test comes first because the class is read
// from the box.
template <class T> T UnboxExactly(scriptrt::ManagedObject* box)
{
    if (box == nullptr)
        RaiseNullReference();
    if (scriptrt::ObjectGetClass(box) != scriptrt::ClassFor<T>())
        scriptrt::RaiseCoreException("InvalidCastException", "Specified cast is not valid.");
    return *static_cast<T*>(scriptrt::ObjectUnbox(box));
}

// A null slot in the array raises here, so callers can read the option's kind without a test of
// their own.
GUILayoutOption* OptionAt(GUILayoutOptions* options, size_t index)
{
    GUILayoutOption* option = (*options)[index];
    if (option == nullptr)
        RaiseNullReference();
    return option;
}

// %g keeps six significant digits and drops trailing zeros, so 40.0 prints as 40 and 1000000 as
// 1e+06. The text is short enough for the 32-byte buffer.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}
} // namespace

// ---- GUILayoutOption ------------------------------------------------------------------------------

GUILayoutOption* GUILayoutOption::New(int32_t type, scriptrt::ManagedObject* value)
{
    auto* made = static_cast<GUILayoutOption*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(type, value);
    return made;
}

void GUILayoutOption::Construct(int32_t optionType, scriptrt::ManagedObject* optionValue)
{
    type = optionType;
    value = optionValue;
}

// Meant for kinds 0 to 5; an option of those kinds that carries an int box raises only here, when
// it is applied, not when it is made.
float GUILayoutOption::FloatValue() const
{
    return UnboxExactly<float>(value);
}

int32_t GUILayoutOption::IntValue() const
{
    return UnboxExactly<int32_t>(value);
}

// ---- GUILayoutEntry -------------------------------------------------------------------------------

int32_t GUILayoutEntry::indent = 0;

GUILayoutEntry* GUILayoutEntry::New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style)
{
    auto* made = static_cast<GUILayoutEntry*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(minWidth, maxWidth, minHeight, maxHeight, style);
    return made;
}

GUILayoutEntry* GUILayoutEntry::New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                    GUILayoutOptions* options)
{
    auto* made = static_cast<GUILayoutEntry*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(minWidth, maxWidth, minHeight, maxHeight, style, options);
    return made;
}

// This form replaces a null style before set_style sees it; the form with options passes it on and
// raises.
void GUILayoutEntry::Construct(float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle)
{
    rect = Rect{};
    m_Style = GUIStyle::get_none();
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    if (entryStyle == nullptr)
        entryStyle = GUIStyle::get_none();
    set_style(entryStyle);
}

void GUILayoutEntry::Construct(float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle,
                               GUILayoutOptions* options)
{
    rect = Rect{};
    m_Style = GUIStyle::get_none();
    minWidth = minW;
    maxWidth = maxW;
    minHeight = minH;
    maxHeight = maxH;
    // Must run before ApplyOptions: it overwrites both stretch weights, so in the other order a
    // fixed-width option's 0 would be lost to a stretching style.
    set_style(entryStyle);
    ApplyOptions(options);
}

void GUILayoutEntry::set_style(GUIStyle* value)
{
    // The style is stored before its settings are applied, so a null value is already in m_Style
    // when ApplyStyleSettings raises.
    m_Style = value;
    ApplyStyleSettings(value);
}

RectOffset* GUILayoutEntry::get_margin()
{
    if (m_Style == nullptr)
        RaiseNullReference();
    return m_Style->get_margin();
}

void GUILayoutEntry::SetHorizontal(float x, float width)
{
    rect.m_XMin = x;
    rect.m_Width = width;
}

void GUILayoutEntry::SetVertical(float y, float height)
{
    rect.m_YMin = y;
    rect.m_Height = height;
}

void GUILayoutEntry::ApplyStyleSettings(GUIStyle* style)
{
    if (style == nullptr)
        RaiseNullReference();
    // A non-zero fixed width rules out stretching whatever the stretch flag says; otherwise the
    // flag gives a weight of 1. Height follows the same rule.
    stretchWidth = style->get_fixedWidth() == 0.0f && style->get_stretchWidth() ? 1 : 0;
    stretchHeight = style->get_fixedHeight() == 0.0f && style->get_stretchHeight() ? 1 : 0;
    m_Style = style;
}

// Options act in array order on the current values, so a later one wins. If one raises, those
// before it stay applied and those after it are not reached.
void GUILayoutEntry::ApplyOptions(GUILayoutOptions* options)
{
    if (options == nullptr)
        return;
    for (size_t i = 0; i < options->Length(); ++i)
    {
        const GUILayoutOption* option = OptionAt(options, i);
        switch (option->type)
        {
        case GUILayoutOption::kFixedWidth:
            minWidth = maxWidth = option->FloatValue();
            stretchWidth = 0;
            break;
        case GUILayoutOption::kFixedHeight:
            minHeight = maxHeight = option->FloatValue();
            stretchHeight = 0;
            break;
        case GUILayoutOption::kMinWidth:
            minWidth = option->FloatValue();
            // Also lifts an undecided maximum: a minimum of 50 on a 0-0 range gives 50-50. The
            // stretch weight is left alone, unlike with a maximum.
            if (maxWidth < minWidth)
                maxWidth = minWidth;
            break;
        case GUILayoutOption::kMaxWidth:
            maxWidth = option->FloatValue();
            // The newest bound wins: a maximum of 20 on a 40-60 range gives 20-20. Stretching
            // stops too, until a later stretch option sets a weight again.
            if (minWidth > maxWidth)
                minWidth = maxWidth;
            stretchWidth = 0;
            break;
        case GUILayoutOption::kMinHeight:
            minHeight = option->FloatValue();
            if (maxHeight < minHeight)
                maxHeight = minHeight;
            break;
        case GUILayoutOption::kMaxHeight:
            maxHeight = option->FloatValue();
            if (minHeight > maxHeight)
                minHeight = maxHeight;
            stretchHeight = 0;
            break;
        case GUILayoutOption::kStretchWidth:
            // The weight is stored as given, with no range check; large and negative values reach
            // the group's sums.
            stretchWidth = option->IntValue();
            break;
        case GUILayoutOption::kStretchHeight:
            stretchHeight = option->IntValue();
            break;
        // Spacing and the alignment kinds are ignored here without their value being unboxed, so a
        // wrong box on them does not raise at this level.
        default:
            break;
        }
    }
    // A maximum of 0 stays unknown rather than being raised to the minimum.
    if (maxWidth != 0.0f && maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight != 0.0f && maxHeight < minHeight)
        maxHeight = minHeight;
}

std::string GUILayoutEntry::IndentPrefix()
{
    std::string prefix;
    for (int32_t i = 0; i < indent; ++i)
        prefix += ' ';
    return prefix;
}

// A plain entry at 0,0 sized 40 by 20 reads "[name GUILayoutEntry x 0-40, y 0-20] w 40-40, h
// 20-20". A + after a range marks a non-zero stretch weight on that axis.
std::string GUILayoutEntry::Describe()
{
    std::string styleName = "<no style>";
    if (m_Style != nullptr)
        styleName = scriptrt::StringToUTF8(m_Style->get_name());
    return IndentPrefix() + "[" + styleName + " " + scriptrt::ObjectGetClass(this)->name + " x " + Number(rect.m_XMin) +
           "-" + Number(rect.get_xMax()) + ", y " + Number(rect.m_YMin) + "-" + Number(rect.get_yMax()) + "] w " +
           Number(minWidth) + "-" + Number(maxWidth) + (stretchWidth != 0 ? "+" : "") + ", h " + Number(minHeight) +
           "-" + Number(maxHeight) + (stretchHeight != 0 ? "+" : "");
}

scriptrt::String* GUILayoutEntry::ToString()
{
    return scriptrt::StringNew(Describe().c_str());
}

// ---- GUIWordWrapEntry -----------------------------------------------------------------------------

GUIWordWrapEntry* GUIWordWrapEntry::New(GUIStyle* style, GUIContent* content, GUILayoutOptions* options)
{
    auto* made = static_cast<GUIWordWrapEntry*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(style, content, options);
    return made;
}

void GUIWordWrapEntry::Construct(GUIStyle* entryStyle, GUIContent* source, GUILayoutOptions* options)
{
    // Starting from zeros lets the Calc methods tell a bound set by an option from one still to be
    // measured.
    GUILayoutEntry::Construct(0.0f, 0.0f, 0.0f, 0.0f, entryStyle);
    content = GUIContent::New(source);
    ApplyOptions(options);
    // Copied after the options and before any measuring, because CalcHeight overwrites minHeight
    // and maxHeight and could not tell later which had been fixed.
    forcedMinHeight = minHeight;
    forcedMaxHeight = maxHeight;
}

// Only bounds still at 0 are measured. A non-zero result stays, so a second call does not measure
// it again.
void GUIWordWrapEntry::CalcWidth()
{
    if (minWidth != 0.0f && maxWidth != 0.0f)
        return;
    float measuredMin = 0.0f;
    float measuredMax = 0.0f;
    m_Style->CalcMinMaxWidth(content, &measuredMin, &measuredMax);
    if (minWidth == 0.0f)
        minWidth = measuredMin;
    if (maxWidth == 0.0f)
        maxWidth = measuredMax;
}

// Needs SetHorizontal first, as the text is wrapped at rect's width. Testing the forced bounds
// rather than the current ones lets the height be worked out anew when the width changes.
void GUIWordWrapEntry::CalcHeight()
{
    if (forcedMinHeight != 0.0f && forcedMaxHeight != 0.0f)
        return;
    const float height = m_Style->CalcHeight(content, rect.m_Width);
    minHeight = forcedMinHeight != 0.0f ? forcedMinHeight : height;
    maxHeight = forcedMaxHeight != 0.0f ? forcedMaxHeight : height;
}

// ---- Registration ---------------------------------------------------------------------------------

SCRIPTRT_CLASS(GUILayoutOption, "VantoEngine.dll", "VantoEngine", "GUILayoutOption", scriptrt::ManagedObject)
{
    using Self = GUILayoutOption;
    c.Sealed();
    c.AddField("type", &Self::type, scriptrt::kFieldPrivate);
    c.AddField("value", &Self::value, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(GUILayoutEntry, "VantoEngine.dll", "VantoEngine", "GUILayoutEntry", scriptrt::ManagedObject)
{
    using Self = GUILayoutEntry;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("minWidth", &Self::minWidth);
    c.AddField("maxWidth", &Self::maxWidth);
    c.AddField("minHeight", &Self::minHeight);
    c.AddField("maxHeight", &Self::maxHeight);
    c.AddField("rect", &Self::rect);
    c.AddField("stretchWidth", &Self::stretchWidth);
    c.AddField("stretchHeight", &Self::stretchHeight);
    c.AddField("m_Style", &Self::m_Style, scriptrt::kFieldPrivate);
    c.AddStaticField("indent", &Self::indent);
    // The casts pick one of the two Construct overloads; both register as .ctor and differ by the
    // options parameter.
    c.AddMethod<static_cast<void (Self::*)(float, float, float, float, GUIStyle*)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(float, float, float, float, GUIStyle*, GUILayoutOptions*)>(
        &Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_style>("get_style");
    c.AddMethod<&Self::set_style>("set_style");
    c.AddMethod<&Self::get_margin>("get_margin", kVirtual);
    c.AddMethod<&Self::CalcWidth>("CalcWidth", kVirtual);
    c.AddMethod<&Self::CalcHeight>("CalcHeight", kVirtual);
    c.AddMethod<&Self::SetHorizontal>("SetHorizontal", kVirtual);
    c.AddMethod<&Self::SetVertical>("SetVertical", kVirtual);
    c.AddMethod<&Self::ApplyStyleSettings>("ApplyStyleSettings", kVirtual);
    c.AddMethod<&Self::ApplyOptions>("ApplyOptions", kVirtual);
    c.AddMethod<&Self::ToString>("ToString", kVirtual);
}

SCRIPTRT_CLASS(GUIWordWrapEntry, "VantoEngine.dll", "VantoEngine", "GUIWordWrapEntry", GUILayoutEntry)
{
    using Self = GUIWordWrapEntry;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Sealed();
    // The registered names differ from the C++ ones for these three fields, so a lookup by name
    // must use the m_ forms.
    c.AddField("m_Content", &Self::content, scriptrt::kFieldPrivate);
    c.AddField("m_ForcedMinHeight", &Self::forcedMinHeight, scriptrt::kFieldPrivate);
    c.AddField("m_ForcedMaxHeight", &Self::forcedMaxHeight, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::CalcWidth>("CalcWidth", kVirtual);
    c.AddMethod<&Self::CalcHeight>("CalcHeight", kVirtual);
}
} // namespace VantoEngine
