/*
 * Shows one option in a caption and opens a popup of toggles to choose another. Show prepares the
 * template until that succeeds once, copies it, fills the copy with entries made from the options,
 * sizes and places it, then puts a blocker behind it. A toggled entry reaches OnSelectItem through
 * DropdownItemChoice; the value is stored, listeners are told and the list is hidden. m_Dropdown
 * stays set while the list fades out, so Show does nothing until DestroyList clears it. The
 * registrations at the end expose the classes to scripting.
 */
#include "UILibrary/Controls/Dropdown.h"

#include <string>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/FieldAttributes.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Core/ListRecycler.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// A component already on the object is reused, so a canvas or group set up on the template keeps
// its other settings.
template <class T> T* DropdownGetOrAdd(GameObject* gameObject)
{
    T* found = gameObject->GetComponent<T>();
    return IsAlive(found) ? found : gameObject->AddComponent<T>();
}

// A free function taking the dropdown as its target, the form in which the blocker's button binds
// its listener.
void DropdownHide(Dropdown* dropdown)
{
    dropdown->Hide();
}

// An image without a living sprite is disabled instead of being drawn as a plain rectangle, and
// enabled again once it gets one.
void DropdownShowImage(Image* image, Sprite* sprite)
{
    image->set_sprite(sprite);
    image->set_enabled(IsAlive(image->get_sprite()));
}
} // namespace

// Stands in for an option while the list is empty. RefreshShownValue makes it on first use and all
// dropdowns share it, so a change to it would show in each of them.
DropdownOption* Dropdown::s_NoOptionData = nullptr;

void Dropdown::Construct()
{
    // Only missing parts are made, so objects that are already there keep their contents.
    if (m_Options == nullptr)
        m_Options = DropdownOptionList::New();
    if (m_OnValueChanged == nullptr)
        m_OnValueChanged = DropdownValueEvent::New();
    if (m_Items == nullptr)
        m_Items = scriptrt::List<DropdownItem*>::New();
    Selectable::Construct();
}

void Dropdown::set_template(RectTransform* value)
{
    m_Template = value;
    RefreshShownValue();
}

void Dropdown::set_captionText(Text* value)
{
    m_CaptionText = value;
    RefreshShownValue();
}

void Dropdown::set_captionImage(Image* value)
{
    m_CaptionImage = value;
    RefreshShownValue();
}

void Dropdown::set_itemText(Text* value)
{
    m_ItemText = value;
    RefreshShownValue();
}

void Dropdown::set_itemImage(Image* value)
{
    m_ItemImage = value;
    RefreshShownValue();
}

void Dropdown::set_options(scriptrt::List<DropdownOption*>* value)
{
    // The new list goes into the existing DropdownOptionList. m_Value keeps its number even if the
    // new list is shorter; only the caption is refreshed.
    m_Options->set_options(value);
    RefreshShownValue();
}

void Dropdown::set_value(int32_t value)
{
    scriptrt::List<DropdownOption*>* options = get_options();
    // In play mode an unchanged value or an empty list ends here, with no refresh and no event.
    if (Application::get_isPlaying() && (value == m_Value || options->Count() == 0))
        return;
    // With three options, 7 is stored as 2 and -4 as 0; listeners get the stored number, not the
    // one passed in.
    m_Value = Mathf::Clamp(value, 0, options->Count() - 1);
    RefreshShownValue();
    // The event goes last, so listeners find the value and caption up to date, and nothing here
    // touches the dropdown after a listener may have destroyed it.
    m_OnValueChanged->Invoke(m_Value);
}

// Appends the option objects themselves, not copies, so a later change to one shows after the next
// refresh.
void Dropdown::AddOptions(scriptrt::List<DropdownOption*>* options)
{
    scriptrt::List<DropdownOption*>* own = get_options();
    for (int32_t i = 0; i < options->Count(); ++i)
        own->Add((*options)[i]);
    RefreshShownValue();
}

