/*
 * Draws controls whose rectangles come from the layout instead of the caller. Label and Button
 * wrap their text in a shared temporary content, take a style from the current skin, get a
 * rectangle from GUILayoutUtility and pass it on to GUI. The Begin methods open a group that the
 * matching End closes, and its direction decides which way a flexible space stretches. Width,
 * Height and the Expand methods only build options, which the layout calls receive.
 */
#include "ScriptingAPI/IMGUI/GUILayout.h"

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUILayoutGroup.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// Raises on a missing skin, so callers can take a style from the result in the same expression.
GUISkin* CurrentSkin()
{
    GUISkin* skin = GUI::get_skin();
    if (skin == nullptr)
        RaiseNullReference();
    return skin;
}

scriptrt::ManagedObject* OptionFloatBox(float value)
{
    return scriptrt::ValueBox(scriptrt::ClassFor<float>(), &value);
}

// The boxed type has to suit the option: fixed sizes carry a float, stretch options an int.
scriptrt::ManagedObject* OptionIntBox(int32_t value)
{
    return scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &value);
}

void BeginGroup(GUIContent* content, GUIStyle* style, GUILayoutOptions* options, bool vertical)
{
    GUILayoutGroup* group = GUILayoutUtility::BeginLayoutGroup(style, options, SystemTypeOf<GUILayoutGroup>());
    group->isVertical = vertical;
    // Compares with the shared "none" objects by pointer, so a newly made empty content still gets
    // a box. When both are none, GUI::Box is not called and the group takes no control id for one.
    if (style != GUIStyle::get_none() || content != GUIContent::get_none())
        GUI::Box(group->rect, content, style);
}
} // namespace

// The temporary content is shared, so it is used at once and not kept beyond this call.
void GUILayout::Label(scriptrt::String* text, GUILayoutOptions* options)
{
    DoLabel(GUIContent::Temp(text), CurrentSkin()->get_label(), options);
}

// The same content and style go to both calls, so the rectangle is worked out for exactly what is
// then drawn.
void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}

bool GUILayout::Button(scriptrt::String* text, GUILayoutOptions* options)
{
    return DoButton(GUIContent::Temp(text), CurrentSkin()->get_button(), options);
}

bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

void GUILayout::FlexibleSpace()
{
    // Comes before the current layout is read, so a call outside a GUI pass is caught first.
    GUIUtility::CheckInGUIPass();
    GUILayoutGroup* topLevel = GUILayoutUtility::get_current()->topLevel;
    if (topLevel == nullptr)
        RaiseNullReference();
    // The space stretches along the group's own axis: height in a vertical group, width in a
    // horizontal one. The option is made with 1, which the next line replaces with the
    // flexible-space weight.
    GUILayoutOption* option = topLevel->isVertical ? ExpandHeight(true) : ExpandWidth(true);
    option->value = OptionIntBox(kFlexibleSpaceWeight);
    GUILayoutOptions* options = scriptrt::NewArray<GUILayoutOption*>(1);
    (*options)[0] = option;
    // Asks for zero width and height, so any extent comes from stretching. The returned rectangle
    // is dropped because a space draws nothing.
    GUILayoutUtility::GetRect(0.0f, 0.0f, GUILayoutUtility::get_spaceStyle(), options);
}

void GUILayout::BeginHorizontal(GUILayoutOptions* options)
{
    // Passing both shared none objects is what keeps BeginGroup from drawing a box.
    BeginHorizontal(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    BeginGroup(content, style, options, false);
}

// Makes the same call as EndVertical: the direction is stored in the group, so closing it does not
// need to know.
void GUILayout::EndHorizontal()
{
    GUILayoutUtility::EndLayoutGroup();
}

void GUILayout::BeginVertical(GUILayoutOptions* options)
{
    BeginVertical(GUIContent::get_none(), GUIStyle::get_none(), options);
}

void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions* options)
{
    BeginGroup(content, style, options, true);
}

void GUILayout::EndVertical()
{
    GUILayoutUtility::EndLayoutGroup();
}

GUILayoutOption* GUILayout::Width(float width)
{
    return GUILayoutOption::New(GUILayoutOption::kFixedWidth, OptionFloatBox(width));
}

GUILayoutOption* GUILayout::Height(float height)
{
    return GUILayoutOption::New(GUILayoutOption::kFixedHeight, OptionFloatBox(height));
}

// False still yields an option, holding 0, which is not the same as passing no option at all.
GUILayoutOption* GUILayout::ExpandWidth(bool expand)
{
    return GUILayoutOption::New(GUILayoutOption::kStretchWidth, OptionIntBox(expand ? 1 : 0));
}

GUILayoutOption* GUILayout::ExpandHeight(bool expand)
{
    return GUILayoutOption::New(GUILayoutOption::kStretchHeight, OptionIntBox(expand ? 1 : 0));
}

SCRIPTRT_CLASS(GUILayout, "VantoEngine.dll", "VantoEngine", "GUILayout", scriptrt::ManagedObject)
{
    using Self = GUILayout;
    c.AddMethod<&Self::Label>("Label");
    c.AddMethod<&Self::DoLabel>("DoLabel");
    c.AddMethod<&Self::Button>("Button");
    c.AddMethod<&Self::DoButton>("DoButton");
    c.AddMethod<&Self::FlexibleSpace>("FlexibleSpace");
    // BeginHorizontal and BeginVertical have two overloads each, so a cast must name the one
    // meant.
    c.AddMethod<static_cast<void (*)(GUILayoutOptions*)>(&Self::BeginHorizontal)>("BeginHorizontal");
    c.AddMethod<static_cast<void (*)(GUIContent*, GUIStyle*, GUILayoutOptions*)>(&Self::BeginHorizontal)>(
        "BeginHorizontal");
    c.AddMethod<&Self::EndHorizontal>("EndHorizontal");
    c.AddMethod<static_cast<void (*)(GUILayoutOptions*)>(&Self::BeginVertical)>("BeginVertical");
    c.AddMethod<static_cast<void (*)(GUIContent*, GUIStyle*, GUILayoutOptions*)>(&Self::BeginVertical)>(
        "BeginVertical");
    c.AddMethod<&Self::EndVertical>("EndVertical");
    c.AddMethod<&Self::Width>("Width");
    c.AddMethod<&Self::Height>("Height");
    c.AddMethod<&Self::ExpandWidth>("ExpandWidth");
    c.AddMethod<&Self::ExpandHeight>("ExpandHeight");
}
} // namespace VantoEngine
