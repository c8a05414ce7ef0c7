/*
 * Writes nation names into one text, a line each, in two styles. The text itself is the only
 * store: each addition reads back what stands there and sets the longer string. The pair label
 * clears it first and then adds both lists, so showing again replaces the names instead of piling
 * them up.
 */
#include "Game/UI/Nation/NationListLabel.h"

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void NationListLabel::Clear()
{
    if (VantoEngine::IsAlive(text))
        text->set_text(scriptrt::StringNew(""));
}

void NationListLabel::AddNation(const Nation* nation, int32_t style)
{
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    if (definition == nullptr || !VantoEngine::IsAlive(text))
        return;
    std::u16string lines(ScreenText::Chars(text->get_text()));
    // The separator goes before a name, and only when something already stands above it: three
    // names get two separators, with no blank line at either end. It also stays outside the
    // style's opening, which wraps the name alone.
    if (!lines.empty())
        lines += ScreenText::Utf16(kLineSeparator);
    if (style == 1)
        lines += ScreenText::Utf16(kSecondStyleOpening);
    lines += ScreenText::Chars(definition->displayName);
    if (style == 1)
        lines += ScreenText::Utf16(kSecondStyleClosing);
    text->set_text(scriptrt::StringNewUTF16(lines.data(), lines.size()));
}

void NationListPairLabel::Start()
{
    label = GetComponent<NationListLabel>();
}

void NationListPairLabel::Show(std::span<Nation* const> first, std::span<Nation* const> second)
{
    // Until Start has found the label, a call is dropped and not kept for later.
    if (!VantoEngine::IsAlive(label))
        return;
    label->Clear();
    for (Nation* nation : first)
        label->AddNation(nation, 0);
    for (Nation* nation : second)
        label->AddNation(nation, 1);
}

SCRIPTRT_CLASS(NationListLabel, "Game.dll", "Game", "NationListLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("text", &NationListLabel::text);
}

SCRIPTRT_CLASS(NationListPairLabel, "Game.dll", "Game", "NationListPairLabel", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&NationListPairLabel::Start>("Start");
}
} // namespace Game
