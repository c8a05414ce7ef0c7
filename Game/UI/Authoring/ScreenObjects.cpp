/*
 * Builds the UI objects that screens are assembled from, in code: canvases, panels, labels,
 * buttons, sliders, dropdowns and toggles. A control usually starts as a RectObject, gets its
 * rectangle from Place, and then its components, colours and sprite. Rectangles are measured from
 * the parent's bottom-left corner with y upwards; the anchored variants turn the same rectangles
 * into anchors that follow a resized parent. Clicks and other events are wired by the Bind
 * functions, which store a target and a method name in the event. Canvases from ScaledCanvas stay
 * inactive while their contents are built, until ActivateRoots wakes them.
 */
#include "Game/UI/Authoring/ScreenObjects.h"

#include <string>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowEdge.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Events/SerializedListener.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/CanvasScaler.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/LayoutElement.h"
#include "UILibrary/Layout/LinearLayoutGroup.h"

namespace Game::Authoring
{
namespace
{
// Overlay mode draws the canvas straight onto the screen, with no camera to assign.
constexpr VantoEngine::RenderMode kScreenSpaceOverlay{0};
} // namespace

// The object must have been made with a RectTransform, as those from RectObject are; a plain
// GameObject carries only a Transform, which this cast doesn't accept as a RectTransform.
VantoEngine::RectTransform* RectOf(VantoEngine::GameObject* gameObject)
{
    return VantoEngine::CheckedCast<VantoEngine::RectTransform>(gameObject->get_transform());
}

// Makes an object whose transform is a RectTransform from the start, by handing the type to the
// constructor. A null parent leaves it as a root, which is how Canvas uses it.
VantoEngine::GameObject* RectObject(const char* name, VantoEngine::Transform* parent)
{
    auto* components = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*components)[0] = VantoEngine::SystemTypeOf<VantoEngine::RectTransform>();
    // SetParent's false keeps the local values rather than the world position, so the new object
    // takes on the parent's scale and isn't counter-adjusted to stay where it was.
    VantoEngine::GameObject* gameObject = VantoEngine::GameObject::New(scriptrt::StringNew(name), components);
    if (parent != nullptr)
        gameObject->get_transform()->SetParent(parent, false);
    return gameObject;
}

// Pins the object to its parent's bottom-left corner at a fixed size. With both anchors and the
// pivot at zero, the anchored position is the object's own bottom-left corner and the size delta
// is its real size: {10, 20, 100, 30} covers x 10 to 110 and y 20 to 50. It doesn't follow a
// parent that changes size; PlaceAnchored is for that.
void Place(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect)
{
    VantoEngine::RectTransform* transform = RectOf(gameObject);
    transform->set_anchorMin({0.0f, 0.0f});
    transform->set_anchorMax({0.0f, 0.0f});
    transform->set_pivot({0.0f, 0.0f});
    transform->set_anchoredPosition({rect.get_x(), rect.get_y()});
    transform->set_sizeDelta({rect.get_width(), rect.get_height()});
}

namespace
{
// One axis of a RectTransform, for a pivot of zero. The position is the distance of the low edge
// from anchorMin, and the size is what is added to the stretch between the two anchors, so it can
// be negative when they lie apart.
struct AxisPlace
{
    float anchorMin;
    float anchorMax;
    float position;
    float size;
};

// Turns a start and length measured in a parent of length laidOut into anchors and offsets. In a
// parent of exactly that length the four cases give the same place; they differ only once the
// parent has another size.
AxisPlace AnchoredAxis(float start, float length, float laidOut, Keep keep)
{
    switch (keep)
    {
    // Keeps the distance to the low edge and the length.
    case Keep::Start:
        return {0.0f, 0.0f, start, length};
    // Measured back from the far edge: start 850 and length 100 in 1000 gives position -150, so
    // the object still ends 50 short of the edge when the parent grows to 1200.
    case Keep::End:
        return {1.0f, 1.0f, start - laidOut, length};
    // Keeps both margins and lets the length change: start 100 and length 800 in 1000 gives size
    // -200, so a parent of 1200 makes the object 1000 long, with 100 free at either end.
    case Keep::Span:
        return {0.0f, 1.0f, start, length - laidOut};
    // Leaves the switch for the return below, which also gives a value for the compiler's path
    // past the cases.
    case Keep::Centre:
        break;
    }
    // Measured from the middle: start 400 and length 200 in 1000 gives position -100, so the
    // object reaches from 100 before the middle to 100 after it.
    return {0.5f, 0.5f, start - laidOut / 2.0f, length};
}

// Picks the anchoring from the edges a rectangle reaches. With a reference of 1000, 0 to 1000 is
// Span, 0 to 300 is Start, 700 to 1000 is End and 300 to 700 is Centre. Reaching past an edge
// counts as touching it. The test for both edges has to come first, or a full-length rectangle
// would be taken for Start.
Keep EdgesTouched(float start, float length, float reference)
{
    const bool atStart = start <= 0.0f;
    const bool atEnd = start + length >= reference;
    if (atStart && atEnd)
        return Keep::Span;
    if (atStart)
        return Keep::Start;
    return atEnd ? Keep::End : Keep::Centre;
}
} // namespace

