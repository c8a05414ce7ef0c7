#pragma once

// The first helpers of the scene builder: live screen objects made through the registered factories,
// placed in the parent's rectangle by anchors and pixel rectangles. Later builders compose them.

#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class CallbackEventBase;
class RectOffset;
class RectTransform;
class Sprite;
namespace UI
{
class Button;
class Dropdown;
class LinearLayoutGroup;
class Selectable;
class Image;
class Slider;
class Text;
struct ControlFactoryResources;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
class KitTexture;
class KitToggle;
class KitTween;
} // namespace WidgetKit

namespace Game
{
class PanelManager;
class StateToggle;
} // namespace Game

namespace Game::Authoring
{
// An active object with a rectangle transform, under the parent when one is given.
VantoEngine::GameObject* RectObject(const char* name, VantoEngine::Transform* parent);
// The rectangle transform of an object made by RectObject.
VantoEngine::RectTransform* RectOf(VantoEngine::GameObject* gameObject);
// Its rectangle: pivot and anchors at the parent's bottom left, at the position with the size (pixels).
void Place(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect);
// Anchored and pivoted at the parent's centre with that size, so that its local position is measured
// from there and a change of its size keeps it centred.
void Centre(VantoEngine::GameObject* gameObject, float width, float height);
// What a placed element keeps to along one axis when its parent grows past the size it was laid out in:
// the parent's start (left or bottom), its centre, its end (right or top), or both ends, spanning it.
enum class Keep
{
    Start,
    Centre,
    End,
    Span,
};
struct Anchors
{
    Keep x;
    Keep y;
};
// Its rectangle given in a parent of the laid-out size (pixels from the bottom left), anchored as given: the
// same place at that size, and in a wider or taller parent a bar spans it, a corner button keeps its corner
// and a centred column stays centred.
void PlaceAnchored(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect, Anchors anchors,
                   VantoEngine::Vector2 laidOutIn);
// The same in a parent laid out as the theme's reference screen (a canvas, or a holder stretched over it).
void PlaceAnchored(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect, Anchors anchors);
// Its rectangle given on the theme's reference screen, held to the edges of the stretched parent it
// touches there and otherwise to the parent's centre: the same place on the reference screen, and on a
// wider or taller one a full-width panel spans it and a centred window stays centred.
void PlaceOnReference(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect);
// An object placed at the rectangle whose cloned children line up in one column of cells of the size,
// `spacing` apart.
VantoEngine::GameObject* Column(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                VantoEngine::Vector2 cell, float spacing = 0.0f);
// A row or column layout on the holder (a horizontal or vertical layout group) that lines its children up
// in order at the sizes they were built with: a row made of an empty holder has no size of its own to
// report, so a layout sizing it would fold it to nothing.
void KeepChildSizes(VantoEngine::UI::LinearLayoutGroup* layout);
// A layout's padding: left, right, top, bottom.
VantoEngine::RectOffset* Padding(const int (&values)[4]);
template <class Group> Group* StackOfOwnSizes(VantoEngine::GameObject* holder)
{
    auto* layout = holder->AddComponent<Group>();
    KeepChildSizes(layout);
    return layout;
}
// Its rectangle stretched over the whole parent.
void Stretch(VantoEngine::GameObject* gameObject);
// Wakes a built screen area's roots in order.
void ActivateRoots(const std::vector<VantoEngine::GameObject*>& roots);
// Destroys the canvases the panel registry made of a built area's canvas prefabs, then the area's roots and
// prefabs, the last made first.
void DestroyBuilt(PanelManager* panels, const std::vector<VantoEngine::GameObject*>& roots,
                  const std::vector<VantoEngine::GameObject*>& prefabs);
// A root screen-overlay canvas with a canvas scaler and a graphic raycaster.
VantoEngine::GameObject* Canvas(const char* name);
// The object made inactive (a prefab kept in the scene, or a root woken later).
VantoEngine::GameObject* Asleep(VantoEngine::GameObject* gameObject);
// An inactive canvas of that sorting order scaled with the screen from the theme's reference size.
VantoEngine::GameObject* ScaledCanvas(const char* name, int order);
// A window root: an object stretched over the parent, carrying the window class. The class's Awake runs
// while the object is made, so its settings are given to the returned window before anything shows it.
template <class Window> Window* WindowRoot(const char* name, VantoEngine::Transform* parent)
{
    VantoEngine::GameObject* gameObject = RectObject(name, parent);
    Stretch(gameObject);
    return gameObject->AddComponent<Window>();
}
// A faded panel: its canvas group (transparent until the tween plays) and the kit tween whose finished
// notification calls the target's method.
WidgetKit::KitTween* FadedPanel(VantoEngine::GameObject* panel, VantoEngine::Object* target, float seconds,
                                const char* method = "OnTweenFinished");
VantoEngine::UI::Text* Label(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                             const char* text);
// An empty label in the text colour that lets pointer events through to what lies under it.
VantoEngine::UI::Text* InertLabel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect);
// An empty label in the text colour, for a value the window fills in.
VantoEngine::UI::Text* ValueText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect);
// A value with the key's caption before it on a line of its own (so that hiding the line hides both): the
// caption right-aligned in the first `captionWidth`, the value left-aligned after a gap.
VantoEngine::UI::Text* CaptionedValue(const char* name, const char* key, VantoEngine::Transform* parent,
                                      VantoEngine::Rect rect, float captionWidth);
