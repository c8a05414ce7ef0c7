/*
 * Remembers which texts use which font and passes the engine's texture-rebuilt notice on to them.
 * TrackText and UntrackText maintain a dictionary of sets, and the handler is subscribed with the
 * first entry and removed with the last. Both find the set through the text's current font, so a
 * text must be untracked before its font is changed; otherwise it stays listed under the old one.
 */
#include "UILibrary/Graphics/FontUpdateTracker.h"

#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
scriptrt::Dictionary<Font*, FontUpdateTracker::TextSet*>* FontUpdateTracker::s_Tracked = nullptr;
Font::TextureRebuiltHandler* FontUpdateTracker::s_Handler = nullptr;

FontUpdateTracker::TextSet* FontUpdateTracker::TextsOf(Font* font)
{
    if (s_Tracked == nullptr || font == nullptr)
        return nullptr;
    void* slot = s_Tracked->FindValue(font);
    return slot == nullptr ? nullptr : *static_cast<TextSet**>(slot);
}

void FontUpdateTracker::TrackText(Text* text)
{
    Font* font = text->get_font();
    if (!IsAlive(font))
        return;
    TextSet* texts = TextsOf(font);
    if (texts == nullptr)
    {
        if (s_Tracked == nullptr)
            s_Tracked = scriptrt::Dictionary<Font*, TextSet*>::New();
        // No entries means no subscription, whether the dictionary is new or has been emptied by
        // UntrackText.
        if (s_Tracked->Count() == 0)
        {
            // The delegate is kept in s_Handler so that UntrackText can pass the very same one
            // when it unsubscribes.
            s_Handler = static_cast<Font::TextureRebuiltHandler*>(
                scriptrt::DelegateFromFunction<&RebuildForFont>(Font::TextureRebuiltHandler::StaticClass()));
            Font::add_textureRebuilt(s_Handler);
        }
        texts = TextSet::New();
        s_Tracked->AddEntry(font, texts, false);
    }
    texts->AddUnique(text);
}

void FontUpdateTracker::UntrackText(Text* text)
{
    // By reference: a font destroyed since the text was tracked still gives up its entry.
    Font* font = text->get_font();
    if (font == nullptr)
        return;
    TextSet* texts = TextsOf(font);
    if (texts == nullptr)
        return;
    texts->Remove(text);
    if (texts->get_Count() != 0)
        return;
    // With two texts on a font, the first to leave returns above with a count of 1; the second
    // gets here and takes the entry with it.
    s_Tracked->RemoveEntry(font);
    if (s_Tracked->Count() == 0 && s_Handler != nullptr)
    {
        Font::remove_textureRebuilt(s_Handler);
        s_Handler = nullptr;
    }
}

void FontUpdateTracker::RebuildForFont(Font* font)
{
    TextSet* texts = TextsOf(font);
    // The one handler hears of every font, including those no tracked text uses.
    if (texts == nullptr)
        return;
    // A text may leave the set from inside its own call (a dirty listener disabling or destroying it):
    // the member moved into its place is still visited.
    texts->VisitEach([](TextSet::Ref text) { text->FontTextureChanged(); });
}

SCRIPTRT_CLASS(FontUpdateTracker, kUIAssembly, kUINamespace, "FontUpdateTracker", scriptrt::ManagedObject)
{
    using Self = FontUpdateTracker;
    c.Sealed();
    c.AddStaticField("s_Tracked", &Self::s_Tracked, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Handler", &Self::s_Handler, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::TrackText>("TrackText");
    c.AddMethod<&Self::UntrackText>("UntrackText");
    c.AddMethod<&Self::RebuildForFont>("RebuildForFont");
}
} // namespace VantoEngine::UI
