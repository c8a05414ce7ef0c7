#pragma once

// A kit label: the UI text of its object, with a text that is written only when it changes and the
// printed size the text takes (the text's preferred width and height in its own units).

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitLabel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitLabel)
public:
    scriptrt::String* get_text();
    // An equal text leaves the UI text (and its rebuild) untouched.
    void set_text(scriptrt::String* value);
    VantoEngine::Color get_color();
    void set_color(VantoEngine::Color value);
    VantoEngine::Vector2 get_printedSize();
    // The UI text of the label's object (fetched again when it went).
    VantoEngine::UI::Text* GetText();

private:
    VantoEngine::UI::Text* m_Text = nullptr;
};
} // namespace WidgetKit
