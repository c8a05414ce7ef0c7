#pragma once

// VantoEngine.UI.DropdownOption: one entry of a dropdown's list, a text and a sprite, either of which
// may be none; and VantoEngine.UI.DropdownOptionList, the serialised list of them a dropdown holds.

#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
class DropdownOption final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DropdownOption)
public:
    static DropdownOption* New(scriptrt::String* text = nullptr, Sprite* image = nullptr);

    void Construct() {}
    void Construct(scriptrt::String* text) { m_Text = text; }
    void Construct(Sprite* image) { m_Image = image; }
    void Construct(scriptrt::String* text, Sprite* image)
    {
        m_Text = text;
        m_Image = image;
    }

    scriptrt::String* get_text() { return m_Text; }
    void set_text(scriptrt::String* value) { m_Text = value; }
    Sprite* get_image() { return m_Image; }
    void set_image(Sprite* value) { m_Image = value; }

    scriptrt::String* m_Text = nullptr;
    Sprite* m_Image = nullptr;
};

class DropdownOptionList final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DropdownOptionList)
public:
    static DropdownOptionList* New();

    void Construct() { m_Options = scriptrt::List<DropdownOption*>::New(); }
    scriptrt::List<DropdownOption*>* get_options() { return m_Options; }
    void set_options(scriptrt::List<DropdownOption*>* value) { m_Options = value; }

    scriptrt::List<DropdownOption*>* m_Options = nullptr;
};
} // namespace VantoEngine::UI
