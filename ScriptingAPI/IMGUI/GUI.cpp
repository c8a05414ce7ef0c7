/*
 * Provides the immediate-mode controls: labels, buttons, boxes, textures, sliders and window
 * bodies. Short overloads fill in defaults and lead to a full one, which checks that a GUI pass is
 * running before it does its work. Labels and buttons go to the engine with the style's native
 * pointer, while boxes and textures are drawn from here and only on repaint. The current skin is
 * shared static state that supplies default styles, and a window swaps it for the length of its
 * callback.
 */
#include "ScriptingAPI/IMGUI/GUI.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/SliderHandler.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// Structures such as colours and rectangles cross by pointer, matching the by-reference parameters
// in the managed signature.
const Binding::InternalCall<void(Color*)> s_GUIGetColor("VantoEngine.GUI::INTERNAL_get_color(VantoEngine.Color&)");
const Binding::InternalCall<void(const Color*)>
    s_GUISetColor("VantoEngine.GUI::INTERNAL_set_color(VantoEngine.Color&)");
const Binding::InternalCall<void(bool)> s_GUISetChanged("VantoEngine.GUI::set_changed(System.Boolean)");
const Binding::InternalCall<bool()> s_GUIGetEnabled("VantoEngine.GUI::get_enabled()");
const Binding::InternalCall<void(bool)> s_GUISetEnabled("VantoEngine.GUI::set_enabled(System.Boolean)");
// The last argument is the style's native pointer, not the managed style, so callers go through
// StyleHandle first.
const Binding::InternalCall<void(const Rect*, GUIContent*, void*)>
    s_GUIDoLabel("VantoEngine.GUI::INTERNAL_CALL_DoLabel(VantoEngine.Rect&,VantoEngine.GUIContent,System.IntPtr)");
const Binding::InternalCall<Material*()> s_GUIBlendMaterial("VantoEngine.GUI::get_blendMaterial()");
const Binding::InternalCall<Material*()> s_GUIBlitMaterial("VantoEngine.GUI::get_blitMaterial()");
const Binding::InternalCall<bool(const Rect*, GUIContent*, void*)>
    s_GUIDoButton("VantoEngine.GUI::INTERNAL_CALL_DoButton(VantoEngine.Rect&,VantoEngine.GUIContent,System.IntPtr)");
const Binding::InternalCall<bool()> s_GUIUsePageScrollbars("VantoEngine.GUI::get_usePageScrollbars()");
const Binding::InternalCall<void()> s_GUIRepaintEditorWindow("VantoEngine.GUI::InternalRepaintEditorWindow()");

// The control-kind keys, made once as the class initialiser would. Only the box and slider keys have
// users here; the texts are ours.
struct ControlKeys
{
    int32_t box, repeatButton, toggle, buttonGrid, slider, group, scrollView;
};
int32_t KeyOf(const char* text)
{
    return scriptrt::StringGetHashCode(scriptrt::StringNew(text));
}
const ControlKeys& Keys()
{
    // Built on the first call and not during static initialisation, because making the managed
    // strings needs a script runtime that is already up.
    static const ControlKeys keys = {KeyOf("vanto.gui.box"),        KeyOf("vanto.gui.repeat-button"),
                                     KeyOf("vanto.gui.toggle"),     KeyOf("vanto.gui.button-grid"),
                                     KeyOf("vanto.gui.slider"),     KeyOf("vanto.gui.group"),
                                     KeyOf("vanto.gui.scroll-view")};
    return keys;
}

void* StyleHandle(GUIStyle* style)
{
    // A missing style raises here, before its pointer is read for the engine call.
    if (style == nullptr)
        RaiseNullReference();
    return style->m_Ptr;
}
} // namespace

// Stays null until a skin is first set, which is why the text-only overloads test it before asking
// for a style.
GUISkin* GUI::s_Skin = nullptr;
int32_t GUI::s_ScrollTroughSide = 0;
scriptrt::DateTime GUI::s_NextScrollStepTime{};
// Kept apart from the time because a default DateTime is itself a valid value and could not mark
// "not set yet".
bool GUI::s_NextScrollStepTimeSet = false;

int32_t GUI::BoxKey()
{
    return Keys().box;
}
int32_t GUI::SliderKey()
{
    return Keys().slider;
}

