/*
 * Builds complete UI controls as object trees from a set of sprites. Each Create method makes a
 * root, hangs named children under it, adds graphics and behaviours, links them and returns the
 * root without a parent. The local helpers cover the repeated steps of naming, images, texts and
 * rectangles. The dropdown and the scroll view build their bars with CreateScrollbar, then turn
 * and attach them. Nothing is kept between calls, and the class is registered for scripts at the
 * end.
 */
#include "UILibrary/Controls/ControlFactory.h"

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/FontStyle.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Masking/Mask.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
scriptrt::String* FactoryName(const char* name)
{
    return scriptrt::StringNew(name);
}

// The cast is unchecked, so the object must already have a rectangle transform, as those from
// CreateRoot and CreateChild do.
RectTransform* FactoryRect(GameObject* gameObject)
{
    return static_cast<RectTransform*>(gameObject->get_transform());
}

GameObject* FactoryChild(const char* name, GameObject* parent)
{
    return ControlFactory::CreateChild(FactoryName(name), parent);
}

// An image with the sprite, drawn sliced when asked, tinted with the selectable colour when asked.
Image* FactoryImage(GameObject* gameObject, Sprite* sprite, bool sliced, bool tinted)
{
    auto* image = gameObject->AddComponent<Image>();
    image->set_sprite(sprite);
    // Slicing keeps the sprite's borders at their size while the middle stretches, which suits
    // frames that take any size.
    if (sliced)
        image->set_type(ImageType::Sliced);
    // Without the tint the image keeps its component's own colour; CreatePanel and
    // CreateScrollView then set the panel colour on the returned image.
    if (tinted)
        image->set_color(ControlFactory::kSelectableColor);
    return image;
}

// With the anchors on the parent's corners, a size delta of 0 means exactly the parent's size. The
// position is not touched, so this expects a freshly made rectangle.
void FactorySpan(RectTransform* rect)
{
    rect->set_anchorMin({0.0f, 0.0f});
    rect->set_anchorMax({1.0f, 1.0f});
    rect->set_sizeDelta({0.0f, 0.0f});
}

// Anchors are fractions of the parent's rectangle. Where min equals max the size delta is the size
// itself; where they differ it is added to the span between them, so a negative value insets.
void FactoryAnchors(RectTransform* rect, Vector2 min, Vector2 max)
{
    rect->set_anchorMin(min);
    rect->set_anchorMax(max);
}

// Offsets are measured from the anchors to the rectangle's corners, so an inset is positive in min
// and negative in max. Setting them replaces the size delta and the position.
void FactoryOffsets(RectTransform* rect, Vector2 min, Vector2 max)
{
    rect->set_offsetMin(min);
    rect->set_offsetMax(max);
}

// A null text leaves the component's text alone, for labels that are filled later. The defaults
// set the colour, so a caller's own colour must come after this call.
Text* FactoryText(GameObject* gameObject, const char* text)
{
    auto* component = gameObject->AddComponent<Text>();
    if (text != nullptr)
        component->set_text(scriptrt::StringNew(text));
    ControlFactory::ApplyTextDefaults(component);
    return component;
}

// A viewport clips what it shows and draws nothing itself.
void FactoryViewport(GameObject* viewport, Sprite* mask)
{
    // The mask clips to the shape of the graphic on its own object, so the viewport needs this
    // image although it is not shown.
    FactoryImage(viewport, mask, true, false);
    viewport->AddComponent<Mask>()->set_showMaskGraphic(false);
}
} // namespace

GameObject* ControlFactory::CreateRoot(scriptrt::String* name, Vector2 size)
{
    GameObject* root = GameObject::New(name);
    root->AddComponent<RectTransform>()->set_sizeDelta(size);
    return root;
}

// The object is returned even when the parent is not alive; it then simply stays without one.
GameObject* ControlFactory::CreateChild(scriptrt::String* name, GameObject* parent)
{
    GameObject* object = GameObject::New(name);
    object->AddComponent<RectTransform>();
    AttachToParent(object, parent);
    return object;
}

