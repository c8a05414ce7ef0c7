/*
 * Declares the operations that assemble ready-made controls, with the sizes, tints, names and
 * default texts that go with them. Data flows one way: a caller fills a Resources value with
 * sprites, passes it to a Create operation and gets back a root, which AttachToParent then puts
 * under a canvas or another object. Attaching also hands the parent's layer down the new
 * hierarchy, so the parent needs its final layer first. Child names double as lookup keys, because
 * code can reach a part by a path such as "Background/Checkmark".
 */
#pragma once

// VantoEngine.UI.ControlFactory: builds each standard control as a complete, working hierarchy of
// rectangles, graphics and the control wired to its parts, with sprites from the caller's resources and
// default texts. Each operation returns the new root, unparented and active (a dropdown's template ends
// inactive); the caller places it. Stateless; main thread only.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
class Image;
class Selectable;
class Text;

// VantoEngine.UI.ControlFactory/Resources: the sprites the controls are drawn with; any may be none.
struct ControlFactoryResources
{
    SCRIPTRT_MANAGED_CLASS(ControlFactoryResources)
public:
    // Null by default, so an empty {} is a valid argument: a button made that way still has its
    // Image, set to Sliced, and still answers taps. The struct only points at sprites and frees
    // none of them.
    Sprite* standard = nullptr;
    Sprite* background = nullptr;
    Sprite* inputField = nullptr;
    Sprite* knob = nullptr;
    Sprite* checkmark = nullptr;
    Sprite* dropdownArrow = nullptr;
    Sprite* mask = nullptr;
};

// The names the factory gives its objects, and its default texts.
inline constexpr const char* kFactoryPanelName = "Panel";
// These are plain char strings while CreateRoot and CreateChild take a scriptrt::String*, so a
// name must be converted first, as StringNew does. Renaming a part breaks the Find paths that
// spell it out.
inline constexpr const char* kFactoryButtonName = "Button";
inline constexpr const char* kFactoryTextName = "Text";
inline constexpr const char* kFactoryTextDefault = "New Text";
inline constexpr const char* kFactoryImageName = "Image";
inline constexpr const char* kFactoryRawImageName = "RawImage";
inline constexpr const char* kFactorySliderName = "Slider";
inline constexpr const char* kFactoryBackgroundName = "Background";
inline constexpr const char* kFactoryFillAreaName = "Fill Area";
inline constexpr const char* kFactoryFillName = "Fill";
inline constexpr const char* kFactoryHandleSlideAreaName = "Handle Slide Area";
inline constexpr const char* kFactoryHandleName = "Handle";
inline constexpr const char* kFactoryScrollbarName = "Scrollbar";
inline constexpr const char* kFactorySlidingAreaName = "Sliding Area";
inline constexpr const char* kFactoryToggleName = "Toggle";
inline constexpr const char* kFactoryCheckmarkName = "Checkmark";
inline constexpr const char* kFactoryLabelName = "Label";
inline constexpr const char* kFactoryInputFieldName = "InputField";
inline constexpr const char* kFactoryPlaceholderName = "Placeholder";
inline constexpr const char* kFactoryPlaceholderText = "Enter text...";
inline constexpr const char* kFactoryDropdownName = "Dropdown";
inline constexpr const char* kFactoryArrowName = "Arrow";
inline constexpr const char* kFactoryTemplateName = "Template";
inline constexpr const char* kFactoryViewportName = "Viewport";
inline constexpr const char* kFactoryContentName = "Content";
inline constexpr const char* kFactoryItemName = "Item";
inline constexpr const char* kFactoryItemBackgroundName = "Item Background";
inline constexpr const char* kFactoryItemCheckmarkName = "Item Checkmark";
inline constexpr const char* kFactoryItemLabelName = "Item Label";
// A new dropdown holds three options and has value 0, so the first of them is also what its
// caption and item text read.
inline constexpr const char* kFactoryOptionA = "Option A";
inline constexpr const char* kFactoryOptionB = "Option B";
inline constexpr const char* kFactoryOptionC = "Option C";
inline constexpr const char* kFactoryScrollViewName = "Scroll View";
inline constexpr const char* kFactoryHorizontalBarName = "Scrollbar Horizontal";
inline constexpr const char* kFactoryVerticalBarName = "Scrollbar Vertical";

// Has static members only, so no instance is needed. The eleven operations that take Resources
// share one signature, which lets a table of function pointers hold them; a different parameter
// list on one would break such a table.
class ControlFactory final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ControlFactory)
public:
    using Resources = ControlFactoryResources;

    static constexpr Vector2 kTallElementSize{160.0f, 30.0f};
    static constexpr Vector2 kShortElementSize{160.0f, 20.0f};
    static constexpr Vector2 kImageElementSize{100.0f, 100.0f};
    static constexpr Color kSelectableColor{1.0f, 1.0f, 1.0f, 1.0f};
    // White at partial alpha lets what lies behind show through: over a channel of 0 it gives 255
    // x 0.392 = 99.96, drawn as about 100.
    static constexpr Color kPanelColor{1.0f, 1.0f, 1.0f, 0.392f};
    static constexpr Color kTextColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

    static GameObject* CreatePanel(Resources resources);
    static GameObject* CreateButton(Resources resources);
    static GameObject* CreateText(Resources resources);
    static GameObject* CreateImage(Resources resources);
    static GameObject* CreateRawImage(Resources resources);
    static GameObject* CreateSlider(Resources resources);
    static GameObject* CreateScrollbar(Resources resources);
    static GameObject* CreateToggle(Resources resources);
    static GameObject* CreateInputField(Resources resources);
    static GameObject* CreateDropdown(Resources resources);
    static GameObject* CreateScrollView(Resources resources);

    static GameObject* CreateRoot(scriptrt::String* name, Vector2 size);
    static GameObject* CreateChild(scriptrt::String* name, GameObject* parent);
    static void AttachToParent(GameObject* child, GameObject* parent);
    static void SetLayerDeep(GameObject* gameObject, int32_t layer);
    static void ApplyTextDefaults(Text* text);
    // Whatever changes here, a new button has to keep the m_NormalColor of a default StateColors.
    static void ApplyTransitionDefaults(Selectable* selectable);
};
} // namespace VantoEngine::UI
