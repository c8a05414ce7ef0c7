/*
 * Gives script code a label on top of the UI library's Text on the same object and finds the link
 * under a screen point. Text, colour and size are forwarded to that Text, which is looked up when
 * needed and cached. For links, GetUrlAtPosition gets a character index from GetCharacterIndexAt,
 * which searches the text's generated lines and characters, and matches it against the ranges in
 * links. Those ranges count characters of the generated layout, so they must be kept in step with
 * the text.
 */
#include "Packages/WidgetKit/KitLabel.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace WidgetKit
{
namespace
{
// Compares character by character, with null equal to an empty string.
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
    // Looked up again once the cached Text is no longer alive; the result may still be null.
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
    // An equal text is not assigned again, so a caller can set the label every frame without
    // touching the Text. Setting null over an empty text counts as no change either.
    if (VantoEngine::IsAlive(text) && !SameText(text->get_text(), value))
        text->set_text(value);
}

VantoEngine::Color KitLabel::get_color()
{
    VantoEngine::UI::Text* text = GetText();
    // White stands in when there is no live Text.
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

KitLink* KitLink::New(int32_t start, int32_t length, scriptrt::String* url)
{
    auto* link = static_cast<KitLink*>(scriptrt::ObjectNew(StaticClass()));
    link->start = start;
    link->length = length;
    link->url = url;
    return link;
}

// Returns the index of the character under the point, or -1 when there is no Text, no layout or no
// character there. The point goes from screen to the rectangle's local units, then to the
// generator's pixels, and is matched first to a line and then to a character in it.
int32_t KitLabel::GetCharacterIndexAt(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* camera)
{
    VantoEngine::UI::Text* text = GetText();
    if (!VantoEngine::IsAlive(text))
        return -1;
    VantoEngine::Vector2 local{};
    if (!VantoEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(text->get_rectTransform(), screenPoint,
                                                                               camera, &local))
        return -1;
    // The generator lays the text out in its own pixels around the rectangle's pivot, as the text draws
    // it (asked again with the same text and settings, it keeps its layout).
    VantoEngine::TextGenerator* generator = text->get_cachedTextGenerator();
    const VantoEngine::Rect rect = text->get_rectTransform()->get_rect();
    generator->PopulateWithErrors(text->get_text(), text->GetGenerationSettings({rect.get_width(), rect.get_height()}),
                                  get_gameObject());
    scriptrt::List<VantoEngine::UILineInfo>* lines = generator->get_lines();
    scriptrt::List<VantoEngine::UICharInfo>* characters = generator->get_characters();
    if (lines == nullptr || characters == nullptr)
        return -1;
    // Lines and characters are measured in generator pixels: at 2 pixels per unit, a local x of 30
    // is compared as 60.
    const float scale = text->get_pixelsPerUnit();
    const float x = local.x * scale;
    const float y = local.y * scale;
    const int32_t characterCount = characters->Count();
    for (int32_t l = 0; l < lines->Count(); ++l)
    {
        const VantoEngine::UILineInfo line = (*lines)[l];
        // y grows upwards, so a line reaches from topY down by its height. The top counts and the
        // bottom does not: topY 10 and height 20 take y from 10 to just above -10, and a line
        // starting at -10 takes the next.
        if (y > line.topY || y <= line.topY - static_cast<float>(line.height))
            continue;
        // A line stores only its first character, so it ends where the next one starts, and the
        // last line ends with the text.
        const int32_t end = l + 1 < lines->Count() ? (*lines)[l + 1].startCharIdx : characterCount;
        for (int32_t c = line.startCharIdx; c < end && c < characterCount; ++c)
        {
            const VantoEngine::UICharInfo character = (*characters)[c];
            // The right edge belongs to the next character, so two neighbours never both match.
            if (x >= character.cursorPos.x && x < character.cursorPos.x + character.charWidth)
                return c;
        }
        // The right line was found but the point is beside its characters, so the remaining lines
        // are not searched.
        return -1;
    }
    return -1;
}

scriptrt::String* KitLabel::GetUrlAtPosition(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* camera)
{
    // Tested first, so a label without links never pays for the layout.
    if (links == nullptr || links->Count() == 0)
        return nullptr;
    const int32_t index = GetCharacterIndexAt(screenPoint, camera);
    if (index < 0)
        return nullptr;
    // The first matching link wins if ranges overlap. A link with start 5 and length 3 covers
    // characters 5, 6 and 7: for 7 the distance is 2, below 3. Comparing the distance avoids the
    // sum start + length, which could overflow, and a length of 0 matches nothing.
    for (int32_t i = 0; i < links->Count(); ++i)
        if (const KitLink* link = (*links)[i];
            link != nullptr && index >= link->start && index - link->start < link->length)
            return link->url;
    return nullptr;
}

SCRIPTRT_CLASS(KitLink, kKitAssembly, kKitNamespace, "KitLink", scriptrt::ManagedObject)
{
    // Lets links be stored as part of the label's own links field.
    c.Serializable();
    c.AddField("start", &KitLink::start);
    c.AddField("length", &KitLink::length);
    c.AddField("url", &KitLink::url);
}

SCRIPTRT_CLASS(KitLabel, kKitAssembly, kKitNamespace, "KitLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("links", &KitLabel::links);
    c.AddMethod<&KitLabel::get_text>("get_text");
    c.AddMethod<&KitLabel::set_text>("set_text");
}
} // namespace WidgetKit
