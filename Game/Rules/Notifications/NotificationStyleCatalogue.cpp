/*
 * Creates the style and channel records, looks them up by number and registers their fields with
 * the script runtime. Both lookups walk their list from the front, so of two records with one
 * number the first wins, and null entries are passed over. They differ on a miss: GetStyle falls
 * back to a shared empty style, while FindChannel gives null, which its callers must expect.
 */
#include "Game/Rules/Notifications/NotificationStyleCatalogue.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
NotificationStyle* NotificationStyle::New(int32_t number)
{
    auto* made = static_cast<NotificationStyle*>(scriptrt::ObjectNew(StaticClass()));
    made->number = number;
    return made;
}

NotificationChannel* NotificationChannel::New(int32_t channel, VantoEngine::Sprite* icon, scriptrt::String* tooltipKey,
                                              VantoEngine::Vector3 position)
{
    auto* made = static_cast<NotificationChannel*>(scriptrt::ObjectNew(StaticClass()));
    made->channel = channel;
    made->icon = icon;
    made->tooltipKey = tooltipKey;
    made->position = position;
    return made;
}

NotificationStyleCatalogue* NotificationStyleCatalogue::New()
{
    auto* made = static_cast<NotificationStyleCatalogue*>(scriptrt::ObjectNew(StaticClass()));
    // Both lists start empty rather than null; the members default to null, which is why the
    // lookups test for it.
    made->styles = scriptrt::List<NotificationStyle*>::New();
    made->channels = scriptrt::List<NotificationChannel*>::New();
    return made;
}

NotificationStyle* NotificationStyleCatalogue::GetStyle(int32_t number)
{
    if (styles != nullptr)
        for (int32_t i = 0; i < styles->Count(); ++i)
            if ((*styles)[i] != nullptr && (*styles)[i]->number == number)
                return (*styles)[i];
    // One object serves all unknown numbers: with neither 40 nor 41 listed, both get this same
    // style, whose own number is 0. Callers must not write to it, as the change would show for
    // every other unknown number.
    if (emptyStyle == nullptr)
        emptyStyle = NotificationStyle::New(0);
    return emptyStyle;
}

NotificationChannel* NotificationStyleCatalogue::FindChannel(int32_t channel) const
{
    if (channels != nullptr)
        for (int32_t i = 0; i < channels->Count(); ++i)
            if ((*channels)[i] != nullptr && (*channels)[i]->channel == channel)
                return (*channels)[i];
    return nullptr;
}

SCRIPTRT_CLASS(NotificationStyle, "Game.dll", "Game", "NotificationStyle", scriptrt::ManagedObject)
{
    c.Serializable();
    using Self = NotificationStyle;
    c.AddField("number", &Self::number);
    c.AddField("icon", &Self::icon);
    c.AddField("tooltipKey", &Self::tooltipKey);
    c.AddField("highlight", &Self::highlight);
    c.AddField("prefab", &Self::prefab);
    c.AddField("blink", &Self::blink);
}

SCRIPTRT_CLASS(NotificationChannel, "Game.dll", "Game", "NotificationChannel", scriptrt::ManagedObject)
{
    c.Serializable();
    using Self = NotificationChannel;
    c.AddField("channel", &Self::channel);
    c.AddField("icon", &Self::icon);
    c.AddField("tooltipKey", &Self::tooltipKey);
    c.AddField("position", &Self::position);
}

SCRIPTRT_CLASS(NotificationStyleCatalogue, "Game.dll", "Game", "NotificationStyleCatalogue", scriptrt::ManagedObject)
{
    c.Serializable();
    using Self = NotificationStyleCatalogue;
    c.AddField("styles", &Self::styles);
    c.AddField("channels", &Self::channels);
    c.AddField("defaultPrefab", &Self::defaultPrefab);
    // Not serialized: it is a fallback that GetStyle makes again when needed, not designer data.
    c.AddField("emptyStyle", &Self::emptyStyle, scriptrt::kFieldPublicNotSerialized);
}
} // namespace Game
