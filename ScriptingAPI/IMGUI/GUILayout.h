#pragma once

// VantoEngine.GUILayout: controls placed by the automatic layout (labels, buttons, horizontal and
// vertical groups, flexible space) and the factories of the layout options.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUILayoutEntry.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class GUILayout final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUILayout)
public:
    // The stretch weight of a flexible space against ordinary stretching controls' 1.
    static constexpr int32_t kFlexibleSpaceWeight = 10000;

    static void Label(scriptrt::String* text, GUILayoutOptions* options);
    static void DoLabel(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static bool Button(scriptrt::String* text, GUILayoutOptions* options);
    static bool DoButton(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void FlexibleSpace();
    static void BeginHorizontal(GUILayoutOptions* options);
    // Draws a box over the group unless both content and style are the shared empty ones.
    static void BeginHorizontal(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void EndHorizontal();
    static void BeginVertical(GUILayoutOptions* options);
    static void BeginVertical(GUIContent* content, GUIStyle* style, GUILayoutOptions* options);
    static void EndVertical();

    static GUILayoutOption* Width(float width);
    static GUILayoutOption* Height(float height);
    static GUILayoutOption* ExpandWidth(bool expand);
    static GUILayoutOption* ExpandHeight(bool expand);
};
} // namespace VantoEngine