GUISkin* GUI::get_skin()
{
    // The result can still be null inside a pass, when no skin has been set, so callers have to
    // test it.
    GUIUtility::CheckInGUIPass();
    return s_Skin;
}

void GUI::set_skin(GUISkin* value)
{
    GUIUtility::CheckInGUIPass();
    // The pass check is the only thing this setter adds; DoSetSkin can be called without it.
    DoSetSkin(value);
}

void GUI::DoSetSkin(GUISkin* newSkin)
{
    // A null or destroyed skin selects the default one, so passing null is the way to reset the
    // skin.
    if (!IsAlive(newSkin))
        newSkin = GUIUtility::GetDefaultSkin();
    // Stored before the null test, so when there is no default skin either, the call raises and
    // leaves the current skin null.
    s_Skin = newSkin;
    if (newSkin == nullptr) // an engine without a built-in skin
        RaiseNullReference();
    newSkin->MakeCurrent();
}

Color GUI::get_color()
{
    Color value{};
    s_GUIGetColor(&value);
    return value;
}
void GUI::set_color(Color value)
{
    s_GUISetColor(&value);
}
void GUI::set_changed(bool value)
{
    s_GUISetChanged(value);
}
bool GUI::get_enabled()
{
    return s_GUIGetEnabled();
}
void GUI::set_enabled(bool value)
{
    s_GUISetEnabled(value);
}
Material* GUI::get_blendMaterial()
{
    return s_GUIBlendMaterial();
}
Material* GUI::get_blitMaterial()
{
    return s_GUIBlitMaterial();
}
bool GUI::get_usePageScrollbars()
{
    return s_GUIUsePageScrollbars();
}

// The class initialiser sets it to the time the class is first used.
scriptrt::DateTime GUI::get_nextScrollStepTime()
{
    // Filled from the clock on the first read, unless a time was set earlier.
    if (!s_NextScrollStepTimeSet)
        set_nextScrollStepTime(EpochClock::get_now());
    return s_NextScrollStepTime;
}

void GUI::set_nextScrollStepTime(scriptrt::DateTime value)
{
    s_NextScrollStepTime = value;
    // Set along with the value, so an explicit time given before the first read is not overwritten
    // by the clock.
    s_NextScrollStepTimeSet = true;
}

void GUI::InternalRepaintEditorWindow()
{
    s_GUIRepaintEditorWindow();
}

// ---- Labels, buttons, boxes -----------------------------------------------------------------------

void GUI::Label(Rect position, scriptrt::String* text)
{
    // Reads the static directly and not through get_skin; the pass check follows in the overload
    // that does the work.
    if (s_Skin == nullptr)
        RaiseNullReference();
    Label(position, GUIContent::Temp(text), s_Skin->get_label());
}

void GUI::Label(Rect position, scriptrt::String* text, GUIStyle* style)
{
    Label(position, GUIContent::Temp(text), style);
}

void GUI::Label(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInGUIPass();
    // The other Label overloads end here too, so this is the one place where the pass and the
    // style are checked for labels.
    DoLabel(position, content, StyleHandle(style));
}

void GUI::DoLabel(Rect position, GUIContent* content, void* style)
{
    // The rectangle is a by-value copy, so its address is good only for the duration of the call.
    s_GUIDoLabel(&position, content, style);
}

bool GUI::Button(Rect position, scriptrt::String* text)
{
    if (s_Skin == nullptr)
        RaiseNullReference();
    return Button(position, GUIContent::Temp(text), s_Skin->get_button());
}

bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInGUIPass();
    // The engine's answer goes back unchanged; no button state is kept on this side.
    return DoButton(position, content, StyleHandle(style));
}

bool GUI::DoButton(Rect position, GUIContent* content, void* style)
{
    return s_GUIDoButton(&position, content, style);
}

void GUI::Box(Rect position, GUIContent* content, GUIStyle* style)
{
    GUIUtility::CheckInGUIPass();
    // Taken on every event, before the repaint test. Control ids depend on the order of requests,
    // so asking only on repaint would shift the ids of the controls that follow from one pass to
    // another.
    const int32_t id = GUIUtility::GetControlID(BoxKey(), FocusType::Passive);
    if (GUIUtility::CurrentEventType() != Event::kRepaint)
        return;
    // Reached only on repaint, so a null style goes unnoticed during the other events.
    if (style == nullptr)
        RaiseNullReference();
    style->Draw(position, content, id);
}