void Dropdown::AddOptions(scriptrt::List<scriptrt::String*>* options)
{
    scriptrt::List<DropdownOption*>* own = get_options();
    // Each string becomes an option without a sprite, so a caption image is disabled while such an
    // option is shown.
    for (int32_t i = 0; i < options->Count(); ++i)
        own->Add(DropdownOption::New((*options)[i], nullptr));
    RefreshShownValue();
}

void Dropdown::AddOptions(scriptrt::List<Sprite*>* options)
{
    scriptrt::List<DropdownOption*>* own = get_options();
    for (int32_t i = 0; i < options->Count(); ++i)
        own->Add(DropdownOption::New(nullptr, (*options)[i]));
    RefreshShownValue();
}

// The caption falls back to the placeholder option, but m_Value keeps its number and no event is
// sent.
void Dropdown::ClearOptions()
{
    get_options()->Clear();
    RefreshShownValue();
}

// Only the display is clamped: with m_Value 5 and three options left, option 2 is shown and
// m_Value stays 5.
void Dropdown::RefreshShownValue()
{
    if (s_NoOptionData == nullptr)
        s_NoOptionData = DropdownOption::New();
    DropdownOption* data = s_NoOptionData;
    scriptrt::List<DropdownOption*>* options = get_options();
    if (options->Count() > 0)
        data = (*options)[Mathf::Clamp(m_Value, 0, options->Count() - 1)];
    if (IsAlive(m_CaptionText))
    {
        // An option without text gives the caption a new string instead of null.
        scriptrt::String* text = data != nullptr ? data->m_Text : nullptr;
        m_CaptionText->set_text(text != nullptr ? text : scriptrt::StringNew(""));
    }
    if (IsAlive(m_CaptionImage))
        DropdownShowImage(m_CaptionImage, data != nullptr ? data->m_Image : nullptr);
}

void Dropdown::Awake()
{
    // Both fades start their tweens on this runner, so Awake must have run before a list is shown
    // or hidden.
    m_AlphaTweenRunner = TweenRunner<FloatTween>::New();
    m_AlphaTweenRunner->BindHost(this);
    if (IsAlive(m_CaptionImage))
        m_CaptionImage->set_enabled(IsAlive(m_CaptionImage->get_sprite()));
    // The template is only a pattern to copy: it is active while it is set up or copied, and
    // inactive otherwise.
    if (IsAlive(m_Template))
        m_Template->get_gameObject()->SetActive(false);
}

void Dropdown::SetupTemplate()
{
    // Cleared first, so each early return leaves the template marked as unusable and the next Show
    // tries again.
    m_ValidTemplate = false;
    if (!IsAlive(m_Template))
    {
        Debug::LogError(scriptrt::StringNew(kDropdownNoTemplate), this);
        return;
    }
    GameObject* templateObject = m_Template->get_gameObject();
    templateObject->SetActive(true);
    auto* itemToggle = m_Template->GetComponentInChildren<Toggle>();
    const char* fault = nullptr;
    // The first fault found is the one reported. The toggle must sit below the template itself,
    // since the toggle's object is what gets copied for each entry. Its parent must be a
    // RectTransform because Show resizes that parent as the content. The text and image must lie
    // under the toggle so that each copied entry brings its own.
    if (!IsAlive(itemToggle) || Object::op_Equality(itemToggle->get_transform(), m_Template))
        fault = kDropdownNoItemToggle;
    else if (TryCast<RectTransform>(itemToggle->get_transform()->get_parent()) == nullptr)
        fault = kDropdownItemParentNotRect;
    else if (IsAlive(m_ItemText) && !m_ItemText->get_transform()->IsChildOf(itemToggle->get_transform()))
        fault = kDropdownItemTextOutside;
    else if (IsAlive(m_ItemImage) && !m_ItemImage->get_transform()->IsChildOf(itemToggle->get_transform()))
        fault = kDropdownItemImageOutside;
    if (fault != nullptr)
    {
        Debug::LogError(scriptrt::StringNew(fault), m_Template);
        templateObject->SetActive(false);
        return;
    }

    // The component stays on the template's toggle, so each instantiated list contains a copy of
    // it. Show looks for that copy to find the item to repeat.
    auto* item = itemToggle->get_gameObject()->AddComponent<DropdownItem>();
    item->set_text(m_ItemText);
    item->set_image(m_ItemImage);
    item->set_toggle(itemToggle);
    item->set_rectTransform(static_cast<RectTransform*>(itemToggle->get_transform()));

    // The list is a canvas of its own, drawn over everything and hit by its own raycaster.
    auto* popupCanvas = DropdownGetOrAdd<Canvas>(templateObject);
    popupCanvas->set_overrideSorting(true);
    popupCanvas->set_sortingOrder(kListSortingOrder);
    DropdownGetOrAdd<GraphicRaycaster>(templateObject);
    // FadeList and SetListAlpha use this group on the copied list without checking for it, so the
    // template has to carry one.
    DropdownGetOrAdd<CanvasGroup>(templateObject);
    templateObject->SetActive(false);
    m_ValidTemplate = true;
}

