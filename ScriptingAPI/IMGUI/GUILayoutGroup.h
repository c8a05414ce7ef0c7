#pragma once

// GUILayoutGroup: a layout entry holding other entries in a column or a row. It computes its size range
// from its children (widths before heights: a height may depend on the width given) and places them
// once its own rectangle is known: neighbours' margins collapse to the larger, the style's padding is
// kept free, and room beyond the children's maxima is shared by stretch weight. GUIScrollGroup may be
// smaller than its content and then reports that it needs a scrollbar.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUILayoutEntry.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GUILayoutGroup : public GUILayoutEntry
{
    SCRIPTRT_MANAGED_CLASS(GUILayoutGroup)
public:
    static GUILayoutGroup* New();
    void Construct();

    void Add(GUILayoutEntry* entry);
    void ResetCursor() { cursor = 0; }
    // The next child; ArgumentException when a placing event asks for more than were recorded.
    GUILayoutEntry* GetNext();
    int32_t Count() const { return Entries()->Count(); }
    GUILayoutEntry* At(int32_t index) { return (*Entries())[index]; }
    // The children list; a null one (the field is public) raises a null reference.
    scriptrt::List<GUILayoutEntry*>* Entries() const;

    RectOffset* get_margin() override { return ownMargin; }
    void ApplyStyleSettings(GUIStyle* style) override;
    void ApplyOptions(GUILayoutOptions* options) override;
    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;
    scriptrt::String* ToString() override;

    scriptrt::List<GUILayoutEntry*>* entries = nullptr;
    bool isVertical = true;
    bool resetCoords = false; // children placed from 0 instead of the group's own position
    float spacing = 0.0f;     // between neighbouring non-space children
    int32_t windowID = -1;    // -1 unless this is a window's top level
    int32_t cursor = 0;
    int32_t stretchableCountX = 100; // sums of the children's stretch weights
    int32_t stretchableCountY = 100;
    bool heightOptionGiven = false; // read by the width pass
    bool widthOptionGiven = false;  // read by the height pass
    float childMinWidth = 100.0f;   // the children's combined ranges, without the padding
    float childMaxWidth = 100.0f;
    float childMinHeight = 100.0f;
    float childMaxHeight = 100.0f;
    RectOffset* ownMargin = nullptr; // owned; what the group shows its own neighbours

protected:
    std::string DescribeTree();
};

class GUIScrollGroup final : public GUILayoutGroup
{
    SCRIPTRT_MANAGED_CLASS(GUIScrollGroup)
public:
    static GUIScrollGroup* New();
    void Construct();

    void CalcWidth() override;
    void SetHorizontal(float x, float width) override;
    void CalcHeight() override;
    void SetVertical(float y, float height) override;

    float calcMinWidth = 0.0f; // the content's range as the group pass computed it
    float calcMaxWidth = 0.0f;
    float calcMinHeight = 0.0f;
    float calcMaxHeight = 0.0f;
    float clientWidth = 0.0f; // given to the content by the last placement
    float clientHeight = 0.0f;
    bool allowHorizontalScroll = true;
    bool allowVerticalScroll = true;
    bool needsHorizontalScrollbar = false;
    bool needsVerticalScrollbar = false;
    // Their fixed sizes and margins are reserved; nothing here sets them.
    GUIStyle* horizontalScrollbar = nullptr;
    GUIStyle* verticalScrollbar = nullptr;
};
} // namespace VantoEngine