// A captioned value in the middle half of a dialog `width` wide, its caption taking half the line.
VantoEngine::UI::Text* MiddleValueLine(const char* name, const char* key, VantoEngine::Transform* parent, float y,
                                       float width, float rowHeight);
// A label centred in its rectangle whose text is the key's display text, put in when the scene starts (so
// it is in the language chosen by then); it takes no pointer hits, leaving them to a button beneath.
VantoEngine::UI::Text* KeyedCaption(VantoEngine::Transform* parent, VantoEngine::Rect rect, const char* key);
// The same stretched over a button, so that it stays centred when a layout resizes the button.
VantoEngine::UI::Text* ButtonCaption(VantoEngine::UI::Button* button, const char* key);
// The button's caption in the dark caption colour: for a button its window tints white (or grey) by its state.
void DarkCaption(VantoEngine::UI::Selectable* control);
// A button in the theme's colour with the sprite, captioned with the key's text, its click bound to the
// target's method (none without a target).
VantoEngine::UI::Button* CaptionedButton(const char* name, const char* captionKey, VantoEngine::Transform* parent,
                                         VantoEngine::Rect rect, VantoEngine::Object* target, const char* method,
                                         VantoEngine::Sprite* sprite);
// A button in the colour with the sprite and a fixed text (no key: a glyph such as "X") centred over it in the
// text colour, leaving the taps to the button.
VantoEngine::UI::Button* TextButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Color colour, VantoEngine::Sprite* sprite, const char* text);
// A window's close button: a 32-unit square 8 units in from the top right corner of a panel of that size,
// in the theme's colour with the sprite, an "X" over it, its click bound to the target's method.
VantoEngine::UI::Button* CornerCloseButton(VantoEngine::Transform* panel, VantoEngine::Vector2 panelSize,
                                           VantoEngine::Sprite* sprite, VantoEngine::Object* target,
                                           const char* method);
// The control factory's sprites, every one the flat sprite: the screens draw each image with a sprite.
VantoEngine::UI::ControlFactoryResources FactoryResources(VantoEngine::Sprite* sprite);
// A dropdown of the control factory placed at the rectangle, every image drawn with the sprite (the factory
// gives the list's item background a colour only) and its arrow and the list's check mark in the dark
// caption colour, so that they read on the light field and rows.
VantoEngine::UI::Dropdown* ThemedDropdown(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                          VantoEngine::Sprite* sprite);
VantoEngine::UI::Image* Panel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                              VantoEngine::Color colour, VantoEngine::Sprite* sprite = nullptr);
// A window's "Panel" placed at the rectangle under the parent, with the theme's window edge drawn around it.
VantoEngine::UI::Image* EdgedPanel(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Color colour,
                                   VantoEngine::Sprite* sprite);
// A window's "Panel" on its root stretched over the canvas, placed on the reference screen (PlaceOnReference).
VantoEngine::UI::Image* WindowPanel(VantoEngine::Transform* root, VantoEngine::Rect rect, VantoEngine::Color colour,
                                    VantoEngine::Sprite* sprite);