// ---- Textures -------------------------------------------------------------------------------------

void GUI::DrawTexture(Rect position, Texture* image)
{
    // The chain of short overloads settles on stretching, alpha blending and an aspect of 0, which
    // stands for the image's own.
    DrawTexture(position, image, ScaleMode::StretchToFill);
}

void GUI::DrawTexture(Rect position, Texture* image, ScaleMode scaleMode)
{
    DrawTexture(position, image, scaleMode, true);
}

void GUI::DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend)
{
    DrawTexture(position, image, scaleMode, alphaBlend, 0.0f);
}

void GUI::DrawTexture(Rect position, Texture* image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
{
    GUIUtility::CheckInGUIPass();
    // No control id is taken here, so leaving early on other events does not disturb the controls
    // that follow.
    if (GUIUtility::CurrentEventType() != Event::kRepaint)
        return;
    // Tested before the size is read below. Drawing nothing with a warning lets the rest of the
    // GUI pass go on.
    if (!IsAlive(image))
    {
        Debug::LogWarning(scriptrt::StringNew("GUI.DrawTexture: the texture is null or destroyed; nothing is drawn."));
        return;
    }
    // Both sides are converted first, as an integer division would lose the fraction: 100 by 200
    // gives 0.5, not 0.
    if (imageAspect == 0.0f)
        imageAspect = static_cast<float>(image->get_width()) / static_cast<float>(image->get_height());
    Material* material = alphaBlend ? get_blendMaterial() : get_blitMaterial();
    InternalDrawTextureArguments arguments{};
    arguments.texture = image;
    // The image is tinted with the current GUI colour, so a set_color made earlier affects it.
    arguments.color = Color32::FromColor(get_color());
    arguments.mat = material;
    CalculateScaledTextureRects(position, scaleMode, imageAspect, &arguments.screenRect, &arguments.sourceRect);
    Graphics::DrawTexture(&arguments);
}

// Works out where on screen to draw and which part of the image to show, the latter in coordinates
// from 0 to 1. Both aspects are width over height. In the two modes that keep proportions, k is
// the smaller aspect divided by the larger, so it never exceeds 1 for positive sizes; equal
// aspects give 1 and the whole image fills the whole rectangle.
bool GUI::CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect, Rect* screenRect,
                                      Rect* sourceRect)
{
    const float destAspect = position.m_Width / position.m_Height;
    switch (scaleMode)
    {
    case ScaleMode::StretchToFill:
        *screenRect = position;
        *sourceRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
        return true;
    case ScaleMode::ScaleAndCrop:
        *screenRect = position;
        if (imageAspect < destAspect)
        {
            // The image is too tall for the target, so its top and bottom are cut. A square image
            // in a 200 by 100 rectangle gives k = 0.5 and a source from 0.25 to 0.75 of its
            // height.
            const float k = imageAspect / destAspect;
            *sourceRect = Rect{0.0f, (1.0f - k) / 2.0f, 1.0f, k};
        }
        else
        {
            // The image is too wide, so its sides are cut. Aspect 4 in a 200 by 100 rectangle
            // gives k = 0.5 and shows the middle half of its width.
            const float k = destAspect / imageAspect;
            *sourceRect = Rect{(1.0f - k) / 2.0f, 0.0f, k, 1.0f};
        }
        return true;
    case ScaleMode::ScaleToFit:
        if (imageAspect < destAspect)
        {
            // The image is narrower than the target and is centred with margins left and right. A
            // square image in a 200 by 100 rectangle gets k = 0.5, a width of 100 and an offset of
            // 50.
            const float k = imageAspect / destAspect;
            *screenRect = Rect{position.get_xMin() + (1.0f - k) * position.m_Width / 2.0f, position.get_yMin(),
                               k * position.m_Width, position.m_Height};
        }
        else
        {
            // The image is wider than the target, so the margins go above and below. Aspect 4 in a
            // 200 by 100 rectangle gets a height of 50, placed 25 from the edge.
            const float k = destAspect / imageAspect;
            *screenRect = Rect{position.m_XMin, position.get_yMin() + (1.0f - k) * position.m_Height / 2.0f,
                               position.m_Width, k * position.m_Height};
        }
        *sourceRect = Rect{0.0f, 0.0f, 1.0f, 1.0f};
        return true;
    }
    // A mode outside the three leaves both rectangles as the caller had them.
    return false;
}