void Dropdown::Show()
{
    // A list that is still fading out is alive too, so a click during the fade opens nothing.
    if (!IsActive() || !CanInteract() || IsAlive(m_Dropdown))
        return;
    if (!m_ValidTemplate)
    {
        SetupTemplate();
        if (!m_ValidTemplate)
            return;
    }

    scriptrt::List<Canvas*>* canvases = ListRecycler<Canvas*>::Acquire();
    get_gameObject()->GetComponentsInParent<Canvas>(false, canvases);
    if (canvases->Count() == 0)
    {
        ListRecycler<Canvas*>::Recycle(canvases);
        return;
    }
    // Read before the list is recycled, because another caller may then be given the same list.
    // This canvas later serves as the blocker's parent and as the bounds the popup must fit.
    Canvas* rootCanvas = (*canvases)[0];
    ListRecycler<Canvas*>::Recycle(canvases);

    // Activated for copying only; it is switched off again at the end of Show, or by AbandonShow
    // when the copy can't be used.
    m_Template->get_gameObject()->SetActive(true);
    m_Dropdown = CreateDropdownList(m_Template->get_gameObject());
    // AbandonShow ends by raising, and the lines below rely on it not returning: they use the
    // pointer without another check.
    if (m_Dropdown == nullptr)
        AbandonShow();
    m_Dropdown->set_name(scriptrt::StringNew(kDropdownListName));
    m_Dropdown->SetActive(true);
    auto* listRect = static_cast<RectTransform*>(m_Dropdown->get_transform());
    // The list becomes a sibling of the template, so both are laid out against the same parent.
    listRect->SetParent(m_Template->get_transform()->get_parent(), false);

    auto* itemTemplate = m_Dropdown->GetComponentInChildren<DropdownItem>();
    if (!IsAlive(itemTemplate))
        AbandonShow();
    RectTransform* itemRect = itemTemplate->get_rectTransform();
    auto* contentRect = static_cast<RectTransform*>(itemRect->get_parent());
    itemRect->get_gameObject()->SetActive(true);

    // Where the item template sits in the content, kept for every entry.
    const Rect contentBounds = contentRect->get_rect();
    const Rect itemBounds = itemRect->get_rect();
    const Vector3 itemPosition = itemRect->get_localPosition();
    const Vector2 shift{itemPosition.x, itemPosition.y};
    // The offsets are the item's margins inside the content. With content from -14 to 14 in y, an
    // item from -10 to 10 and a local position of 0, offsetMin.y is -10 + 14 = 4 and offsetMax.y
    // is 10 - 14 = -4.
    const Vector2 offsetMin = itemBounds.get_min() - contentBounds.get_min() + shift;
    const Vector2 offsetMax = itemBounds.get_max() - contentBounds.get_max() + shift;
    const Vector2 itemSize = itemBounds.get_size();

    m_Items->Clear();
    Toggle* previous = nullptr;
    scriptrt::List<DropdownOption*>* options = get_options();
    for (int32_t i = 0; i < options->Count(); ++i)
    {
        DropdownItem* item = AddItem((*options)[i], itemTemplate);
        // A factory that returns no item costs only that entry; the layout below counts m_Items,
        // not the options.
        if (!IsAlive(item))
            continue;
        Toggle* toggle = item->get_toggle();
        // Set before the listener is attached. In the other order, marking the current entry could
        // count as a choice and hide the list while it is being built.
        toggle->set_isOn(i == m_Value);
        toggle->m_OnValueChanged->AddListener(EventAction<bool>::FromFunction<&DropdownItemChoice::OnToggleChanged>(
            DropdownItemChoice::New(this, toggle)));
        if (toggle->get_isOn())
            toggle->Select();
        // Neighbours are linked in pairs, down and right to the next entry, up and left to the one
        // before. Navigation is read as a copy, changed and written back, so a middle entry keeps
        // its link upwards when its link downwards is added. A single entry keeps the navigation
        // it came with.
        if (IsAlive(previous))
        {
            Navigation before = previous->get_navigation();
            before.m_Mode = NavigationMode::ExplicitTargets;
            before.m_SelectOnDown = toggle;
            before.m_SelectOnRight = toggle;
            previous->set_navigation(before);
            Navigation after = toggle->get_navigation();
            after.m_Mode = NavigationMode::ExplicitTargets;
            after.m_SelectOnUp = previous;
            after.m_SelectOnLeft = previous;
            toggle->set_navigation(after);
        }
        previous = toggle;
    }

    const int32_t count = m_Items->Count();
    Vector2 contentSize = contentRect->get_sizeDelta();
    // Room for all entries plus both margins: with offsets 4 and -4, an item height of 20 and
    // three entries, 4 + 60 + 4 = 68.
    contentSize.y = offsetMin.y + itemSize.y * static_cast<float>(count) - offsetMax.y;
    contentRect->set_sizeDelta(contentSize);

    // A short list shrinks to its entries.
    const float extra = listRect->get_rect().get_height() - contentRect->get_rect().get_height();
    // A list 150 high around content 68 high loses 82. A list shorter than its content keeps its
    // size.
    if (extra > 0.0f)
    {
        Vector2 listSize = listRect->get_sizeDelta();
        listSize.y -= extra;
        listRect->set_sizeDelta(listSize);
    }

    // A list that would leave the root canvas opens the other way on that axis.
    scriptrt::TypedArray<Vector3>* corners = scriptrt::NewArray<Vector3>(4);
    // Taken after the list has its final height, since a shortened list may fit where the full one
    // would not. Both axes are tested against these same corners, even if the first was mirrored.
    listRect->GetWorldCorners(corners);
    auto* rootRect = static_cast<RectTransform*>(rootCanvas->get_transform());
    const Rect rootBounds = rootRect->get_rect();
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        bool outside = false;
        for (int32_t corner = 0; corner < 4 && !outside; ++corner)
        {
            // The corners are brought into the root canvas's own space, where its rectangle is
            // measured. A corner exactly on the edge counts as inside.
            const Vector3 local = rootRect->InverseTransformPoint((*corners)[corner]);
            const float at = axis == 0 ? local.x : local.y;
            const float min = axis == 0 ? rootBounds.get_min().x : rootBounds.get_min().y;
            const float max = axis == 0 ? rootBounds.get_max().x : rootBounds.get_max().y;
            outside = at < min || at > max;
        }
        if (outside)
            RectTransformUtility::MirrorLayoutOnAxis(listRect, axis, false, false);
    }

    // Entry 0 at the top, each entry one item height above the next.
    for (int32_t i = 0; i < count; ++i)
    {
        RectTransform* rect = (*m_Items)[i]->get_rectTransform();
        // Both vertical anchors go to the content's bottom edge, so the position below is a height
        // above that edge. The horizontal anchors stay as they were.
        rect->set_anchorMin({rect->get_anchorMin().x, 0.0f});
        rect->set_anchorMax({rect->get_anchorMax().x, 0.0f});
        // With offsetMin.y 4, height 20, three entries and a pivot of 0.5, entry 0 sits at 4 + 40
        // + 10 = 54 and entry 2 at 4 + 0 + 10 = 14.
        rect->set_anchoredPosition(
            {rect->get_anchoredPosition().x,
             offsetMin.y + itemSize.y * static_cast<float>(count - 1 - i) + itemSize.y * rect->get_pivot().y});
        rect->set_sizeDelta({rect->get_sizeDelta().x, itemSize.y});
    }

    FadeList(kFadeSeconds, 0.0f, 1.0f);
    m_Template->get_gameObject()->SetActive(false);
    // The item template is hidden only now that all entries have been copied from it. It stays in
    // the list as child 0, which OnSelectItem counts on.
    itemTemplate->get_gameObject()->SetActive(false);
    // Comes after m_Dropdown is set, because CreateBlocker reads the sorting of the list's canvas.
    m_Blocker = CreateBlocker(rootCanvas);
}

