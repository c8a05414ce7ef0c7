/*
 * Looks up a key's display text and writes it into a text component, which is searched for only
 * while the field holds no live one. A reload simply runs Start again on each live component
 * found, so Start has to stay repeatable: it reads the key anew each time and keeps the component
 * already found.
 */
#include "Game/UI/Foundation/LocalizedText.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void LocalizedText::Start()
{
    if (!VantoEngine::IsAlive(text))
        text = GetComponent<VantoEngine::UI::Text>();
    if (!VantoEngine::IsAlive(text))
        text = GetComponentInChildren<VantoEngine::UI::Text>();
    if (!VantoEngine::IsAlive(text))
        return;
    scriptrt::String* shown = TextTable::LookUp(key);
    if (upperCase && shown != nullptr)
    {
        std::u16string upper(ScreenText::Chars(shown));
        // Each UTF-16 unit is converted alone, in a copy of the text, so the length cannot change:
        // "ß" does not become "SS".
        for (char16_t& unit : upper)
            unit = scriptrt::CharToUpperInvariant(unit);
        shown = scriptrt::StringNewUTF16(upper.data(), upper.size());
    }
    text->set_text(shown);
}

void LocalizedText::ReloadAll()
{
    scriptrt::TypedArray<LocalizedText*>* texts = VantoEngine::Object::FindObjectsOfType<LocalizedText>();
    for (size_t i = 0; texts != nullptr && i < texts->Length(); ++i)
        if (LocalizedText* each = (*texts)[i]; VantoEngine::IsAlive(each))
            each->Start();
}

SCRIPTRT_CLASS(LocalizedText, "Game.dll", "Game", "LocalizedText", VantoEngine::NovaBehaviour)
{
    c.AddField("text", &LocalizedText::text);
    c.AddField("key", &LocalizedText::key);
    c.AddField("upperCase", &LocalizedText::upperCase);
    c.AddMethod<&LocalizedText::Start>("Start");
}
} // namespace Game