void ControlFactory::AttachToParent(GameObject* child, GameObject* parent)
{
    if (!IsAlive(parent))
        return;
    // Passing false keeps the child's local layout values instead of its place in the world, so
    // sizes and anchors set before attaching keep their meaning under the new parent.
    child->get_transform()->SetParent(parent->get_transform(), false);
    // The whole subtree takes the parent's layer, since a finished control such as a scrollbar may
    // be attached with children of its own.
    SetLayerDeep(child, parent->get_layer());
}

// Sets the object first, then goes down through its children, overwriting whatever layers they
// had.
void ControlFactory::SetLayerDeep(GameObject* gameObject, int32_t layer)
{
    gameObject->set_layer(layer);
    Transform* transform = gameObject->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        SetLayerDeep(transform->GetChild(i)->get_gameObject(), layer);
}

void ControlFactory::ApplyTextDefaults(Text* text)
{
    text->set_color(kTextColor);
    text->AssignDefaultFont();
}

void ControlFactory::ApplyTransitionDefaults(Selectable*)
{
    // The controls keep the selectable's default colour block; a theme sets its own greys.
}

GameObject* ControlFactory::CreatePanel(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryPanelName), kTallElementSize);
    RectTransform* rect = FactoryRect(root);
    // Stretched anchors and the zero size delta below replace the size given to CreateRoot, so the
    // panel fills whatever parent it gets.
    FactoryAnchors(rect, {0.0f, 0.0f}, {1.0f, 1.0f});
    rect->set_anchoredPosition({0.0f, 0.0f});
    rect->set_sizeDelta({0.0f, 0.0f});
    FactoryImage(root, resources.background, true, false)->set_color(kPanelColor);
    return root;
}

// The image is on the same object as the button. No target graphic is assigned here, unlike in the
// slider, scrollbar, toggle and dropdown.
GameObject* ControlFactory::CreateButton(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryButtonName), kTallElementSize);
    GameObject* label = FactoryChild(kFactoryTextName, root);
    FactoryImage(root, resources.standard, true, true);
    ApplyTransitionDefaults(root->AddComponent<Button>());
    // The caption is the same constant as the object's name, so changing that constant changes
    // both.
    Text* text = FactoryText(label, kFactoryButtonName);
    text->set_alignment(TextAnchor::MiddleCenter);
    FactorySpan(FactoryRect(label));
    return root;
}

// The sprites go unused here and in the two image methods below; the parameter keeps one signature
// for all the controls.
GameObject* ControlFactory::CreateText(Resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryTextName), kTallElementSize);
    FactoryText(root, kFactoryTextDefault);
    return root;
}

GameObject* ControlFactory::CreateImage(Resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryImageName), kImageElementSize);
    // No sprite and no tint are set, so the image keeps its component's defaults.
    root->AddComponent<Image>();
    return root;
}

GameObject* ControlFactory::CreateRawImage(Resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryRawImageName), kImageElementSize);
    root->AddComponent<RawImage>();
    return root;
}

