#pragma once

// VantoEngine.UI.Dropdown: a control that shows its current option in a caption (text and image) and,
// clicked or submitted, opens a list cloned from its template: one toggle entry per option, the current
// one on, stacked in the template's content and flipped to stay on the root canvas. The list and the
// invisible blocker just below it are nested canvases with override sorting, drawn over everything; a
// click on the blocker closes the list. Choosing an entry sets the value, fires the value event and
// closes the list with a short alpha fade; the list is destroyed once the fade has run in real time.
// Main thread only.

#include <cstdint>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "UILibrary/Controls/DropdownItem.h"
#include "UILibrary/Controls/DropdownOption.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Tweens/FloatTween.h"
#include "UILibrary/Tweens/TweenRunner.h"

namespace VantoEngine::UI
{
class Image;
class Text;
class Toggle;

// What a template that cannot make a list logs, one text per fault, and the names the dropdown gives
// the objects it makes.
inline constexpr const char* kDropdownNoTemplate = "The dropdown has no template to open its list from.";
inline constexpr const char* kDropdownNoItemToggle =
    "The dropdown template needs a toggle on an object below it, to serve as the list's item.";
inline constexpr const char* kDropdownItemParentNotRect =
    "The dropdown template's item toggle must sit under a rectangle transform.";
inline constexpr const char* kDropdownItemTextOutside =
    "The dropdown's item text must be the item toggle's object or lie below it.";
inline constexpr const char* kDropdownItemImageOutside =
    "The dropdown's item image must be the item toggle's object or lie below it.";
inline constexpr const char* kDropdownListName = "Dropdown List";
inline constexpr const char* kDropdownBlockerName = "Blocker";
inline constexpr const char* kDropdownItemNamePrefix = "Item ";
inline constexpr const char* kDropdownItemNameSeparator = ": ";

class DropdownValueEvent final : public CallbackEvent<int32_t>
{
    SCRIPTRT_MANAGED_CLASS(DropdownValueEvent)
public:
    static DropdownValueEvent* New() { return NewCallbackEvent<DropdownValueEvent>(); }
};

class Dropdown : public Selectable
{
    SCRIPTRT_MANAGED_CLASS(Dropdown)
public:
    static constexpr float kFadeSeconds = 0.15f;
    static constexpr int32_t kListSortingOrder = 30000;

    void Construct();

    RectTransform* get_template() { return m_Template; }
    void set_template(RectTransform* value);
    Text* get_captionText() { return m_CaptionText; }
    void set_captionText(Text* value);
    Image* get_captionImage() { return m_CaptionImage; }
    void set_captionImage(Image* value);
    Text* get_itemText() { return m_ItemText; }
    void set_itemText(Text* value);
    Image* get_itemImage() { return m_ItemImage; }
    void set_itemImage(Image* value);
    scriptrt::List<DropdownOption*>* get_options() { return m_Options->get_options(); }
    void set_options(scriptrt::List<DropdownOption*>* value);
    DropdownValueEvent* get_onValueChanged() { return m_OnValueChanged; }
    void set_onValueChanged(DropdownValueEvent* value) { m_OnValueChanged = value; }
    int32_t get_value() { return m_Value; }
    void set_value(int32_t value);

    void AddOptions(scriptrt::List<DropdownOption*>* options);
    void AddOptions(scriptrt::List<scriptrt::String*>* options);
    void AddOptions(scriptrt::List<Sprite*>* options);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();

    virtual void OnPointerClick(PointerEventData* eventData);
    virtual void OnSubmit(EventDataBase* eventData);
    virtual void OnCancel(EventDataBase* eventData);

    // The selectable's own Awake does not run for a dropdown.
    void Awake() override;
    // The blocker lies on the root canvas, outside this object: a dropdown switched off or destroyed with
    // its list open takes the list and the blocker along, so nothing is left catching taps and it opens
    // again once it is back on.
    void OnDisable() override;

    // What the list is made of; a subclass may make or keep them its own way.
    virtual GameObject* CreateBlocker(Canvas* rootCanvas);
    virtual void DestroyBlocker(GameObject* blocker);
    virtual GameObject* CreateDropdownList(GameObject* templateObject);
    virtual void DestroyDropdownList(GameObject* list);
    virtual DropdownItem* CreateItem(DropdownItem* itemTemplate);
    virtual void DestroyItem(DropdownItem*) {}

    // The entry's toggle was switched: its place among its siblings is the option chosen.
    void OnSelectItem(Toggle* toggle);

    RectTransform* m_Template = nullptr;
    Text* m_CaptionText = nullptr;
    Image* m_CaptionImage = nullptr;
    Text* m_ItemText = nullptr;
    Image* m_ItemImage = nullptr;
    int32_t m_Value = 0;
    DropdownOptionList* m_Options = nullptr;
    DropdownValueEvent* m_OnValueChanged = nullptr;
    GameObject* m_Dropdown = nullptr; // the open list
    GameObject* m_Blocker = nullptr;
    scriptrt::List<DropdownItem*>* m_Items = nullptr;
    TweenRunner<FloatTween>* m_AlphaTweenRunner = nullptr;
    bool m_ValidTemplate = false;

    static DropdownOption* s_NoOptionData; // shown when there are no options; a collector root

private:
    void SetupTemplate();
    [[noreturn]] void AbandonShow();
    DropdownItem* AddItem(DropdownOption* data, DropdownItem* itemTemplate);
    void FadeList(float duration, float from, float to);
    void FadeList(float duration, float to);
    void SetListAlpha(float alpha);
    static void SetListAlphaOf(Dropdown* dropdown, float alpha) { dropdown->SetListAlpha(alpha); }
    static scriptrt::Enumerator DestroyListLater(Dropdown* dropdown, float delay);
    void DestroyList();
};

// The listener an entry's toggle gets: it tells its dropdown which toggle was switched.
class DropdownItemChoice final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DropdownItemChoice)
public:
    static DropdownItemChoice* New(Dropdown* dropdown, Toggle* toggle);
    static void OnToggleChanged(DropdownItemChoice* choice, bool isOn);

    Dropdown* m_Dropdown = nullptr;
    Toggle* m_Toggle = nullptr;
};
} // namespace VantoEngine::UI
