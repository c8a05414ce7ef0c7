#pragma once

// The automatic layout's leaves: GUILayoutOption (one constraint a caller gives), GUILayoutEntry (one
// control's size range, stretch weights and the rectangle the layout gives it) and GUIWordWrapEntry
// (an entry whose height depends on the width it receives). Pure scripting-side code over the style's
// measurements.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class GUILayoutOption final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUILayoutOption)
public:
    // Kinds; the value's box type is fixed by the kind. 8 to 12 have no effect anywhere.
    static constexpr int32_t kFixedWidth = 0, kFixedHeight = 1, kMinWidth = 2, kMaxWidth = 3, kMinHeight = 4,
                             kMaxHeight = 5;                        // boxed float
    static constexpr int32_t kStretchWidth = 6, kStretchHeight = 7; // boxed int
    static constexpr int32_t kAlignStart = 8, kAlignMiddle = 9, kAlignEnd = 10, kAlignJustify = 11, kEqualSize = 12;
    static constexpr int32_t kSpacing = 13; // boxed int, groups only

    static GUILayoutOption* New(int32_t type, scriptrt::ManagedObject* value);
    void Construct(int32_t optionType, scriptrt::ManagedObject* optionValue);

    // The value as the kind wants it: NullReferenceException for no box, InvalidCastException for a box
    // of another type.
    float FloatValue() const;
    int32_t IntValue() const;

    int32_t type = 0;
    scriptrt::ManagedObject* value = nullptr;
};

using GUILayoutOptions = scriptrt::TypedArray<GUILayoutOption*>;

class GUILayoutEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUILayoutEntry)
public:
    // A null style becomes GUIStyle.none.
    static GUILayoutEntry* New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style);
    // A null style is kept (its settings cannot be applied: NullReferenceException); then the options.
    static GUILayoutEntry* New(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                               GUILayoutOptions* options);
    void Construct(float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle);
    void Construct(float minW, float maxW, float minH, float maxH, GUIStyle* entryStyle, GUILayoutOptions* options);

    GUIStyle* get_style() { return m_Style; }
    void set_style(GUIStyle* value);

    // Virtual in the managed class too, in this order.
    virtual RectOffset* get_margin();
    virtual void CalcWidth() {}
    virtual void CalcHeight() {}
    virtual void SetHorizontal(float x, float width);
    virtual void SetVertical(float y, float height);
    virtual void ApplyStyleSettings(GUIStyle* style);
    virtual void ApplyOptions(GUILayoutOptions* options);
    virtual scriptrt::String* ToString();

    // The indent prefix ToString writes, `indent` times a fixed piece.
    static std::string IndentPrefix();

    float minWidth = 0.0f;
    float maxWidth = 0.0f; // 0: not yet known in the group arithmetic
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    Rect rect;
    int32_t stretchWidth = 0; // 0 never grows past the maximum; otherwise a share of the free space
    int32_t stretchHeight = 0;
    GUIStyle* m_Style = nullptr;

    static int32_t indent;

protected:
    // The description ToString writes before a group's children.
    std::string Describe();
};

class GUIWordWrapEntry final : public GUILayoutEntry
{
    SCRIPTRT_MANAGED_CLASS(GUIWordWrapEntry)
public:
    static GUIWordWrapEntry* New(GUIStyle* style, GUIContent* content, GUILayoutOptions* options);
    void Construct(GUIStyle* entryStyle, GUIContent* source, GUILayoutOptions* options);

    void CalcWidth() override;
    void CalcHeight() override;

    // A private copy: the caller's content is often a shared temporary.
    GUIContent* content = nullptr;
    // The height range options fixed at construction; 0 = not fixed.
    float forcedMinHeight = 0.0f;
    float forcedMaxHeight = 0.0f;
};
} // namespace VantoEngine
