#pragma once

// VantoEngine.UI.FontUpdateTracker: the texts under each font, redrawn when the engine rebuilds that
// font's glyph texture (their glyph uvs are stale then). Every enabled text with a font is in it. One
// class-wide subscription to the font texture-rebuilt notice serves every font: it exists exactly while
// some font has a text, and a font has an entry exactly while it has texts. Static; main thread only, as
// the engine raises the notice there.

#include "ScriptingAPI/Text/Font.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Core/IndexedSet.h"

namespace VantoEngine::UI
{
class Text;

class FontUpdateTracker final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FontUpdateTracker)
public:
    using TextSet = IndexedSet<Text>;

    // Nothing for a text without a font; a text already under its font stays there once.
    static void TrackText(Text* text);
    // Nothing for a text without a font or not under it; the font's last text takes its entry away, the
    // last entry the subscription. A font destroyed meanwhile is looked up all the same.
    static void UntrackText(Text* text);
    // Every text under the font hears FontTextureChanged, in set order.
    static void RebuildForFont(Font* font);

    // The font's texts, or null when it has none.
    static TextSet* TextsOf(Font* font);
    // Whether the handler is subscribed to the engine's notice.
    static bool IsSubscribed() { return s_Handler != nullptr; }

    // Collector roots.
    static scriptrt::Dictionary<Font*, TextSet*>* s_Tracked;
    static Font::TextureRebuiltHandler* s_Handler; // while subscribed
};
} // namespace VantoEngine::UI