void GUI::DrawTextureWithTexCoords(Rect position, Texture* image, Rect texCoords)
{
    DrawTextureWithTexCoords(position, image, texCoords, true);
}

void GUI::DrawTextureWithTexCoords(Rect position, Texture* image, Rect texCoords, bool alphaBlend)
{
    GUIUtility::CheckInGUIPass();
    if (GUIUtility::CurrentEventType() != Event::kRepaint)
        return;
    Material* material = alphaBlend ? get_blendMaterial() : get_blitMaterial();
    InternalDrawTextureArguments arguments{};
    arguments.texture = image;
    arguments.screenRect = position;
    // The caller chooses the part of the image, so no aspect is worked out and it is stretched
    // over the whole rectangle.
    arguments.sourceRect = texCoords;
    arguments.color = Color32::FromColor(get_color());
    arguments.mat = material;
    Graphics::DrawTexture(&arguments);
}

// ---- Sliders --------------------------------------------------------------------------------------

float GUI::HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
{
    GUISkin* skin = get_skin();
    if (skin == nullptr)
        RaiseNullReference();
    // The size of 0 and the id of 0 are fixed here; the zero id makes Slider request one itself.
    return Slider(position, value, 0.0f, leftValue, rightValue, skin->get_horizontalSlider(),
                  skin->get_horizontalSliderThumb(), true, 0);
}

float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* sliderStyle,
                  GUIStyle* thumbStyle, bool horizontal, int32_t id)
{
    GUIUtility::CheckInGUIPass();
    // Zero means the caller has no id. A caller that already took one passes it in, and no second
    // id is requested for the same slider.
    if (id == 0)
        id = GUIUtility::GetControlID(SliderKey(), FocusType::Passive, position);
    SliderHandler handler =
        SliderHandler::New(position, value, size, start, end, sliderStyle, thumbStyle, horizontal, id);
    // The new value is only returned and not kept in this class, so the caller has to store it and
    // pass it in on the next event.
    return handler.Handle();
}

// ---- Windows --------------------------------------------------------------------------------------