// Children draw in the order they are made: the background lowest, then the fill, then the handle.
// The fill and the handle each have an area of their own, so that the slider can move them by
// anchors inside it.
GameObject* ControlFactory::CreateSlider(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactorySliderName), kShortElementSize);
    GameObject* background = FactoryChild(kFactoryBackgroundName, root);
    GameObject* fillArea = FactoryChild(kFactoryFillAreaName, root);
    GameObject* fill = FactoryChild(kFactoryFillName, fillArea);
    GameObject* handleArea = FactoryChild(kFactoryHandleSlideAreaName, root);
    GameObject* handle = FactoryChild(kFactoryHandleName, handleArea);

    FactoryImage(background, resources.background, true, true);
    RectTransform* backgroundRect = FactoryRect(background);
    // The bar takes the middle half of the height: in a slider 20 high it covers 5 to 15. The fill
    // area uses the same band.
    FactoryAnchors(backgroundRect, {0.0f, 0.25f}, {1.0f, 0.75f});
    backgroundRect->set_sizeDelta({0.0f, 0.0f});

    RectTransform* fillAreaRect = FactoryRect(fillArea);
    FactoryAnchors(fillAreaRect, {0.0f, 0.25f}, {1.0f, 0.75f});
    // The area is 20 narrower than the slider and moved 5 to the left. For a width of 160 it is
    // 140 wide and runs from 5 to 145.
    fillAreaRect->set_anchoredPosition({-5.0f, 0.0f});
    fillAreaRect->set_sizeDelta({-20.0f, 0.0f});

    FactoryImage(fill, resources.standard, true, true);
    // The extra 10 sticks out 5 at each end of the fill's anchor span. At full value in a slider
    // 160 wide the fill runs from 0 to 150, which ends under the handle's centre.
    FactoryRect(fill)->set_sizeDelta({10.0f, 0.0f});

    RectTransform* handleAreaRect = FactoryRect(handleArea);
    // An inset of 10 on each side, half the handle's width of 20, so the handle stays within the
    // slider at both ends: for a width of 160 its centre moves from 10 to 150.
    handleAreaRect->set_sizeDelta({-20.0f, 0.0f});
    FactoryAnchors(handleAreaRect, {0.0f, 0.0f}, {1.0f, 1.0f});

    Image* handleImage = FactoryImage(handle, resources.knob, false, true);
    FactoryRect(handle)->set_sizeDelta({20.0f, 0.0f});

    auto* slider = root->AddComponent<Slider>();
    slider->set_fill(FactoryRect(fill));
    slider->set_handle(FactoryRect(handle));
    // The state tints show on the handle only; the background and the fill keep their colour.
    slider->set_targetGraphic(handleImage);
    slider->set_direction(SliderDirection::Rightward);
    ApplyTransitionDefaults(slider);
    return root;
}

// Also supplies the bars of the dropdown and the scroll view, which rename, attach and resize the
// result, so changes to its sizes or children reach those controls too.
GameObject* ControlFactory::CreateScrollbar(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryScrollbarName), kShortElementSize);
    GameObject* slidingArea = FactoryChild(kFactorySlidingAreaName, root);
    GameObject* handle = FactoryChild(kFactoryHandleName, slidingArea);

    // The track is the root's own image; the slider instead uses a separate background child.
    FactoryImage(root, resources.background, true, true);
    Image* handleImage = FactoryImage(handle, resources.standard, true, true);
    // The handle's extra 20 cancels the sliding area's inset of 20. A handle anchored across the
    // full area is as large as the bar, and one whose anchors meet still measures 20.
    FactoryRect(handle)->set_sizeDelta({20.0f, 20.0f});
    RectTransform* slidingRect = FactoryRect(slidingArea);
    slidingRect->set_sizeDelta({-20.0f, -20.0f});
    FactoryAnchors(slidingRect, {0.0f, 0.0f}, {1.0f, 1.0f});

    auto* scrollbar = root->AddComponent<Scrollbar>();
    scrollbar->set_handle(FactoryRect(handle));
    scrollbar->set_targetGraphic(handleImage);
    ApplyTransitionDefaults(scrollbar);
    return root;
}

GameObject* ControlFactory::CreateToggle(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryToggleName), kShortElementSize);
    GameObject* background = FactoryChild(kFactoryBackgroundName, root);
    GameObject* checkmark = FactoryChild(kFactoryCheckmarkName, background);
    GameObject* label = FactoryChild(kFactoryLabelName, root);

    auto* toggle = root->AddComponent<Toggle>();
    // Switched on while the toggle has no graphic, for the reason given in CreateDropdown; the
    // check mark is linked further down and must stay after this.
    toggle->set_isOn(true);

    Image* backgroundImage = FactoryImage(background, resources.standard, true, true);
    RectTransform* backgroundRect = FactoryRect(background);
    // Pinned to the root's top left corner. A centre at 10, -10 and a size of 20 put the box flush
    // with that corner.
    FactoryAnchors(backgroundRect, {0.0f, 1.0f}, {0.0f, 1.0f});
    backgroundRect->set_anchoredPosition({10.0f, -10.0f});
    backgroundRect->set_sizeDelta({20.0f, 20.0f});

    Image* checkmarkImage = FactoryImage(checkmark, resources.checkmark, false, false);
    RectTransform* checkmarkRect = FactoryRect(checkmark);
    FactoryAnchors(checkmarkRect, {0.5f, 0.5f}, {0.5f, 0.5f});
    checkmarkRect->set_anchoredPosition({0.0f, 0.0f});
    checkmarkRect->set_sizeDelta({20.0f, 20.0f});

    FactoryText(label, kFactoryToggleName);
    RectTransform* labelRect = FactoryRect(label);
    FactoryAnchors(labelRect, {0.0f, 0.0f}, {1.0f, 1.0f});
    // The left inset of 23 clears the box, which is 20 wide, and leaves a gap of 3.
    FactoryOffsets(labelRect, {23.0f, 1.0f}, {-5.0f, -2.0f});

    // Two graphics with separate roles: the check mark shows whether the toggle is on, and the box
    // takes the state tints.
    toggle->m_Graphic = checkmarkImage;
    toggle->set_targetGraphic(backgroundImage);
    ApplyTransitionDefaults(toggle);
    return root;
}

