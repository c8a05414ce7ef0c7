/*
 * Handles pointer-enter and cancel on a list entry by passing them on: to the current event system
 * for selection, and to the dropdown found above the entry for closing. Neither handler keeps
 * state or touches the entry's four references, and both do nothing when their target is not
 * alive. The class description below gives the script runtime the same methods.
 */
#include "UILibrary/Controls/DropdownItem.h"

#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void DropdownItem::OnPointerEnter(PointerEventData*)
{
    EventSystem* system = EventSystem::get_current();
    if (IsAlive(system))
        system->SetSelectedGameObject(get_gameObject());
}

void DropdownItem::OnCancel(EventDataBase*)
{
    // The entry stores no link to its dropdown. The open list is a child of the dropdown's object,
    // so a search up the parents from the entry reaches it.
    Dropdown* dropdown = GetComponentInParent<Dropdown>();
    if (IsAlive(dropdown))
        dropdown->Hide();
}

SCRIPTRT_CLASS(DropdownItem, kUIAssembly, kUINamespace, "DropdownItem", NovaBehaviour)
{
    using Self = DropdownItem;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Interface(IPointerEnterReceiver::StaticClass());
    c.Interface(ICancelReceiver::StaticClass());
    // Private to scripts yet serialised; scripts go through the accessors registered below.
    MarkSerialized(c.AddField("m_Text", &Self::m_Text, kFieldPrivate));
    MarkSerialized(c.AddField("m_Image", &Self::m_Image, kFieldPrivate));
    MarkSerialized(c.AddField("m_RectTransform", &Self::m_RectTransform, kFieldPrivate));
    MarkSerialized(c.AddField("m_Toggle", &Self::m_Toggle, kFieldPrivate));
    c.AddMethod<&Self::get_text>("get_text");
    c.AddMethod<&Self::set_text>("set_text");
    c.AddMethod<&Self::get_image>("get_image");
    c.AddMethod<&Self::set_image>("set_image");
    c.AddMethod<&Self::get_rectTransform>("get_rectTransform");
    c.AddMethod<&Self::set_rectTransform>("set_rectTransform");
    c.AddMethod<&Self::get_toggle>("get_toggle");
    c.AddMethod<&Self::set_toggle>("set_toggle");
    c.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kVirtual);
    c.AddMethod<&Self::OnCancel>("OnCancel", kVirtual);
}
} // namespace VantoEngine::UI
