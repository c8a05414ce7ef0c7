#pragma once

// VantoEngine.GUILayoutUtility: per behaviour and per window, the tree of layout groups and entries.
// The layout event of a pass builds it (every control records an entry and gets a placeholder
// rectangle), the end of that event lays it out, and every later event hands each control, in the
// order they asked, the rectangle laid out for it.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUILayoutEntry.h"
#include "ScriptingAPI/IMGUI/GUILayoutGroup.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class GUILayoutUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUILayoutUtility)
public:
    class LayoutCache final : public scriptrt::ManagedObject
    {
        SCRIPTRT_MANAGED_CLASS(LayoutCache)
    public:
        static LayoutCache* New();
        void Construct();

        GUILayoutGroup* topLevel = nullptr;      // receives new entries: the innermost open group
        scriptrt::Stack* layoutGroups = nullptr; // the open groups, outermost at the bottom
        GUILayoutGroup* windows = nullptr;       // children laid out one by one as free-standing groups
    };

    // The cache of a behaviour (by instance id) or of a window (by window id), made on first use;
    // `current` is re-pointed at its three parts.
    static LayoutCache* SelectCache(int32_t instanceID, bool isWindow);
    // Called by the engine when a behaviour its GUI ran is destroyed: the behaviour's cache goes.
    static void RemoveCache(int32_t instanceID);
    // In a layout event a fresh tree; in any other, the selection only.
    static void Begin(int32_t instanceID);
    static void BeginWindow(int32_t windowID, GUIStyle* style, GUILayoutOptions* options);
    static void Layout();
    static void LayoutWholeScreen();
    static void LayoutWindows(GUILayoutGroup* container);
    static void LayoutTopLevelGroup(GUILayoutGroup* group);
    // ArgumentException for a type that is not a layout group.
    static GUILayoutGroup* CreateGroupOfType(scriptrt::ManagedObject* type);
    static GUILayoutGroup* BeginLayoutGroup(GUIStyle* style, GUILayoutOptions* options,
                                            scriptrt::ManagedObject* layoutType);
    static void EndLayoutGroup();
    static Rect GetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static Rect DoGetRect(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static Rect GetRect(float width, float height, GUIStyle* style, GUILayoutOptions* options);
    // Does not check that a pass runs.
    static Rect DoGetRect(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                          GUILayoutOptions* options);
    // Entries with this style are spacers to the group arithmetic.
    static GUIStyle* get_spaceStyle();
    static Rect Internal_GetWindowRect(int32_t windowID);
    static void Internal_MoveWindow(int32_t windowID, Rect rect);

    // What every control gets while a tree is being built.
    static constexpr Rect kDummyRect{0.0f, 0.0f, 1.0f, 1.0f};
    // The event that builds like the layout event in BeginLayoutGroup and returns the placeholder in
    // DoGetRect.
    static constexpr int32_t kSecondBuildingEvent = 12;

    static LayoutCache* get_current();

    // Fields the class registers.
    static scriptrt::Dictionary<int32_t, LayoutCache*>* s_StoredLayouts;
    static scriptrt::Dictionary<int32_t, LayoutCache*>* s_StoredWindows;
    static LayoutCache* s_Current; // made once, never replaced; its fields follow the selected cache
    static GUIStyle* s_SpaceStyle;
};
} // namespace VantoEngine