void Dropdown::AbandonShow()
{
    // A list made without entries (an overriding factory, or a copy whose behaviours were lost) raises as
    // reading its item would; the half-made list goes and the template closes, so the dropdown opens again
    // once the list is mended and no blocker is left to swallow taps.
    if (IsAlive(m_Dropdown))
        m_Dropdown->SetActive(false);
    DestroyList();
    m_Template->get_gameObject()->SetActive(false);
    // Raised last, after the clean-up, since nothing that follows it would run.
    RaiseNullReference();
}

// Makes one entry beside the item template and appends it to m_Items, whose order decides the
// rows. Returns null, with nothing added, when CreateItem yields no living item.
DropdownItem* Dropdown::AddItem(DropdownOption* data, DropdownItem* itemTemplate)
{
    DropdownItem* item = CreateItem(itemTemplate);
    if (!IsAlive(item))
        return nullptr;
    item->get_rectTransform()->SetParent(itemTemplate->get_rectTransform()->get_parent(), false);
    item->get_gameObject()->SetActive(true);
    // The count is read before the entry is added, so numbering starts at 0. An option without
    // text gets only the prefix and number.
    std::string name = kDropdownItemNamePrefix + std::to_string(m_Items->Count());
    if (data->m_Text != nullptr)
        name += kDropdownItemNameSeparator + scriptrt::StringToUTF8(data->m_Text);
    item->get_gameObject()->set_name(scriptrt::StringNew(name.c_str()));
    // Copies start switched off whatever state the template's toggle had; Show then turns on the
    // one that matches m_Value.
    if (IsAlive(item->get_toggle()))
        item->get_toggle()->set_isOn(false);
    if (IsAlive(item->get_text()))
        item->get_text()->set_text(data->m_Text);
    if (IsAlive(item->get_image()))
        DropdownShowImage(item->get_image(), data->m_Image);
    m_Items->Add(item);
    return item;
}

