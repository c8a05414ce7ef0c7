/*
 * Holds the data of the information cards and gives access to the manager now in use. The New
 * functions store text keys, not texts; the window looks them up when it shows a card. Full and
 * simple cards are kept in two lists, each searched by id on its own. The manager that woke last
 * is the current one, and destroying it leaves none, even if an earlier one is still alive.
 */
#include "Game/UI/Hud/InfoEntryManager.h"

#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
InfoEntryManager* s_Current = nullptr;

// Searches in the order of adding and returns the first match, so a later card with the same id in
// that list is never found. A null list gives null, and null entries are passed over.
template <class Card> Card* FirstWithId(scriptrt::List<Card*>* list, int32_t id)
{
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        if (Card* card = (*list)[i]; card != nullptr && card->id == id)
            return card;
    return nullptr;
}

// Fills the part common to both kinds of card. The object is created from Card's own class, which
// is what makes the cast to Card valid.
template <class Card> Card* NewCard(int32_t id, const char* titleKey, VantoEngine::Sprite* picture)
{
    auto* card = static_cast<Card*>(scriptrt::ObjectNew(Card::StaticClass()));
    card->id = id;
    card->titleKey = scriptrt::StringNew(titleKey);
    card->picture = picture;
    card->lines = scriptrt::List<InfoLine*>::New();
    return card;
}
} // namespace

// The icon may be null and is stored as given. The order here is caption, icon, detail, while
// InfoExtra::New takes the icon first.
InfoLine* InfoLine::New(const char* captionKey, VantoEngine::Sprite* icon, const char* detailKey)
{
    auto* line = static_cast<InfoLine*>(scriptrt::ObjectNew(StaticClass()));
    line->captionKey = scriptrt::StringNew(captionKey);
    line->icon = icon;
    line->detailKey = scriptrt::StringNew(detailKey);
    return line;
}

InfoExtra* InfoExtra::New(VantoEngine::Sprite* icon, const char* captionKey)
{
    auto* extra = static_cast<InfoExtra*>(scriptrt::ObjectNew(StaticClass()));
    extra->icon = icon;
    extra->captionKey = scriptrt::StringNew(captionKey);
    return extra;
}

SimpleInfoCard* SimpleInfoCard::New(int32_t id, const char* titleKey, VantoEngine::Sprite* picture)
{
    return NewCard<SimpleInfoCard>(id, titleKey, picture);
}

InfoCard* InfoCard::New(int32_t id, const char* titleKey, VantoEngine::Sprite* picture)
{
    InfoCard* card = NewCard<InfoCard>(id, titleKey, picture);
    // NewCard fills only what both kinds share, so the extras list has to be made here before a
    // caller can add to it.
    card->extras = scriptrt::List<InfoExtra*>::New();
    return card;
}

void InfoEntryManager::Construct()
{
    // Both lists exist from construction on, which lets the HUD builder add cards straight after
    // creating the component.
    cards = scriptrt::List<InfoCard*>::New();
    simpleCards = scriptrt::List<SimpleInfoCard*>::New();
}

void InfoEntryManager::Awake()
{
    s_Current = this;
}

void InfoEntryManager::OnDestroy()
{
    // Only the current manager withdraws itself. If A wakes, then B, destroying A leaves B
    // current; without the check, B's cards could no longer be found.
    if (s_Current == this)
        s_Current = nullptr;
}

InfoEntryManager* InfoEntryManager::GetCurrent()
{
    // The liveness check keeps a destroyed manager from being handed out should the pointer still
    // name it.
    return VantoEngine::IsAlive(s_Current) ? s_Current : nullptr;
}

InfoCard* InfoEntryManager::FindCard(int32_t id) const
{
    return FirstWithId(cards, id);
}

SimpleInfoCard* InfoEntryManager::FindSimpleCard(int32_t id) const
{
    return FirstWithId(simpleCards, id);
}

SCRIPTRT_CLASS(InfoLine, "Game.dll", "Game", "InfoLine", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("captionKey", &InfoLine::captionKey);
    c.AddField("icon", &InfoLine::icon);
    c.AddField("detailKey", &InfoLine::detailKey);
}

SCRIPTRT_CLASS(InfoExtra, "Game.dll", "Game", "InfoExtra", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("icon", &InfoExtra::icon);
    c.AddField("captionKey", &InfoExtra::captionKey);
}

SCRIPTRT_CLASS(SimpleInfoCard, "Game.dll", "Game", "SimpleInfoCard", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &SimpleInfoCard::id);
    c.AddField("titleKey", &SimpleInfoCard::titleKey);
    c.AddField("picture", &SimpleInfoCard::picture);
    c.AddField("lines", &SimpleInfoCard::lines);
}

// Names SimpleInfoCard as its base, so only the extras are added here; the id, title, picture and
// lines are registered there.
SCRIPTRT_CLASS(InfoCard, "Game.dll", "Game", "InfoCard", SimpleInfoCard)
{
    c.Serializable();
    c.AddField("extras", &InfoCard::extras);
}

SCRIPTRT_CLASS(InfoEntryManager, "Game.dll", "Game", "InfoEntryManager", VantoEngine::NovaBehaviour)
{
    using Self = InfoEntryManager;
    c.AddField("cards", &Self::cards);
    c.AddField("simpleCards", &Self::simpleCards);
    c.AddMethod<&Self::Construct>(".ctor");
    // Nothing in this code calls Awake or OnDestroy directly; the current manager depends on the
    // engine calling them.
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
