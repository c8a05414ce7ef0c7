#include "Packages/WidgetKit/KitLabel.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace WidgetKit
{
namespace
{
bool SameText(const scriptrt::String* a, const scriptrt::String* b)
{
    const int32_t lengthA = a != nullptr ? a->Length() : 0;
    const int32_t lengthB = b != nullptr ? b->Length() : 0;
    if (lengthA != lengthB)
        return false;
    for (int32_t i = 0; i < lengthA; ++i)
        if (a->Chars()[i] != b->Chars()[i])
            return false;
    return true;
}
} // namespace

VantoEngine::UI::Text* KitLabel::GetText()
{
    if (!VantoEngine::IsAlive(m_Text))
        m_Text = GetComponent<VantoEngine::UI::Text>();
    return m_Text;
}

scriptrt::String* KitLabel::get_text()
{
    VantoEngine::UI::Text* text = GetText();
    return VantoEngine::IsAlive(text) ? text->get_text() : nullptr;
}

void KitLabel::set_text(scriptrt::String* value)
{
    VantoEngine::UI::Text* text = GetText();
    if (VantoEngine::IsAlive(text) && !SameText(text->get_text(), value))
        text->set_text(value);
}

VantoEngine::Color KitLabel::get_color()
{
    VantoEngine::UI::Text* text = GetText();
    return VantoEngine::IsAlive(text) ? text->get_color() : VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void KitLabel::set_color(VantoEngine::Color value)
{
    if (VantoEngine::UI::Text* text = GetText(); VantoEngine::IsAlive(text))
        text->set_color(value);
}

VantoEngine::Vector2 KitLabel::get_printedSize()
{
    VantoEngine::UI::Text* text = GetText();
    if (!VantoEngine::IsAlive(text))
        return {0.0f, 0.0f};
    return {text->get_preferredWidth(), text->get_preferredHeight()};
}

SCRIPTRT_CLASS(KitLabel, kKitAssembly, kKitNamespace, "KitLabel", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&KitLabel::get_text>("get_text");
    c.AddMethod<&KitLabel::set_text>("set_text");
}
} // namespace WidgetKit