void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* skin, int32_t forceRect, float width,
                             float height, GUIStyle* style)
{
    // Comes first so that the layout calls below, and those made by the window function, work on
    // this window's cache.
    GUILayoutUtility::SelectCache(id, true);
    GUISkin* previous = get_skin();
    // Read once, before the callback runs. The callback may use the event and so change its type,
    // yet the closing step must match the way the window was begun.
    const bool layout = GUIUtility::CurrentEventType() == Event::kLayout;
    if (layout)
    {
        // Stays null when no size is forced, leaving the window's size to the style and the
        // contents.
        scriptrt::TypedArray<GUILayoutOption*>* options = nullptr;
        if (forceRect != 0)
        {
            options = scriptrt::NewArray<GUILayoutOption*>(2);
            (*options)[0] = GUILayout::Width(width);
            (*options)[1] = GUILayout::Height(height);
        }
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    else
    {
        // The style and size options are given in the layout pass only; other events begin the
        // window with the empty style and no options.
        GUILayoutUtility::BeginWindow(id, GUIStyle::get_none(), nullptr);
    }
    // Set after the old skin was saved and before the callback, so the controls inside the window
    // take their default styles from this skin.
    set_skin(skin);
    if (func == nullptr)
        RaiseNullReference();
    scriptrt::DelegateCall(func, id);
    // Has to follow the callback, since the controls to be laid out are added while it runs.
    if (layout)
        GUILayoutUtility::Layout();
    // If no skin was set before the window, this puts the default one in place and not null.
    set_skin(previous);
}

// ---- Registration ---------------------------------------------------------------------------------

using WindowFunction = GUI::WindowFunction;
// Registered on its own and linked as nested by GUI: creating it never waits on GUI.
SCRIPTRT_CLASS(WindowFunction, "VantoEngine.dll", "", "WindowFunction", scriptrt::Delegate)
{
    c.Sealed();
    // The callback takes the window id and returns nothing, matching the single argument passed in
    // CallWindowDelegate.
    scriptrt::DelegateSignature<void(int32_t)>::Add(c);
}

SCRIPTRT_CLASS(GUI, "VantoEngine.dll", "VantoEngine", "GUI", scriptrt::ManagedObject)
{
    using Self = GUI;
    // Links the delegate type as nested here, which is why its own registration names no
    // namespace.
    c.Nested(WindowFunction::StaticClass());
    c.AddStaticField("s_Skin", &Self::s_Skin, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_skin>("get_skin");
    c.AddMethod<&Self::set_skin>("set_skin");
    c.AddMethod<&Self::DoSetSkin>("DoSetSkin");
    c.AddMethod<&Self::get_color>("get_color");
    c.AddMethod<&Self::set_color>("set_color");
    c.AddMethod<&Self::set_changed>("set_changed");
    c.AddMethod<&Self::get_enabled>("get_enabled");
    c.AddMethod<&Self::set_enabled>("set_enabled");
    c.AddMethod<&Self::get_blendMaterial>("get_blendMaterial");
    c.AddMethod<&Self::get_blitMaterial>("get_blitMaterial");
    c.AddMethod<&Self::get_usePageScrollbars>("get_usePageScrollbars");
    c.AddMethod<&Self::get_scrollTroughSide>("get_scrollTroughSide");
    c.AddMethod<&Self::set_scrollTroughSide>("set_scrollTroughSide");
    c.AddMethod<&Self::get_nextScrollStepTime>("get_nextScrollStepTime");
    c.AddMethod<&Self::set_nextScrollStepTime>("set_nextScrollStepTime");
    c.AddMethod<&Self::InternalRepaintEditorWindow>("InternalRepaintEditorWindow");
    // The overloads share one managed name, so each needs a cast to pick its function; a new
    // overload needs its own line as well.
    c.AddMethod<static_cast<void (*)(Rect, scriptrt::String*)>(&Self::Label)>("Label");
    c.AddMethod<static_cast<void (*)(Rect, scriptrt::String*, GUIStyle*)>(&Self::Label)>("Label");
    c.AddMethod<static_cast<void (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Label)>("Label");
    c.AddMethod<static_cast<bool (*)(Rect, scriptrt::String*)>(&Self::Button)>("Button");
    c.AddMethod<static_cast<bool (*)(Rect, GUIContent*, GUIStyle*)>(&Self::Button)>("Button");
    c.AddMethod<&Self::Box>("Box");
    c.AddMethod<static_cast<void (*)(Rect, Texture*)>(&Self::DrawTexture)>("DrawTexture");
    c.AddMethod<static_cast<void (*)(Rect, Texture*, ScaleMode)>(&Self::DrawTexture)>("DrawTexture");
    c.AddMethod<static_cast<void (*)(Rect, Texture*, ScaleMode, bool)>(&Self::DrawTexture)>("DrawTexture");
    c.AddMethod<static_cast<void (*)(Rect, Texture*, ScaleMode, bool, float)>(&Self::DrawTexture)>("DrawTexture");
    c.AddMethod<static_cast<void (*)(Rect, Texture*, Rect)>(&Self::DrawTextureWithTexCoords)>(
        "DrawTextureWithTexCoords");
    c.AddMethod<static_cast<void (*)(Rect, Texture*, Rect, bool)>(&Self::DrawTextureWithTexCoords)>(
        "DrawTextureWithTexCoords");
    c.AddMethod<&Self::HorizontalSlider>("HorizontalSlider");
    c.AddMethod<&Self::Slider>("Slider");
    c.AddMethod<&Self::CallWindowDelegate>("CallWindowDelegate");
}
} // namespace VantoEngine

// A mode added here also needs a case in CalculateScaledTextureRects, which otherwise returns
// false without writing its results.
SCRIPTRT_ENUM(VantoEngine::ScaleMode, ScaleMode, "VantoEngine.dll", "VantoEngine", "ScaleMode")
{
    c.EnumValue("StretchToFill", 0);
    c.EnumValue("ScaleAndCrop", 1);
    c.EnumValue("ScaleToFit", 2);
}
