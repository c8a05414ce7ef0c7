/*
 * Drives one ring button's look, click sound, tooltip and showing, and reads the nation, the
 * province view and the date through the session taken in SetUp. SetUp has to run first: it also
 * finds the tween and listens for the end of its play, the step that deactivates a tweened button.
 * Show and Hide branch on that tween and share the hiding flag with the finish listener.
 * UpdateTooltipTimer refreshes the state first and recolours the graphic after, so the colour
 * follows the new flags.
 */
#include "Game/UI/ActionRing/MapActionButton.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
// Folds a missing session and a camera that is no longer alive into one null, so the getters built
// on it need a single check.
MapCameraController* CameraOf(const GameSession* session)
{
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    return VantoEngine::IsAlive(camera) ? camera : nullptr;
}

void HideFinished(MapActionButton* button)
{
    button->OnHideFinished();
}
} // namespace

Nation* MapActionButton::GetFocusedNation() const
{
    const MapCameraController* camera = CameraOf(session);
    return camera != nullptr ? camera->GetFocusedNation() : nullptr;
}

Nation* MapActionButton::GetPlayerNation() const
{
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

ProvinceView* MapActionButton::GetSelectedView() const
{
    const MapCameraController* camera = CameraOf(session);
    return camera != nullptr ? camera->GetSelectedView() : nullptr;
}

scriptrt::String* MapActionButton::FormatDay(int32_t day) const
{
    const GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    if (clock == nullptr)
        return nullptr;
    // Only the distance from the current day is added: with the clock at day 100, day 103 gives
    // today plus 3 and day 98 today less 2. Widening first makes the subtraction 64-bit.
    return GameClock::FormatCalendarDate(clock->GetDate().AddDays(int64_t{day} - clock->GetDay()));
}

int32_t MapActionButton::ShownScore(float score)
{
    // 0.4 gives 1 where rounding alone would give 0; zero and negative scores go straight to the
    // rounding.
    return score > 0.0f && score < 1.0f ? 1 : VantoEngine::Mathf::RoundToInt(score);
}

bool MapActionButton::FillTooltip()
{
    TooltipPanel& panel = *GetTooltipPanel();
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(tooltipText, nullptr, false);
    AddTooltipLines();
    return true;
}

void MapActionButton::PlayClickSound()
{
    // The lookup runs only when the cached settings are not alive; if it finds none, the click is
    // silent.
    if (!VantoEngine::IsAlive(settings))
        settings = GetSettings();
    // Usability is read at the moment of the call, so a handler that changed enabled or locked
    // beforehand would get the sound of the new state.
    if (settings != nullptr)
        settings->PlaySound(IsUsable() ? settings->GetConfirmSound() : settings->GetDeniedSound());
}

void MapActionButton::CloseMenu()
{
    if (VantoEngine::IsAlive(menu))
        menu->HideAll();
}

void MapActionButton::Show()
{
    if (VantoEngine::IsAlive(tween))
    {
        // Cleared before the play starts, so that a Show interrupting a Hide does not end with the
        // button deactivated.
        hiding = false;
        ApplyEnabledLook();
        tween->PlayForward();
    }
    else
    {
        get_gameObject()->SetActive(true);
    }
}

void MapActionButton::Hide()
{
    if (VantoEngine::IsAlive(tween))
    {
        hiding = true;
        tween->PlayReverse();
    }
    else
    {
        get_gameObject()->SetActive(false);
    }
}

void MapActionButton::OnHideFinished()
{
    // The one listener serves both directions, so a finish with the flag clear, as after Show,
    // must leave the object active.
    if (hiding)
        get_gameObject()->SetActive(false);
}

void MapActionButton::ApplyEnabledLook()
{
    VantoEngine::UI::Graphic* graphic = VantoEngine::IsAlive(target) ? target->get_targetGraphic() : nullptr;
    if (VantoEngine::IsAlive(graphic))
        graphic->set_color(IsUsable() ? VantoEngine::Color::get_white() : VantoEngine::Color::get_grey());
}

void MapActionButton::SetUp()
{
    NationComponent::SetUp();
    session = GameSession::GetCurrent();
    // Overwrites whatever the flags held, so a caller that wants a button hidden has to clear
    // visible after this has run.
    enabled = true;
    visible = true;
    tween = get_gameObject()->GetComponent<WidgetKit::KitTween>();
    if (VantoEngine::IsAlive(tween))
    {
        if (tween->onFinished == nullptr)
            tween->onFinished = WidgetKit::KitTweenFinishedEvent::New();
        tween->onFinished->AddListener(VantoEngine::EventAction<>::FromFunction<&HideFinished>(this));
    }
}

void MapActionButton::UpdateTooltipTimer()
{
    NationComponent::UpdateTooltipTimer();
    Refresh();
    ApplyEnabledLook();
}

SCRIPTRT_CLASS(MapActionButton, "Game.dll", "Game", "MapActionButton", NationComponent)
{
    using Self = MapActionButton;
    c.AddField("target", &Self::target);
    c.AddField("icon", &Self::icon);
    c.AddField("menu", &Self::menu);
    c.AddField("visible", &Self::visible);
    c.AddField("settings", &Self::settings);
    c.AddField("enabled", &Self::enabled);
    c.AddField("tween", &Self::tween);
    c.AddField("hiding", &Self::hiding);
    c.AddField("locked", &Self::locked);
    c.AddMethod<&Self::OnEnable>("OnEnable");
}
} // namespace Game