// The blocker goes at once, so the rest of the canvas reacts again while the list is still fading,
// and the selection returns to the dropdown.
void Dropdown::Hide()
{
    if (IsAlive(m_Dropdown))
    {
        FadeList(kFadeSeconds, 0.0f);
        // The coroutine needs an active component to run on; when the dropdown is disabled,
        // OnDisable destroys the list directly.
        if (IsActive())
            StartCoroutine(DestroyListLater(this, kFadeSeconds));
    }
    if (IsAlive(m_Blocker))
        DestroyBlocker(m_Blocker);
    m_Blocker = nullptr;
    Select();
}

scriptrt::Enumerator Dropdown::DestroyListLater(Dropdown* dropdown, float delay)
{
    // A second Hide while the list fades out starts a second wait: whichever ends first destroys the list,
    // and none touches a list opened after it.
    GameObject* list = dropdown->m_Dropdown;
    // Real time, like the fade itself, so a list closed while the game's time is stopped still
    // disappears.
    co_yield WaitRealtimeSeconds::New(delay);
    if (dropdown->m_Dropdown == list)
        dropdown->DestroyList();
}

// Entries are released through DestroyItem before the list that holds them, so an override of
// either step sees its object. Clearing m_Dropdown lets Show open a new list and makes any wait
// still pending do nothing.
void Dropdown::DestroyList()
{
    for (int32_t i = 0; i < m_Items->Count(); ++i)
        if (IsAlive((*m_Items)[i]))
            DestroyItem((*m_Items)[i]);
    m_Items->Clear();
    if (IsAlive(m_Dropdown))
        DestroyDropdownList(m_Dropdown);
    m_Dropdown = nullptr;
}

