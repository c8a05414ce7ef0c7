/*
 * Keeps a single overlay alive across scenes, fills it with a random tip and fades it by a
 * countdown. Awake claims the static instance and starts the timer, and Update turns the remaining
 * time into the alpha of both groups. Show sets the alpha to full but leaves the timer alone, so a
 * new fade after the first has run out needs ResetTimer or SetTimer.
 */
#include "Game/UI/Nation/TipOverlay.h"

#include <algorithm>
#include <random>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/Time.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
TipOverlay* s_TipOverlay = nullptr;

bool TipOverlayGamePaused()
{
    // Without a session or a living clock the game counts as not paused, so the fade runs there
    // too.
    const GameSession* session = GameSession::GetCurrent();
    const GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    return VantoEngine::IsAlive(const_cast<GameClock*>(clock)) && clock->IsPaused();
}

void TipOverlayAlpha(VantoEngine::CanvasGroup* group, float alpha)
{
    if (VantoEngine::IsAlive(group))
        group->set_alpha(alpha);
}
} // namespace

TipEntry* TipEntry::New(scriptrt::String* text, float pivotX)
{
    auto* entry = static_cast<TipEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->text = text;
    entry->pivotX = pivotX;
    return entry;
}

TipOverlay* TipOverlay::GetInstance()
{
    // The liveness check makes a destroyed overlay read as none, which lets the next one take its
    // place in Awake.
    return VantoEngine::IsAlive(s_TipOverlay) ? s_TipOverlay : nullptr;
}

void TipOverlay::Construct()
{
    tips = scriptrt::List<TipEntry*>::New();
    titleKey = scriptrt::StringNew(kDefaultTitleKey);
}

void TipOverlay::Awake()
{
    // A second overlay leaves before it touches the static pointer, and OnDestroy clears that
    // pointer only for its owner, so the first stays registered.
    if (GetInstance() != nullptr && GetInstance() != this)
    {
        VantoEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_TipOverlay = this;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    if (tips == nullptr)
        tips = scriptrt::List<TipEntry*>::New();
    timer = fadeSeconds;
    tipRect =
        VantoEngine::IsAlive(tipLabel) ? static_cast<VantoEngine::RectTransform*>(tipLabel->get_transform()) : nullptr;
}

void TipOverlay::OnDestroy()
{
    if (s_TipOverlay == this)
        s_TipOverlay = nullptr;
}

void TipOverlay::Update()
{
    // A timer at or below 0 means the fade is done, and the alphas are no longer written.
    if (timer <= 0.0f || TipOverlayGamePaused())
        return;
    timer -= VantoEngine::Time::get_deltaTime();
    // With fadeSeconds 2 and 0.5 left the alpha is 0.25. The last step may take the timer below 0,
    // which counts as 0, and a fade time of 0 skips the division.
    const float alpha = fadeSeconds > 0.0f ? std::max(0.0f, timer) / fadeSeconds : 0.0f;
    TipOverlayAlpha(groupA, alpha);
    TipOverlayAlpha(groupB, alpha);
}

void TipOverlay::AddTips(scriptrt::List<TipEntry*>* added)
{
    for (int32_t i = 0; added != nullptr && i < added->Count(); ++i)
        tips->Add((*added)[i]);
}

void TipOverlay::ShowRandomTip()
{
    if (tips == nullptr || tips->Count() == 0)
        return;
    // Its own generator: a tip shown on the way into play must not move the game's draws.
    static std::minstd_rand draws{std::random_device{}()};
    // Both bounds are inclusive, hence the count less one: five tips draw from 0 to 4. The empty
    // list has already returned above.
    std::uniform_int_distribution<int32_t> pick(0, tips->Count() - 1);
    const TipEntry* entry = (*tips)[pick(draws)];
    if (entry == nullptr)
        return;
    // A tip's text is a key of the text table (shown as it is without a table or an entry), so that
    // the tips follow the language.
    if (VantoEngine::IsAlive(tipLabel))
        tipLabel->set_text(TextTable::LookUp(entry->text));
    // The pivot is held within the label's width, so 1.3 becomes 1; vertically it stays at the
    // bottom edge.
    if (VantoEngine::IsAlive(tipRect))
        tipRect->set_pivot({std::clamp(entry->pivotX, 0.0f, 1.0f), 0.0f});
}

void TipOverlay::Show()
{
    ShowRandomTip();
    TipOverlayAlpha(groupA, 1.0f);
    TipOverlayAlpha(groupB, 1.0f);
    if (VantoEngine::IsAlive(titleLabel))
    {
        TextTable* texts = TextTable::GetInstance();
        scriptrt::String* key = TextKeyOr(titleKey, kDefaultTitleKey);
        // Without a living text table the key itself is shown as the title.
        titleLabel->set_text(VantoEngine::IsAlive(texts) ? texts->Get(key) : key);
    }
}

SCRIPTRT_CLASS(TipEntry, "Game.dll", "Game", "TipEntry", scriptrt::ManagedObject)
{
    c.AddField("text", &TipEntry::text);
    c.AddField("pivotX", &TipEntry::pivotX);
}

SCRIPTRT_CLASS(TipOverlay, "Game.dll", "Game", "TipOverlay", VantoEngine::NovaBehaviour)
{
    c.AddField("groupA", &TipOverlay::groupA);
    c.AddField("groupB", &TipOverlay::groupB);
    c.AddField("fadeSeconds", &TipOverlay::fadeSeconds);
    c.AddField("tips", &TipOverlay::tips);
    c.AddField("tipLabel", &TipOverlay::tipLabel);
    c.AddField("titleLabel", &TipOverlay::titleLabel);
    c.AddField("titleKey", &TipOverlay::titleKey);
    // Awake sets both anew, so they are kept out of the scene data.
    constexpr uint32_t state = scriptrt::kFieldPublicNotSerialized;
    c.AddField("timer", &TipOverlay::timer, state);
    c.AddField("tipRect", &TipOverlay::tipRect, state);
    c.AddMethod<&TipOverlay::Construct>(".ctor");
    c.AddMethod<&TipOverlay::Awake>("Awake");
    c.AddMethod<&TipOverlay::OnDestroy>("OnDestroy");
    c.AddMethod<&TipOverlay::Update>("Update");
}
} // namespace Game