GameObject* ControlFactory::CreateInputField(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryInputFieldName), kTallElementSize);
    // Made before the text object, so the prompt draws beneath the typed text.
    GameObject* placeholder = FactoryChild(kFactoryPlaceholderName, root);
    GameObject* textObject = FactoryChild(kFactoryTextName, root);

    FactoryImage(root, resources.inputField, true, true);
    auto* field = root->AddComponent<InputField>();
    ApplyTransitionDefaults(field);

    Text* text = FactoryText(textObject, "");
    // Typed markup must appear as plain characters instead of styling the text.
    text->set_richText(false);
    Text* prompt = FactoryText(placeholder, kFactoryPlaceholderText);
    prompt->set_fontStyle(FontStyle::Italic);
    // A copy taken after the text defaults were applied. Halving its alpha, 1 to 0.5 for example,
    // changes the prompt and not the typed text.
    Color faded = text->get_color();
    faded.a *= 0.5f;
    prompt->set_color(faded);

    for (GameObject* inset : {textObject, placeholder})
    {
        RectTransform* rect = FactoryRect(inset);
        FactorySpan(rect);
        // Both texts get the same inset, so the prompt sits where typing will start. A field of
        // 160 by 30 leaves them 140 by 17.
        FactoryOffsets(rect, {10.0f, 6.0f}, {-10.0f, -7.0f});
    }
    field->set_textComponent(text);
    field->set_placeholder(prompt);
    return root;
}

