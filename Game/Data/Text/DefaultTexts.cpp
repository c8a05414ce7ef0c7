/*
 * Fills a component's text list with the built-in defaults at construction and looks texts up by
 * position.
 */
#include "Game/Data/Text/DefaultTexts.h"

namespace Game
{
void DefaultTexts::Construct()
{
    texts = scriptrt::List<scriptrt::String*>::New();
    for (const char* text : kDefaults)
        texts->Add(scriptrt::StringNew(text));
}

scriptrt::String* DefaultTexts::Get(int32_t index) const
{
    // Checked against the list's own count, since replaced scene data may hold fewer texts than
    // kCount.
    return texts != nullptr && index >= 0 && index < texts->Count() ? (*texts)[index] : nullptr;
}

SCRIPTRT_CLASS(DefaultTexts, "Game.dll", "Game", "DefaultTexts", VantoEngine::NovaBehaviour)
{
    c.AddField("texts", &DefaultTexts::texts);
    c.AddMethod<&DefaultTexts::Construct>(".ctor");
}
} // namespace Game