void Dropdown::OnDisable()
{
    if (IsAlive(m_Blocker))
        DestroyBlocker(m_Blocker);
    m_Blocker = nullptr;
    // Tests the pointer, not IsAlive: if the list object was already destroyed elsewhere, m_Items
    // and the stale pointer are still cleared.
    if (m_Dropdown != nullptr)
        DestroyList();
    Selectable::OnDisable();
}

void Dropdown::FadeList(float duration, float from, float to)
{
    // No tween is started when there is nothing to change, so the alpha stays as it is.
    if (to == from)
        return;
    FloatTween tween;
    tween.m_StartValue = from;
    tween.m_TargetValue = to;
    tween.m_Duration = duration;
    tween.m_IgnoreTimeScale = true;
    tween.AddChangeListener(EventAction<float>::FromFunction<&Dropdown::SetListAlphaOf>(this));
    m_AlphaTweenRunner->StartTween(tween);
}

void Dropdown::FadeList(float duration, float to)
{
    FadeList(duration, m_Dropdown->GetComponent<CanvasGroup>()->get_alpha(), to);
}

void Dropdown::SetListAlpha(float alpha)
{
    // A tween can still report after the list has been destroyed; such a call is ignored.
    if (IsAlive(m_Dropdown))
        m_Dropdown->GetComponent<CanvasGroup>()->set_alpha(alpha);
}

void Dropdown::OnSelectItem(Toggle* toggle)
{
    // Clicking the entry that is already chosen switches its toggle off. It is put back on, and in
    // play mode set_value then sends no event but the list still closes.
    if (!toggle->get_isOn())
        toggle->set_isOn(true);
    Transform* own = toggle->get_transform();
    Transform* parent = own->get_parent();
    int32_t chosen = -1;
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (Object::op_Equality(parent->GetChild(i), own))
        {
            // Child 0 is the item template.
            chosen = i - 1;
            break;
        }
    // Reached for the item template itself, where 0 - 1 gives -1, or when the toggle isn't among
    // its parent's children.
    if (chosen < 0)
        return;
    set_value(chosen);
    // A value listener may have destroyed the dropdown, its list and blocker with it: nothing is left to hide
    // or select.
    if (IsAlive(this))
        Hide();
}

// The event data isn't read, so the pointer button makes no difference here.
void Dropdown::OnPointerClick(PointerEventData*)
{
    Show();
}

void Dropdown::OnSubmit(EventDataBase*)
{
    Show();
}

void Dropdown::OnCancel(EventDataBase*)
{
    Hide();
}