// Under the root lie the caption label, the arrow and the template of the list. The template is a
// scroll view holding one item, the pattern for the entries shown when the list opens. The objects
// are made first, then the components and their links, then the layout; the template is switched
// off last.
GameObject* ControlFactory::CreateDropdown(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryDropdownName), kTallElementSize);
    GameObject* label = FactoryChild(kFactoryLabelName, root);
    GameObject* arrow = FactoryChild(kFactoryArrowName, root);
    GameObject* templateObject = FactoryChild(kFactoryTemplateName, root);
    GameObject* viewport = FactoryChild(kFactoryViewportName, templateObject);
    GameObject* content = FactoryChild(kFactoryContentName, viewport);
    GameObject* item = FactoryChild(kFactoryItemName, content);
    GameObject* itemBackground = FactoryChild(kFactoryItemBackgroundName, item);
    GameObject* itemCheckmark = FactoryChild(kFactoryItemCheckmarkName, item);
    GameObject* itemLabel = FactoryChild(kFactoryItemLabelName, item);

    GameObject* scrollbarObject = CreateScrollbar(resources);
    scrollbarObject->set_name(FactoryName(kFactoryScrollbarName));
    // The bar joins the template after the viewport, so it draws over the viewport. Attaching also
    // gives the bar's own children the template's layer.
    AttachToParent(scrollbarObject, templateObject);
    auto* scrollbar = scrollbarObject->GetComponent<Scrollbar>();
    // Turning swaps the layout axes, so it must come before the anchors, pivot and size below. A
    // bar of 160 by 20 becomes 20 by 160, and the x read for the size is then its thickness.
    scrollbar->ChangeDirection(ScrollbarDirection::Upward, true);
    RectTransform* scrollbarRect = FactoryRect(scrollbarObject);
    // Anchored along the template's right edge over its full height; the zero height delta below
    // adds nothing to that span.
    FactoryAnchors(scrollbarRect, {1.0f, 0.0f}, {1.0f, 1.0f});
    scrollbarRect->set_pivot({1.0f, 1.0f});
    scrollbarRect->set_sizeDelta({scrollbarRect->get_sizeDelta().x, 0.0f});
    // The new direction's flip of the layouts turned the handle too: draw it again for the upward bar, so
    // that the list is the same whether or not the bar was live while it was made.
    scrollbar->RefreshVisuals();

    Text* itemText = FactoryText(itemLabel, nullptr);
    itemText->set_alignment(TextAnchor::MiddleLeft);
    Image* itemBackgroundImage = itemBackground->AddComponent<Image>();
    itemBackgroundImage->set_color({245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f});
    Image* itemCheckmarkImage = FactoryImage(itemCheckmark, resources.checkmark, false, false);
    auto* itemToggle = item->AddComponent<Toggle>();
    // On before the check mark is its graphic, as the toggle does: a fade would start a timed tween, and the
    // factory must not need a running clock (tools build controls without one). The start shows the mark.
    itemToggle->set_isOn(true);
    // The background takes the state tints of the entry, while the check mark marks the chosen
    // one.
    itemToggle->set_targetGraphic(itemBackgroundImage);
    itemToggle->m_Graphic = itemCheckmarkImage;

    FactoryImage(templateObject, resources.standard, true, false);
    auto* scroll = templateObject->AddComponent<ScrollRect>();
    scroll->set_content(FactoryRect(content));
    scroll->set_viewport(FactoryRect(viewport));
    // The list scrolls only vertically, and clamped movement stops it at its ends without
    // overshoot.
    scroll->set_horizontal(false);
    scroll->set_movement(ScrollMovement::Clamped);
    scroll->set_verticalBar(scrollbar);
    // When the bar is not needed, the viewport grows into its place.
    scroll->set_verticalBarShowMode(ScrollbarShowMode::WhenNeededExpandView);
    // The negative spacing lets the viewport reach 3 under the bar, so a bar 20 wide takes only 17
    // from it.
    scroll->set_verticalBarSpacing(-3.0f);

    FactoryViewport(viewport, resources.mask);

    Text* caption = FactoryText(label, nullptr);
    caption->set_alignment(TextAnchor::MiddleLeft);
    FactoryImage(arrow, resources.dropdownArrow, false, false);

    Image* rootImage = FactoryImage(root, resources.standard, true, true);
    auto* dropdown = root->AddComponent<Dropdown>();
    dropdown->set_targetGraphic(rootImage);
    ApplyTransitionDefaults(dropdown);
    dropdown->set_template(FactoryRect(templateObject));
    dropdown->set_captionText(caption);
    dropdown->set_itemText(itemText);
    // Gives the template's entry a sample text; the item label was made without one.
    itemText->set_text(FactoryName(kFactoryOptionA));
    scriptrt::List<DropdownOption*>* options = dropdown->get_options();
    for (const char* option : {kFactoryOptionA, kFactoryOptionB, kFactoryOptionC})
        options->Add(DropdownOption::New(FactoryName(option), nullptr));
    // Adding to the list directly does not notify the dropdown, so the caption has to be refreshed
    // after the options are in.
    dropdown->RefreshShownValue();

    RectTransform* labelRect = FactoryRect(label);
    FactoryAnchors(labelRect, {0.0f, 0.0f}, {1.0f, 1.0f});
    // The right inset of 25 is the arrow's room: the arrow is 20 wide with its centre 15 from the
    // right edge, so it covers 5 to 25 from that edge.
    FactoryOffsets(labelRect, {10.0f, 6.0f}, {-25.0f, -7.0f});

    RectTransform* arrowRect = FactoryRect(arrow);
    FactoryAnchors(arrowRect, {1.0f, 0.5f}, {1.0f, 0.5f});
    arrowRect->set_sizeDelta({20.0f, 20.0f});
    arrowRect->set_anchoredPosition({-15.0f, 0.0f});

    RectTransform* templateRect = FactoryRect(templateObject);
    // Anchored to the root's bottom edge with the pivot at its own top, so the list hangs below
    // the control. The y of 2 makes it overlap the control slightly: it runs from 2 above that
    // edge to 148 below.
    FactoryAnchors(templateRect, {0.0f, 0.0f}, {1.0f, 0.0f});
    templateRect->set_pivot({0.5f, 1.0f});
    templateRect->set_anchoredPosition({0.0f, 2.0f});
    templateRect->set_sizeDelta({0.0f, 150.0f});

    RectTransform* viewportRect = FactoryRect(viewport);
    FactoryAnchors(viewportRect, {0.0f, 0.0f}, {1.0f, 1.0f});
    // With the pivot on the left edge, the 18 taken off the width all come from the right, where
    // the bar stands.
    viewportRect->set_sizeDelta({-18.0f, 0.0f});
    viewportRect->set_pivot({0.0f, 1.0f});

    RectTransform* contentRect = FactoryRect(content);
    // Anchored and pivoted at the top, so a taller content grows downwards and the first entry
    // stays in view.
    FactoryAnchors(contentRect, {0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->set_pivot({0.5f, 1.0f});
    contentRect->set_anchoredPosition({0.0f, 0.0f});
    // One entry of 20 centred in 28 leaves a margin of 4 above and below it.
    contentRect->set_sizeDelta({0.0f, 28.0f});

    RectTransform* itemRect = FactoryRect(item);
    FactoryAnchors(itemRect, {0.0f, 0.5f}, {1.0f, 0.5f});
    itemRect->set_sizeDelta({0.0f, 20.0f});

    FactorySpan(FactoryRect(itemBackground));

    RectTransform* itemCheckmarkRect = FactoryRect(itemCheckmark);
    FactoryAnchors(itemCheckmarkRect, {0.0f, 0.5f}, {0.0f, 0.5f});
    itemCheckmarkRect->set_sizeDelta({20.0f, 20.0f});
    // A centre at 10 and a width of 20 make the mark cover 0 to 20, which is where the item
    // label's left inset begins.
    itemCheckmarkRect->set_anchoredPosition({10.0f, 0.0f});

    RectTransform* itemLabelRect = FactoryRect(itemLabel);
    FactoryAnchors(itemLabelRect, {0.0f, 0.0f}, {1.0f, 1.0f});
    FactoryOffsets(itemLabelRect, {20.0f, 1.0f}, {-10.0f, -2.0f});

    // Hides the template until the dropdown is opened. It comes last, so all of the setup above
    // runs on an active object.
    templateObject->SetActive(false);
    return root;
}

GameObject* ControlFactory::CreateScrollView(Resources resources)
{
    GameObject* root = CreateRoot(FactoryName(kFactoryScrollViewName), {200.0f, 200.0f});
    GameObject* viewport = FactoryChild(kFactoryViewportName, root);
    GameObject* content = FactoryChild(kFactoryContentName, viewport);

    GameObject* horizontalObject = CreateScrollbar(resources);
    horizontalObject->set_name(FactoryName(kFactoryHorizontalBarName));
    AttachToParent(horizontalObject, root);
    RectTransform* horizontalRect = FactoryRect(horizontalObject);
    // Along the bottom edge over the full width. The bar keeps its unturned direction, so y is its
    // thickness and is the part of the size that is kept.
    FactoryAnchors(horizontalRect, {0.0f, 0.0f}, {1.0f, 0.0f});
    horizontalRect->set_pivot({0.0f, 0.0f});
    horizontalRect->set_sizeDelta({0.0f, horizontalRect->get_sizeDelta().y});

    GameObject* verticalObject = CreateScrollbar(resources);
    verticalObject->set_name(FactoryName(kFactoryVerticalBarName));
    AttachToParent(verticalObject, root);
    auto* vertical = verticalObject->GetComponent<Scrollbar>();
    // Turned before its size is read, as in CreateDropdown, so that x holds the thickness.
    vertical->ChangeDirection(ScrollbarDirection::Upward, true);
    RectTransform* verticalRect = FactoryRect(verticalObject);
    FactoryAnchors(verticalRect, {1.0f, 0.0f}, {1.0f, 1.0f});
    verticalRect->set_pivot({1.0f, 1.0f});
    verticalRect->set_sizeDelta({verticalRect->get_sizeDelta().x, 0.0f});

    RectTransform* viewportRect = FactoryRect(viewport);
    FactoryAnchors(viewportRect, {0.0f, 0.0f}, {1.0f, 1.0f});
    // Reserves no room for the bars; the scroll component adjusts the viewport itself when a bar
    // is shown, because of the expanding show mode set below.
    viewportRect->set_sizeDelta({0.0f, 0.0f});
    viewportRect->set_pivot({0.0f, 1.0f});

    RectTransform* contentRect = FactoryRect(content);
    FactoryAnchors(contentRect, {0.0f, 1.0f}, {1.0f, 1.0f});
    // As wide as the viewport and 300 high, so in the root's 200 it overflows by 100 and there is
    // something to scroll from the start.
    contentRect->set_sizeDelta({0.0f, 300.0f});
    contentRect->set_pivot({0.0f, 1.0f});

    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->set_content(contentRect);
    scroll->set_viewport(viewportRect);
    scroll->set_horizontalBar(horizontalObject->GetComponent<Scrollbar>());
    scroll->set_verticalBar(vertical);
    // Both bars hide when they are not needed and give their room back to the viewport; the
    // spacing of -3 works as in the dropdown.
    scroll->set_horizontalBarShowMode(ScrollbarShowMode::WhenNeededExpandView);
    scroll->set_verticalBarShowMode(ScrollbarShowMode::WhenNeededExpandView);
    scroll->set_horizontalBarSpacing(-3.0f);
    scroll->set_verticalBarSpacing(-3.0f);
    FactoryImage(root, resources.background, true, false)->set_color(kPanelColor);

    FactoryViewport(viewport, resources.mask);
    return root;
}

SCRIPTRT_VALUE_TYPE(ControlFactoryResources, kUIAssembly, "", "Resources")
{
    using Self = ControlFactoryResources;
    // Scripts find the sprites by these names, so renaming one breaks the scripts that use it.
    c.AddField("standard", &Self::standard);
    c.AddField("background", &Self::background);
    c.AddField("inputField", &Self::inputField);
    c.AddField("knob", &Self::knob);
    c.AddField("checkmark", &Self::checkmark);
    c.AddField("dropdownArrow", &Self::dropdownArrow);
    c.AddField("mask", &Self::mask);
}

SCRIPTRT_CLASS(ControlFactory, kUIAssembly, kUINamespace, "ControlFactory", scriptrt::ManagedObject)
{
    using Self = ControlFactory;
    // Sealed and abstract together make a static class for scripts: it can be neither created nor
    // derived from.
    c.Sealed().Abstract();
    c.AddMethod<&Self::CreatePanel>("CreatePanel");
    c.AddMethod<&Self::CreateButton>("CreateButton");
    c.AddMethod<&Self::CreateText>("CreateText");
    c.AddMethod<&Self::CreateImage>("CreateImage");
    c.AddMethod<&Self::CreateRawImage>("CreateRawImage");
    c.AddMethod<&Self::CreateSlider>("CreateSlider");
    c.AddMethod<&Self::CreateScrollbar>("CreateScrollbar");
    c.AddMethod<&Self::CreateToggle>("CreateToggle");
    c.AddMethod<&Self::CreateInputField>("CreateInputField");
    c.AddMethod<&Self::CreateDropdown>("CreateDropdown");
    c.AddMethod<&Self::CreateScrollView>("CreateScrollView");
    c.AddMethod<&Self::CreateRoot>("CreateRoot");
    c.AddMethod<&Self::CreateChild>("CreateChild");
    c.AddMethod<&Self::AttachToParent>("AttachToParent");
    c.AddMethod<&Self::SetLayerDeep>("SetLayerDeep");
    c.AddMethod<&Self::ApplyTextDefaults>("ApplyTextDefaults");
    c.AddMethod<&Self::ApplyTransitionDefaults>("ApplyTransitionDefaults");
}
} // namespace VantoEngine::UI
