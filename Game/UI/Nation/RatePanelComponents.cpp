/*
 * Holds the bodies and the runtime registration of four small, independent components. Those that
 * need the session look it up again on each call and keep no pointer to it, so they follow a
 * change of session.
 */
#include "Game/UI/Nation/RatePanelComponents.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Packages/WidgetKit/KitControls.h"

namespace Game
{
float SliderValueReader::GetValue() const
{
    // A slider that is no longer alive reads as 0, just like one that was not set.
    return VantoEngine::IsAlive(slider) ? slider->get_value() : 0.0f;
}

void PauseClockAction::PauseClock()
{
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    if (VantoEngine::IsAlive(clock))
        clock->Pause();
}

// Registered below as the class's ".ctor". The three collections start out empty instead of null;
// their entries, such as the eleven text keys, are not added here.
void TextPanelSettings::Construct()
{
    textKeys = scriptrt::List<scriptrt::String*>::New();
    texts = scriptrt::List<scriptrt::String*>::New();
    textsByKey = scriptrt::Dictionary<scriptrt::String*, scriptrt::String*>::New();
}

// The result can be null, so a caller has to test it before use.
NotificationManager* FloatPropertiesPanel::GetNotifications()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetNotifications() : nullptr;
}

SCRIPTRT_CLASS(SliderValueReader, "Game.dll", "Game", "SliderValueReader", VantoEngine::NovaBehaviour)
{
    c.AddField("slider", &SliderValueReader::slider);
}

SCRIPTRT_CLASS(PauseClockAction, "Game.dll", "Game", "PauseClockAction", VantoEngine::NovaBehaviour)
{
    // Only the instance method is registered by name; a button bound to "OnClick" reaches the
    // static PauseClock through it.
    c.AddMethod<&PauseClockAction::OnClick>("OnClick");
}

SCRIPTRT_CLASS(TextPanelSettings, "Game.dll", "Game", "TextPanelSettings", VantoEngine::NovaBehaviour)
{
    using Self = TextPanelSettings;
    c.AddField("textKeys", &Self::textKeys);
    c.AddField("enabled", &Self::enabled);
    c.AddField("step", &Self::step);
    c.AddField("firstCount", &Self::firstCount);
    c.AddField("secondCount", &Self::secondCount);
    c.AddField("texts", &Self::texts);
    c.AddField("textsByKey", &Self::textsByKey);
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(FloatPropertiesPanel, "Game.dll", "Game", "FloatPropertiesPanel", GameWindowBase)
{
    using Self = FloatPropertiesPanel;
    c.AddField("first", &Self::first);
    c.AddField("second", &Self::second);
    c.AddField("third", &Self::third);
    c.AddField("fourth", &Self::fourth);
}
} // namespace Game