// Covers the root canvas with an invisible button that hides the dropdown, so a click outside the
// list closes it and doesn't reach the controls beneath. Needs m_Dropdown and its canvas.
GameObject* Dropdown::CreateBlocker(Canvas* rootCanvas)
{
    GameObject* blocker = GameObject::New(scriptrt::StringNew(kDropdownBlockerName));
    auto* rect = blocker->AddComponent<RectTransform>();
    rect->SetParent(rootCanvas->get_transform(), false);
    rect->set_anchorMin({0.0f, 0.0f});
    rect->set_anchorMax({1.0f, 1.0f});
    rect->set_sizeDelta({0.0f, 0.0f});

    // Just below the list, over everything else.
    auto* canvas = blocker->AddComponent<Canvas>();
    auto* listCanvas = m_Dropdown->GetComponent<Canvas>();
    canvas->set_overrideSorting(true);
    // Sorting orders compare only within one layer, so the list's layer is copied before its order
    // is lowered by one.
    canvas->set_sortingLayerID(listCanvas->get_sortingLayerID());
    canvas->set_sortingOrder(listCanvas->get_sortingOrder() - 1);
    blocker->AddComponent<GraphicRaycaster>();
    // Fully transparent, but still a graphic for the raycaster to hit; without it the button would
    // get no clicks.
    blocker->AddComponent<Image>()->set_color({0.0f, 0.0f, 0.0f, 0.0f});
    blocker->AddComponent<Button>()->get_onClick()->AddListener(EventAction<>::FromFunction<&DropdownHide>(this));
    return blocker;
}

void Dropdown::DestroyBlocker(GameObject* blocker)
{
    Object::Destroy(blocker);
}

// This method and the other create and destroy steps are registered as virtual, so a derived class
// can supply its own objects. An override that makes a list should also replace the step that
// destroys it.
GameObject* Dropdown::CreateDropdownList(GameObject* templateObject)
{
    return Object::Instantiate<GameObject>(templateObject);
}

void Dropdown::DestroyDropdownList(GameObject* list)
{
    Object::Destroy(list);
}

DropdownItem* Dropdown::CreateItem(DropdownItem* itemTemplate)
{
    return Object::Instantiate<DropdownItem>(itemTemplate);
}

