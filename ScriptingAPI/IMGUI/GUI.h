#pragma once

// VantoEngine.GUI: the immediate-mode controls a GUI method calls once per control and per event
// (labels, buttons, boxes, textures, the horizontal slider), the tint colour, the enabled and changed
// flags, the current skin, and the entry through which the engine runs a window's function.

#include <cstdint>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
// How DrawTexture fits a texture into its rectangle; passed as its integer.
enum class ScaleMode : int32_t
{
    StretchToFill = 0, // the whole texture over the whole rectangle
    ScaleAndCrop = 1,  // fills the rectangle keeping the aspect; what overhangs is cropped
    ScaleToFit = 2,    // the whole texture inside the rectangle keeping the aspect
};

class GUI final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUI)
public:
    // GUI.WindowFunction(int windowID): no result.
    class WindowFunction final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(WindowFunction)
    };

    static GUISkin* get_skin();
    static void set_skin(GUISkin* value);
    // A null or destroyed skin selects the engine's default one.
    static void DoSetSkin(GUISkin* newSkin);
    static Color get_color();
    static void set_color(Color value);
    static void set_changed(bool value);
    static bool get_enabled();
    static void set_enabled(bool value);
    static Material* get_blendMaterial();
    static Material* get_blitMaterial();
    static bool get_usePageScrollbars();
    static int32_t get_scrollTroughSide() { return s_ScrollTroughSide; }
    static void set_scrollTroughSide(int32_t value) { s_ScrollTroughSide = value; }
    static scriptrt::DateTime get_nextScrollStepTime();
    static void set_nextScrollStepTime(scriptrt::DateTime value);
    static void InternalRepaintEditorWindow();

    // The style's native pointer is the handle the engine draws with; a null style is refused first.
    static void Label(Rect position, scriptrt::String* text);
    static void Label(Rect position, scriptrt::String* text, GUIStyle* style);
    static void Label(Rect position, GUIContent* content, GUIStyle* style);
    static void DoLabel(Rect position, GUIContent* content, void* style);
    static bool Button(Rect position, scriptrt::String* text);
    static bool Button(Rect position, GUIContent* content, GUIStyle* style);
    static bool DoButton(Rect position, GUIContent* content, void* style);
    // Takes a control id in every event; draws during the repaint event only.
    static void Box(Rect position, GUIContent* content, GUIStyle* style);

    static void DrawTexture(Rect position, Texture* image);
    static void DrawTexture(Rect position, Texture* image, ScaleMode scaleMode);
    static void DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend);
    // An aspect of 0 takes the texture's own.
    static void DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend, float imageAspect);
    // False for an unknown mode, which writes neither rectangle.
    static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect, Rect* screenRect,
                                            Rect* sourceRect);
    static void DrawTextureWithTexCoords(Rect position, Texture* image, Rect texCoords);
    static void DrawTextureWithTexCoords(Rect position, Texture* image, Rect texCoords, bool alphaBlend);

    static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue);
    // An id of 0 asks the engine for one with the slider's rectangle.
    static float Slider(Rect position, float value, float size, float start, float end, GUIStyle* sliderStyle,
                        GUIStyle* thumbStyle, bool horizontal, int32_t id);

    // Called by the engine for every window and event, inside the owning behaviour's pass.
    static void CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                                   float height, GUIStyle* style);

    // The control-kind keys (id hints): string hashes of fixed texts, distinct and stable.
    static int32_t BoxKey();
    static int32_t SliderKey();

    // Fields the class registers.
    static GUISkin* s_Skin;
    static int32_t s_ScrollTroughSide;
    static scriptrt::DateTime s_NextScrollStepTime;
    static bool s_NextScrollStepTimeSet;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::ScaleMode)
