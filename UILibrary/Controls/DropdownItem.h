#pragma once

// VantoEngine.UI.DropdownItem: one entry of a dropdown's open list, on the entry's toggle. It holds the
// entry's text, image, rectangle and toggle; the pointer entering it selects it, and a cancel closes the
// dropdown it belongs to. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VantoEngine::UI
{
class EventDataBase;
class Image;
class PointerEventData;
class Text;
class Toggle;

class DropdownItem final : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DropdownItem)
public:
    Text* get_text() { return m_Text; }
    void set_text(Text* value) { m_Text = value; }
    Image* get_image() { return m_Image; }
    void set_image(Image* value) { m_Image = value; }
    RectTransform* get_rectTransform() { return m_RectTransform; }
    void set_rectTransform(RectTransform* value) { m_RectTransform = value; }
    Toggle* get_toggle() { return m_Toggle; }
    void set_toggle(Toggle* value) { m_Toggle = value; }

    void OnPointerEnter(PointerEventData* eventData);
    void OnCancel(EventDataBase* eventData);

    Text* m_Text = nullptr;
    Image* m_Image = nullptr;
    RectTransform* m_RectTransform = nullptr;
    Toggle* m_Toggle = nullptr;
};
} // namespace VantoEngine::UI
