/*
 * Resolves display texts one by one or as a list. TextEntryList::ResolveAll walks its entries and
 * each Resolve stores its result in resolvedText, so readers see the text of the last resolve and
 * a language change needs another one. Key entries depend on the current TextTable at that moment.
 */
#include "Game/Data/Text/TextEntry.h"

#include "Game/Data/Text/TextTable.h"

namespace Game
{
TextEntryList* TextEntryList::s_Instance = nullptr;

TextEntry* TextEntry::New(int32_t mode, scriptrt::String* source)
{
    auto* entry = static_cast<TextEntry*>(scriptrt::ObjectNew(StaticClass()));
    // Construct would replace the list, so it runs only when the new object has none.
    if (entry->lines == nullptr)
        entry->Construct();
    entry->mode = mode;
    entry->source = source;
    return entry;
}

void TextEntry::Construct()
{
    lines = scriptrt::List<scriptrt::String*>::New();
}

void TextEntry::Resolve()
{
    if (mode == kLiteralMode)
        resolvedText = source;
    else if (mode == kKeyMode)
        resolvedText = TextTable::LookUp(source);
}

void TextEntryList::Construct()
{
    entries = scriptrt::List<TextEntry*>::New();
}

void TextEntryList::OnDestroy()
{
    // A later list may have taken the instance over; destroying this one must then leave that one
    // reachable.
    if (s_Instance == this)
        s_Instance = nullptr;
}

TextEntryList* TextEntryList::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void TextEntryList::ResolveAll()
{
    // The null test is part of the loop condition, so a missing list resolves nothing; empty slots
    // in the list are skipped.
    for (int32_t i = 0; entries != nullptr && i < entries->Count(); ++i)
        if (TextEntry* entry = (*entries)[i])
            entry->Resolve();
}

SCRIPTRT_CLASS(TextEntry, "Game.dll", "Game", "TextEntry", scriptrt::ManagedObject)
{
    c.AddMethod<&TextEntry::Construct>(".ctor");
    c.AddField("mode", &TextEntry::mode);
    c.AddField("source", &TextEntry::source);
    c.AddField("lines", &TextEntry::lines);
    c.AddField("resolvedText", &TextEntry::resolvedText);
}

SCRIPTRT_CLASS(TextEntryList, "Game.dll", "Game", "TextEntryList", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&TextEntryList::Construct>(".ctor");
    c.AddField("entries", &TextEntryList::entries);
    c.AddMethod<&TextEntryList::Start>("Start");
    c.AddMethod<&TextEntryList::OnDestroy>("OnDestroy");
    c.AddStaticField("s_Instance", &TextEntryList::s_Instance);
}
} // namespace Game