// Keeps a fixed size around the parent's middle. The pivot is the object's centre here, unlike in
// Place, so a zero position centres it whatever its size.
void Centre(VantoEngine::GameObject* gameObject, float width, float height)
{
    VantoEngine::RectTransform* rect = RectOf(gameObject);
    rect->set_anchorMin({0.5f, 0.5f});
    rect->set_anchorMax({0.5f, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta({width, height});
}

// laidOutIn must be the size of the parent that rect was measured in. A wrong size shifts objects
// kept at the end or the centre and gives a spanning one the wrong length; only Keep::Start
// doesn't use it.
void PlaceAnchored(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect, Anchors anchors,
                   VantoEngine::Vector2 laidOutIn)
{
    const AxisPlace x = AnchoredAxis(rect.get_x(), rect.get_width(), laidOutIn.x, anchors.x);
    const AxisPlace y = AnchoredAxis(rect.get_y(), rect.get_height(), laidOutIn.y, anchors.y);
    VantoEngine::RectTransform* transform = RectOf(gameObject);
    transform->set_anchorMin({x.anchorMin, y.anchorMin});
    transform->set_anchorMax({x.anchorMax, y.anchorMax});
    // AnchoredAxis works out its positions for the low edge, so the pivot has to be zero on both
    // axes.
    transform->set_pivot({0.0f, 0.0f});
    transform->set_anchoredPosition({x.position, y.position});
    transform->set_sizeDelta({x.size, y.size});
}

// For rectangles measured on the whole reference screen, so the parent should be one that fills
// the canvas.
void PlaceAnchored(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect, Anchors anchors)
{
    PlaceAnchored(gameObject, rect, anchors, {Theme::kReferenceWidth, Theme::kReferenceHeight});
}

// Chooses the anchors axis by axis from the edges the rectangle touches. A strip along the top
// that is as wide as the reference spans the width and holds to the top, while a window clear of
// all edges stays centred.
void PlaceOnReference(VantoEngine::GameObject* gameObject, VantoEngine::Rect rect)
{
    PlaceAnchored(gameObject, rect,
                  {EdgesTouched(rect.get_x(), rect.get_width(), Theme::kReferenceWidth),
                   EdgesTouched(rect.get_y(), rect.get_height(), Theme::kReferenceHeight)});
}

// The children's size and place come from the grid, one below another in cells of the given size,
// so rectangles given to the children themselves don't last. A spacing of zero leaves the layout's
// own value as it is.
VantoEngine::GameObject* Column(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                VantoEngine::Vector2 cell, float spacing)
{
    VantoEngine::GameObject* column = RectObject(name, parent);
    Place(column, rect);
    auto* layout = column->AddComponent<VantoEngine::UI::GridLayoutGroup>();
    layout->set_constraint(VantoEngine::UI::GridConstraint::FixedColumnCount);
    layout->set_constraintCount(1);
    layout->set_cellSize(cell);
    if (spacing != 0.0f)
        layout->set_spacing({0.0f, spacing});
    return column;
}

// Leaves the layout to position its children only: it neither sets their sizes nor hands them
// spare room, so the sizes given by Place survive.
void KeepChildSizes(VantoEngine::UI::LinearLayoutGroup* layout)
{
    layout->set_controlChildrenWidth(false);
    layout->set_controlChildrenHeight(false);
    layout->set_expandChildrenWidth(false);
    layout->set_expandChildrenHeight(false);
}

// The order is left, right, top, bottom: {8, 8, 4, 2} gives 8 at both sides, 4 above and 2 below.
VantoEngine::RectOffset* Padding(const int (&values)[4])
{
    VantoEngine::RectOffset* padding = VantoEngine::RectOffset::New();
    padding->set_left(values[0]);
    padding->set_right(values[1]);
    padding->set_top(values[2]);
    padding->set_bottom(values[3]);
    return padding;
}

// Fills the parent and follows its size. The pivot isn't touched, because with no offset and no
// size delta the result is the same for any pivot. It replaces the rectangle of an earlier Place.
void Stretch(VantoEngine::GameObject* gameObject)
{
    VantoEngine::RectTransform* transform = RectOf(gameObject);
    transform->set_anchorMin({0.0f, 0.0f});
    transform->set_anchorMax({1.0f, 1.0f});
    transform->set_anchoredPosition({0.0f, 0.0f});
    transform->set_sizeDelta({0.0f, 0.0f});
}

// Returns the object it was given, so that it can wrap a call that makes one, as ScaledCanvas
// does.
VantoEngine::GameObject* Asleep(VantoEngine::GameObject* gameObject)
{
    gameObject->SetActive(false);
    return gameObject;
}

// Canvas hands back an active object, which is put to sleep at once so that what is built beneath
// it stays inactive in the hierarchy until the root is activated. Scaling is set against the
// reference size that PlaceOnReference also uses; the two must agree for anchored windows to land
// where they were laid out.
VantoEngine::GameObject* ScaledCanvas(const char* name, int order)
{
    VantoEngine::GameObject* canvas = Asleep(Canvas(name));
    canvas->GetComponent<VantoEngine::Canvas>()->set_sortingOrder(order);
    PanelManager::FitToReference(canvas->GetComponent<VantoEngine::UI::CanvasScaler>(),
                                 {Theme::kReferenceWidth, Theme::kReferenceHeight});
    return canvas;
}

// Comes after the screens are built and wired, so that components beneath the roots wake with
// their fields set.
void ActivateRoots(const std::vector<VantoEngine::GameObject*>& roots)
{
    for (VantoEngine::GameObject* root : roots)
        root->SetActive(true);
}

// Takes down what a build made: first the panel manager's three canvases, then the roots, then the
// prefabs. Objects go immediately rather than at the end of the frame.
void DestroyBuilt(PanelManager* panels, const std::vector<VantoEngine::GameObject*>& roots,
                  const std::vector<VantoEngine::GameObject*>& prefabs)
{
    // The three canvases are collected before the first is destroyed, so the manager isn't read
    // again even if it goes down with one of them. A missing main canvas enters the list as null
    // and is left to the IsAlive test.
    if (VantoEngine::IsAlive(panels))
        for (VantoEngine::GameObject* made :
             {panels->GetMainCanvas() != nullptr ? panels->GetMainCanvas()->get_gameObject() : nullptr,
              panels->GetSecondCanvas(), panels->GetThirdCanvas()})
            if (VantoEngine::IsAlive(made))
                VantoEngine::Object::DestroyImmediate(made);
    // Goes through either list from its last entry to its first. The IsAlive test is needed
    // because destroying an object takes its children with it, and an entry may already have gone
    // with a canvas or with another entry.
    for (const std::vector<VantoEngine::GameObject*>* list : {&roots, &prefabs})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
}

// Makes a root object and returns it active. The raycaster is what lets pointer events reach the
// controls on the canvas.
VantoEngine::GameObject* Canvas(const char* name)
{
    VantoEngine::GameObject* gameObject = RectObject(name, nullptr);
    // The mode before the canvas wakes: the canvas registers for drawing by its mode when it does.
    gameObject->SetActive(false);
    gameObject->AddComponent<VantoEngine::Canvas>()->set_renderMode(kScreenSpaceOverlay);
    gameObject->SetActive(true);
    gameObject->AddComponent<VantoEngine::UI::CanvasScaler>();
    gameObject->AddComponent<VantoEngine::UI::GraphicRaycaster>();
    return gameObject;
}

// The panel starts fully transparent through its CanvasGroup, which fades the children along with
// it. The tween gets its duration and a stored call to the target's method on finishing; its other
// settings stay at their defaults.
WidgetKit::KitTween* FadedPanel(VantoEngine::GameObject* panel, VantoEngine::Object* target, float seconds,
                                const char* method)
{
    panel->AddComponent<VantoEngine::CanvasGroup>()->set_alpha(0.0f);
    auto* tween = panel->AddComponent<WidgetKit::KitTween>();
    tween->duration = seconds;
    Bind(tween->onFinished, target, method);
    return tween;
}

// The base of the other text helpers. Colour, alignment and raycasting keep the component's
// defaults, so callers set what they need on the returned text.
VantoEngine::UI::Text* Label(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect, const char* text)
{
    VantoEngine::GameObject* gameObject = RectObject(name, parent);
    Place(gameObject, rect);
    auto* label = gameObject->AddComponent<VantoEngine::UI::Text>();
    label->AssignDefaultFont();
    label->set_text(scriptrt::StringNew(text));
    return label;
}

// Doesn't catch the pointer, so a click on the text goes to what lies behind it.
VantoEngine::UI::Text* InertLabel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    text->set_raycastTarget(false);
    return text;
}

// The text starts empty; LocalizedText is given the text component to work on and the key of its
// words. As a caption it ignores the pointer, leaving clicks to the control it sits on.
VantoEngine::UI::Text* KeyedCaption(VantoEngine::Transform* parent, VantoEngine::Rect rect, const char* key)
{
    VantoEngine::UI::Text* caption = Label("Caption", parent, rect, "");
    caption->set_color(Theme::kTextColour);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    caption->set_raycastTarget(false);
    auto* localized = caption->get_gameObject()->AddComponent<LocalizedText>();
    localized->text = caption;
    localized->key = scriptrt::StringNew(key);
    return caption;
}

// Unlike InertLabel, this leaves the raycast setting at its default.
VantoEngine::UI::Text* ValueText(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect)
{
    VantoEngine::UI::Text* text = Label(name, parent, rect, "");
    text->set_color(Theme::kTextColour);
    return text;
}

VantoEngine::UI::Text* CaptionedValue(const char* name, const char* key, VantoEngine::Transform* parent,
                                      VantoEngine::Rect rect, float captionWidth)
{
    // Between the caption and its value.
    constexpr float kCaptionGap = 8.0f;
    VantoEngine::GameObject* line = RectObject(name, parent);
    Place(line, rect);
    // Both on the line's middle, the caption against its value: the pair reads as one line.
    VantoEngine::UI::Text* caption =
        KeyedCaption(line->get_transform(), {0.0f, 0.0f, captionWidth, rect.get_height()}, key);
    caption->set_alignment(VantoEngine::TextAnchor::MiddleRight);
    VantoEngine::UI::Text* value =
        ValueText("Value", line->get_transform(),
                  {captionWidth + kCaptionGap, 0.0f, rect.get_width() - captionWidth - kCaptionGap, rect.get_height()});
    value->set_alignment(VantoEngine::TextAnchor::MiddleLeft);
    return value;
}

// For a width of 800 the line starts at 200 and is 376 wide, ending at 576; its caption takes 188,
// and the value the remaining 180 after the gap of 8. The width must be more than 48 for the line
// to have any length.
VantoEngine::UI::Text* MiddleValueLine(const char* name, const char* key, VantoEngine::Transform* parent, float y,
                                       float width, float rowHeight)
{
    const float half = width / 2.0f - 24.0f;
    return CaptionedValue(name, key, parent, {width / 4.0f, y, half, rowHeight}, half / 2.0f);
}

// Recolours the first text found beneath the control, so the caption must exist before this is
// called.
void DarkCaption(VantoEngine::UI::Selectable* control)
{
    control->GetComponentInChildren<VantoEngine::UI::Text>()->set_color(Theme::kRunCaptionColour);
}

// The empty rectangle is only a placeholder: Stretch then makes the caption fill the button and
// follow its size.
VantoEngine::UI::Text* ButtonCaption(VantoEngine::UI::Button* button, const char* key)
{
    VantoEngine::UI::Text* caption = KeyedCaption(button->get_transform(), {}, key);
    Stretch(caption->get_gameObject());
    return caption;
}

// A null target leaves the button without a listener, for the caller to bind later.
VantoEngine::UI::Button* CaptionedButton(const char* name, const char* captionKey, VantoEngine::Transform* parent,
                                         VantoEngine::Rect rect, VantoEngine::Object* target, const char* method,
                                         VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Button* button = PushButton(name, parent, rect, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    if (target != nullptr)
        Bind(button, target, method);
    ButtonCaption(button, captionKey);
    return button;
}

// Shows the text as given, with no key, so it doesn't change with the language. The caption
// ignores the pointer and fills the button.
VantoEngine::UI::Button* TextButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Color colour, VantoEngine::Sprite* sprite, const char* text)
{
    VantoEngine::UI::Button* button = PushButton(name, parent, rect, colour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    VantoEngine::UI::Text* caption = InertLabel("Caption", button->get_transform(), {});
    caption->set_text(scriptrt::StringNew(text));
    caption->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    Stretch(caption->get_gameObject());
    return button;
}

// Sits 8 in from the panel's top and right edges: a 400 by 300 panel puts the button at 360, 260.
// The place is fixed from the bottom-left corner, so panelSize must be the panel's real size, and
// the button doesn't move if the panel is resized afterwards.
VantoEngine::UI::Button* CornerCloseButton(VantoEngine::Transform* panel, VantoEngine::Vector2 panelSize,
                                           VantoEngine::Sprite* sprite, VantoEngine::Object* target, const char* method)
{
    constexpr float kSide = 32.0f;
    VantoEngine::UI::Button* button =
        TextButton("Close", panel, {panelSize.x - kSide - 8.0f, panelSize.y - kSide - 8.0f, kSide, kSide},
                   Theme::kButtonColour, sprite, "X");
    if (target != nullptr)
        Bind(button, target, method);
    return button;
}

// Uses one sprite for all the factory's parts; the callers tell the parts apart by colour.
VantoEngine::UI::ControlFactoryResources FactoryResources(VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::ControlFactoryResources resources;
    resources.standard = sprite;
    resources.background = sprite;
    resources.inputField = sprite;
    resources.knob = sprite;
    resources.checkmark = sprite;
    resources.dropdownArrow = sprite;
    resources.mask = sprite;
    return resources;
}

// The factory makes the dropdown without a parent or place of its own, so it is named, parented
// and placed here before its images are themed.
VantoEngine::UI::Dropdown* ThemedDropdown(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                          VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* dropdown = VantoEngine::UI::ControlFactory::CreateDropdown(FactoryResources(sprite));
    dropdown->set_name(scriptrt::StringNew(name));
    dropdown->get_transform()->SetParent(parent, false);
    Place(dropdown, rect);
    // The true takes in inactive children, so parts the dropdown keeps hidden until it opens are
    // themed too.
    scriptrt::TypedArray<VantoEngine::UI::Image*>* images =
        dropdown->GetComponentsInChildren<VantoEngine::UI::Image>(true);
    for (size_t i = 0; i < images->Length(); ++i)
    {
        VantoEngine::UI::Image* image = (*images)[i];
        // Fills in only images the factory left without a sprite; those it set keep theirs.
        if (!VantoEngine::IsAlive(image->get_sprite()))
            image->set_sprite(sprite);
        // The arrow and the checkmark are recognised by the factory's object names, so they must
        // not be renamed before this loop.
        const std::string part = scriptrt::StringToUTF8(image->get_gameObject()->get_name());
        if (part == VantoEngine::UI::kFactoryArrowName || part == VantoEngine::UI::kFactoryItemCheckmarkName)
            image->set_color(Theme::kRunCaptionColour);
    }
    return dropdown->GetComponent<VantoEngine::UI::Dropdown>();
}

// A null sprite leaves the image a plain coloured rectangle.
VantoEngine::UI::Image* Panel(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                              VantoEngine::Color colour, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* gameObject = RectObject(name, parent);
    Place(gameObject, rect);
    auto* image = gameObject->AddComponent<VantoEngine::UI::Image>();
    image->set_color(colour);
    if (sprite != nullptr)
        image->set_sprite(sprite);
    return image;
}

VantoEngine::UI::Image* EdgedPanel(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Color colour,
                                   VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* panel = Panel("Panel", parent, rect, colour, sprite);
    panel->get_gameObject()->AddComponent<WindowEdge>()->Set(Theme::kWindowEdgeColour, Theme::kWindowEdgeWidth);
    return panel;
}

// Placed twice on purpose: Panel pins it to the bottom-left, and PlaceOnReference then overrides
// that with anchors chosen from the edges it touches. The root should fill the canvas, as rect is
// measured on the reference screen.
VantoEngine::UI::Image* WindowPanel(VantoEngine::Transform* root, VantoEngine::Rect rect, VantoEngine::Color colour,
                                    VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Image* panel = EdgedPanel(root, rect, colour, sprite);
    PlaceOnReference(panel->get_gameObject(), rect);
    return panel;
}

// For windows whose anchoring can't be told from the edges they touch: the caller names it for
// both axes.
VantoEngine::UI::Image* WindowPanel(VantoEngine::Transform* root, VantoEngine::Rect rect, VantoEngine::Color colour,
                                    VantoEngine::Sprite* sprite, Anchors anchors)
{
    VantoEngine::UI::Image* panel = EdgedPanel(root, rect, colour, sprite);
    PlaceAnchored(panel->get_gameObject(), rect, anchors);
    return panel;
}

// The window object itself stays as it is and only the root beneath it is switched off, so a
// component on the window can go on running and show the root when wanted. Callers pass null for
// panelTransform when they add nothing to the panel.
VantoEngine::GameObject* ShownRoot(VantoEngine::Transform* window, VantoEngine::Rect panel, VantoEngine::Color colour,
                                   VantoEngine::Sprite* sprite, VantoEngine::Transform** panelTransform)
{
    VantoEngine::GameObject* root = RectObject("Root", window);
    Stretch(root);
    VantoEngine::UI::Image* made = WindowPanel(root->get_transform(), panel, colour, sprite);
    root->SetActive(false);
    if (panelTransform != nullptr)
        *panelTransform = made->get_transform();
    return root;
}

// The image is both the area that catches clicks and the graphic the button tints for its states.
VantoEngine::UI::Button* PushButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Color colour)
{
    VantoEngine::UI::Image* image = Panel(name, parent, rect, colour);
    auto* button = image->get_gameObject()->AddComponent<VantoEngine::UI::Button>();
    button->set_targetGraphic(image);
    return button;
}

void Bind(VantoEngine::UI::Button* button, VantoEngine::Object* target, const char* method)
{
    Bind(button->get_onClick(), target, method);
}

namespace
{
// Stores the call as data in the event, as one set up in an editor would be, so it is saved with
// the screen. The method is kept by name and isn't looked up here, so a misspelt name passes
// unnoticed at this point.
void AddStoredListener(VantoEngine::CallbackEventBase* event, VantoEngine::Object* target, const char* method,
                       VantoEngine::ListenerMode mode)
{
    auto* listener = VantoEngine::SerializedListener::New();
    listener->target = target;
    listener->methodName = scriptrt::StringNew(method);
    listener->mode = mode;
    // A new event may have no list yet, so it is made on first use; further calls add to the same
    // list, and binding twice gives two calls.
    if (event->listenerGroup->calls == nullptr)
        event->listenerGroup->calls = scriptrt::List<VantoEngine::SerializedListener*>::New();
    event->listenerGroup->calls->Add(listener);
    // Tells the event that its stored calls changed, so that it rebuilds the list it invokes from.
    event->DirtySerializedCalls();
}
} // namespace

// The method is called without arguments, even where the event carries a value.
void Bind(VantoEngine::CallbackEventBase* event, VantoEngine::Object* target, const char* method)
{
    AddStoredListener(event, target, method, VantoEngine::ListenerMode::Void);
}

// Passes on the value the event itself is raised with, such as a slider's number, so the method
// must take a parameter of that type.
void BindWithArgument(VantoEngine::CallbackEventBase* event, VantoEngine::Object* target, const char* method)
{
    AddStoredListener(event, target, method, VantoEngine::ListenerMode::EventDefined);
}

// The method receives this fixed object at each click, which lets several buttons share one
// method.
void BindWithObject(VantoEngine::UI::Button* button, VantoEngine::Object* target, const char* method,
                    VantoEngine::GameObject* argument)
{
    VantoEngine::CallbackEventBase* event = button->get_onClick();
    AddStoredListener(event, target, method, VantoEngine::ListenerMode::Object);
    // AddStoredListener returns nothing but appends at the end, so the listener just made is the
    // last: with three in the list, index 2.
    VantoEngine::SerializedListener* listener =
        (*event->listenerGroup->calls)[event->listenerGroup->calls->Count() - 1];
    if (listener->arguments == nullptr)
        listener->arguments = VantoEngine::ListenerArguments::New();
    listener->arguments->objectArgument = argument;
    // The argument's type is stored by its full name beside the object, so the method must take a
    // GameObject.
    listener->arguments->objectArgumentTypeName = scriptrt::StringNew("VantoEngine.GameObject");
}

// The box shows the off colour and the check lies over it in the on colour, inset by 4: a 24 by 24
// box gets a 16 by 16 check. The check doesn't catch the pointer, so clicks reach the box.
// KitToggle goes on last, once the Toggle and its graphics are in place.
WidgetKit::KitToggle* KitCheckBox(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                  VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* holder = RectObject(name, parent);
    Place(holder, rect);
    VantoEngine::UI::Image* box = holder->AddComponent<VantoEngine::UI::Image>();
    box->set_sprite(sprite);
    box->set_color(Theme::kToggleOffColour);
    auto* toggle = holder->AddComponent<VantoEngine::UI::Toggle>();
    toggle->set_targetGraphic(box);
    VantoEngine::UI::Image* check =
        Panel("Check", holder->get_transform(), {4.0f, 4.0f, rect.get_width() - 8.0f, rect.get_height() - 8.0f},
              Theme::kToggleOnColour, sprite);
    check->set_raycastTarget(false);
    toggle->m_Graphic = check;
    return holder->AddComponent<WidgetKit::KitToggle>();
}

// The track is found by its place among the children, the fill and the handle through the slider,
// so the colours are set before anything else is added or reordered.
VantoEngine::UI::Slider* ThemedSlider(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                      VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* made = VantoEngine::UI::ControlFactory::CreateSlider(FactoryResources(sprite));
    made->set_name(scriptrt::StringNew(name));
    made->get_transform()->SetParent(parent, false);
    Place(made, rect);
    auto* slider = made->GetComponent<VantoEngine::UI::Slider>();
    // The factory's first child is the track.
    made->get_transform()->GetChild(0)->GetComponent<VantoEngine::UI::Image>()->set_color(Theme::kSliderTrackColour);
    slider->get_fill()->GetComponent<VantoEngine::UI::Image>()->set_color(Theme::kSliderFillColour);
    slider->get_handle()->GetComponent<VantoEngine::UI::Image>()->set_color(Theme::kSliderHandleColour);
    return slider;
}

// A slider used as a display: it has no handle and takes no input, and its value moves the fill.
VantoEngine::UI::Slider* Bar(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Sprite* sprite,
                             VantoEngine::UI::Image** fillImage, bool untinted)
{
    VantoEngine::UI::Image* track = Panel("Bar", parent, rect, Theme::kSliderTrackColour, sprite);
    VantoEngine::GameObject* fillArea = RectObject("FillArea", track->get_transform());
    Stretch(fillArea);
    // The fill has no size of its own because the slider sets its anchors from the value within
    // FillArea; any size here would make it stick out by that much. It must already lie under
    // FillArea when the slider is given it.
    VantoEngine::UI::Image* fill =
        Panel("Fill", fillArea->get_transform(), {0.0f, 0.0f, 0.0f, 0.0f}, Theme::kSliderFillColour, sprite);
    fill->set_raycastTarget(false);
    auto* slider = track->get_gameObject()->AddComponent<VantoEngine::UI::Slider>();
    slider->set_targetGraphic(track);
    slider->set_fill(RectOf(fill->get_gameObject()));
    // A slider that can't be used tints its target graphic with the disabled colour. Turning
    // transitions off before interaction keeps the track in its own colour.
    if (untinted)
        slider->set_transition(VantoEngine::UI::TransitionKind::None);
    slider->set_interactable(false);
    if (fillImage != nullptr)
        *fillImage = fill;
    return slider;
}

// Bar names its object "Bar"; the new name tells several bars under one parent apart.
VantoEngine::UI::Slider* NamedBar(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                  VantoEngine::Sprite* sprite)
{
    VantoEngine::UI::Slider* bar = Bar(parent, rect, sprite, nullptr, true);
    bar->get_gameObject()->set_name(scriptrt::StringNew(name));
    return bar;
}

// Returns the picture's texture component and the row's transform, under which the caller puts the
// text.
PictureRow PictureBesideText(VantoEngine::Transform* parent, VantoEngine::Rect rect, VantoEngine::Vector2 pictureSize,
                             float spacing)
{
    VantoEngine::GameObject* body = RectObject("Body", parent);
    Place(body, rect);
    // The row sets widths only: the picture keeps its size at the top, the text its height.
    auto* row = body->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
    row->set_spacing(spacing);
    row->set_controlChildrenWidth(true);
    row->set_controlChildrenHeight(false);
    row->set_expandChildrenWidth(false);
    row->set_expandChildrenHeight(false);
    VantoEngine::GameObject* picture = RectObject("Picture", body->get_transform());
    Place(picture, {0.0f, 0.0f, pictureSize.x, pictureSize.y});
    // The row sets its children's widths, so the width given by Place wouldn't last. Equal minimum
    // and preferred widths hold the picture at its size when the text wants more room.
    auto* size = picture->AddComponent<VantoEngine::UI::LayoutElement>();
    size->set_minWidth(pictureSize.x);
    size->set_preferredWidth(pictureSize.x);
    picture->AddComponent<VantoEngine::UI::RawImage>();
    return {picture->AddComponent<WidgetKit::KitTexture>(), body->get_transform()};
}

// The picture has no flexible width, so the text gets what is left: in a row of 600 with a picture
// of 200 and spacing of 16, that is 384. Several children treated this way share the spare width.
void TakesTheRest(VantoEngine::GameObject* text)
{
    text->AddComponent<VantoEngine::UI::LayoutElement>()->set_flexibleWidth(1.0f);
}

// Builds two full pictures of a button, one for either state, and hands them to the toggle. Both
// are left active here; showing one and hiding the other is the toggle's part.
void IconStates(StateToggle* toggle, VantoEngine::Transform* button, VantoEngine::Rect whole,
                VantoEngine::Sprite* sprite, VantoEngine::Sprite* icon)
{
    // The inset is taken off at both sides: 6 on a 48 by 48 state leaves a 36 by 36 icon at 6, 6.
    // The icon's place is relative to its state image, not to the button.
    const float inset = Theme::kToggleIconInset;
    const VantoEngine::Rect iconRect{inset, inset, whole.get_width() - 2.0f * inset, whole.get_height() - 2.0f * inset};
    VantoEngine::UI::Image* on = Panel("On", button, whole, Theme::kToggleOnColour, sprite);
    VantoEngine::UI::Image* off = Panel("Off", button, whole, Theme::kToggleOffColour, sprite);
    for (VantoEngine::UI::Image* state : {on, off})
    {
        VantoEngine::UI::Image* image = Panel("Icon", state->get_transform(), iconRect,
                                              state == on ? Theme::kToggleIconOnColour : Theme::kTextColour, icon);
        image->set_raycastTarget(false);
    }
    toggle->onObject = on->get_gameObject();
    toggle->offObject = off->get_gameObject();
}

// Without a caption key the button still gets a "Caption" text, empty and centred over its full
// size, for the caller to fill in.
VantoEngine::UI::Button* MenuButton(const char* name, VantoEngine::Transform* parent, VantoEngine::Rect rect,
                                    VantoEngine::Sprite* sprite, VantoEngine::Object* target, const char* method,
                                    const char* captionKey)
{
    if (captionKey != nullptr)
        return CaptionedButton(name, captionKey, parent, rect, target, method, sprite);
    VantoEngine::UI::Button* button = PushButton(name, parent, rect, Theme::kButtonColour);
    button->GetComponent<VantoEngine::UI::Image>()->set_sprite(sprite);
    Label("Caption", button->get_transform(), {0.0f, 0.0f, rect.get_width(), rect.get_height()}, "")
        ->set_alignment(VantoEngine::TextAnchor::MiddleCenter);
    if (target != nullptr)
        Bind(button, target, method);
    return button;
}
} // namespace Game::Authoring