// Pairs the dropdown with one toggle, because the toggle's event passes only a bool and doesn't
// tell which entry changed.
DropdownItemChoice* DropdownItemChoice::New(Dropdown* dropdown, Toggle* toggle)
{
    auto* choice = static_cast<DropdownItemChoice*>(scriptrt::ObjectNew(StaticClass()));
    if (choice == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a dropdown entry's listener.");
    choice->m_Dropdown = dropdown;
    choice->m_Toggle = toggle;
    return choice;
}

// The new state is ignored: switching off counts as a choice as well, and OnSelectItem turns the
// toggle on again.
void DropdownItemChoice::OnToggleChanged(DropdownItemChoice* choice, bool)
{
    choice->m_Dropdown->OnSelectItem(choice->m_Toggle);
}

// Carries the chosen option's index, as stored by set_value.
SCRIPTRT_CLASS(DropdownValueEvent, kUIAssembly, kUINamespace, "DropdownValueEvent", CallbackEvent<int32_t>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(DropdownItemChoice, kUIAssembly, "", "DropdownItemChoice", scriptrt::ManagedObject)
{
    using Self = DropdownItemChoice;
    c.Sealed();
    c.AddField("m_Dropdown", &Self::m_Dropdown, scriptrt::kFieldPrivate);
    c.AddField("m_Toggle", &Self::m_Toggle, scriptrt::kFieldPrivate);
}

namespace
{
// The inspector leaves a gap above these fields.
scriptrt::Field& DropdownSpaced(scriptrt::Field& field)
{
    field.attributes.push_back({InspectorSpaceAttribute::StaticClass(),
                                []() -> scriptrt::ManagedObject* { return InspectorSpaceAttribute::New(8.0f); }});
    return field;
}
} // namespace

SCRIPTRT_CLASS(Dropdown, kUIAssembly, kUINamespace, "Dropdown", Selectable)
{
    using Self = Dropdown;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // For what exists only while running: the open list, its blocker and entries, the tween runner
    // and the template check are not saved with the component.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Interface(IPointerClickReceiver::StaticClass());
    c.Interface(ISubmitReceiver::StaticClass());
    c.Interface(ICancelReceiver::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Dropdown"), 35); });
    MarkSerialized(c.AddField("m_Template", &Self::m_Template, kFieldPrivate));
    MarkSerialized(c.AddField("m_CaptionText", &Self::m_CaptionText, kFieldPrivate));
    MarkSerialized(c.AddField("m_CaptionImage", &Self::m_CaptionImage, kFieldPrivate));
    DropdownSpaced(MarkSerialized(c.AddField("m_ItemText", &Self::m_ItemText, kFieldPrivate)));
    MarkSerialized(c.AddField("m_ItemImage", &Self::m_ItemImage, kFieldPrivate));
    DropdownSpaced(MarkSerialized(c.AddField("m_Value", &Self::m_Value, kFieldPrivate)));
    DropdownSpaced(MarkSerialized(c.AddField("m_Options", &Self::m_Options, kFieldPrivate)));
    DropdownSpaced(MarkSerialized(c.AddField("m_OnValueChanged", &Self::m_OnValueChanged, kFieldPrivate)));
    c.AddField("m_Dropdown", &Self::m_Dropdown, kState);
    c.AddField("m_Blocker", &Self::m_Blocker, kState);
    c.AddField("m_Items", &Self::m_Items, kState);
    c.AddField("m_AlphaTweenRunner", &Self::m_AlphaTweenRunner, kState);
    // The registered name has no m_ prefix, unlike its neighbours, so a lookup by name must use
    // this spelling.
    c.AddField("validTemplate", &Self::m_ValidTemplate, kState);
    c.AddStaticField("s_NoOptionData", &Self::s_NoOptionData, kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_template>("get_template");
    c.AddMethod<&Self::set_template>("set_template");
    c.AddMethod<&Self::get_captionText>("get_captionText");
    c.AddMethod<&Self::set_captionText>("set_captionText");
    c.AddMethod<&Self::get_captionImage>("get_captionImage");
    c.AddMethod<&Self::set_captionImage>("set_captionImage");
    c.AddMethod<&Self::get_itemText>("get_itemText");
    c.AddMethod<&Self::set_itemText>("set_itemText");
    c.AddMethod<&Self::get_itemImage>("get_itemImage");
    c.AddMethod<&Self::set_itemImage>("set_itemImage");
    c.AddMethod<&Self::get_options>("get_options");
    c.AddMethod<&Self::set_options>("set_options");
    c.AddMethod<&Self::get_onValueChanged>("get_onValueChanged");
    c.AddMethod<&Self::set_onValueChanged>("set_onValueChanged");
    c.AddMethod<&Self::get_value>("get_value");
    c.AddMethod<&Self::set_value>("set_value");
    // The casts choose among the three overloads, which share one script name and differ only in
    // their parameter type.
    c.AddMethod<static_cast<void (Self::*)(scriptrt::List<DropdownOption*>*)>(&Self::AddOptions)>("AddOptions");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::List<scriptrt::String*>*)>(&Self::AddOptions)>("AddOptions");
    c.AddMethod<static_cast<void (Self::*)(scriptrt::List<Sprite*>*)>(&Self::AddOptions)>("AddOptions");
    c.AddMethod<&Self::ClearOptions>("ClearOptions");
    c.AddMethod<&Self::RefreshShownValue>("RefreshShownValue");
    c.AddMethod<&Self::Show>("Show");
    c.AddMethod<&Self::Hide>("Hide");
    c.AddMethod<&Self::OnPointerClick>("OnPointerClick", kVirtual);
    c.AddMethod<&Self::OnSubmit>("OnSubmit", kVirtual);
    c.AddMethod<&Self::OnCancel>("OnCancel", kVirtual);
    c.AddMethod<&Self::CreateBlocker>("CreateBlocker", kVirtual);
    c.AddMethod<&Self::DestroyBlocker>("DestroyBlocker", kVirtual);
    c.AddMethod<&Self::CreateDropdownList>("CreateDropdownList", kVirtual);
    c.AddMethod<&Self::DestroyDropdownList>("DestroyDropdownList", kVirtual);
    c.AddMethod<&Self::CreateItem>("CreateItem", kVirtual);
    c.AddMethod<&Self::DestroyItem>("DestroyItem", kVirtual);
    c.AddMethod<&Self::OnSelectItem>("OnSelectItem");
}
} // namespace VantoEngine::UI