// The same held by the anchors given (PlaceAnchored): a bar kept to the screen's bottom or top.
VantoEngine::UI::Image* WindowPanel(VantoEngine::Transform* root, VantoEngine::Rect rect, VantoEngine::Color colour,
                                    VantoEngine::Sprite* sprite, Anchors anchors);
// A window's shown state: a child "Root" stretched over the window (hidden, so that the window wakes and
// registers while it is not shown) holding the window's "Panel"; `panelTransform` receives the panel.
VantoEngine::GameObject* ShownRoot(VantoEngine::Transform* window, VantoEngine::Rect panel, VantoEngine::Color colour,
                                   VantoEngine::Sprite* sprite, VantoEngine::Transform** panelTransform = nullptr);
// A window root with its shown state (ShownRoot) as the window's root.
template <class Window>
Window* WindowWithRoot(const char* name, VantoEngine::Transform* canvas, VantoEngine::Rect panel,
                       VantoEngine::Color colour, VantoEngine::Sprite* sprite,
                       VantoEngine::Transform** panelTransform = nullptr)
{
    auto* window = WindowRoot<Window>(name, canvas);
    window->root = ShownRoot(window->get_transform(), panel, colour, sprite, panelTransform);
    return window;
}
// An image with a button over it, the image as the button's target graphic.
VantoEngine::UI::Button* PushButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Color colour);
// A square toggle's on and off objects over the whole button, each with the icon in its contrasting colour.
void IconStates(StateToggle* toggle, VantoEngine::Transform* button, VantoEngine::Rect whole,
                VantoEngine::Sprite* sprite, VantoEngine::Sprite* icon);
// A menu button captioned with the text of its key; without a key the caption is left to the code that
// fills the button (a language row's name).
VantoEngine::UI::Button* MenuButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Sprite* sprite, VantoEngine::Object* target, const char* method,
                                    const char* captionKey);
// The button's click calls the target's method of that name (no arguments) through a stored listener,
// written with the scene as the button's own data; the screen data check resolves it.
void Bind(VantoEngine::UI::Button* button, VantoEngine::Object* target, const char* method);
// The same for any declared event of a component (a kit tween's finished notification).
void Bind(VantoEngine::CallbackEventBase* event, VantoEngine::Object* target, const char* method);
// A stored listener that passes the event's own argument (a field's text, a slider's value).
void BindWithArgument(VantoEngine::CallbackEventBase* event, VantoEngine::Object* target, const char* method);
// The button's click calls the target's method with the one game object given (a swatch to a colour step).
void BindWithObject(VantoEngine::UI::Button* button, VantoEngine::Object* target, const char* method,
                    VantoEngine::GameObject* argument);
// A read-only bar: the track is the first colour graphic, the fill the second (given back through
// `fillImage` when set). Untinted, it shows its colours as they are rather than dimmed as a disabled
// control.
VantoEngine::UI::Slider* Bar(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite,
                             VantoEngine::UI::Image** fillImage, bool untinted = false);
// An untinted read-only bar under its own name, for a row that finds or a script that taps it.
VantoEngine::UI::Slider* NamedBar(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                  VantoEngine::Sprite* sprite);
// A slider of the control factory placed at the rectangle, its track, fill and handle in the theme's slider
// colours (the factory leaves all three white).
VantoEngine::UI::Slider* ThemedSlider(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                      VantoEngine::Sprite* sprite);
// A square kit check box: the box in the off colour, its check in the on colour shown while on.
WidgetKit::KitToggle* KitCheckBox(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                  VantoEngine::Sprite* sprite);
// A row along the rectangle's top: a picture of the given size on the left, and beside it the row's
// stretching part for the text (made by the caller under `textParent`, wide by `TakesTheRest`). The row
// leaves out a hidden picture, so the text then takes its place.
struct PictureRow
{
    WidgetKit::KitTexture* picture = nullptr;
    VantoEngine::Transform* textParent = nullptr;
};
PictureRow PictureBesideText(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Vector2 pictureSize,
                             float spacing);
// The text of a picture row: it takes the width the picture leaves.
void TakesTheRest(VantoEngine::GameObject* text);
} // namespace Game::Authoring
